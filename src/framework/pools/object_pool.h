// Named pools of objects made in advance, so that scenes hand out and take back many short-lived
// objects (memory seeds, flying icons, notes) without making or destroying them in play.
//
// Two families share this one implementation: the game's `ObjectPool` and `ObjectPoolManager`
// in the global namespace, and the framework's `Tavrin::ObjectPool` and `Tavrin::ObjectPoolManager`,
// which differ in how they free components, can resize, and can join an existing pool.
#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin {

// One pooled thing: a game object, a component of one, or any other object.
class PoolEntry {
 public:
  PoolEntry() = default;
  PoolEntry(engine::Object& object) : object_(&object) {}              // NOLINT: entries read like objects
  PoolEntry(engine::Component& component) : component_(&component) {}  // NOLINT
  explicit PoolEntry(std::shared_ptr<void> other) : other_(std::move(other)) {}

  engine::Object* AsObject() const { return object_.Get(); }
  engine::Component* AsComponent() const { return component_.Get(); }
  template <class T>
  T* As() const {
    if (auto* c = component_.Get()) return dynamic_cast<T*>(c);
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      if (auto* o = object_.Get()) return o->Get<T>();
    }
    return nullptr;
  }
  // The game object this entry stands for: itself, or a component's object.
  engine::Object* GameObject() const;
  bool Empty() const { return !object_ && !component_ && !other_; }
  bool operator==(const PoolEntry& other) const;

 private:
  engine::Weak<engine::Object> object_;
  engine::Weak<engine::Component> component_;
  std::shared_ptr<void> other_;
};

namespace detail {

enum class Family { Game, Framework };

class PoolCore {
 public:
  using CreateObjectDetails = engine::Callback<PoolEntry()>;

  PoolCore(Family family, std::string poolName, engine::Transform* poolTransform, std::vector<PoolEntry> pool,
           int size, std::string sceneName, bool global);

  // The first free object in creation order, marked busy and activated; none (and a log line)
  // when every object is busy, unless `generateIfBusy` makes one more.
  PoolEntry GetNextAvailableObject(bool generateIfBusy = false);
  bool FreeObject(const PoolEntry& entry);
  void FreeAllObjects();

  const std::string& PoolName() const { return poolName; }
  int Size() const { return size; }

  std::string poolName;
  std::string sceneName;
  std::vector<PoolEntry> pool;
  std::vector<bool> busyPool;
  int size = 0;
  engine::Weak<engine::Object> poolTransform;
  bool global = false;
  CreateObjectDetails objectCreation;

 protected:
  void Park(const PoolEntry& entry) const;
  // Makes `count` objects with the creation callback, each parked and free.
  void Fill(CreateObjectDetails creation, int count);
  Family family_;
};

}  // namespace detail

class ObjectPool : public detail::PoolCore {
 public:
  ObjectPool(std::string poolName, engine::Transform* poolTransform, std::vector<PoolEntry> pool, int size,
             std::string sceneName, bool global)
      : PoolCore(detail::Family::Framework, std::move(poolName), poolTransform, std::move(pool), size,
                 std::move(sceneName), global) {}
  static std::shared_ptr<ObjectPool> CreatePool(std::string poolName, engine::Transform* poolTransform,
                                                CreateObjectDetails objectCreation, int size,
                                                std::string sceneName, bool global);
  // Grows with new parked objects, or shrinks by dropping free ones.
  void Resize(int newSize);
};

}  // namespace Tavrin

// The game's pool.
class ObjectPool : public Tavrin::detail::PoolCore {
 public:
  ObjectPool(std::string poolName, engine::Transform* poolTransform, std::vector<Tavrin::PoolEntry> pool,
             int size, std::string sceneName, bool global)
      : PoolCore(Tavrin::detail::Family::Game, std::move(poolName), poolTransform, std::move(pool), size,
                 std::move(sceneName), global) {}
  static std::shared_ptr<ObjectPool> CreatePool(std::string poolName, engine::Transform* poolTransform,
                                                CreateObjectDetails objectCreation, int size,
                                                std::string sceneName, bool global);
};

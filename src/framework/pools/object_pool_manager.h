// The registry of pools by name in two scopes: global pools live across scene changes, local
// pools belong to the scene they were made in and are removed when it unloads. One instance is
// kept across scenes; a later copy destroys its own object at once.
#pragma once

#include "framework/pools/object_pool.h"

#include <map>
#include <memory>
#include <string>

namespace Tavrin {
namespace detail {

template <class Pool>
class PoolRegistry : public engine::Component {
 public:
  static constexpr const char* ObjectPoolGroupPrefix = "- OPG - ";

  std::shared_ptr<Pool> CreateObjectPool(const std::string& poolName, engine::Transform* underTransform,
                                         typename Pool::CreateObjectDetails creation, int size, bool global,
                                         bool generateOPG);
  std::shared_ptr<Pool> GetObjectPool(const std::string& poolName, bool global) const;
  bool RemoveObjectPool(const std::string& poolName, bool global);
  // Forgets every pool of the scope; destroys nothing.
  void ClearObjectPools(bool global) { Scope(global).clear(); }

  std::map<std::string, std::shared_ptr<Pool>> localObjectPools;
  std::map<std::string, std::shared_ptr<Pool>> globalObjectPools;

 protected:
  // Registers this instance or destroys its object when one exists.
  bool Claim(engine::Weak<PoolRegistry>& instance);
  void OnSceneUnloaded(const std::string& scene);
  virtual void KeepGroupAlive(engine::Object& root) = 0;
  virtual void PlaceGroup(engine::Object&) {}
  std::map<std::string, std::shared_ptr<Pool>>& Scope(bool global) {
    return global ? globalObjectPools : localObjectPools;
  }
  const std::map<std::string, std::shared_ptr<Pool>>& Scope(bool global) const {
    return global ? globalObjectPools : localObjectPools;
  }
};

}  // namespace detail

class ObjectPoolManager : public detail::PoolRegistry<ObjectPool> {
 public:
  static ObjectPoolManager* Instance() { return static_cast<ObjectPoolManager*>(instance_.Get()); }
  // Grows an existing pool of that name by `size` objects, or makes a new one.
  std::shared_ptr<ObjectPool> CreateObjectPoolOrJoin(const std::string& poolName,
                                                     engine::Transform* underTransform,
                                                     ObjectPool::CreateObjectDetails creation, int size,
                                                     bool global, bool generateOPG);

 protected:
  void OnCreate() override { Claim(instance_); }
  void KeepGroupAlive(engine::Object& root) override;
  void PlaceGroup(engine::Object& group) override;

 private:
  static inline engine::Weak<detail::PoolRegistry<ObjectPool>> instance_;
};

// Keeps its object alive across scene loads; with `singleInstance`, a later object of the same
// name destroys itself. The registry is by name.
class SingleInstance : public engine::Component {
 public:
  bool singleInstance = false;
  static engine::Object* GetInstance(const std::string& name);
  static void Reset();

 protected:
  void OnCreate() override;
};

}  // namespace Tavrin

class ObjectPoolManager : public Tavrin::detail::PoolRegistry<ObjectPool> {
 public:
  static ObjectPoolManager* Instance() { return static_cast<ObjectPoolManager*>(instance_.Get()); }

 protected:
  void OnCreate() override { Claim(instance_); }
  void KeepGroupAlive(engine::Object& root) override;

 private:
  static inline engine::Weak<Tavrin::detail::PoolRegistry<ObjectPool>> instance_;
};

// The game's persistence component: keeps its object alive across scene loads, and with
// `singleInstance` a later object of the same name destroys itself.
class DontDestroyOnLoad : public engine::Component {
 public:
  bool singleInstance = false;
  static void Reset();

 protected:
  void OnCreate() override;
};

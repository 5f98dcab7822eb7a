// A component is one piece of behaviour on an object. Its hooks run in the frame order of the
// world: created and enabled when its object first becomes active, started before its first
// update, disabled and destroyed on the way out.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"

#include <cstddef>
#include <limits>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Object;
class Transform;
class World;

class Component : public Living {
 public:
  ~Component() override = default;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy.
  bool ActiveAndEnabled() const;

  // Routines stop at their next wait when the object is deactivated or the component destroyed.
  RoutineRef StartRoutine(Routine routine);
  void StopAllRoutines();

  // Delayed and repeating calls by name; they keep running while the object is inactive.
  void Invoke(std::string name, double delay, Action action);
  void InvokeRepeating(std::string name, double delay, double rate, Action action);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
};

// The component as a T (a component class or an interface it implements), or null: what
// dynamic_cast<T*> gives, for a fraction of its cost. A dynamic cast walks the class tree and
// compares type names on every call, and lookups by type run thousands of times a frame; yet for
// one class the answer never changes, so it is worked out once per class (and thread) and kept
// as the distance from the component to its T.
template <class T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
  struct Memo {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNone;
  };
  thread_local Memo last;
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*component);
  if (type != last.type) {
    auto [it, added] = offsets.try_emplace(type, kNone);
    if (added) {
      if (T* cast = dynamic_cast<T*>(component))
        it->second = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
    }
    last = {type, it->second};
  }
  if (last.offset == kNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + last.offset);
}

}  // namespace engine

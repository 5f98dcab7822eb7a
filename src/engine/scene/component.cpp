/*
 * Switches a component on and off and ties its routines and delayed calls to its lifetime.
 * SetEnabled runs the create, enable and disable hooks itself when the object is active, and
 * otherwise just records the flag. Routines and invokes go to the shared Scheduler under the
 * component's Life(), the key by which they are later stopped or looked up.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

// object_ is null until Object::Attach sets it, so a component's constructor must not call this or
// Name().
Transform& Component::GetTransform() const { return object_->transform; }
const std::string& Component::Name() const { return object_->name; }

bool Component::ActiveAndEnabled() const {
  return enabled_ && !destroying_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroying_ || World::Instance().Building() || !object_->ActiveInHierarchy()) return;
  if (enabled) {
    if (!created_) {
      created_ = true;
      OnCreate();
    }
    // OnCreate may itself have changed the enabled state, so both flags are read again before
    // OnEnable.
    if (!live_ && enabled_) {
      live_ = true;
      OnEnable();
    }
  } else if (live_) {
    // Cleared before the hook, so a deactivation set off inside OnDisable does not call it a
    // second time.
    live_ = false;
    OnDisable();
  }
}

RoutineRef Component::StartRoutine(Routine routine) {
  if (!ActiveAndEnabled() && !World::Instance().Building()) {
    Log::Warningf("Routine not started: {} is inactive.", Name());
    return {};
  }
  return Scheduler::Instance().Start(std::move(routine), Life());
}

void Component::StopAllRoutines() { Scheduler::Instance().StopAll(Life()); }

void Component::Invoke(std::string name, double delay, Action action) {
  Scheduler::Instance().Invoke(Life(), std::move(name), delay, std::move(action));
}

void Component::InvokeRepeating(std::string name, double delay, double rate, Action action) {
  Scheduler::Instance().Invoke(Life(), std::move(name), delay, std::move(action), rate);
}

void Component::CancelInvoke(const std::string& name) { Scheduler::Instance().CancelInvoke(Life(), name); }
void Component::CancelInvoke() { Scheduler::Instance().CancelAllInvokes(Life()); }
bool Component::IsInvoking(const std::string& name) const {
  return Scheduler::Instance().IsInvoking(Life(), name);
}

}  // namespace engine

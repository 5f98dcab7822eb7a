// Components of which one serves the whole run, such as the game's managers: the first one made
// becomes the instance and its whole object tree is kept across scene changes; a later copy,
// which comes with a reloaded scene, destroys its own object at once.
//
//   void Manager::OnCreate() {
//     if (!engine::TakeSoleInstance(*this, instance_)) return;
//     ...  // the first one's own set-up
//   }
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

// True when `self` is the instance now; false when another was first and `self` is gone.
template <class T>
bool TakeSoleInstance(T& self, Weak<T>& instance) {
  if (instance && instance.Get() != &self) {
    DestroyNow(&self.GetObject());
    return false;
  }
  instance = &self;
  World::Instance().KeepAcrossScenes(self.GetObject().Root());
  return true;
}

}  // namespace engine

// Results that a desktop service reports in a later frame, as a phone's services do: the work
// runs in the next frame's event step, and not at all once its owner is gone.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/world.h"

#include <functional>
#include <memory>

namespace platform::desktop {

inline void PostLater(const engine::Living& owner, std::function<void()> work) {
  std::weak_ptr<engine::Lifetime> life = owner.Life();
  engine::World::Instance().Post([life, work = std::move(work)] {
    auto alive = life.lock();
    if (alive && alive->alive) work();
  });
}

}  // namespace platform::desktop

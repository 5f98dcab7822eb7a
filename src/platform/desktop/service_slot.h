// The one place each device service of the running game lives: made on first use (the
// desktop's implementation unless another was installed) and dropped by the world's shutdown,
// so that a game started again in the same process starts its services afresh.
#pragma once

#include "engine/scene/world.h"

#include <functional>
#include <memory>

namespace platform::desktop {

template <class Service>
class ServiceSlot {
 public:
  static Service& Get(const std::function<std::unique_ptr<Service>()>& makeDefault) {
    auto& held = Held();
    if (!held) held = makeDefault();
    return *held;
  }
  static void Install(std::unique_ptr<Service> service) { Held() = std::move(service); }

 private:
  static std::unique_ptr<Service>& Held() {
    static std::unique_ptr<Service> held;
    static bool registered = [] {
      engine::World::Instance().AtShutdown([] { Held().reset(); });
      return true;
    }();
    (void)registered;
    return held;
  }
};

}  // namespace platform::desktop

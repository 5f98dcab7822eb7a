/*
 * Keeps one non-owning pointer to the current host, cleared at world shutdown.
 */
#include "app/notices/achievement_button_host.h"

#include "engine/scene/world.h"

namespace Aerivale {
namespace {

AchievementButtonHost* current = nullptr;

const bool registered = [] {
  engine::World::Instance().AtShutdown([] { current = nullptr; });
  return true;
}();

}  // namespace

AchievementButtonHost* AchievementButtonHost::Current() { return current; }

void AchievementButtonHost::Register(AchievementButtonHost* host) {
  (void)registered;
  current = host;
}

void AchievementButtonHost::Unregister(AchievementButtonHost* host) {
  // A new host may register before the old one unregisters; the comparison keeps the newer
  // registration.
  if (current == host) current = nullptr;
}

}  // namespace Aerivale

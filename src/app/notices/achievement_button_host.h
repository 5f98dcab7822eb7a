// What the achievement notice needs of the home screen: where its achievement button stands, so
// that the notice's icon can fly into it, and the achievement page's dot. The home screen
// registers itself while it exists; outside it nothing is registered, and the icon stays on its
// banner.
#pragma once

#include <glm/glm.hpp>

namespace Aerivale {

class AchievementButtonHost {
 public:
  virtual ~AchievementButtonHost() = default;

  // The achievement button's position in world space.
  virtual glm::vec3 AchievementButtonPosition() const = 0;
  // Shows the achievement page's dot exactly when some achievement stage can be claimed.
  virtual void ShowDotIfYes() = 0;

  // The registered home screen, or none.
  static AchievementButtonHost* Current();
  // The home screen registers itself when it is built and unregisters before it goes; a host
  // that is no longer current is ignored by Unregister. A shutdown clears the registration.
  static void Register(AchievementButtonHost* host);
  static void Unregister(AchievementButtonHost* host);
};

}  // namespace Aerivale

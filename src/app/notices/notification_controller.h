// The in-game notices: short banners that slide into the screen to tell the player that
// something happened while they were busy elsewhere (a journey is over, the songs are
// downloaded, an achievement stage is reached). General and achievement notices wait in two
// independent queues; each queue shows one notice at a time on its own banner, the general one
// sliding in from the left and the achievement one from the right with an icon that then flies
// into the home screen's achievement button. One controller serves the whole run: the shell
// keeps its canvas across scenes, and a later copy destroys its own object at once.
//
//   NotificationController::Instance()->AddNotification(
//       Notification("TravelBack", LocalizationManager::GetValue("Back_Desc"), 1));
#pragma once

#include "app/notices/notification.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace Aerivale {

class NotificationController : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kIconGrowSeconds = 1.0f;
  static constexpr float kIconFlightLegSeconds = 0.5f;
  static constexpr float kIconFlightSeconds = 1.0f;
  // The icon turns aside this far (world units) before it lands on the button.
  static constexpr float kIconFlightSwerve = 1.0f;
  static constexpr const char* kAchievementLabel = "Achievement Done!";
  static constexpr float kAchievementSeconds = 3.0f;

  static NotificationController* Instance() { return instance_.Get(); }

  // ---- the banners, set by the scene ----
  // The general banner, hidden while idle; it rests at anchored x 0.
  engine::Weak<engine::Object> notification;
  engine::Weak<engine::Text> content;
  // The achievement banner, hidden while idle; it rests at anchored x 0.
  engine::Weak<engine::Object> achievementNotification;
  engine::Weak<engine::Text> achievementContent;
  // Grows on the achievement banner, then flies to the home screen's achievement button.
  engine::Weak<engine::Image> achievementIcon;

  // ---- general notices ----
  std::deque<Notification> notificationQueue;
  // Seconds the current notice has been on display.
  float timer = 0;
  std::optional<Notification> currentNotification;
  // The banner is in or sliding in.
  bool showing = false;
  // The banner has arrived: display time runs.
  bool startCountTime = false;

  // ---- achievement notices, the same ----
  std::deque<Notification> achievementNotificationQueue;
  float achievementTimer = 0;
  std::optional<Notification> achievementCurrentNotification;
  bool achievementShowing = false;
  bool achievementStartCountTime = false;
  // Where the icon sits on its banner (its anchored position), taken when the controller starts.
  glm::vec2 achievementIconOriginal{0, 0};

  void AddNotification(Notification notice);
  void AddAchievementNotification(Notification notice);
  // Queues a 3-second "Achievement Done!" notice for every achievement stage of the current save
  // that has been reached and not announced yet, and marks it announced. The save is not written
  // here; the mark reaches the file with the next write. The save runs this whenever one of its
  // statistics is raised.
  void ShowNotificationIfAchievementDone();

  // The names of the references the scene left unset.
  std::vector<std::string> MissingReferences() const;

  static void ResetAll();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One queue with its banner; both queues run the same steps on their own members.
  struct Lane;
  Lane General();
  Lane Achievement();
  Lane LaneOf(bool achievement);
  void Step(const Lane& lane);
  void Show(const Lane& lane);
  void Hide(const Lane& lane);
  void ResetIcon();
  void GrowIcon();
  void FlyIcon();

  static inline engine::Weak<NotificationController> instance_;
  bool servesAchievementProgress_ = false;
};

}  // namespace Aerivale

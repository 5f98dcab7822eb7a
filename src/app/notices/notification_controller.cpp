/*
 * Shows queued notices on two independent banners, general and achievement, which share the same
 * code through a Lane of references to their fields. Update steps both lanes: a notice leaves its
 * queue, slides in, counts its display time, slides out, and only then makes room for the next.
 * Tween completions drive the changes between these phases, and the achievement lane also grows
 * its icon and flies it to the home screen's button. Achievement progress reported by GameSave
 * feeds the second queue.
 */
#include "app/notices/notification_controller.h"

#include "app/notices/achievement_button_host.h"
#include "app/save/game_save.h"
#include "data/records/achievement_data.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"

#include <algorithm>

namespace Aerivale {
namespace {

const bool registered = [] {
  engine::World::Instance().AtShutdown(&NotificationController::ResetAll);
  return true;
}();

float AnchoredX(const engine::Transform& rect) { return rect.AnchoredPosition().x; }

void SetAnchoredX(engine::Transform& rect, float x) {
  rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

// A banner's slide along its anchored x; the tween belongs to the banner.
engine::TweenRef Slide(engine::Object& banner, float to) {
  // The tween's callbacks hold this reference, so the tween is tied to the banner that owns the
  // transform.
  engine::Transform& rect = banner.transform;
  return engine::Tweens::To<float>(
      banner, [&rect] { return AnchoredX(rect); }, [&rect](float x) { SetAnchoredX(rect, x); }, to,
      NotificationController::kSlideSeconds);
}

}  // namespace

// A view of one banner's state, built afresh for each use. The references point into the
// controller and the pointers are unguarded, so a Lane must not be stored or captured by a
// callback that runs later.
struct NotificationController::Lane {
  engine::Object* banner;
  engine::Text* text;
  std::deque<Notification>& queue;
  float& timer;
  std::optional<Notification>& current;
  bool& showing;
  bool& startCountTime;
  // Which side the banner comes from and leaves to: -1 the left, +1 the right.
  float side;
  bool achievement;
};

NotificationController::Lane NotificationController::General() {
  return {notification.Get(),
          content.Get(),
          notificationQueue,
          timer,
          currentNotification,
          showing,
          startCountTime,
          -1,
          false};
}

NotificationController::Lane NotificationController::Achievement() {
  return {achievementNotification.Get(),
          achievementContent.Get(),
          achievementNotificationQueue,
          achievementTimer,
          achievementCurrentNotification,
          achievementShowing,
          achievementStartCountTime,
          +1,
          true};
}

NotificationController::Lane NotificationController::LaneOf(bool achievement) {
  return achievement ? Achievement() : General();
}

void NotificationController::ResetAll() {
  (void)registered;
  instance_.Reset();
}

// ---- lifetime ------------------------------------------------------------------------------------

void NotificationController::OnCreate() {
  // A second controller destroys its whole object, not just the component, and the first stays
  // registered.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  auto missing = MissingReferences();
  for (const auto& name : missing) engine::Log::Errorf("NotificationController: {} is not set.", name);
  // A half-wired controller would drop notices silently; it stays off instead, and says why.
  if (!missing.empty()) SetEnabled(false);
}

std::vector<std::string> NotificationController::MissingReferences() const {
  std::vector<std::string> missing;
  if (!notification) missing.push_back("notification");
  if (!content) missing.push_back("content");
  if (!achievementNotification) missing.push_back("achievementNotification");
  if (!achievementContent) missing.push_back("achievementContent");
  if (!achievementIcon) missing.push_back("achievementIcon");
  return missing;
}

void NotificationController::Start() {
  if (instance_.Get() != this) return;
  // Notices queued before the first frame are kept: the queues start empty by construction.
  notification->SetActive(false);
  achievementNotification->SetActive(false);
  // Taken before any flight has moved the icon; ResetIcon returns it to this place for each
  // notice.
  achievementIconOriginal = achievementIcon->GetTransform().AnchoredPosition();
  GameSave::onAchievementProgress = [self = engine::Weak<NotificationController>(this)] {
    if (self) self->ShowNotificationIfAchievementDone();
  };
  // Remembers that this controller set the hook, so one destroyed before its Start does not clear
  // it.
  servesAchievementProgress_ = true;
}

void NotificationController::OnDestroy() {
  if (instance_.Get() != this) return;
  instance_.Reset();
  if (servesAchievementProgress_) GameSave::onAchievementProgress = nullptr;
}

// ---- the queues ----------------------------------------------------------------------------------

void NotificationController::AddNotification(Notification notice) {
  notificationQueue.push_back(std::move(notice));
}

void NotificationController::AddAchievementNotification(Notification notice) {
  achievementNotificationQueue.push_back(std::move(notice));
}

void NotificationController::Update() {
  Step(General());
  Step(Achievement());
}

// While a notice is current the queue is not touched, so notices of one lane never overlap. The
// current notice is cleared by the completion of the slide out, not here.
void NotificationController::Step(const Lane& lane) {
  if (lane.current) {
    // The comparison is strict: with a duration of 2 the banner leaves on the first step after the
    // sum has passed 2. The timer then stays above the duration, so Hide is called again every
    // frame of the slide out and returns at once because `showing` is already false.
    if (lane.timer > lane.current->duration) {
      Hide(lane);
      // Must be false before the next notice arrives, or its time would count while its banner is
      // still sliding in.
      lane.startCountTime = false;
    } else if (lane.startCountTime) {
      lane.timer += engine::Time::DeltaTime();
    }
    return;
  }
  if (lane.queue.empty()) return;
  lane.current = std::move(lane.queue.front());
  lane.queue.pop_front();
  Show(lane);
  // Drops the previous notice's time, which would otherwise hide this one on the next step.
  lane.timer = 0;
}

// ---- the banners ---------------------------------------------------------------------------------

void NotificationController::Show(const Lane& lane) {
  if (lane.showing || !lane.banner) return;
  lane.showing = true;
  engine::Object& banner = *lane.banner;
  banner.SetActive(true);
  if (lane.text) {
    lane.text->text = lane.current->content;
    if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(lane.text);
  }
  // A slide still running would keep writing the x position set below.
  engine::Tweens::KillAll(banner);
  // A general banner 400 wide starts at -400 and an achievement banner of that width at +400; both
  // slide to 0.
  SetAnchoredX(banner.transform, lane.side * banner.transform.Size().x);
  if (lane.achievement) ResetIcon();
  // The flag is captured instead of the Lane, and LaneOf builds a new one when the slide has
  // ended.
  bool achievement = lane.achievement;
  Slide(banner, 0)->OnComplete([self = engine::Weak<NotificationController>(this), achievement] {
    if (!self) return;
    // Display time counts from the banner's arrival, so the slide in does not shorten it.
    self->LaneOf(achievement).startCountTime = true;
    if (achievement) self->GrowIcon();
  });
}

void NotificationController::Hide(const Lane& lane) {
  if (!lane.showing || !lane.banner) return;
  lane.showing = false;
  engine::Object& banner = *lane.banner;
  engine::Tweens::KillAll(banner);
  // Puts the banner at its resting place first, so the slide out covers the full width even if
  // another tween was cut short.
  SetAnchoredX(banner.transform, 0);
  bool achievement = lane.achievement;
  Slide(banner, lane.side * banner.transform.Size().x)
      ->OnComplete([self = engine::Weak<NotificationController>(this), achievement] {
        if (!self) return;
        Lane out = self->LaneOf(achievement);
        // Lets Step take the next notice of this lane from its queue.
        out.current.reset();
        if (out.banner) out.banner->SetActive(false);
      });
}

// ---- the achievement icon ------------------------------------------------------------------------

void NotificationController::ResetIcon() {
  engine::Image* icon = achievementIcon.Get();
  if (!icon) return;
  // A flight still under way from an earlier notice must not pull the icon off its banner.
  engine::Tweens::KillAll(icon->GetObject());
  engine::Transform& transform = icon->GetTransform();
  transform.SetAnchoredPosition(achievementIconOriginal);
  // Keeps the icon invisible until the banner has arrived and GrowIcon scales it up.
  transform.SetLocalScale(0);
}

void NotificationController::GrowIcon() {
  engine::Image* icon = achievementIcon.Get();
  if (!icon) return;
  // OutBack overshoots the full size briefly before settling on it, and the flight starts once
  // that is done.
  engine::Tweens::Scale(icon->GetTransform(), 1.0f, kIconGrowSeconds)
      ->SetEase(engine::Ease::OutBack)
      .OnComplete([self = engine::Weak<NotificationController>(this)] {
        if (self) self->FlyIcon();
      });
}

void NotificationController::FlyIcon() {
  engine::Image* icon = achievementIcon.Get();
  AchievementButtonHost* host = AchievementButtonHost::Current();
  if (!icon || !host) return;  // outside the home screen the icon stays on its banner
  // The target is read once at take-off; a button that moves during the flight is not followed.
  glm::vec3 target = host->AchievementButtonPosition();
  engine::Transform& transform = icon->GetTransform();

  auto aside = engine::Tweens::MoveX(transform, target.x - kIconFlightSwerve, kIconFlightLegSeconds);
  aside->SetEase(engine::Ease::OutQuad);
  auto onto = engine::Tweens::MoveX(transform, target.x, kIconFlightLegSeconds);
  onto->SetEase(engine::Ease::InQuad);
  auto shrink = engine::Tweens::Scale(transform, 0.0f, kIconFlightSeconds);
  shrink->SetEase(engine::Ease::OutQuad);
  auto rise = engine::Tweens::MoveY(transform, target.y, kIconFlightSeconds);

  auto flight = engine::Tweens::NewSequence(icon->GetObject());
  // The two horizontal legs run one after the other, first to the left of the target by the swerve
  // and then onto it. The shrink and the vertical move are inserted at time 0, so they run
  // alongside and bend the path into a curve.
  flight->Append(aside).Append(onto).Insert(0, shrink).Insert(0, rise);
  flight->OnComplete([] {
    // The home screen may have gone while the icon flew.
    if (auto* home = AchievementButtonHost::Current()) home->ShowDotIfYes();
  });
}

// ---- the achievement notice check ----------------------------------------------------------------

void NotificationController::ShowNotificationIfAchievementDone() {
  bool canClaim = false;
  std::vector<AchievementData::AchievementDetail> reached = AchievementData::CheckAnyCanClaim(canClaim);
  GameSave* save = GameSave::currentSave.get();
  // Without a save there is no record of what was already announced, so nothing is queued.
  if (!canClaim || !save) return;
  // A reference into the save, so the ids added below become part of it.
  auto& notified = save->achievementDoneNotified;
  for (const auto& stage : reached) {
    const std::string& id = stage.stageIdentifier;
    // With stages a and b reached and a already recorded, only b is queued. A stage without an
    // identifier is skipped, as it could not be told apart later.
    if (id.empty() || std::find(notified.begin(), notified.end(), id) != notified.end()) continue;
    AddAchievementNotification(Notification(kAchievementLabel, stage.description, kAchievementSeconds));
    // Recorded when queued, not when shown, so another progress report before the banner appears
    // does not queue the stage twice.
    notified.push_back(id);
  }
}

}  // namespace Aerivale

// The in-game notices driven frame by frame on the manual clock: how long a banner slides, stays
// and leaves, how the two queues wait and run side by side, which achievement stages are
// announced, and where the achievement icon goes.
#include "app/notices/notification_controller.h"
#include "app/notices/achievement_button_host.h"
#include "app/save/save_fixture.h"
#include "data/records/achievement_data.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Aerivale::AchievementButtonHost;
using Aerivale::GameSave;
using Aerivale::Notification;
using Aerivale::NotificationController;
using testing::ElementsAre;

// Frames of 1/64 s add up without rounding, so the frame a timer passes its duration is exact.
constexpr double kFrame = 1.0 / 64;
constexpr float kBannerWidth = 700;

// The home screen's achievement button as the notices see it.
class FakeHome : public AchievementButtonHost {
 public:
  glm::vec3 button{900, 500, 0};
  int dots = 0;
  glm::vec3 AchievementButtonPosition() const override { return button; }
  void ShowDotIfYes() override { ++dots; }
};

class NoticesTest : public save_test::SaveTest {
 protected:
  NoticesTest() {
    LoadTables();
    SetAchievementTable({"A_Travel"});  // stages at 1, 2, 3 and 4 journeys
    GameSave::SetCurrent(GameSave::New());
    controller = &Build("Notices");
    Step(kFrame);  // the controller starts
  }
  ~NoticesTest() override { AchievementButtonHost::Unregister(&home); }

  // A controller with its two banners, built as a scene builds it.
  NotificationController& Build(const std::string& name, bool wired = true) {
    engine::World::Build build;
    auto& screen = scene().AddRoot(name);
    screen.transform.MakeRect();
    screen.transform.SetSizeDelta({1920, 1080});
    auto& made = screen.Add<NotificationController>();
    if (!wired) return made;
    made.notification = &Banner(screen, "General", {0, 1}, made.content);
    auto& achievement = Banner(screen, "Achievement", {1, 1}, made.achievementContent);
    made.achievementNotification = &achievement;
    auto& icon = achievement.AddChild("Icon");
    icon.transform.MakeRect();
    icon.transform.SetAnchoredPosition({-250, 4});
    made.achievementIcon = &icon.Add<engine::Image>();
    return made;
  }
  static engine::Object& Banner(engine::Object& parent, const std::string& name, glm::vec2 corner,
                                engine::Weak<engine::Text>& text) {
    auto& banner = parent.AddChild(name);
    banner.transform.MakeRect();
    auto& layout = banner.transform.Layout();
    layout.anchorMin = layout.anchorMax = layout.pivot = corner;
    layout.sizeDelta = {kBannerWidth, 150};
    layout.anchoredPosition = {0, -170};
    text = &banner.AddChild("Text").Add<engine::Text>();
    return banner;
  }

  engine::Object& general() { return *controller->notification; }
  engine::Object& achievement() { return *controller->achievementNotification; }
  engine::Transform& icon() { return controller->achievementIcon->GetTransform(); }
  static float X(const engine::Object& banner) { return banner.transform.AnchoredPosition().x; }

  // What one queue's banner is doing.
  enum class Phase { Idle, SlidingIn, OnDisplay, SlidingOut };
  Phase GeneralPhase() const {
    if (!controller->currentNotification) return Phase::Idle;
    if (!controller->showing) return Phase::SlidingOut;
    return controller->startCountTime ? Phase::OnDisplay : Phase::SlidingIn;
  }
  // Runs frames until the general queue is idle again and gives the phases as runs of frames.
  std::vector<std::pair<Phase, int>> GeneralRuns() {
    std::vector<std::pair<Phase, int>> runs;
    for (int frame = 0; frame < 64 * 20; ++frame) {
      Step(kFrame);
      if (frame == 0) firstX = X(general());
      Phase phase = GeneralPhase();
      if (phase == Phase::SlidingIn) EXPECT_EQ(controller->timer, 0) << "display time runs while sliding in";
      if (runs.empty() || runs.back().first != phase) {
        runs.emplace_back(phase, 0);
      }
      ++runs.back().second;
      if (phase == Phase::Idle) break;
    }
    return runs;
  }

  NotificationController* controller = nullptr;
  FakeHome home;
  float firstX = 0;
};

TEST_F(NoticesTest, ABannerSlidesInStaysPastItsDurationAndSlidesOut) {
  EXPECT_FALSE(general().ActiveSelf());
  EXPECT_FALSE(achievement().ActiveSelf());
  controller->AddNotification(Notification("TravelBack", "Veyla is back.", 1));

  // The slide moves in the frame it starts: 32 steps of 1/64 s make its 0.5 s, and it arrives in
  // the 32nd frame. Display time runs from the next frame until the first frame whose timer
  // exceeds 1 (65 steps), which sends the banner out; the slide out takes 32 steps again.
  auto runs = GeneralRuns();
  using P = Phase;
  EXPECT_THAT(runs, ElementsAre(std::pair{P::SlidingIn, 31}, std::pair{P::OnDisplay, 1 + 65},
                                std::pair{P::SlidingOut, 31}, std::pair{P::Idle, 1}));
  EXPECT_EQ(controller->content->text, "Veyla is back.");
  EXPECT_LT(firstX, -kBannerWidth * 0.9f);  // shown one width beside its place, moving in
  EXPECT_FALSE(general().ActiveSelf());
  EXPECT_EQ(X(general()), -kBannerWidth);  // back out on the side it came from
}

TEST_F(NoticesTest, TwoGeneralNoticesFollowEachOtherAndAnAchievementNoticeRunsBeside) {
  controller->AddNotification(Notification("TravelBack", "first", 1));
  controller->AddNotification(Notification("SongDownloaded", "second", 1));
  controller->AddAchievementNotification(Notification("Achievement Done!", "medal", 3));
  std::vector<std::string> shown;
  bool bothOnDisplay = false, firstGoneBeforeSecond = false, wasIdle = false;
  for (int frame = 0; frame < 64 * 8; ++frame) {
    Step(kFrame);
    if (controller->currentNotification &&
        (shown.empty() || shown.back() != controller->currentNotification->content)) {
      shown.push_back(controller->currentNotification->content);
      if (shown.size() == 2) firstGoneBeforeSecond = wasIdle;
    }
    wasIdle = !controller->currentNotification && !general().ActiveSelf();
    bothOnDisplay = bothOnDisplay || (controller->startCountTime && controller->achievementStartCountTime);
    if (frame == 0) {
      EXPECT_TRUE(achievement().ActiveSelf());           // the queues never wait for each other
      EXPECT_GT(X(achievement()), kBannerWidth * 0.9f);  // from the right
      EXPECT_LT(X(general()), -kBannerWidth * 0.9f);     // from the left
    }
  }
  EXPECT_THAT(shown, ElementsAre("first", "second"));
  EXPECT_TRUE(firstGoneBeforeSecond);
  EXPECT_TRUE(bothOnDisplay);
  EXPECT_EQ(controller->achievementContent->text, "medal");
  EXPECT_FALSE(achievement().ActiveSelf());  // 0.5 + 3 + 0.5 s, long over
}

TEST_F(NoticesTest, AReachedStageIsAnnouncedOncePerSaveAndNeverWithoutAnIdentifier) {
  GameSave& save = *GameSave::currentSave;
  std::string written = FileBytes();

  // The travel achievement's first stage needs one journey; the save raises the statistic.
  save.TotalTravelCount(1);
  ASSERT_EQ(controller->achievementNotificationQueue.size(), 1u);
  const Notification& notice = controller->achievementNotificationQueue.front();
  EXPECT_EQ(notice.label, "Achievement Done!");
  EXPECT_EQ(notice.content, Aerivale::AchievementData::achievementList.at("A_Travel")->Stage(1).description);
  EXPECT_EQ(notice.duration, 3);
  EXPECT_THAT(save.achievementDoneNotified, ElementsAre("A_TravelS1"));
  EXPECT_EQ(FileBytes(), written);  // marked in memory, written with the next save

  save.TotalTravelCount(1);  // the statistic changes again; the stage was announced
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 1u);
  save.TotalTravelCount(2);  // the second stage
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 2u);
  EXPECT_THAT(save.achievementDoneNotified, ElementsAre("A_TravelS1", "A_TravelS2"));

  // A stage without an identifier is reached but never announced.
  auto blank = std::make_shared<Aerivale::AchievementData>();
  blank->achievementID = "A_Blank";
  blank->achievementDetail1 = {"", "blank", "TravelAmount", 1, "Dandelion", 1};
  Aerivale::AchievementData::achievementList.insert({"A_Blank", blank});
  save.achievements.emplace_back("A_Blank", 0);
  save.TotalTravelCount(2);
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 2u);
  EXPECT_THAT(save.achievementDoneNotified, ElementsAre("A_TravelS1", "A_TravelS2"));

  // With every reached stage claimed nothing is claimable, and nothing is announced, not even a
  // reached stage that was never announced.
  save.achievementDoneNotified.clear();
  for (auto& record : save.achievements) record.stagePassed = 4;
  controller->ShowNotificationIfAchievementDone();
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 2u);

  // Without a save there is nothing to announce.
  GameSave::SetCurrent(nullptr);
  controller->ShowNotificationIfAchievementDone();
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 2u);
}

TEST_F(NoticesTest, OutsideTheHomeScreenTheIconGrowsOnItsBannerAndStays) {
  glm::vec2 original = icon().AnchoredPosition();
  controller->AddAchievementNotification(Notification("Achievement Done!", "medal", 3));
  Step(kFrame);
  EXPECT_EQ(icon().LocalScale().x, 0);
  RunFor(0.5, kFrame);  // arrived
  float largest = 0;
  for (int frame = 0; frame < 64 * 2; ++frame) {
    Step(kFrame);
    largest = std::max(largest, icon().LocalScale().x);
  }
  EXPECT_GT(largest, 1.05f);  // it overshoots and settles
  EXPECT_FLOAT_EQ(icon().LocalScale().x, 1);
  EXPECT_EQ(icon().AnchoredPosition(), original);
  EXPECT_EQ(home.dots, 0);
}

TEST_F(NoticesTest, OnTheHomeScreenTheIconFliesIntoTheAchievementButton) {
  AchievementButtonHost::Register(&home);
  controller->AddAchievementNotification(Notification("Achievement Done!", "first", 3));
  Step(kFrame);
  glm::vec3 start = icon().Position();
  RunUntil([&] { return icon().Position().y != start.y; }, 3, kFrame);  // slid in, grown, and off
  EXPECT_NEAR(icon().LocalScale().x, 1, 0.05f);

  RunFor(0.5 - kFrame, kFrame);  // the first leg: aside to one unit left of the button, while rising
  EXPECT_NEAR(icon().Position().x, home.button.x - 1, 0.01f);
  EXPECT_GT(icon().Position().y, start.y);
  EXPECT_LT(icon().Position().y, home.button.y);
  EXPECT_EQ(home.dots, 0);
  RunFor(0.5, kFrame);  // onto the button, shrunk away
  EXPECT_NEAR(icon().Position().x, home.button.x, 0.01f);
  EXPECT_NEAR(icon().Position().y, home.button.y, 0.01f);
  EXPECT_NEAR(icon().LocalScale().x, 0, 0.001f);
  EXPECT_EQ(home.dots, 1);

  // The next achievement notice starts the icon afresh on its banner; when the home screen goes
  // during the flight, no dot is shown.
  controller->AddAchievementNotification(Notification("Achievement Done!", "second", 3));
  RunUntil(
      [&] {
        return controller->achievementCurrentNotification &&
               controller->achievementCurrentNotification->content == "second";
      },
      10, kFrame);
  EXPECT_EQ(icon().LocalScale().x, 0);
  EXPECT_EQ(icon().AnchoredPosition(), controller->achievementIconOriginal);
  RunFor(0.5 + 1.0 + 0.5, kFrame);
  AchievementButtonHost::Unregister(&home);
  RunFor(1, kFrame);
  EXPECT_EQ(home.dots, 1);
}

TEST_F(NoticesTest, OneControllerServesAndALaterCopyDestroysItself) {
  EXPECT_EQ(NotificationController::Instance(), controller);
  engine::Object* copyObject = nullptr;
  {
    auto& copy = Build("Second Notices");
    copyObject = &copy.GetObject();
  }
  EXPECT_TRUE(copyObject->Destroying());
  EXPECT_EQ(NotificationController::Instance(), controller);
  Step(kFrame);
  GameSave::currentSave->TotalTravelCount(1);  // the first one still hears the save
  EXPECT_EQ(controller->achievementNotificationQueue.size(), 1u);

  engine::DestroyNow(&controller->GetObject());
  EXPECT_EQ(NotificationController::Instance(), nullptr);
  EXPECT_FALSE(GameSave::onAchievementProgress);
  GameSave::currentSave->TotalTravelCount(5);  // nobody to tell, and nothing breaks
}

TEST_F(NoticesTest, ANoticeQueuedBeforeTheControllerStartsIsKept) {
  engine::DestroyNow(&controller->GetObject());
  auto& fresh = Build("Fresh Notices");
  fresh.AddNotification(Notification("TravelBack", "early", 1));
  Step(kFrame);  // starts, then takes the notice
  ASSERT_TRUE(fresh.currentNotification);
  EXPECT_EQ(fresh.currentNotification->content, "early");
  EXPECT_TRUE(fresh.notification->ActiveSelf());
}

TEST_F(NoticesTest, AControllerWithoutItsBannersSaysWhatIsMissingAndStaysOff) {
  engine::DestroyNow(&controller->GetObject());
  auto& bare = Build("Bare Notices", false);
  for (const char* name :
       {"notification", "content", "achievementNotification", "achievementContent", "achievementIcon"}) {
    EXPECT_TRUE(log.Contains(std::string("NotificationController: ") + name + " is not set.",
                             engine::LogLevel::Error))
        << name;
  }
  EXPECT_FALSE(bare.Enabled());
  bare.AddNotification(Notification::Empty);
  RunFor(0.1, kFrame);  // no update runs, and nothing is touched
  EXPECT_FALSE(bare.currentNotification);
  EXPECT_EQ(Notification::Empty.label, "empty");
  EXPECT_EQ(Notification::Empty.content, "");
  EXPECT_EQ(Notification::Empty.duration, 0);
}

}  // namespace

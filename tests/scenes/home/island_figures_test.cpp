// Veyla's day and the grass balls on the island of the running game: reached as a player reaches
// it, then left to run for minutes of game time, tapped, and sent through the portal.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/cloud_creature_controller.h"
#include "home/grassball_ai_controller.h"
#include "home/main_ui.h"
#include "home/veyla_ai_controller.h"
#include "home/visitor_figure.h"
#include "home/zoom_control.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

using Behaviour = VEYLAAIController::VEYLABehaviour;
using Ball = GrassballAIController::Behaviour;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr float kBandLow = -5.97f, kBandHigh = -3.65f;

class IslandFiguresTest : public testing_support::GameHarness {
 protected:
  // The island as a player reaches it, and Veyla set on her day.
  void EnterIsland(const std::string& language = "ENG") {
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    ASSERT_TRUE(RunUntil([] { return Veyla() && Veyla()->ready; }));
  }

  static VEYLAAIController* Veyla() { return VEYLAAIController::Instance(); }
  static Aerivale::GameSave& Save() { return *Aerivale::GameSave::currentSave; }
  static glm::vec3 At() { return Veyla()->GetTransform().LocalPosition(); }
  static bool BubbleShown() { return Veyla()->randomDialogBubble->ActiveSelf(); }
  static bool Drawn() {
    return Veyla()->meshRenderer->Enabled() || Veyla()->duckingVEYLA->ActiveInHierarchy();
  }
  static std::string Clip() { return Veyla()->skelAnim->State()->CurrentName(0); }
  // Her middle, where a player would tap her.
  glm::vec2 VeylaOnScreen() {
    auto& self = Veyla()->GetTransform();
    return ScreenOf(self.Position() + glm::vec3(0, 1.0f, 0));
  }
  // Frames until she has arrived somewhere and stands there.
  bool RunUntilSettled(double limit = 60) {
    return RunUntil([] { return !Veyla()->startWalkingRunning && Veyla()->startCountDown; }, limit);
  }

  static DialogControl& Player() { return *DialogControl::Instance(); }
  // Taps her; when a line starts, notes its id.
  void TapVeyla() {
    const bool wasPlaying = Player().playing;
    Tap(VeylaOnScreen());
    if (!wasPlaying && Player().playing && Player().currentDialog)
      spoken.push_back(Player().currentDialog->ID);
  }

  std::vector<std::string> spoken;
};

// Minutes of her day: she walks between spots, stays at each for 37 to 42 s from her arrival,
// crouches or idles there, and she and the balls never leave the band, drawn by their height.
TEST_F(IslandFiguresTest, HerDayIsWalksAndStaysInsideTheBand) {
  EnterIsland();
  // The first activity after the start is a crouch among the dandelions.
  EXPECT_EQ(Veyla()->currentBehaviour, Behaviour::Walk);
  EXPECT_EQ(Veyla()->onEndWalkingRunningBehaviour, Behaviour::Duck);

  std::map<Behaviour, int> frames;
  std::vector<double> stays;  // seconds from an arrival to the next departure
  std::set<std::string> clips;
  double arrivedAt = -1, now = 0;
  bool wasMoving = true;
  float ballTravel = 0;
  std::vector<glm::vec3> ballsBefore;
  for (auto* ball : GrassballAIController::grassballs)
    ballsBefore.push_back(ball->GetTransform().LocalPosition());
  const double step = 1.0 / 20;
  for (int frame = 0; frame < static_cast<int>(6 * 60 / step); ++frame) {
    Step(step);
    now += step;
    auto* veyla = Veyla();
    ++frames[veyla->currentBehaviour];
    clips.insert(Clip());
    const glm::vec3 at = At();
    // Her own steps keep to the band; depth follows height.
    ASSERT_GE(at.y, kBandLow - 1e-4f) << "frame " << frame;
    ASSERT_LE(at.y, kBandHigh + 1e-4f) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.z, at.y);
    for (size_t i = 0; i < GrassballAIController::grassballs.size(); ++i) {
      const glm::vec3 ball = GrassballAIController::grassballs[i]->GetTransform().LocalPosition();
      ASSERT_GE(ball.y, kBandLow - 1e-4f);
      ASSERT_LE(ball.y, kBandHigh + 1e-4f);
      ballTravel += glm::distance(ball, ballsBefore[i]);
      ballsBefore[i] = ball;
    }
    const bool moving = veyla->startWalkingRunning;
    if (wasMoving && !moving) arrivedAt = now;
    if (!wasMoving && moving && arrivedAt >= 0 && veyla->currentBehaviour == Behaviour::Walk)
      stays.push_back(now - arrivedAt);
    wasMoving = moving;
  }
  EXPECT_GT(frames[Behaviour::Walk], 0);
  EXPECT_GT(frames[Behaviour::Idle] + frames[Behaviour::Duck], frames[Behaviour::Walk]);
  EXPECT_EQ(frames[Behaviour::Missing], 0);
  ASSERT_GE(stays.size(), 4u);
  for (double stay : stays) {
    EXPECT_GE(stay, 37 - step);
    EXPECT_LE(stay, 42 + 2 * step);
  }
  EXPECT_TRUE(clips.count("walk"));
  EXPECT_TRUE(clips.count("idle") || clips.count("animation"));
  // The balls wander too.
  EXPECT_GT(ballTravel, 10);
  Screenshot("island-figures-day");
}

// A tap says the first unread line, holds her still while it plays and sends her off again when
// it is over; with every line read the taps go round the lines from the first.
TEST_F(IslandFiguresTest, ATapSaysHerLinesThenGoesRoundThem) {
  EnterIsland();
  // Two memories owned: her first two lines are offered.
  Save().AddToMemoryList("Memory_001");
  Save().AddToMemoryList("Memory_002");
  Veyla()->SetRandomDialogs();
  ASSERT_EQ(Veyla()->randomDialogs.size(), 2u);
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_TRUE(BubbleShown());
  Screenshot("island-veyla-bubble");

  TapVeyla();
  ASSERT_THAT(spoken, ElementsAre("RD_Veyla_01"));
  EXPECT_TRUE(Player().playing);
  EXPECT_EQ(Veyla()->currentBehaviour, Behaviour::Missing);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(Clip(), "idle");
  EXPECT_THAT(Save().readRandomDialog, ElementsAre("RD_Veyla_01"));
  EXPECT_FALSE(BubbleShown());  // held by the line
  // Held: she does not move until the line is over.
  const glm::vec3 held = At();
  RunFor(2);
  EXPECT_EQ(At(), held);
  ASSERT_TRUE(RunUntil([&] { return Player().writer->Busy(); }, 5));
  Screenshot("island-veyla-line");
  // Tapping her again while the line plays starts nothing.
  TapVeyla();
  EXPECT_EQ(spoken.size(), 1u);

  ASSERT_TRUE(ReadDialogueToItsEnd());
  // She takes up a new activity of her own choice (drawn from the seeded random source).
  EXPECT_NE(Veyla()->currentBehaviour, Behaviour::Missing);
  EXPECT_TRUE(BubbleShown());  // RD_Veyla_02 is still unread
  ASSERT_TRUE(RunUntilSettled());
  TapVeyla();
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_FALSE(BubbleShown());
  // All read: the rotation starts at the first line and goes round.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(RunUntilSettled());
    TapVeyla();
    ASSERT_TRUE(ReadDialogueToItsEnd());
  }
  EXPECT_THAT(spoken, ElementsAre("RD_Veyla_01", "RD_Veyla_02", "RD_Veyla_01", "RD_Veyla_02", "RD_Veyla_01"));
  EXPECT_THAT(Save().readRandomDialog, ElementsAre("RD_Veyla_01", "RD_Veyla_02"));
}

// Her line is shown in the player's language.
TEST_F(IslandFiguresTest, HerLineIsInThePlayersLanguage) {
  EnterIsland("SC");
  Save().AddToMemoryList("Memory_001");
  Save().AddToMemoryList("Memory_002");
  ASSERT_TRUE(RunUntilSettled());
  TapVeyla();
  ASSERT_THAT(spoken, ElementsAre("RD_Veyla_01"));
  ASSERT_TRUE(RunUntil([&] { return Player().writer->WaitingForInput() || !Player().writer->Busy(); }, 10));
  RunFor(3);
  EXPECT_EQ(Player().sayDialog->StoryText()->text, LocalizationManager::GetValue("RD_Veyla_01"));
  EXPECT_NE(Player().sayDialog->StoryText()->text.find("种子"), std::string::npos);
  Screenshot("island-veyla-line-SC");
  ASSERT_TRUE(ReadDialogueToItsEnd());
}

TEST_F(IslandFiguresTest, TapsAreIgnoredWhileTheInputRuleSaysNo) {
  EnterIsland();
  Save().AddToMemoryList("Memory_001");
  Save().AddToMemoryList("Memory_002");
  ASSERT_TRUE(RunUntilSettled());

  Manager().BlockInput();
  TapVeyla();
  Manager().UnblockInput();
  // A touch that dragged or pinched the camera is no tap: the camera marks it during the touch.
  for (bool* flag : {&ZoomControl::Instance()->everMoved, &ZoomControl::Instance()->everDoubleFinger}) {
    const bool wasPlaying = Player().playing;
    Press(VeylaOnScreen());
    *flag = true;
    Release();
    *flag = false;
    if (!wasPlaying && Player().playing && Player().currentDialog)
      spoken.push_back(Player().currentDialog->ID);
  }
  // Nor is a tap while another dialogue plays.
  Player().StartDialog("Memory_001_Start");
  TapVeyla();
  EXPECT_NE(Veyla()->currentBehaviour, Behaviour::Missing);
  ASSERT_TRUE(ReadDialogueToItsEnd());
  // An open window (the shared yes/no dialog) holds taps on the island.
  auto& dialog = *MainUI::Instance()->confirmation;
  dialog.OpenWindow();
  RunFor(1);
  TapVeyla();
  dialog.CloseWindow();
  RunFor(1);
  EXPECT_TRUE(spoken.empty());
  EXPECT_TRUE(Save().readRandomDialog.empty());

  TapVeyla();
  EXPECT_EQ(spoken.size(), 1u);
}

// The departure: she runs to the nearer portal spot with the camera after her, channels, and
// hides while the journey lasts; at the return she floats down and, once the rewards are shown,
// she crouches among the dandelions again.
TEST_F(IslandFiguresTest, SheLeavesThroughThePortalAndComesBack) {
  EnterIsland();
  Save().AddToMemoryList("Memory_001");
  Save().AddToMemoryList("Memory_002");
  auto& zoom = *ZoomControl::Instance();
  bool arrived = false;
  auto* veyla = Veyla();
  veyla->WalkToPortal([&] {
    arrived = true;
    veyla->Channel();
  });
  EXPECT_EQ(veyla->currentBehaviour, Behaviour::Run);
  EXPECT_EQ(Clip(), "run");
  EXPECT_EQ(zoom.traceTarget.Get(), &veyla->GetObject());
  RunFor(1.2);
  // Closed in on her, and kept on her as she runs.
  EXPECT_NEAR(engine::Camera::Main()->orthographicSize, zoom.minCameraSize, 0.01f);
  ASSERT_TRUE(RunUntil([&] { return arrived; }, 30));
  EXPECT_FALSE(zoom.traceTarget);
  EXPECT_NEAR(engine::Camera::Main()->GetTransform().Position().x, veyla->GetTransform().Position().x, 0.5f);
  Screenshot("island-veyla-channel");
  EXPECT_EQ(Clip(), "TravelStart");
  const glm::vec2 at(At());
  const bool nearLeft = glm::distance(at, glm::vec2(-2.7f, -5.3f)) < 0.1f;
  const bool nearRight = glm::distance(at, glm::vec2(0.5f, -5.3f)) < 0.1f;
  EXPECT_TRUE(nearLeft || nearRight);

  // The journey exists now: she goes, and stays gone.
  Save().currentTravel = std::make_shared<Aerivale::Travel>();
  veyla->MissingOrExist(false);
  EXPECT_EQ(veyla->currentBehaviour, Behaviour::Missing);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(BubbleShown());
  // A tap where she stood reaches what is behind her hidden figure, and none of her lines.
  TapVeyla();
  EXPECT_THAT(spoken, Each(Not(HasSubstr("Veyla"))));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  RunFor(60);
  EXPECT_EQ(veyla->currentBehaviour, Behaviour::Missing);

  // Home again.
  Save().currentTravel.reset();
  veyla->Back();
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(Clip(), "TravelEnd");
  RunFor(3.5);
  veyla->StopMovement();
  EXPECT_EQ(Clip(), "idle");
  veyla->MissingOrExist(true);
  EXPECT_EQ(veyla->onEndWalkingRunningBehaviour, Behaviour::Duck);
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(veyla->currentBehaviour, Behaviour::Duck);
  EXPECT_TRUE(veyla->duckingVEYLA->ActiveInHierarchy());
  EXPECT_FALSE(veyla->meshRenderer->Enabled());
  EXPECT_TRUE(BubbleShown());
}

// A journey under way when the island opens: she is not there, and nothing she does shows.
TEST_F(IslandFiguresTest, AJourneyUnderWayAtTheStartKeepsHerAway) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle("ENG"));
  TapWidget(*Manager().titlePage);
  // The journey is set as soon as the save is read, before the island starts.
  ASSERT_TRUE(RunUntil([&] { return Aerivale::GameSave::currentSave != nullptr; }, 30));
  ASSERT_FALSE(Veyla()->ready);
  Save().currentTravel = std::make_shared<Aerivale::Travel>();
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::AudioClip::WaitForDecodes();  // as the way to the island does
        if (VoiceOfferShown()) TapWidget(Manager().predownloadCVENDButton->GetObject());
        return Veyla() && Veyla()->ready;
      },
      60));
  EXPECT_EQ(Veyla()->currentBehaviour, Behaviour::Missing);
  EXPECT_FALSE(Drawn());
  Save().currentTravel.reset();
}

// The whale crosses the sky at its minute of the hour, on the guarded clock.
TEST_F(IslandFiguresTest, TheWhaleCrossesAtItsMinute) {
  EnterIsland();
  auto* clouds = engine::World::Instance().ActiveScene().FindComponent<CloudCreatureController>();
  ASSERT_NE(clouds, nullptr);
  ASSERT_FALSE(clouds->whaleTime.empty());
  auto& whale = *clouds->whaleRenderer;
  EXPECT_FALSE(whale.Enabled());
  // A little before the mark; the next checks pass it.
  constexpr int64_t kHour = engine::TimeSpan::kTicksPerHour;
  const engine::DateTime hour(wallClock.UtcTicks() / kHour * kHour + kHour, engine::DateTimeKind::Utc);
  wallClock.Set(hour.AddMinutes(clouds->whaleTime[0]).AddSeconds(-1).Ticks());
  clouds->lastTick = Aerivale::TimeManager::NowUTC();
  for (int i = 0; i < 4; ++i) {
    wallClock.Set(wallClock.UtcTicks() + engine::TimeSpan::kTicksPerSecond);
    RunFor(1.5);
  }
  EXPECT_TRUE(whale.Enabled());
  EXPECT_EQ(whale.State()->CurrentName(0), "animation");
  RunFor(40);
  Screenshot("island-cloud-whale");
}

}  // namespace

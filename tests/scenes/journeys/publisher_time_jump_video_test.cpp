// The time jump in the China edition: the light-speed window's time-jump button asks the
// publisher's platform for its video, with the island stopped and silent meanwhile; watching it
// to the end spends one of the day's jumps, and afterwards time runs and the music plays again.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/light_speed_window.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/desktop/video_overlay.h"
#include "scenes/journeys/time_jump_fixture.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

class PublisherTimeJumpVideoTest : public testing_support::TimeJumpFixture {
 protected:
  PublisherTimeJumpVideoTest() : TimeJumpFixture(true) {}

  // The video requests the publisher received so far.
  std::vector<platform::HostArguments> VideoRequests() {
    std::vector<platform::HostArguments> requests;
    for (const auto& [method, arguments] : Publisher().Calls())
      if (method == "requestSdkRewardAd") requests.push_back(arguments);
    return requests;
  }
  bool MusicPlays() {
    auto& music = *Manager().bgmPlayer;
    return music.Clip() == Manager().mainBGM && music.IsPlaying() && music.Volume() > 0;
  }
};

TEST_F(PublisherTimeJumpVideoTest, WatchingThePublishersVideoSpendsAJumpAndTheIslandGoesOn) {
  ASSERT_NE(Aerivale::ADManager::Instance(), nullptr);
  EXPECT_TRUE(Publisher().LoggedIn()) << "the start-up logs in to the publisher";
  EXPECT_TRUE(Publisher().AccountChangeClosed());
  auto& jump = OpenTimeJump();
  ASSERT_FALSE(HasFailure());
  const int charges = save().jumpTimeCharges;
  ASSERT_GT(charges, 0);
  ASSERT_TRUE(MusicPlays());

  TapWidget(jump.GetObject());
  EXPECT_THAT(VideoRequests(), testing::ElementsAre(platform::HostArguments{std::string("jump_time")}));
  // The platform's reports come in the frame after the request.
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the island stands still while the video plays";
  EXPECT_EQ(Manager().bgmPlayer->Volume(), 0) << "and the music is silent";
  EXPECT_EQ(save().jumpTimeCharges, charges) << "asking for the video grants nothing";
  ASSERT_TRUE(RunUntil([&] { return save().jumpTimeCharges == charges - 1; }, 2)) << "the watched video pays";
  EXPECT_TRUE(save().currentTravel->timeJumpUsed);
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "time runs again";
  EXPECT_TRUE(RunUntil([&] { return MusicPlays(); }, 3)) << "and the music comes back";
  RunFor(0.5);
  Screenshot("publisher-time-jump-after");
  auto written = GameSave::Load();
  ASSERT_TRUE(written && written->currentTravel);
  EXPECT_EQ(written->jumpTimeCharges, charges - 1);
  // A jump is offered once per journey.
  EXPECT_TRUE(RunUntil([&] { return !jump.GetObject().ActiveInHierarchy(); }, 2));
}

TEST_F(PublisherTimeJumpVideoTest, AVideoClosedBeforeItsEndPaysNothing) {
  auto& jump = OpenTimeJump();
  ASSERT_FALSE(HasFailure());
  const int charges = save().jumpTimeCharges;
  Publisher().Settings().videos = platform::VideoOutcome::ClosedEarly;

  TapWidget(jump.GetObject());
  EXPECT_EQ(VideoRequests().size(), 1u);
  RunFor(1);
  EXPECT_EQ(save().jumpTimeCharges, charges);
  EXPECT_FALSE(save().currentTravel->timeJumpUsed);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(RunUntil([&] { return MusicPlays(); }, 3));
  EXPECT_TRUE(jump.GetObject().ActiveInHierarchy()) << "the jump is still on offer";
  Screenshot("publisher-time-jump-closed-early");
}

// On a desktop the program has the local platform show its picture of a video: skipping it pays
// nothing, watching it to its end pays.
TEST_F(PublisherTimeJumpVideoTest, OnADesktopTheVideoIsAPictureToWatchOrSkip) {
  using platform::desktop::VideoOverlay;
  auto overlay = [] { return engine::World::Instance().Kept().FindComponent<VideoOverlay>(); };
  auto& jump = OpenTimeJump();
  ASSERT_FALSE(HasFailure());
  const int charges = save().jumpTimeCharges;
  Publisher().Settings().videoSeconds = 2;

  TapWidget(jump.GetObject());
  ASSERT_TRUE(RunUntil([&] { return overlay() != nullptr; }, 1));
  RunFor(0.5);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  TapWidget(overlay()->skipButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return overlay() == nullptr && engine::Time::TimeScale() == 1; }, 2));
  EXPECT_EQ(save().jumpTimeCharges, charges) << "a skipped video pays nothing";
  EXPECT_TRUE(RunUntil([&] { return MusicPlays(); }, 3));

  ASSERT_TRUE(RunUntil([&] { return Ready(*hub().lightSpeedWindow) && jump.interactable; }, 3));
  TapWidget(jump.GetObject());
  ASSERT_TRUE(RunUntil([&] { return overlay() != nullptr; }, 1));
  EXPECT_EQ(save().jumpTimeCharges, charges) << "nothing is paid while it plays";
  ASSERT_TRUE(RunUntil([&] { return save().jumpTimeCharges == charges - 1; }, 4)) << "a watched one pays";
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(RunUntil([&] { return engine::Time::TimeScale() == 1 && MusicPlays(); }, 3));
}

}  // namespace

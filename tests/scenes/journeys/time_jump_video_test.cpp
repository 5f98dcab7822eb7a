// The time jump in the running game: with a journey under way, the light-speed window's time-jump
// button plays the desktop's rewarded video over the island, and watching it to the end spends
// one of the day's jumps and brings Veyla home sooner.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
#include "platform/desktop/desktop_videos.h"
#include "platform/device/rewarded_videos.h"
#include "scenes/journeys/time_jump_fixture.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

class TimeJumpVideoTest : public testing_support::TimeJumpFixture {
 protected:
  platform::desktop::DesktopRewardedVideos& Videos() {
    return dynamic_cast<platform::desktop::DesktopRewardedVideos&>(platform::RewardedVideos::Instance());
  }
};

TEST_F(TimeJumpVideoTest, WatchingTheTimeJumpVideoSpendsAJumpAndShortensTheJourney) {
  ASSERT_NE(Aerivale::ADManager::Instance(), nullptr);
  auto& jump = OpenTimeJump();
  ASSERT_FALSE(HasFailure());
  const int charges = save().jumpTimeCharges;
  ASSERT_GT(charges, 0);
  const auto leftBefore = LightSpeedWindow::TimeLeft();
  const double whole = save().currentTravel->EstimatedTimeNeeded().TotalHours();

  TapWidget(jump.GetObject());
  EXPECT_EQ(save().jumpTimeCharges, charges) << "asking for the video grants nothing";
  ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 2)) << "the first video is loaded, then shown";
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the island stands still while it plays";
  RunFor(2);
  Screenshot("time-jump-video");
  EXPECT_EQ(save().jumpTimeCharges, charges);
  EXPECT_FALSE(save().currentTravel->timeJumpUsed);

  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 10)) << "the video plays to its end";
  RunFor(0.5);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(save().jumpTimeCharges, charges - 1);
  ASSERT_TRUE(save().IsTravelling());
  EXPECT_TRUE(save().currentTravel->timeJumpUsed);
  const auto leftAfter = LightSpeedWindow::TimeLeft();
  // The whole journey is 0.6 of what it was: 0.4 of its length less to go, less the seconds the
  // test ran meanwhile.
  EXPECT_NEAR((leftBefore - leftAfter).TotalHours(), 0.4 * whole, 30.0 / 3600);
  EXPECT_GT(leftAfter.TotalHours(), 0);
  auto written = GameSave::Load();
  ASSERT_TRUE(written && written->currentTravel);
  EXPECT_EQ(written->jumpTimeCharges, charges - 1);
  EXPECT_TRUE(written->currentTravel->timeJumpUsed);
  // A jump is offered once per journey.
  EXPECT_TRUE(RunUntil([&] { return !jump.GetObject().ActiveInHierarchy(); }, 2));
}

}  // namespace

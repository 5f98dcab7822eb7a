// The desktop's rewarded video: the game's own short animation over everything, on real time,
// rewarding only when watched to the end.
#include "engine/core/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "platform/desktop/desktop_videos.h"
#include "platform/desktop/video_overlay.h"
#include "support/canvas_harness.h"

namespace {

using platform::desktop::DesktopRewardedVideos;
using platform::desktop::VideoOverlay;

class VideoTest : public testing_support::CanvasHarness {
 protected:
  VideoTest() {
    // A button under the whole screen: what the game shows behind the video.
    auto& behind = canvasObject().AddChild("Behind");
    behind.transform.MakeRect();
    behind.transform.Stretch();
    behind.Add<engine::Image>().color = engine::Color::Hex("#44539a");
    behind.Add<engine::Button>().onClick.Add(owner, [this] { ++clicksBehind; });

    videos = std::make_unique<DesktopRewardedVideos>(platform::desktop::DesktopVideoSettings{3});
    auto record = [this](const char* what) {
      return [this, what](const std::string& placement) {
        events.push_back(std::string(what) + ":" + placement);
      };
    };
    videos->loaded.Add(owner, record("loaded"));
    videos->shown.Add(owner, record("shown"));
    videos->rewarded.Add(owner, record("rewarded"));
    videos->skipped.Add(owner, record("skipped"));
    videos->closed.Add(owner, record("closed"));
    videos->failed.Add(owner, [this](const std::string& placement, const std::string& reason) {
      events.push_back("failed:" + placement + ":" + reason);
    });
  }
  ~VideoTest() override { engine::Time::SetTimeScale(1); }

  // Loads and shows the video with the game's time stopped, as the game asks for it.
  void StartVideo(const std::string& placement) {
    engine::Time::SetTimeScale(0);
    videos->Load(placement);
    Step();
    ASSERT_TRUE(videos->IsLoaded(placement)) << ::testing::PrintToString(events);
    videos->Show(placement);
    Step();
    ASSERT_TRUE(videos->Showing());
  }
  glm::vec2 ScreenCentre(const engine::Object& widget) {
    auto* canvas = engine::Canvas::Of(widget);
    canvas->UpdateLayout();
    return canvas->ScreenRect(widget.transform).Center();
  }

  engine::Owner owner;
  std::unique_ptr<DesktopRewardedVideos> videos;
  std::vector<std::string> events;
  int clicksBehind = 0;
};

TEST_F(VideoTest, WatchedToTheEndWithTimeStoppedItRewardsOnce) {
  ASSERT_TRUE(HasDisplay());
  StartVideo("jumpTime");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:jumpTime", "shown:jumpTime"}));
  EXPECT_FALSE(videos->IsLoaded("jumpTime"));  // a shown video must be loaded again

  RunFor(1.5);
  auto* overlay = videos->Overlay();
  ASSERT_TRUE(overlay);
  EXPECT_NEAR(overlay->progress->fillAmount, 0.5f, 0.02f);
  // The sky covers the screen: the button behind is not what shows at the centre.
  EXPECT_NE(Pixel(480, 270), (engine::Color32{0x44, 0x53, 0x9a, 0xff}));
  Screenshot("rewarded-video");

  RunFor(1.6);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:jumpTime", "shown:jumpTime", "rewarded:jumpTime",
                                              "closed:jumpTime"}));
  EXPECT_FALSE(videos->Showing());
  EXPECT_EQ(engine::Time::TimeScale(), 0);  // the caller gives time back, not the video
  RunFor(4);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(Pixel(480, 270), (engine::Color32{0x44, 0x53, 0x9a, 0xff}));
}

TEST_F(VideoTest, SkippedByATapOnItsButtonItGrantsNothingAndTheTapGoesNoFurther) {
  ASSERT_TRUE(HasDisplay());
  StartVideo("giftTime");
  RunFor(0.5);
  auto skip = ScreenCentre(videos->Overlay()->skipButton->GetObject());
  Tap(skip);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:giftTime", "shown:giftTime", "skipped:giftTime",
                                              "closed:giftTime"}));
  EXPECT_FALSE(videos->Showing());
  RunFor(4);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(clicksBehind, 0);
  // Once the video is gone, the same tap reaches the game again.
  Tap(skip);
  EXPECT_EQ(clicksBehind, 1);
}

TEST_F(VideoTest, AVideoThatIsNotLoadedOrMeetsAnotherFails) {
  ASSERT_TRUE(HasDisplay());
  videos->Show("rewardedVideo");
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"failed:rewardedVideo:no video is loaded"});
  events.clear();

  videos->Load("resetPuzzleCD");
  StartVideo("getDandelion");
  videos->Show("resetPuzzleCD");
  Step();
  EXPECT_EQ(events.back(), "failed:resetPuzzleCD:another video is showing");
  EXPECT_TRUE(videos->IsLoaded("resetPuzzleCD"));  // still there for a later try
}

}  // namespace

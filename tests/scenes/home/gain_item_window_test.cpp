// The reward reveal in the running game: each kind of gain on its card, a repeated memory turning
// into dandelions, a new memory opening into its photo, the queue's one-shot callback, and the
// guidance asked at the end only when no window the reveal came from is still open.
#include "home/gain_item_window.h"
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/scene_links.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/friend_window.h"
#include "home/main_ui.h"
#include "memories/memory_puzzle_window.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

using Gain = Aerivale::ReceiveItem::GainType;

class GainItemWindowTest : public testing_support::GameHarness,
                           public testing::WithParamInterface<const char*> {
 protected:
  GainItemWindow& Reveal() { return *MainUI::Instance()->gainItemWindow; }
  engine::Button& Receive(int layout) { return *Reveal().receiveButtons[static_cast<size_t>(layout)]; }
  // Runs until the window is open, then taps the button of its layout when it can be used.
  void Take(int layout) {
    ASSERT_TRUE(RunUntil([&] { return Ready(Reveal()) && Receive(layout).interactable; }));
    TapWidget(Receive(layout).GetObject());
  }
};

TEST_P(GainItemWindowTest, EveryKindOfGainHasItsCardAndTheCallbackRunsOnceAtTheEnd) {
  const std::string language = GetParam();
  StartOnIsland(language);
  auto& window = Reveal();
  int ended = 0;
  const std::vector<std::pair<Aerivale::ReceiveItem, const char*>> gains = {
      {{Gain::Dandelion, "", 120}, "dandelion"},  {{Gain::Souvenir, "Souvenirs_06", 2}, "souvenir"},
      {{Gain::Crystal, "Item_07", 1}, "crystal"}, {{Gain::Equipment, "Item_01", 1}, "equipment"},
      {{Gain::Friend, "F2", 1}, "friend"},
  };
  for (const auto& [gain, name] : gains) window.AddGainItemToQueue(gain);
  Aerivale::ReceiveItem hidden(Gain::Dandelion, "", 5);
  hidden.notShowing = true;
  window.AddGainItemToQueue(hidden);
  window.StartShowingItemViews();
  window.onAllGainWindowsClosed = [&] { ++ended; };
  for (const auto& [gain, name] : gains) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(RunUntil([&] { return Ready(Reveal()) && Receive(0).interactable; }));
    EXPECT_TRUE(window.nonMemoryReceive->ActiveSelf());
    EXPECT_FALSE(window.receiveTextMain->text.empty());
    Screenshot("reveal-" + std::string(name) + "-" + language);
    {
      // The name, its description and the button stand apart, top to bottom.
      auto* canvas = engine::Canvas::Of(window.GetObject());
      const engine::Rect main = canvas->ScreenRect(window.receiveTextMain->GetTransform());
      const engine::Rect sub = canvas->ScreenRect(window.receiveTextSub->GetTransform());
      const engine::Rect button = canvas->ScreenRect(Receive(0).GetTransform());
      EXPECT_GT(main.y, sub.y + sub.height);
      EXPECT_GT(sub.y, button.y + button.height);
    }
    TapWidget(Receive(0).GetObject());
  }
  ASSERT_TRUE(RunUntil([&] { return !window.open; }));
  RunFor(0.5);
  EXPECT_EQ(ended, 1) << "the hidden gain is skipped and the callback runs once";
  EXPECT_FALSE(window.open);
}

INSTANTIATE_TEST_SUITE_P(Languages, GainItemWindowTest, testing::Values("ENG", "SC", "TC"),
                         [](const auto& info) { return std::string(info.param); });

class MemoryRevealTest : public GainItemWindowTest {};

TEST_F(MemoryRevealTest, ANewMemoryOpensIntoItsPhotoAndARepeatedOneTurnsIntoDandelions) {
  StartOnIsland("ENG");
  auto& window = Reveal();
  window.AddGainItemToQueue({Gain::MemorySeed, "Memory_003", 1});
  Aerivale::ReceiveItem repeated(Gain::MemorySeed, "Memory_001", 1);
  repeated.repeatedItem = true;
  repeated.turnDandelionAmount = 15;
  window.AddGainItemToQueue(repeated);
  window.StartShowingItemViews();

  ASSERT_TRUE(RunUntilReady(window));
  EXPECT_TRUE(window.memoryReceive->ActiveSelf());
  EXPECT_NE(window.memoryThumb->sprite, nullptr) << "the small icon was preloaded";
  Screenshot("reveal-memory-seed");
  Take(1);  // the first press reveals the photo instead of closing
  RunFor(1.1);
  EXPECT_TRUE(window.open);
  ASSERT_NE(window.photo->sprite, nullptr);
  EXPECT_FLOAT_EQ(window.photo->color.a, 1);
  EXPECT_TRUE(window.showPhoto->interactable);
  Screenshot("reveal-memory-photo");
  TapWidget(window.showPhoto->GetObject());

  ASSERT_TRUE(
      RunUntil([&] { return Ready(Reveal()) && window.currentView && window.currentView->repeatedItem; }));
  RunFor(1.4);
  EXPECT_FALSE(Receive(1).interactable);
  EXPECT_THAT(window.turnDandelionText->text, testing::HasSubstr("15"));
  RunFor(1.2);
  EXPECT_GT(window.turnDandelionGroup->alpha, 0.9f) << "the seed has turned into dandelions";
  EXPECT_TRUE(Receive(1).interactable) << "usable at 2.5 s";
  Screenshot("reveal-memory-repeated");
  TapWidget(Receive(1).GetObject());
  EXPECT_TRUE(RunUntil([&] { return !window.open; }));
}

TEST_F(MemoryRevealTest, EntriesQueuedWhileOpenFollowAndAnEmptyStartOpensNothing) {
  StartOnIsland("ENG");
  auto& window = Reveal();
  int pending = 0, first = 0, last = 0;
  // Nothing queued: nothing opens, and the callback set after it waits for a later reveal.
  window.StartShowingItemViews();
  window.onAllGainWindowsClosed = [&] { ++pending; };
  RunFor(0.5);
  EXPECT_FALSE(window.open);
  EXPECT_EQ(pending, 0);
  window.AddGainItemToQueue({Gain::Dandelion, "", 10});
  window.StartShowingItemViews();
  Take(0);
  ASSERT_TRUE(RunUntil([&] { return !window.open; }));
  RunFor(0.5);  // the closing animation, after which the queue is found empty
  EXPECT_EQ(pending, 1);

  // A second giver while the first card is up: its card follows, and its callback replaces the
  // first giver's, once, after the last card.
  window.AddGainItemToQueue({Gain::Dandelion, "", 10});
  window.StartShowingItemViews();
  window.onAllGainWindowsClosed = [&] { ++first; };
  ASSERT_TRUE(RunUntilReady(window));
  window.AddGainItemToQueue({Gain::Souvenir, "Souvenirs_06", 1});
  window.StartShowingItemViews();
  window.onAllGainWindowsClosed = [&] { ++last; };
  Take(0);
  ASSERT_TRUE(RunUntil(
      [&] { return Ready(window) && window.currentView && window.currentView->type == Gain::Souvenir; }));
  EXPECT_EQ(last, 0);
  Take(0);
  ASSERT_TRUE(RunUntil([&] { return !window.open; }));
  RunFor(0.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(pending, 1);
}

// Counts how often the reveal asks the guidance for a lesson; starts none.
class CountingGuidance final : public GuidanceLink {
 public:
  void PreTrigger() override {}
  bool RestoreDarkMemoryTutorial() override { return false; }
  bool Trigger() override {
    ++asked;
    return false;
  }
  bool TriggerByMemoryCount() override { return false; }
  bool TriggerByPurchase() override { return false; }
  bool ForceTravelReward(std::vector<Aerivale::ReceiveItem>&, std::string&) override { return false; }
  bool Force016() override { return false; }
  bool Force037() override { return false; }
  bool StepRunning() const override { return false; }
  int asked = 0;
};

class RevealEndTest : public GainItemWindowTest {
 protected:
  ~RevealEndTest() override {
    if (GuidanceLink::current == &guidance) GuidanceLink::current = nullptr;
  }
  CountingGuidance guidance;
};

TEST_F(RevealEndTest, AWindowTheRevealCameFromKeepsTheLessonsAwayButNotTheCallback) {
  StartOnIsland("ENG");
  GuidanceLink::current = &guidance;
  auto* hub = MainUI::Instance();
  struct Case {
    const char* name;
    UIWindow* under;
    int asked;
  };
  const std::vector<Case> cases = {
      {"nothing open", nullptr, 1},
      {"the friend window", hub->friendWindow.Get(), 0},
      {"the memory puzzle", MemoryPuzzleWindow::Instance(), 0},
  };
  auto& window = Reveal();
  for (const auto& [name, under, asked] : cases) {
    SCOPED_TRACE(name);
    if (under) {
      under->OpenWindow();
      ASSERT_TRUE(RunUntilReady(*under));
    }
    guidance.asked = 0;
    int ended = 0;
    window.AddGainItemToQueue({Gain::Dandelion, "", 10});
    window.StartShowingItemViews();
    window.onAllGainWindowsClosed = [&] { ++ended; };
    ASSERT_TRUE(RunUntil([&] { return Ready(window) && Receive(0).interactable; }));
    window.OnReceive();  // what the receive button runs; the window may lie under the other one
    ASSERT_TRUE(RunUntil([&] { return !window.open; }));
    RunFor(0.3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(guidance.asked, asked);
    if (under) {
      under->CloseWindow();
      ASSERT_TRUE(RunUntil([&] { return !under->open && !under->GetObject().ActiveSelf(); }));
    }
  }
}

}  // namespace

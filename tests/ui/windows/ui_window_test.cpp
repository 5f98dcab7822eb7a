// Windows opened and closed by code and by a player's touches and keys: the order of their
// callbacks, the back key, and callbacks that open, close or replace themselves.
#include "ui/windows/ui_window.h"

#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "support/canvas_harness.h"
#include "ui/windows/window_gates.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Animation = UIWindow::InOutAnimation;
using testing::ElementsAre;

class UIWindowTest : public testing_support::CanvasHarness {
 protected:
  // A window as scenes make one: a full-screen group with a click-outside button and a frame.
  UIWindow& MakeWindow(const std::string& name, Animation animation = Animation::None, float duration = 0.5f,
                       bool clickOutsideToClose = false) {
    engine::World::Build build;  // as a scene builds it: hooks run once it stands whole
    auto& root = canvasObject().AddChild(name);
    root.transform.Stretch();
    auto& window = root.Add<UIWindow>();
    window.windowCanvasGroup = &root.Add<engine::CanvasGroup>();
    auto& outside = root.AddChild("Outside");
    outside.transform.Stretch();
    outside.Add<engine::Image>().color = engine::Color(0, 0, 0, 0.5f);
    window.windowCanvasGroupButton = &outside.Add<engine::Button>();
    auto& frame = root.AddChild("Frame");
    frame.transform.SetSizeDelta({800, 400});
    frame.Add<engine::Image>();
    window.windowFrame = &frame.transform;
    window.inAnimation = window.outAnimation = animation;
    window.inAnimationDuration = window.outAnimationDuration = duration;
    window.clickOutsideTheWindowToClose = clickOutsideToClose;
    auto& trace = traces[name];
    window.onWindowOpenAlways = [&trace] { trace.push_back("open always"); };
    window.onWindowClosedAlways = [&trace, &window] {
      trace.push_back(Listed(window) ? "closed always (listed)" : "closed always");
    };
    return window;
  }
  static bool Listed(UIWindow& window) {
    return std::count(UIWindow::allWindowInstances.begin(), UIWindow::allWindowInstances.end(), &window) > 0;
  }
  void Settle(UIWindow& window) {
    RunUntil([&] { return window.initialized; });
  }
  std::map<std::string, std::vector<std::string>> traces;
};

TEST_F(UIWindowTest, AWindowSetsItselfUpAndHides) {
  auto& window = MakeWindow("Shop");
  EXPECT_TRUE(window.GetObject().ActiveSelf());  // active while its set-up runs
  EXPECT_EQ(window.windowCanvasGroup->alpha, 0) << "but not drawn: it has not opened";
  EXPECT_FALSE(window.windowCanvasGroup->blocksRaycasts);
  Settle(window);
  EXPECT_FALSE(window.GetObject().ActiveSelf());
  EXPECT_TRUE(UIWindow::allWindowInstances.empty());

  // A window opened while it still sets itself up is shown whole and stays.
  auto& early = MakeWindow("Letters");
  early.OpenWindow();
  Settle(early);
  EXPECT_TRUE(early.GetObject().ActiveSelf());
  EXPECT_EQ(early.windowCanvasGroup->alpha, 1);
}

TEST_F(UIWindowTest, WithoutAnimationEverythingHappensInsideTheCalls) {
  auto& window = MakeWindow("Shop");
  Settle(window);
  auto& trace = traces["Shop"];
  window.OpenWindow();
  window.onWindowOpen = [&] { trace.push_back("opened"); };  // after the call: waits for the next opening
  EXPECT_THAT(trace, ElementsAre("open always"));
  EXPECT_TRUE(window.open && !window.animating && window.windowCanvasGroup->interactable);
  window.onWindowClosed = [&] { trace.push_back(Listed(window) ? "closed (listed)" : "closed"); };
  window.CloseWindow();
  EXPECT_THAT(trace, ElementsAre("open always", "closed always (listed)", "closed (listed)"));
  EXPECT_FALSE(Listed(window));
  window.CloseWindow();
  EXPECT_TRUE(log.Contains("Window:Shop has already been closed.", engine::LogLevel::Warning));
}

TEST_F(UIWindowTest, AnimatedOpeningCompletesAfterItsDurationAndClosingCancelsIt) {
  auto& window = MakeWindow("Bonsai", Animation::SlideUp, 0.5f);
  Settle(window);
  auto& trace = traces["Bonsai"];
  window.onWindowOpen = [&] { trace.push_back("opened"); };
  window.OpenWindow();
  EXPECT_LT(window.windowFrame->LocalPosition().y, 0);  // enters from below
  RunFor(0.25);
  EXPECT_FALSE(window.windowCanvasGroup->interactable);
  window.CloseWindow();  // during the opening: its completion never comes
  RunFor(1);
  EXPECT_THAT(trace, ElementsAre("open always", "closed always"));
  EXPECT_FALSE(window.GetObject().ActiveSelf());
  window.OpenWindow();  // the one-shot callback waited for this opening
  RunFor(0.6);
  EXPECT_THAT(trace, ElementsAre("open always", "closed always", "open always", "opened"));
  EXPECT_FLOAT_EQ(window.windowFrame->LocalPosition().y, 0);
}

// The house's windows fade with a custom animation: the frame stays where it is, and the opening
// and closing complete once their durations have passed. Without an animation a fade outlasts the
// opening, and the closing hides the window at once.
TEST_F(UIWindowTest, ACustomAnimationWaitsItsDurationAndFadesOnlyTheGroup) {
  auto& window = MakeWindow("Album", Animation::Custom, 0.5f);
  window.fadeEffectForInAnimation = window.fadeEffectForOutAnimation = true;
  Settle(window);
  auto& trace = traces["Album"];
  const glm::vec3 rest = window.windowFrame->LocalPosition();
  window.onWindowOpen = [&] { trace.push_back("opened"); };
  window.OpenWindow();
  RunFor(0.25);
  EXPECT_TRUE(window.animating && !window.windowCanvasGroup->interactable);
  EXPECT_GT(window.windowCanvasGroup->alpha, 0.2f);
  EXPECT_LT(window.windowCanvasGroup->alpha, 0.8f);
  RunFor(0.35);
  EXPECT_THAT(trace, ElementsAre("open always", "opened"));
  EXPECT_TRUE(!window.animating && window.windowCanvasGroup->interactable);
  EXPECT_FLOAT_EQ(window.windowCanvasGroup->alpha, 1);
  EXPECT_EQ(window.windowFrame->LocalPosition(), rest);
  EXPECT_FLOAT_EQ(window.windowFrame->LocalScale().x, 1);
  window.CloseWindow();
  RunFor(0.25);
  EXPECT_TRUE(Listed(window) && window.GetObject().ActiveSelf());
  EXPECT_LT(window.windowCanvasGroup->alpha, 0.8f);
  RunFor(0.35);
  EXPECT_THAT(trace, ElementsAre("open always", "opened", "closed always"));
  EXPECT_FALSE(window.GetObject().ActiveSelf());
  EXPECT_EQ(window.windowFrame->LocalPosition(), rest);

  auto& plain = MakeWindow("Credits", Animation::None, 0.5f);
  plain.fadeEffectForInAnimation = plain.fadeEffectForOutAnimation = true;
  Settle(plain);
  plain.OpenWindow();
  EXPECT_TRUE(!plain.animating && plain.windowCanvasGroup->interactable);
  RunFor(0.25);
  EXPECT_LT(plain.windowCanvasGroup->alpha, 0.8f);  // completed, still fading in
  RunFor(0.35);
  EXPECT_FLOAT_EQ(plain.windowCanvasGroup->alpha, 1);
  plain.CloseWindow();
  EXPECT_FALSE(Listed(plain) || plain.GetObject().ActiveSelf());
  RunFor(0.2);
  plain.fadeEffectForInAnimation = false;
  plain.OpenWindow();  // the closing's fade, still under way, does not dim the window opened again
  RunFor(0.4);
  EXPECT_FLOAT_EQ(plain.windowCanvasGroup->alpha, 1);
}

TEST_F(UIWindowTest, OpeningDuringTheClosingListsTwiceAndTheNextClosingRemovesBoth) {
  auto& window = MakeWindow("Log", Animation::ScaleFromCenter, 0.5f);
  Settle(window);
  window.OpenWindow();
  RunFor(0.6);
  window.CloseWindow();
  RunFor(0.2);
  window.OpenWindow();
  EXPECT_EQ(std::count(UIWindow::allWindowInstances.begin(), UIWindow::allWindowInstances.end(), &window), 2);
  RunFor(0.6);
  window.CloseWindow();
  RunFor(0.6);
  EXPECT_FALSE(Listed(window));
}

TEST_F(UIWindowTest, TheBackKeyAnswersOnlyTheWindowOpenedLast) {
  auto& first = MakeWindow("Settings");
  auto& second = MakeWindow("Credits");
  first.onBackPressedCloseWindow = second.onBackPressedCloseWindow = true;
  Settle(first);
  Settle(second);
  first.OpenWindow();
  second.OpenWindow();
  Key(engine::Key::Escape);
  EXPECT_TRUE(first.open);
  EXPECT_FALSE(second.open);
  EXPECT_EQ(UIWindow::activeWindow.Get(), &first);

  bool blocked = true;
  WindowGates::inputBlocked = [&] { return blocked; };
  Key(engine::Key::Escape);
  EXPECT_TRUE(first.open);  // input blocked: nothing
  blocked = false;
  Key(engine::Key::Escape);
  EXPECT_FALSE(first.open);
  WindowGates::inputBlocked = nullptr;
}

TEST_F(UIWindowTest, BackActionsResetUnlessKeptAndMayReplaceThemselves) {
  auto& window = MakeWindow("Puzzle");
  Settle(window);
  window.OpenWindow();
  std::vector<std::string> presses;
  window.onBackPressed = [&] { presses.push_back("plain"); };
  Key(engine::Key::Escape);
  Key(engine::Key::Escape);
  EXPECT_THAT(presses, ElementsAre("plain"));  // a plain assignment runs once

  // Pause and resume toggle by setting each other as the back action.
  std::function<void()> pause, resume;
  pause = [&] {
    presses.push_back("pause");
    window.SetBackPress(resume);
  };
  resume = [&] {
    presses.push_back("resume");
    window.SetBackPress(pause);
  };
  window.SetBackPress(pause);
  Key(engine::Key::Escape);
  Key(engine::Key::Escape);
  Key(engine::Key::Escape);
  EXPECT_THAT(presses, ElementsAre("plain", "pause", "resume", "pause"));
}

TEST_F(UIWindowTest, ATapOutsideTheFrameClosesAndCallbacksMayReopenTheWindow) {
  auto& window = MakeWindow("Friend", Animation::None, 0.5f, true);
  Settle(window);
  window.OpenWindow();
  int reopened = 0;
  window.onWindowClosed = [&] {
    if (++reopened == 1) window.OpenWindow();  // a callback that opens its own window again
  };
  Tap({20, 20});  // on the dimmed area, outside the frame
  EXPECT_EQ(reopened, 1);
  EXPECT_TRUE(window.open);
  TapWidget(*window.windowFrame->GetObject().Parent()->Find("Frame"));  // on the frame: nothing
  EXPECT_TRUE(window.open);
}

TEST_F(UIWindowTest, ACallbackThatReplacesItselfKeepsTheReplacement) {
  auto& window = MakeWindow("Gift");
  Settle(window);
  std::vector<std::string> calls;
  window.onWindowClosed = [&] {
    calls.push_back("first");
    window.onWindowClosed = [&] { calls.push_back("second"); };
  };
  window.OpenWindow();
  window.CloseWindow();
  window.OpenWindow();
  window.CloseWindow();
  window.OpenWindow();
  window.CloseWindow();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
}

// The Return key presses the button a tap selected: not one that a window has opened over, but
// one inside the open window still.
TEST_F(UIWindowTest, TheKeysPressNoButtonBehindAnOpenWindow) {
  int behind = 0, inside = 0;
  auto& hud = canvasObject().AddChild("Settings Button");
  hud.transform.SetSizeDelta({120, 120});
  hud.transform.SetAnchoredPosition({-700, 400});
  hud.Add<engine::Image>();
  hud.Add<engine::Button>().onClick.Add(hud, [&] { ++behind; });
  auto& window = MakeWindow("Settings");
  auto& music = window.windowFrame->GetObject().AddChild("Music");
  music.transform.SetSizeDelta({200, 80});
  music.Add<engine::Image>();
  music.Add<engine::Button>().onClick.Add(music, [&] { ++inside; });
  Settle(window);

  TapWidget(hud);
  Key(engine::Key::Return);
  EXPECT_EQ(behind, 2) << "with no window over it, the key presses it again";
  window.OpenWindow();
  Key(engine::Key::Return);
  EXPECT_EQ(behind, 2);
  TapWidget(music);
  Key(engine::Key::Return);
  EXPECT_EQ(inside, 2);
}

TEST_F(UIWindowTest, ADestroyedWindowLeavesTheList) {
  auto& window = MakeWindow("Album");
  Settle(window);
  window.OpenWindow();
  engine::Destroy(&window.GetObject());
  Step();
  EXPECT_TRUE(UIWindow::allWindowInstances.empty());
}

}  // namespace

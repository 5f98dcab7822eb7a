// The kit's windows opened and closed by name through their registry, by code and by a player's
// touches and keys: set-up, the chain of active windows, before-open steps, the back action,
// the keyboard focus and the animations' poses.
#include "framework/windows/ui_window_manager.h"
#include "framework/ui_kit/ui_interface.h"

#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/virtual_input.h"
#include "support/canvas_harness.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tavrin::UI::UIWindow;
using Tavrin::UI::UIWindowManager;
using Tavrin::UI::WindowInputMethod;
using Animation = UIWindow::InOutAnimation;
using testing::ElementsAre;

// The input model as the kit's module answers: keys only while keys are available.
class FakeInput : public Tavrin::UI::WindowInput {
 public:
  // Tests write this field to change the input method in the middle of a run; both queries below
  // read it at each call.
  WindowInputMethod method = WindowInputMethod::MouseAndTouch;
  WindowInputMethod CurrentInputMethod() const override { return method; }
  bool GetKeyUp(engine::Key key) const override {
    return method != WindowInputMethod::MouseAndTouch && engine::Input::KeyReleased(key);
  }
  bool GetButtonDown(std::string_view name) const override {
    return method != WindowInputMethod::MouseAndTouch && engine::VirtualInput::ButtonDown(name);
  }
};

// A group of controls that records how its window switches it.
class FakeGroup : public Tavrin::UI::WindowControlGroup {
 public:
  std::string identifier;
  std::vector<std::string> calls;
  void SetIdentifier(const std::string& id) override { identifier = id; }
  // Three words keep the calls apart: "alone" when the other groups are to be switched off as
  // well, "on" when they are not, and "off" for Deactivate.
  void Activate(bool deactivateOthers) override { calls.push_back(deactivateOthers ? "alone" : "on"); }
  void Deactivate() override { calls.push_back("off"); }
};

// Joins a real engine button with the interface through which windows give focus, so a test can
// count the requests and also look at the selection they cause.
class FocusButton : public engine::Button, public Tavrin::UI::UIInterface {
 public:
  int focused = 0;
  // Select has to be called as well as counted, because the focus test reads the selected object
  // from the event system.
  void SelectObject() override {
    ++focused;
    Select();
  }
  bool IsObjectHighlighted() override { return IsHighlighted(); }
  void Dehighlight() override {}
  engine::Object* GetGameObject() override { return &GetObject(); }
};

class UIWindowManagerTest : public testing_support::CanvasHarness {
 protected:
  UIWindowManagerTest() {
    // WindowInput is reached through a static pointer, so the fake is installed before the manager
    // is made and runs its first step.
    Tavrin::UI::WindowInput::current = &input;
    manager = &scene().AddRoot("Windows").Add<UIWindowManager>();
    Step();
  }
  // The pointer outlives the fixture while input is a member of it, so it is cleared here, before
  // the members are destroyed.
  ~UIWindowManagerTest() override { Tavrin::UI::WindowInput::current = nullptr; }

  // A window as scenes make one: a full-screen group with a click-outside button, a frame with
  // a focusable button, and a group of controls.
  UIWindow& MakeWindow(const std::string& name, Animation animation = Animation::None, float duration = 0,
                       bool startActive = true, bool clickOutsideToClose = false) {
    // The build object lives until the function returns and so spans the setting of all the
    // window's fields.
    engine::World::Build build;
    auto& root = canvasObject().AddChild(name);
    root.transform.Stretch();
    auto& window = root.Add<UIWindow>();
    window.windowName = name;
    // The window holds plain pointers to components of its own objects, set here by hand as a
    // scene would set them.
    window.windowCanvasGroup = &root.Add<engine::CanvasGroup>();
    window.interactiveGroup = &root.Add<FakeGroup>();
    // This button fills the whole window, so the frame must lie over it to keep its own taps; it
    // is therefore added before the frame.
    auto& outside = root.AddChild("Outside");
    outside.transform.Stretch();
    outside.Add<engine::Image>().color = engine::Color(0, 0, 0, 0.5f);
    window.windowCanvasGroupButton = &outside.Add<engine::Button>();
    auto& frame = root.AddChild("Frame");
    // The animation test works out its slide distances from this size, so changing it changes the
    // expected poses there.
    frame.transform.SetSizeDelta({800, 400});
    frame.Add<engine::Image>();
    window.windowFrame = &frame.transform;
    auto& ok = frame.AddChild("OK");
    ok.transform.SetSizeDelta({200, 80});
    ok.Add<engine::Image>();
    window.onOpenWindowActiveSelectable = &ok.Add<FocusButton>();
    window.inAnimation = window.outAnimation = animation;
    window.inAnimationDuration = window.outAnimationDuration = duration;
    window.clickOutsideTheWindowToClose = clickOutsideToClose;
    // The listeners keep this reference after the function returns. That works because a std::map
    // doesn't move its elements when others are added. Two windows with the same name share one
    // trace.
    auto& trace = traces[name];
    window.onWindowOpenAlways.Add(window, [&trace] { trace.push_back("opened"); });
    window.onWindowCloseAlways.Add(window, [&trace] { trace.push_back("closed"); });
    // Switching the object off comes last, when all its parts are wired, so enabling it later
    // finds a complete window.
    if (!startActive) root.SetActive(false);
    return window;
  }
  static FakeGroup& Group(UIWindow& window) { return *window.GetObject().Get<FakeGroup>(); }
  static FocusButton& Ok(UIWindow& window) {
    return *window.windowFrame->GetObject().Find("OK")->Get<FocusButton>();
  }
  // Setting up takes frames of its own. Tests with several windows mostly wait for the one made
  // last and take the earlier ones to be ready by then.
  void Settle(UIWindow& window) {
    RunUntil([&] { return window.initialized; });
  }
  // Opens by name and waits until the opening has completed.
  void Open(UIWindow& window) {
    manager->OpenWindow(window.windowName);
    // Both conditions are needed: open turns true when the window is shown, while its animation
    // may still be running.
    RunUntil([&] { return window.open && !window.animating; });
  }

  FakeInput input;
  UIWindowManager* manager = nullptr;
  // Keyed by window name and filled by the listeners that MakeWindow adds, in the order the events
  // arrive.
  std::map<std::string, std::vector<std::string>> traces;
};

TEST_F(UIWindowManagerTest, WindowsSetThemselvesUpHiddenAndRegistered) {
  auto& shop = MakeWindow("Shop");
  auto& later = MakeWindow("Later", Animation::None, 0, false);
  Settle(shop);
  // A window must start active for its set-up to run, and the set-up then hides it. The canvas
  // group also stops taking touches.
  EXPECT_FALSE(shop.GetObject().ActiveSelf());
  EXPECT_EQ(manager->GetWindowByName("Shop"), &shop);
  EXPECT_EQ(Group(shop).identifier, "Shop");
  EXPECT_FALSE(shop.windowCanvasGroup->blocksRaycasts);

  // A window that starts inactive is never set up and cannot be found until enabled once.
  RunFor(0.5);
  // An unknown name gives a null pointer and an error in the log, so callers have to check the
  // result.
  EXPECT_EQ(manager->GetWindowByName("Later"), nullptr);
  EXPECT_TRUE(log.Contains("Window with name: Later not in windows registry.", engine::LogLevel::Error));
  later.GetObject().SetActive(true);
  Settle(later);
  EXPECT_EQ(manager->GetWindowByName("Later"), &later);
}

TEST_F(UIWindowManagerTest, AWindowWithoutARegistryWaitsForOne) {
  // From here on the fixture's manager pointer refers to a destroyed component, so the lookup at
  // the end goes through the new registry.
  engine::DestroyNow(&manager->GetObject());
  auto& window = MakeWindow("Album");
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("UIWindow requires Gameobject UIWindowManager to be instantiate in the scene.",
                           engine::LogLevel::Error));
  EXPECT_FALSE(window.initialized);
  auto& again = scene().AddRoot("Windows again").Add<UIWindowManager>();
  // The waiting window notices the new registry by itself; nobody switches it off and on again.
  Settle(window);
  EXPECT_EQ(again.GetWindowByName("Album"), &window);
}

TEST_F(UIWindowManagerTest, FailuresAreLoggedAndChangeNothing) {
  auto& first = MakeWindow("Shop");
  auto& second = MakeWindow("Shop");
  Settle(first);
  // The refused duplicate settles as well, so initialized says that the set-up has ended and not
  // that the name was registered.
  Settle(second);
  EXPECT_TRUE(
      log.Contains("Another window named \"Shop\" has already been registered to the windows registry.",
                   engine::LogLevel::Error));
  engine::DestroyNow(&second.GetObject());  // the duplicate leaves the first one registered
  EXPECT_EQ(manager->GetWindowByName("Shop"), &first);

  // Asking for the state a window already has is logged as information, while opening an unknown
  // name is an error. In neither case does a listener run, as the single "opened" at the end
  // shows.
  manager->CloseWindow("Shop");
  EXPECT_TRUE(log.Contains("Window with name: Shop has already in close state.", engine::LogLevel::Info));
  Open(first);
  manager->OpenWindow("Shop");
  EXPECT_TRUE(log.Contains("Window with name: Shop has already in open state.", engine::LogLevel::Info));
  manager->OpenWindow("Nowhere");
  EXPECT_TRUE(log.Contains("Window with name: Nowhere not in windows registry.", engine::LogLevel::Error));
  manager->AbandonWindow("Nowhere");
  EXPECT_TRUE(
      log.Contains("Failed to Abandon window: Window with name - \"Nowhere\" is not in windows registry",
                   engine::LogLevel::Info));
  EXPECT_THAT(traces["Shop"], ElementsAre("opened"));
}

TEST_F(UIWindowManagerTest, ClosingHandsTheActivityBackAlongTheChainToAnOpenWindow) {
  auto& a = MakeWindow("A");
  auto& b = MakeWindow("B");
  auto& c = MakeWindow("C");
  Settle(c);
  Open(a);
  Open(b);
  Open(c);
  // Each window remembers which one was active when it opened, so the chain here runs from C to B
  // to A.
  EXPECT_EQ(c.fromWindow.Get(), &b);
  // B isn't the active window, so closing it leaves the activity with C. Its place in the chain
  // stays, and the next closing has to step over it.
  manager->CloseWindow("B");
  EXPECT_EQ(manager->GetActiveWindow(), &c);
  manager->CloseWindow("C");
  EXPECT_EQ(manager->GetActiveWindow(), &a);  // B is not open
  manager->CloseWindow("A");
  EXPECT_EQ(manager->GetActiveWindow(), nullptr);

  // A opened from B after B was opened from A: the chain loops, and closing still ends.
  Open(a);
  Open(b);
  manager->CloseWindow("A");
  // B is active at this point, so A now records B while B still records A. With both closed, a
  // walk along the chain that had no end condition would go round for ever.
  Open(a);
  manager->CloseWindow("B");
  manager->CloseWindow("A");
  EXPECT_EQ(manager->GetActiveWindow(), nullptr);
}

TEST_F(UIWindowManagerTest, AZeroDurationShowsAtRestAndCompletesInTheShowStep) {
  auto& window = MakeWindow("Gift", Animation::SlideUp, 0);
  Settle(window);
  // The frame is moved away first, so finding it at (0, 0) later proves that showing the window
  // puts it there.
  window.windowFrame->SetAnchoredPosition({0, 300});
  int once = 0;
  window.onWindowOpenOneTime.Add(window, [&] { ++once; });
  manager->OpenWindow("Gift");
  EXPECT_FALSE(window.open);  // the open process waits one frame before it shows
  Step();
  EXPECT_TRUE(window.open && !window.animating);
  EXPECT_EQ(window.windowFrame->AnchoredPosition(), glm::vec2(0, 0));
  EXPECT_THAT(traces["Gift"], ElementsAre("opened"));
  // "off" comes before the opening has completed, and "alone" comes with its completion.
  EXPECT_THAT(Group(window).calls, ElementsAre("off", "alone"));
  // With no duration the closing is complete when the call returns, unlike the opening, which
  // needs a step.
  manager->CloseWindow("Gift");
  EXPECT_FALSE(window.GetObject().ActiveSelf());
  EXPECT_EQ(window.windowCanvasGroup->alpha, 0);
  Open(window);
  EXPECT_EQ(once, 1);  // the one-time listener ran on the first opening only
  EXPECT_THAT(traces["Gift"], ElementsAre("opened", "closed", "opened"));
}

TEST_F(UIWindowManagerTest, ABeforeOpenStepHoldsTheRegistryUntilInterrupted) {
  auto& a = MakeWindow("A");
  auto& b = MakeWindow("B");
  Settle(b);
  bool loaded = false, beforeEnded = false;
  // The flags are passed as parameters and not captured. A coroutine keeps its parameters in its
  // own frame, but captures live in the lambda object, which is gone after this statement. The two
  // bools must outlive the routine, as they do here.
  a.beforeOpenProcess = [](bool& done, bool& ended) -> engine::Routine {
    co_await engine::Until([&done] { return done; });
    ended = true;
  }(loaded, beforeEnded);
  manager->OpenWindow("A");
  RunFor(0.5);
  // While the step waits, opening stays true and marks the registry as busy, although nothing is
  // shown yet.
  EXPECT_TRUE(manager->opening);
  EXPECT_FALSE(a.open);
  // The request for B is refused with an error that names the window in the way. It isn't queued
  // either: B has to be asked for again after the interruption.
  manager->OpenWindow("B");
  EXPECT_TRUE(log.Contains(
      "Window of name: A is now on its loading process. Try interrupt it before loading a new window.",
      engine::LogLevel::Error));

  manager->InterruptOpenWindow();
  Open(b);
  EXPECT_EQ(b.fromWindow.Get(), &a);  // A stayed recorded as active
  // Only now can the interrupted step pass its wait. It must not pick up the opening it once
  // belonged to.
  loaded = true;
  RunFor(0.2);
  EXPECT_TRUE(beforeEnded);  // the before-open step runs on to its end
  EXPECT_FALSE(a.open);      // without showing its window
  EXPECT_FALSE(a.GetObject().ActiveSelf());
}

TEST_F(UIWindowManagerTest, TheBackActionAnswersKeysOnlyOnTheActiveWindow) {
  auto& settings = MakeWindow("Settings");
  auto& credits = MakeWindow("Credits");
  Settle(credits);
  std::vector<std::string> backs;
  settings.onBackPressed.Add(settings, [&] { backs.push_back("settings"); });
  credits.onBackPressed.Add(credits, [&] { backs.push_back("credits"); });
  // A window can name a virtual button that triggers the back action in addition to Escape.
  // Settings has none.
  credits.backCallbackAxisName = "Submit";
  Open(settings);
  Open(credits);
  // The key is really pressed, but FakeInput answers false while the method is MouseAndTouch, so
  // no window hears it.
  Key(engine::Key::Escape);
  EXPECT_TRUE(backs.empty());  // under the mouse keys are not available

  input.method = WindowInputMethod::KeyboardAndController;
  Key(engine::Key::Escape);
  Key(engine::Key::Return);  // the window's own virtual button
  // Settings is open too but hears neither key, because Credits is the active window.
  EXPECT_THAT(backs, ElementsAre("credits", "credits"));
  EXPECT_TRUE(credits.open);  // the window does not close itself
  // Closing Credits by code hands the activity back to Settings, which answers the next Escape.
  manager->CloseWindow("Credits");
  Key(engine::Key::Escape);
  EXPECT_THAT(backs, ElementsAre("credits", "credits", "settings"));
}

TEST_F(UIWindowManagerTest, ATapOutsideTheFrameClosesThroughTheRegistry) {
  auto& window = MakeWindow("Friend", Animation::None, 0, true, true);
  Settle(window);
  Open(window);
  TapWidget(*window.windowFrame->GetObject().Find("OK"));  // inside the frame: nothing
  EXPECT_TRUE(window.open);
  // The canvas is 1920 x 1080 and the frame 800 x 400 in its middle, so a point 20 units from the
  // corner hits only the button behind it.
  Tap({20, 20});
  EXPECT_FALSE(window.open);
  EXPECT_THAT(traces["Friend"], ElementsAre("opened", "closed"));
}

TEST_F(UIWindowManagerTest, UnderKeysTheFocusGoesToTheNewWindowAndBackOnClosing) {
  // Set before the first opening, because it is under keys that a window selects its control on
  // opening.
  input.method = WindowInputMethod::KeyboardAndController;
  auto& menu = MakeWindow("Menu");
  auto& dialog = MakeWindow("Dialog", Animation::ScaleFromCenter, 0.3f);
  Settle(dialog);
  Open(menu);
  EXPECT_EQ(Ok(menu).focused, 1);
  // FocusButton has two bases, and the cast picks the interface part, the type in which the window
  // stores its control.
  EXPECT_EQ(menu.currentActiveSelectable.Get(), static_cast<Tavrin::UI::UIInterface*>(&Ok(menu)));
  manager->OpenWindow("Dialog");
  // Stops as soon as the window is shown, with most of the 0.3 seconds of animation still to come.
  RunUntil([&] { return dialog.open; });
  EXPECT_EQ(Ok(dialog).focused, 1);  // selected as the opening starts
  // The control is selected, but the window's record of it is still empty during the animation.
  // The menu's was checked after its opening had completed.
  EXPECT_EQ(dialog.currentActiveSelectable.Get(), nullptr);
  RunUntil([&] { return !dialog.animating; });
  manager->CloseWindow("Dialog");
  EXPECT_EQ(Ok(menu).focused, 1);  // only when the closing completes
  // 0.4 seconds outlast the closing animation of 0.3, whose end gives the menu its focus back.
  RunFor(0.4);
  EXPECT_EQ(Ok(menu).focused, 2);
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(), &Ok(menu).GetObject());
}

TEST_F(UIWindowManagerTest, AnimationsStartFromTheirPoseAndEndAtRest) {
  // The window is 1920 x 1080, the frame 800 x 400: slides travel (800 + 1920) / 2 sideways and
  // (400 + 1080) / 2 up or down.
  struct Case {
    Animation animation;
    glm::vec2 openFrom;
    float scaleFrom;
    glm::vec2 closeTo;
    float scaleTo;
  };
  // A slide keeps its direction: SlideRight comes in from -1360 on the left and leaves to 1360 on
  // the right. The distance, (800 + 1920) / 2 = 1360, is just enough to put the frame outside the
  // window. Scaling returns to the size it started from.
  const Case cases[] = {
      {Animation::SlideRight, {-1360, 0}, 1, {1360, 0}, 1},
      {Animation::SlideLeft, {1360, 0}, 1, {-1360, 0}, 1},
      {Animation::SlideUp, {0, -740}, 1, {0, 740}, 1},
      {Animation::SlideDown, {0, 740}, 1, {0, -740}, 1},
      {Animation::ScaleFromCenter, {0, 0}, 0, {0, 0}, 0},
      {Animation::ScaleFromEdges, {0, 0}, 1.3f, {0, 0}, 1.3f},
  };
  for (const auto& c : cases) {
    // The animation's number makes the name unique, which the registry demands because the windows
    // of earlier rows still exist. 0.25 seconds are 15 frames at 60 a second.
    auto& window = MakeWindow("Window " + std::to_string(static_cast<int>(c.animation)), c.animation, 0.25f);
    // With a linear curve the first frame covers exactly 1/15 of the way, which the poses below
    // count on. The closing is checked only at its end, so its curve doesn't matter.
    window.inAnimEaseType = UIWindow::EaseType::Linear;
    Settle(window);
    manager->OpenWindow(window.windowName);
    RunUntil([&] { return window.open; });
    // The show step built the start pose; the linear tween then moved one frame of 15 towards rest.
    glm::vec2 start = window.windowFrame->AnchoredPosition();
    EXPECT_NEAR(start.x, c.openFrom.x * 14 / 15, 0.01f) << window.windowName;
    EXPECT_NEAR(start.y, c.openFrom.y * 14 / 15, 0.01f) << window.windowName;
    // From 0 the scale is 1/15 after one frame, about 0.067; from 1.3 it is 1.3 - 0.3 / 15 = 1.28.
    EXPECT_NEAR(window.windowFrame->LocalScale().x, c.scaleFrom + (1 - c.scaleFrom) / 15, 1e-4f)
        << window.windowName;
    RunUntil([&] { return !window.animating; });
    EXPECT_EQ(window.windowFrame->AnchoredPosition(), glm::vec2(0, 0)) << window.windowName;
    EXPECT_FLOAT_EQ(window.windowFrame->LocalScale().y, 1) << window.windowName;
    manager->CloseWindow(window.windowName);
    RunFor(0.3);
    // A closed window keeps the pose its closing ended in and isn't put back to rest; the next
    // opening has to set its own start pose.
    EXPECT_EQ(window.windowFrame->AnchoredPosition(), c.closeTo) << window.windowName;
    EXPECT_FLOAT_EQ(window.windowFrame->LocalScale().x, c.scaleTo) << window.windowName;
    EXPECT_FALSE(window.GetObject().ActiveSelf()) << window.windowName;
  }
}

TEST_F(UIWindowManagerTest, ClosingDuringTheOpeningCancelsItsCompletion) {
  auto& window = MakeWindow("Log", Animation::SlideLeft, 0.5f);
  window.fadeEffectForInAnimation = window.fadeEffectForOutAnimation = true;
  Settle(window);
  manager->OpenWindow("Log");
  RunUntil([&] { return window.open; });
  // 0.2 of 0.5 seconds is well inside the fade. The bounds on alpha are wide, so they don't depend
  // on the exact curve.
  RunFor(0.2);
  EXPECT_GT(window.windowCanvasGroup->alpha, 0.2f);
  EXPECT_LT(window.windowCanvasGroup->alpha, 1);
  manager->CloseWindow("Log");
  // One second is longer than the rest of the opening and the whole closing together, so a
  // completion that had survived would have run by now.
  RunFor(1);
  // The listeners hear the closing without an opening before it, so code that pairs the two must
  // cope with a lone "closed".
  EXPECT_THAT(traces["Log"], ElementsAre("closed"));
  // "alone" is missing because the controls are switched on when an opening completes, and this
  // one was cancelled.
  EXPECT_THAT(Group(window).calls, ElementsAre("off", "off"));
  EXPECT_FALSE(window.GetObject().ActiveSelf());
}

}  // namespace

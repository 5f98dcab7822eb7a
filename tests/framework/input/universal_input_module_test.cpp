// The input-method model: which method may act, how the player's raw input switches it, and
// what a switch does to the controls.
#include "framework/input/universal_input.h"
#include "framework/ui_kit/kit_scene.h"
#include "framework/ui_kit/ui_button.h"
#include "framework/ui_kit/ui_controls.h"
#include "framework/ui_kit/ui_interactive_group.h"
#include "framework/ui_kit/ui_window_base.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UIButton;
using Tavrin::UI::UniversalInput;
using testing::ElementsAre;
constexpr auto Keys = InputMethod::KeyboardAndController;
constexpr auto Mouse = InputMethod::MouseAndTouch;
constexpr auto Undefined = InputMethod::Undefined;

class InputMethodTest : public kit_testing::KitScene {};

// A method is available when input is enabled, the method is in use, and it is the current one,
// none is current yet, or concurrent modules are allowed. The exact query drops those last two
// allowances: the method itself must be current.
TEST_F(InputMethodTest, AvailabilityFollowsTheSettingsAndTheCurrentMethod) {
  struct Case {
    const char* what;
    InputMethod current;
    bool useKeys, useMouse, concurrent, enabled;
    bool keys, mouse, exactKeys, exactMouse;
  };
  const Case cases[] = {
      {"undefined: both may act, neither is exact", Undefined, true, true, false, true, true, true, false,
       false},
      {"keys current", Keys, true, true, false, true, true, false, true, false},
      {"mouse current", Mouse, true, true, false, true, false, true, false, true},
      {"mouse current, concurrent", Mouse, true, true, true, true, true, true, false, true},
      {"keys not used", Keys, false, true, true, true, false, true, false, false},
      {"mouse not used", Mouse, true, false, true, true, true, false, false, false},
      {"input disabled", Undefined, true, true, true, false, false, false, false, false},
  };
  StartWith(Undefined);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writing the field directly sets up states that SetCurrentInputMethod would refuse, such as a
    // current method that is not in use.
    module->currentInputMethod = c.current;
    module->useKeyboardAndController = c.useKeys;
    module->useMouseAndTouch = c.useMouse;
    module->allowConcurrentModules = c.concurrent;
    module->enableInput = c.enabled;
    EXPECT_EQ(module->InputAvailalble(Keys), c.keys);
    EXPECT_EQ(module->InputAvailalble(Mouse), c.mouse);
    EXPECT_EQ(module->ExactInputAvailable(Keys), c.exactKeys);
    EXPECT_EQ(module->ExactInputAvailable(Mouse), c.exactMouse);
    // Asking for Undefined tests only whether input is enabled at all, while the exact query never
    // accepts it, even when it is current.
    EXPECT_EQ(module->InputAvailalble(Undefined), c.enabled);
    EXPECT_FALSE(module->ExactInputAvailable(Undefined));
    // A value outside the enum is refused even where everything is enabled.
    EXPECT_FALSE(module->InputAvailalble(static_cast<InputMethod>(7)));
  }
}

// Input is closed until the first frame, which turns it on and makes the default method current.
// The default therefore has to be set before that Step.
TEST_F(InputMethodTest, NothingIsAvailableBeforeTheModuleStarts) {
  EXPECT_FALSE(module->enableInput);
  EXPECT_FALSE(module->InputAvailalble(Undefined));
  module->defaultInputMethod = Mouse;
  Step();
  EXPECT_TRUE(module->enableInput);
  EXPECT_EQ(module->currentInputMethod, Mouse);
  EXPECT_EQ(module->ReadOnlyInputMethod, "MouseAndTouch");
}

TEST_F(InputMethodTest, ThePlayersInputSwitchesTheMethod) {
  using engine::Input;
  struct Case {
    const char* what;
    InputMethod from;
    std::function<void()> act;  // feeds the input
    InputMethod to;
    int frames = 1;  // a release pressed in the same frame comes a frame later
  };
  // Keys win over a mouse movement in the same frame, and the middle button counts as keys. A
  // right or left button that is merely held, with the mouse still, does not call in the pointer;
  // a movement or a release does.
  const Case cases[] = {
      {"a key held", Mouse, [] { Input::KeyDown(engine::Key::Up); }, Keys},
      {"a key held while the mouse moves", Mouse,
       [] {
         Input::KeyDown(engine::Key::Up);
         Input::MouseMove(Input::MousePosition() + glm::vec2(40, 0));
       },
       Keys},
      {"the middle button alone", Mouse, [] { Input::MouseButtonDown(2); }, Keys},
      {"the right button held", Keys, [] { Input::MouseButtonDown(1); }, Keys},
      {"the left button held where the mouse is", Keys, [] { Input::PointerDown(0, Input::MousePosition()); },
       Keys},
      {"the mouse moved", Keys, [] { Input::MouseMove(Input::MousePosition() + glm::vec2(3, 0)); }, Mouse},
      {"a finger lifted", Keys,
       [] {
         Input::PointerDown(4, {100, 100});
         Input::PointerUp(4, {100, 100});
       },
       Mouse, 2},
  };
  StartWith(Undefined);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own method, whatever the previous one or its releases switched to.
    module->currentInputMethod = c.from;
    c.act();
    for (int i = 0; i < c.frames; ++i) Step();
    EXPECT_EQ(module->currentInputMethod, c.to);
    // Let go of everything; only a release may switch the method now, so put it back.
    Input::KeyUp(engine::Key::Up);
    Input::MouseButtonUp(1);
    Input::MouseButtonUp(2);
    Input::PointerUp(0, Input::MousePosition());
    // Two frames let the releases, and any switch they cause, pass before the next case puts its
    // own method in place.
    Step();
    Step();
  }
}

// The press alone leaves keys current. The switch comes in the frame that sees the release, and
// the readable name changes along with the method.
TEST_F(InputMethodTest, AReleasedRightButtonSwitchesToThePointer) {
  StartWith(Keys);
  engine::Input::MouseButtonDown(1);
  Step();
  EXPECT_EQ(module->currentInputMethod, Keys);  // held: never keys, never the pointer yet
  engine::Input::MouseButtonUp(1);
  Step();
  EXPECT_EQ(module->currentInputMethod, Mouse);
  EXPECT_EQ(module->ReadOnlyInputMethod, "MouseAndTouch");
}

TEST_F(InputMethodTest, ChangesAreAnnouncedAndIgnoredWhenTheyCannotApply) {
  StartWith(Mouse);
  std::vector<InputMethod> heard;
  engine::Owner owner;
  events->onInputMethodChanged.Add(owner, [&](InputMethod m) { heard.push_back(m); });
  // The first of the two announcements expected below. Setting the same method again stays silent,
  // while Undefined is a real change and is announced.
  UseKeys();
  module->SetCurrentInputMethod(Keys);  // unchanged
  module->SetCurrentInputMethod(Undefined);
  EXPECT_EQ(module->ReadOnlyInputMethod, "Undefined");
  // A method that is switched off cannot become current, and neither can any other while input is
  // disabled. Both calls leave the method at Undefined, and neither reaches the listener.
  module->useMouseAndTouch = false;
  module->SetCurrentInputMethod(Mouse);  // not used
  module->useMouseAndTouch = true;
  module->DisableInput();
  module->SetCurrentInputMethod(Mouse);  // input off
  EXPECT_THAT(heard, ElementsAre(Keys, Undefined));
  // Enabling announces the current method on every call, even without a change, so listeners must
  // cope with repeats.
  module->EnableInput();
  module->EnableInput();  // again: announced each time
  EXPECT_THAT(heard, ElementsAre(Keys, Undefined, Undefined, Undefined));
  EXPECT_EQ(module->currentInputMethod, Undefined);
}

// Queries by key code and by button name go through the enabled flag, but the key-by-name query
// checks only the method: it answers while keys are current or concurrent modules are allowed, and
// goes quiet under the mouse. Code that must stop with DisableInput cannot rely on it.
TEST_F(InputMethodTest, WhileInputIsDisabledOnlyTheKeyByNameStillAnswers) {
  StartWith(Keys);
  module->DisableInput();
  engine::Input::KeyDown(engine::Key::Return);
  engine::Input::MouseButtonDown(2);
  Step();
  EXPECT_FALSE(module->InputAvailalble(Keys));
  EXPECT_FALSE(module->InputAvailalble(Mouse));
  EXPECT_FALSE(UniversalInput::GetKey(engine::Key::Return));
  EXPECT_FALSE(UniversalInput::GetKeyDown(engine::Key::Return));
  EXPECT_FALSE(UniversalInput::GetButtonDown("Submit"));
  EXPECT_TRUE(UniversalInput::GetKeyDown(std::string_view("return")));
  EXPECT_TRUE(UniversalInput::anyKey());  // not gated
  module->currentInputMethod = Mouse;
  EXPECT_FALSE(UniversalInput::GetKeyDown(std::string_view("return")));
  module->allowConcurrentModules = true;
  EXPECT_TRUE(UniversalInput::GetKeyDown(std::string_view("return")));
}

TEST_F(InputMethodTest, QueriesAreGatedByTheCurrentMethod) {
  StartWith(Keys);
  // With concurrent modules off, the current method alone decides which queries answer.
  module->allowConcurrentModules = false;
  engine::Input::KeyDown(engine::Key::Up);
  Step();
  EXPECT_TRUE(UniversalInput::GetKey(engine::Key::Up));
  EXPECT_TRUE(UniversalInput::GetKey(std::string_view("up")));
  EXPECT_EQ(UniversalInput::GetAxisRaw("Vertical"), 1);
  engine::Input::KeyUp(engine::Key::Up);
  // A held right button does not switch the method, so keys are still current after this frame,
  // and the release of Up can be read.
  engine::Input::MouseButtonDown(1);
  Step();
  EXPECT_FALSE(UniversalInput::GetMouseButton(1));  // keys are current
  EXPECT_TRUE(UniversalInput::GetKeyUp(std::string_view("up")));
  // No frame passes here: the same input state is read again through the other gate. The button
  // that was hidden now shows, and the key release that answered a moment ago does not.
  module->currentInputMethod = Mouse;
  EXPECT_TRUE(UniversalInput::GetMouseButton(1));
  EXPECT_FALSE(UniversalInput::GetKeyUp(engine::Key::Up));
  EXPECT_EQ(UniversalInput::GetAxis("Vertical"), 0);
}

// On return to keys an active window has priority: its remembered control is selected, or none if
// it remembers none. Only without an active window does an activated group's firstSelect apply.
TEST_F(InputMethodTest, ReturningToKeysSelectsTheActiveWindowsControlOrTheFirstActivatedGroups) {
  auto& inWindow = Add<UIButton>("Window Button", {0, 200});
  auto& window = inWindow.GetObject().Add<Tavrin::UI::UIWindowBase>();
  auto& inGroup = Add<UIButton>("Group Button", {0, -200});
  auto& group = canvasObject().Add<Tavrin::UI::UIInteractiveGroup>();
  group.firstSelect = &inGroup.GetObject();
  StartWith(Mouse);
  group.Activate(false);
  Tavrin::UI::UIWindowBase* active = nullptr;
  // The query is static but captures a local variable by reference, so it has to be cleared before
  // the test returns; a later call would otherwise read a dead variable.
  Tavrin::UI::UIWindowBase::activeWindowQuery = [&] { return active; };

  UseKeys();  // no active window: the group's first control
  EXPECT_EQ(Selected(), &inGroup.GetObject());
  UseMouse();
  active = &window;  // an active window without a remembered control: nothing is selected again
  UseKeys();
  EXPECT_FALSE(inGroup.HasSelection());
  UseMouse();
  // With a remembered control the window now gets its selection back, and the button also shows
  // the selected state.
  window.currentActiveSelectable = &inWindow;
  UseKeys();
  EXPECT_EQ(Selected(), &inWindow.GetObject());
  EXPECT_EQ(inWindow.CurrentSelectionState(), engine::SelectionState::Selected);
  Tavrin::UI::UIWindowBase::activeWindowQuery = nullptr;
}

// Leaving keys clears the selection of a button and raises its deselect event once. A focused text
// field is the exception: it stays selected and focused, so moving the mouse does not end text
// entry.
TEST_F(InputMethodTest, AChangeDeselectsKitControlsButATextFieldKeepsItsSelection) {
  auto& button = Add<UIButton>("Button", {0, 200});
  auto& field = Add<Tavrin::UI::UIInputField>("Field", {0, -200});
  StartWith(Keys);
  int deselects = 0;
  engine::Owner owner;
  button.onDeselect.Add(owner, [&] { ++deselects; });
  button.SelectObject();
  UseMouse();
  EXPECT_EQ(deselects, 1);
  EXPECT_FALSE(button.HasSelection());

  UseKeys();
  field.SelectObject();
  ASSERT_TRUE(field.IsFocused());
  // Starts a new count, so that only a deselect raised by the next change could show.
  deselects = 0;
  UseMouse();
  EXPECT_EQ(deselects, 0);
  EXPECT_TRUE(field.IsFocused());
  EXPECT_EQ(Selected(), &field.GetObject());
}

// The mouse stays over the button throughout, so only the change of method can end the highlight.
// The tint is checked as well as the state because it is what the player sees.
TEST_F(InputMethodTest, NoControlKeepsAPointerHighlightUnderKeys) {
  auto& button = Add<UIButton>("Button", {0, 0});
  StartWith(Mouse);
  MoveMouse(CentreOf(button.GetObject()));
  ASSERT_TRUE(button.IsObjectHighlighted());
  EXPECT_EQ(button.TargetGraphic()->Tint(), button.colors.highlighted);
  Hold(engine::Key::LeftShift);  // keys from the next frame's processing on
  Step();
  EXPECT_EQ(button.TargetGraphic()->Tint(), button.colors.normal);
  Lift(engine::Key::LeftShift);
}

// A tap with finger 3 clicks only when the setting is on, while finger 0 clicks either way. The
// count runs on, so after both taps it is 2 with the setting and 1 without.
TEST_F(InputMethodTest, LaterTouchesReachKitControlsOnlyWhenMultiTouchAppliesToThem) {
  for (bool applies : {false, true}) {
    SCOPED_TRACE(applies);
    auto& button = Add<UIButton>("Button", {0, 0});
    int clicks = 0;
    engine::Owner owner;
    button.onClick.Add(owner, [&] { ++clicks; });
    module->multiTouchApplyInUISystem = applies;
    StartWith(Mouse);
    Tap(CentreOf(button.GetObject()), 3);
    EXPECT_EQ(clicks, applies ? 1 : 0);
    Tap(CentreOf(button.GetObject()), 0);
    EXPECT_EQ(clicks, applies ? 2 : 1);
    // Removes the button before the next round adds another one in the same place, which would
    // otherwise lie over it.
    engine::DestroyNow(&button.GetObject());
  }
}

// The threshold grows on dense screens but never shrinks: at 320 dpi 10 becomes 20, at 120 dpi it
// stays 10. With the adaptive setting off, 320 dpi leaves it at 10 too.
TEST_F(InputMethodTest, TheDragThresholdScalesWithTheScreenDensity) {
  struct Case {
    bool adaptive;
    float dpi;
    int threshold;
  };
  for (const Case& c : {Case{true, 320, 20}, Case{true, 120, 10}, Case{false, 320, 10}}) {
    SCOPED_TRACE(c.dpi);
    // The density, the base threshold and the adaptive flag are all set before the Step in which
    // the new module starts and adjusts the threshold.
    engine::Input::SetScreen(engine::Input::ScreenSize(), c.dpi);
    auto& object = scene().AddRoot("Another");
    auto& other = object.Add<Tavrin::UI::UniversalInputModule>();
    auto& system = object.Add<Tavrin::UI::UniversalEventSystem>();
    system.pixelDragThreshold = 10;
    other.adaptiveDragThreshold = c.adaptive;
    Step();
    EXPECT_EQ(system.pixelDragThreshold, c.threshold);
    engine::DestroyNow(&object);
  }
  // The screen settings are static and outlast this test, so the density is set back to an
  // ordinary value for the tests that follow.
  engine::Input::SetScreen(engine::Input::ScreenSize(), 96);
}

// A first selected object overrides the chosen start method: the scene starts with Mouse, yet keys
// are current and the object is selected. It has to be assigned before the start to take effect.
TEST_F(InputMethodTest, AFirstSelectedObjectStartsTheSceneUnderKeys) {
  auto& button = Add<UIButton>("Button", {0, 0});
  events->firstSelectedGameObject = &button.GetObject();
  StartWith(Mouse);
  EXPECT_EQ(module->currentInputMethod, Keys);
  EXPECT_EQ(Selected(), &button.GetObject());
}

// The pointer is current as the default although it is not in use, so the first key press moves
// the module to keys. That change resets the keys already down: Up reads as released, and its axis
// as 0, until it is let go and pressed again.
TEST_F(InputMethodTest, LeavingAnUnusedPointerMethodResetsTheHeldKeys) {
  module->useMouseAndTouch = false;
  StartWith(Mouse);  // set as the default, though pointers are not used
  Hold(engine::Key::Up);
  EXPECT_EQ(module->currentInputMethod, Keys);
  Step();
  EXPECT_FALSE(UniversalInput::GetKey(engine::Key::Up));  // held across the change: reads up
  EXPECT_EQ(UniversalInput::GetAxisRaw("Vertical"), 0);
  Lift(engine::Key::Up);
  Hold(engine::Key::Up);
  EXPECT_TRUE(UniversalInput::GetKey(engine::Key::Up));
  Lift(engine::Key::Up);
}

// Without a kit event system the kit stays closed: gated queries answer nothing and kit
// controls take no input.
class WithoutKitEventSystemTest : public testing_support::CanvasHarness {};

TEST_F(WithoutKitEventSystemTest, GatedQueriesAndControlsAreClosed) {
  auto& object = canvasObject().AddChild("Play");
  object.transform.SetSizeDelta({300, 100});
  object.Add<engine::Image>();
  auto& button = object.Add<UIButton>();
  int clicks = 0;
  engine::Owner owner;
  button.onClick.Add(owner, [&] { ++clicks; });
  Step();
  // Confirms the premise: the queries and the button below have no event system to ask, and each
  // has to stay closed rather than fail.
  EXPECT_EQ(Tavrin::UI::UniversalEventSystem::current(), nullptr);
  TapWidget(object);
  EXPECT_EQ(clicks, 0);
  engine::Input::KeyDown(engine::Key::Return);
  Step();
  EXPECT_FALSE(UniversalInput::GetKey(engine::Key::Return));
  EXPECT_FALSE(UniversalInput::GetKeyDown(std::string_view("return")));
  // anyKey has no gate, so it sees the key even here. It does not tell whether input is enabled.
  EXPECT_TRUE(UniversalInput::anyKey());
  // The input state is static, so the key is released and a frame is run to keep it from appearing
  // held in a later test.
  engine::Input::KeyUp(engine::Key::Return);
  Step();
}

}  // namespace

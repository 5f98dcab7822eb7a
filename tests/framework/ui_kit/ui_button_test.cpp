// The kit's button under each input method: clicks and highlights from the pointer, submits,
// navigation and key bindings from the keys, and its select handling.
#include "framework/ui_kit/ui_button.h"
#include "framework/ui_kit/kit_scene.h"
#include "framework/ui_kit/ui_window_base.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UIButton;
using testing::ElementsAre;

// Handlers write into one shared trace, so a test can check the order of events across kinds. They
// are registered under the fixture's owner.
class UIButtonTest : public kit_testing::KitScene {
 protected:
  // Records the button's events under its name.
  UIButton& Traced(const std::string& name, glm::vec2 position) {
    auto& button = Add<UIButton>(name, position);
    // The name is captured by value: the parameter is a reference and may be gone by the time the
    // event fires.
    button.onClick.Add(owner, [this, name] { trace.push_back(name + " click"); });
    button.onSelect.Add(owner, [this, name] { trace.push_back(name + " select"); });
    button.onDeselect.Add(owner, [this, name] { trace.push_back(name + " deselect"); });
    button.onHighlight.Add(owner, [this, name] { trace.push_back(name + " highlight"); });
    button.onDehighlight.Add(owner, [this, name] { trace.push_back(name + " dehighlight"); });
    return button;
  }
  engine::Owner owner;
  std::vector<std::string> trace;
};

TEST_F(UIButtonTest, APointerClickSelectsAndClicksWithoutLeavingTheSelectedLook) {
  auto& play = Traced("Play", {0, 0});
  StartWith(InputMethod::MouseAndTouch);
  TapWidget(play.GetObject());
  // The order matters to handlers: the highlight comes as the pointer arrives, and the select
  // comes before the click. The select event fires even though the button does not count as
  // selected afterwards.
  EXPECT_THAT(trace, ElementsAre("Play highlight", "Play select", "Play click"));
  EXPECT_FALSE(play.HasSelection());
  EXPECT_NE(play.CurrentSelectionState(), engine::SelectionState::Selected);
}

TEST_F(UIButtonTest, UnderKeysTheSelectionShowsAndPointersAreIgnored) {
  auto& play = Traced("Play", {0, 0});
  StartWith(InputMethod::KeyboardAndController);
  play.SelectObject();
  EXPECT_THAT(trace, ElementsAre("Play select"));
  EXPECT_EQ(play.CurrentSelectionState(), engine::SelectionState::Selected);
  // A handler must bear running again for a button that never lost its place: one more call gives
  // a deselect and then a select.
  play.SelectObject();  // selecting the selected button selects it again
  EXPECT_THAT(trace, ElementsAre("Play select", "Play deselect", "Play select"));

  // The press comes while keys are current: it reaches nobody, and its release clicks nothing.
  trace.clear();
  TapWidget(play.GetObject());
  EXPECT_THAT(trace, ElementsAre("Play deselect"));  // the switch to the pointer deselects
}

TEST_F(UIButtonTest, ASwitchedOffButtonCannotBeSelected) {
  auto& play = Traced("Play", {0, 0});
  // Switched off before the first step, so the select is refused outright: nothing becomes
  // selected and no event fires.
  play.interactable = false;
  StartWith(InputMethod::KeyboardAndController);
  play.SelectObject();
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_TRUE(trace.empty());
}

TEST_F(UIButtonTest, SubmitClicksUnderKeysButNotWhileTheWindowAnimates) {
  auto& frame = canvasObject().AddChild("Window");
  auto& window = frame.Add<Tavrin::UI::UIWindowBase>();
  // The button is a child of the window's object, which ties it to that window for the remembered
  // selection and the animation check.
  auto& ok = Add<UIButton>("OK", {0, 0}, &frame);
  int clicks = 0;
  ok.onClick.Add(owner, [&] { ++clicks; });
  StartWith(InputMethod::KeyboardAndController);
  ok.SelectObject();
  EXPECT_EQ(window.currentActiveSelectable.Get(), &ok);  // the window remembers it
  // A submit during the animation is dropped, not kept for later: after the flag clears, one more
  // Return brings the count to 1, not 2.
  window.animating = true;
  Key(engine::Key::Return);
  EXPECT_EQ(clicks, 0);
  window.animating = false;
  Key(engine::Key::Return);
  EXPECT_EQ(clicks, 1);

  // Under the pointer the first Return switches to keys only after the submit was refused.
  UseMouse();
  // Switching to the pointer deselects, so the button is selected again; a submit needs a selected
  // object to go to. The first Return then changes the method and the second one clicks, which
  // makes 2.
  ok.SelectObject();
  Key(engine::Key::Return);
  EXPECT_EQ(clicks, 1);
  Key(engine::Key::Return);
  EXPECT_EQ(clicks, 2);
}

// B lies between A and C and is switched off in every case. Down from A should land on C, whether
// the neighbour is found by position or by following the links from A to B to C.
TEST_F(UIButtonTest, NavigationPassesOverSwitchedOffButtons) {
  enum class Wiring { Automatic, Explicit, ExplicitRing };
  struct Case {
    const char* what;
    Wiring wiring;
    InputMethod method;
    const char* lands;  // after Down from A
  };
  const Case cases[] = {
      {"automatic", Wiring::Automatic, InputMethod::KeyboardAndController, "C"},
      {"explicit", Wiring::Explicit, InputMethod::KeyboardAndController, "C"},
      {"a ring of switched-off buttons", Wiring::ExplicitRing, InputMethod::KeyboardAndController, "A"},
      {"keys not available", Wiring::Explicit, InputMethod::MouseAndTouch, "A"},
  };
  StartWith(InputMethod::KeyboardAndController);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& a = Add<UIButton>("A", {0, 300});
    auto& b = Add<UIButton>("B", {0, 0});
    auto& cc = Add<UIButton>("C", {0, -300});
    b.interactable = false;
    if (c.wiring != Wiring::Automatic) {
      for (UIButton* button : {&a, &b, &cc}) button->navigation.mode = engine::Navigation::Mode::Explicit;
      a.navigation.selectOnDown = &b;
      b.navigation.selectOnDown = &cc;
    }
    // From A the links run B, C, B, C without end. The search has to notice this and leave the
    // selection on A; one that just followed links would never return.
    if (c.wiring == Wiring::ExplicitRing) {
      cc.interactable = false;
      cc.navigation.selectOnDown = &b;  // B and C lead to each other and both are off
    }
    // The scene and its input method carry over from case to case, so each round settles on keys
    // before it selects A.
    UseKeys();
    a.SelectObject();
    if (c.method == InputMethod::MouseAndTouch) {
      UseMouse();
      // The move to the pointer cleared the selection, and the arrow needs a starting point.
      a.SelectObject();
    }
    // Under the pointer the arrow's move is sent before it switches the method.
    engine::Input::KeyDown(engine::Key::Down);
    Step();
    engine::Input::KeyUp(engine::Key::Down);
    Step();
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->name, c.lands);
    // Destroyed at once rather than at the end of a frame, so that the next round's navigation
    // cannot find buttons left from this one.
    for (UIButton* button : {&a, &b, &cc}) engine::DestroyNow(&button->GetObject());
  }
}

TEST_F(UIButtonTest, NamedKeysAndVirtualButtonsClickAtMostOnceAFrame) {
  auto& back = Add<UIButton>("Back", {0, 0});
  // Either list can click the button, and nothing is selected in this test, so these bindings do
  // not depend on the selection.
  back.keyNameInvokes = {"escape", "backspace"};
  back.axisNameInvokes = {"Cancel", "Submit"};
  int clicks = 0;
  back.onClick.Add(owner, [&] { ++clicks; });
  StartWith(InputMethod::KeyboardAndController);
  engine::Input::KeyDown(engine::Key::Escape);  // a key name and the "Cancel" button at once
  engine::Input::KeyDown(engine::Key::Backspace);
  // Return adds a match through "Submit" to those from the two named keys. However many bindings
  // match in a frame, the button clicks once.
  engine::Input::KeyDown(engine::Key::Return);
  Step();
  EXPECT_EQ(clicks, 1);
  Step();  // held, not pressed again
  EXPECT_EQ(clicks, 1);
  // All three are lifted and a step passes before Space goes down, so the second click can come
  // from Space alone.
  for (auto key : {engine::Key::Escape, engine::Key::Backspace, engine::Key::Return})
    engine::Input::KeyUp(key);
  Step();
  Key(engine::Key::Space);  // "Submit" alone
  EXPECT_EQ(clicks, 2);
  back.interactable = false;
  Key(engine::Key::Escape);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIButtonTest, HighlightEventsComeFromThePointerOnly) {
  auto& play = Traced("Play", {0, 0});
  StartWith(InputMethod::MouseAndTouch);
  MoveMouse(CentreOf(play.GetObject()));
  EXPECT_TRUE(play.IsObjectHighlighted());
  MoveMouse({5, 5});
  EXPECT_THAT(trace, ElementsAre("Play highlight", "Play dehighlight"));
  UseKeys();
  // The mouse is moved without a step of its own, so the move and the key press arrive in the same
  // frame. MoveMouse would step first and switch to the pointer, and the button would then be
  // highlighted.
  engine::Input::MouseMove(CentreOf(play.GetObject()));  // with a key held: stays under keys
  Hold(engine::Key::LeftShift);
  EXPECT_THAT(trace, ElementsAre("Play highlight", "Play dehighlight"));
  Lift(engine::Key::LeftShift);
}

TEST_F(UIButtonTest, StateTransitionShowsAStateByName) {
  auto& play = Add<UIButton>("Play", {0, 0});
  StartWith(InputMethod::MouseAndTouch);
  struct Case {
    const char* name;
    engine::Color tint;
  };
  // Names are matched exactly, including case: "Pressed" shows the pressed tint, while "pressed"
  // and the unknown "Glowing" both fall back to normal.
  for (const Case& c : {Case{"Pressed", play.colors.pressed}, Case{"Disabled", play.colors.disabled},
                        Case{"Selected", play.colors.selected}, Case{"pressed", play.colors.normal},
                        Case{"Glowing", play.colors.normal}}) {
    SCOPED_TRACE(c.name);
    play.StateTransition(c.name, true);
    EXPECT_EQ(play.TargetGraphic()->Tint(), c.tint);
  }
}

TEST_F(UIButtonTest, KitControlsRegisterWhileTheyLive) {
  // The registry is static and may already hold other controls, so the test compares against this
  // count and not against zero.
  auto before = Tavrin::UI::UniversalEventSystem::uiSelectables.size();
  auto& play = Add<UIButton>("Play", {0, 0});
  play.GetObject().SetActive(false);  // a deactivated control stays registered
  EXPECT_EQ(Tavrin::UI::UniversalEventSystem::uiSelectables.size(), before + 1);
  // Destroy takes effect later, unlike DestroyNow, so a step has to pass before the control has
  // left the registry.
  engine::Destroy(&play.GetObject());
  Step();
  EXPECT_EQ(Tavrin::UI::UniversalEventSystem::uiSelectables.size(), before);
}

}  // namespace

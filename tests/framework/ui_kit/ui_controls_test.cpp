// The rest of the control family under the kit's rule: pointers act only while pointer input is
// available, keys only while keys are; and how their select handling differs from the button's.
#include "framework/ui_kit/ui_controls.h"
#include "engine/widgets/canvas_group.h"
#include "framework/ui_kit/kit_scene.h"
#include "framework/ui_kit/ui_button.h"
#include "framework/ui_kit/ui_window_base.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using kit_testing::InputMethod;
using namespace Tavrin::UI;

// Builds single controls on the scene's canvas, starts the scene under one input method, sends
// taps, drags, wheel notches or keys, and reads back the control's state, the selected object, the
// window's record or the registry. The first test runs a table of controls through one loop,
// performing the same gesture with input disabled and then enabled. The later tests cover what a
// control does when selected: by tap, by key, by code, or by a change of value. Part supplies the
// child rectangles that sliders, scroll bars and scroll views need before they can react.
class UIControlsTest : public kit_testing::KitScene {
 protected:
  // A child rectangle of a control, placed by anchors.
  engine::Object& Part(engine::Object& parent, const std::string& name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax) {
    auto& part = parent.AddChild(name);
    part.transform.MakeRect();
    part.transform.SetAnchors(anchorMin, anchorMax);
    // A zero size delta makes the part span exactly its anchors: {0.8, 0} to {1, 1} is the right
    // fifth of the parent.
    part.transform.SetSizeDelta({0, 0});
    part.Add<engine::Image>();
    return part;
  }
};

TEST_F(UIControlsTest, PointersReachTheControlsOnlyWhileInputIsEnabled) {
  enum class Act { Tap, Drag, Wheel };
  struct Case {
    const char* what;
    Act act;
    // Builds the control; gives the point to act on and a reading of its state.
    std::function<std::pair<engine::Object*, std::function<float()>>()> make;
  };
  const Case cases[] = {
      {"toggle", Act::Tap,
       [&] {
         auto& toggle = Add<UIToggle>("Toggle", {0, 0});
         // The reader captures the control itself, not the local name, so it stays usable after
         // the builder returns, until the loop destroys the control.
         return std::pair{&toggle.GetObject(),
                          std::function<float()>([&toggle] { return toggle.IsOn() ? 1.f : 0.f; })};
       }},
      {"slider", Act::Tap,
       [&] {
         auto& slider = Add<UISlider>("Slider", {0, 0});
         auto& track = Part(slider.GetObject(), "Track", {0, 0}, {1, 1});
         slider.handleRect = &Part(track, "Handle", {0, 0}, {0, 1});
         return std::pair{&track, std::function<float()>([&slider] { return slider.Value(); })};
       }},
      {"scroll bar", Act::Tap,
       [&] {
         auto& bar = Add<UIScrollBar>("Bar", {0, 0});
         bar.handleRect = &Part(bar.GetObject(), "Handle", {0, 0}, {0.2f, 1});
         auto& right = Part(bar.GetObject(), "Right End", {0.8f, 0}, {1, 1});
         // The right end only marks a spot to tap, nine tenths along the bar. As it takes no
         // raycasts, the tap goes to the bar beneath it.
         right.Get<engine::Image>()->raycastTarget = false;
         return std::pair{&right, std::function<float()>([&bar] { return bar.Value(); })};
       }},
      {"text field", Act::Tap,
       [&] {
         auto& field = Add<UIInputField>("Field", {0, 0});
         return std::pair{&field.GetObject(),
                          std::function<float()>([&field] { return field.IsFocused() ? 1.f : 0.f; })};
       }},
      {"scroll view dragged", Act::Drag,
       [&] {
         auto& view = Panel("View", {0, 0}).Add<UIScrollRect>();
         auto& content = Part(view.GetObject(), "Content", {0, 0}, {1, 1});
         // The content is 2000 higher than the view, which leaves room to scroll; its y position
         // is the reading.
         content.transform.SetSizeDelta({0, 2000});
         view.content = &content;
         view.horizontal = false;
         // Without inertia the release adds no glide, so the reading shows what the drag itself
         // did.
         view.inertia = false;
         return std::pair{&view.GetObject(), std::function<float()>([&content] {
                            return content.transform.AnchoredPosition().y;
                          })};
       }},
      {"scroll view wheel", Act::Wheel,
       [&] {
         auto& view = Panel("View", {0, 0}).Add<UIScrollRect>();
         auto& content = Part(view.GetObject(), "Content", {0, 0}, {1, 1});
         content.transform.SetSizeDelta({0, 2000});
         view.content = &content;
         view.horizontal = false;
         return std::pair{&view.GetObject(), std::function<float()>([&content] {
                            return content.transform.AnchoredPosition().y;
                          })};
       }},
  };
  StartWith(InputMethod::MouseAndTouch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = c.make();
    engine::Object* target = made.first;
    auto read = made.second;
    Step();
    // One gesture for both passes, so the only difference between them is whether input is
    // enabled. The point is worked out anew on each call.
    auto act = [&] {
      glm::vec2 at = CentreOf(*target);
      switch (c.act) {
        case Act::Tap: Tap(at); break;
        case Act::Drag:
          Press(at);
          Drag(at + glm::vec2(0, 120));
          Release();
          break;
        case Act::Wheel:
          MoveMouse(at);
          engine::Input::Scroll(-2);
          Step();
          break;
      }
      RunFor(0.2);
    };
    // Read once and used for both checks. A toggle shows why the first check matters: if the
    // disabled tap also worked, two taps would bring it back to its starting value.
    float before = read();
    module->DisableInput();
    act();
    EXPECT_EQ(read(), before) << "while input is disabled";
    module->EnableInput();
    UseMouse();
    act();
    EXPECT_NE(read(), before) << "once input is enabled";
    // The target may be a part, such as the slider's track; then its parent, the control, is
    // destroyed. Each control has to go before the next one is built in the same place.
    engine::DestroyNow(target->Parent() == &canvasObject() ? target : target->Parent());
    Step();
  }
}

TEST_F(UIControlsTest, KeysActOnlyOnceKeysAreCurrent) {
  // Sound stands above Music, so Down leads from the first to the second.
  auto& sound = Add<UIToggle>("Sound", {0, 200});
  auto& music = Add<UIToggle>("Music", {0, -200});
  StartWith(InputMethod::MouseAndTouch);
  TapWidget(sound.GetObject());
  ASSERT_TRUE(sound.IsOn());
  ASSERT_EQ(Selected(), &sound.GetObject());
  Key(engine::Key::Down);  // sent under the pointer: answers the toggle itself
  EXPECT_EQ(Selected(), &sound.GetObject());
  Key(engine::Key::Down);
  EXPECT_EQ(Selected(), &music.GetObject());
  Key(engine::Key::Return);
  EXPECT_TRUE(music.IsOn());

  // Music is still selected and on. The first Return leaves it on, and only the second turns it
  // off.
  UseMouse();
  Key(engine::Key::Return);  // refused, then keys are current
  EXPECT_TRUE(music.IsOn());
  Key(engine::Key::Return);
  EXPECT_FALSE(music.IsOn());
}

TEST_F(UIControlsTest, TheFamilyKeepsTheSelectedLookUnderThePointerAndTellsItsWindow) {
  auto& panel = canvasObject().AddChild("Panel");
  // Both controls are built under the panel that carries the window; neither is handed the window
  // directly.
  auto& window = panel.Add<UIWindowBase>();
  auto& slider = Add<UISlider>("Volume", {0, 0}, &panel);
  auto& button = Add<UIButton>("OK", {0, -300}, &panel);
  StartWith(InputMethod::MouseAndTouch);
  TapWidget(slider.GetObject());
  EXPECT_EQ(window.currentActiveSelectable.Get(), &slider);
  EXPECT_TRUE(slider.HasSelection());
  TapWidget(button.GetObject());
  EXPECT_EQ(window.currentActiveSelectable.Get(), &button);
  // The button reports itself to the window as the slider does, but does not keep the selected
  // look after a tap.
  EXPECT_FALSE(button.HasSelection());
}

TEST_F(UIControlsTest, ASwitchedOffToggleIsSelectedByCodeOnlyWhenItsOwnFlagAllows) {
  auto& group = canvasObject().AddChild("Group");
  group.Add<engine::CanvasGroup>().interactable = false;
  auto& toggle = Add<UIToggle>("Toggle", {0, 0}, &group);
  StartWith(InputMethod::KeyboardAndController);
  toggle.SelectObject();  // its own flag is on: the group above does not matter here
  EXPECT_EQ(Selected(), &toggle.GetObject());
  toggle.interactable = false;
  // Clearing the selection first lets a refusal show as null, not as the toggle left selected by
  // the first call.
  events->SetSelectedGameObject(nullptr);
  toggle.SelectObject();
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(UIControlsTest, PickingADropdownOptionSelectsTheDropdownAgain) {
  auto& dropdown = Add<UIDropdown>("Language", {0, 0});
  dropdown.AddOptions({"English", "Deutsch", "Français"});
  auto& other = Add<UIButton>("OK", {0, -300});
  StartWith(InputMethod::KeyboardAndController);
  // With the button selected first, the dropdown can only become selected through the change of
  // value.
  other.SelectObject();
  dropdown.SetValue(2);
  EXPECT_EQ(Selected(), &dropdown.GetObject());
}

TEST_F(UIControlsTest, OnlyTheScrollViewStaysOutOfTheRegistry) {
  // The registry is static and may already hold entries, so the test compares the growth: six
  // controls are added, five are registered.
  auto before = UniversalEventSystem::uiSelectables.size();
  Add<UIToggle>("Toggle", {0, 0});
  Add<UIDropdown>("Dropdown", {0, 0});
  Add<UIInputField>("Field", {0, 0});
  Add<UIScrollBar>("Bar", {0, 0});
  Add<UISlider>("Slider", {0, 0});
  Panel("View", {0, 0}).Add<UIScrollRect>();
  EXPECT_EQ(UniversalEventSystem::uiSelectables.size(), before + 5);
}

}  // namespace

// The kit's drum picker under real drags, wheel notches and keys: where the views stand, the
// glide and the snap, turning with the vertical axis while interacting, clones for few
// elements, hidden elements, and new data replacing the old views.
#include "framework/ui_kit/ui_wheel_picker.h"
#include "framework/ui_kit/kit_scene.h"

#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

#include <gmock/gmock.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UIWheelPicker;

class UIWheelPickerTest : public kit_testing::KitScene {
 protected:
  // A picker 300 wide and 600 high, with a template of 300 x 120: views are placed at multiples
  // of (300 + 60) / 3 = 120 from the centre.
  UIWheelPicker& Make(int elements) {
    auto& object = Panel("Picker", {0, 0});
    object.transform.SetSizeDelta({300, 600});
    auto& picker = object.Add<UIWheelPicker>();
    picker.colors.fadeDuration = 0;
    auto& item = object.AddChild("Template");
    item.transform.SetSizeDelta({300, 120});
    picker.templateItem = &item;
    picker.makeView = [](engine::Object& parent) -> engine::Object& {
      auto& view = parent.AddChild("View");
      view.transform.SetSizeDelta({300, 120});
      view.AddChild("Label").Add<engine::Text>();
      return view;
    };
    picker.onItemChanged.Add(owner, [this](int32_t index) { changes.push_back(index); });
    std::vector<std::any> data;
    for (int i = 0; i < elements; ++i) data.emplace_back("Planet " + std::to_string(i));
    picker.SetData(
        [](engine::Object& view, const std::any& element) {
          view.Find("Label")->Get<engine::Text>()->text = std::any_cast<std::string>(element);
        },
        std::move(data));
    return picker;
  }
  // The y of each shown view of a data index, nearest the centre first.
  static std::vector<float> Places(const UIWheelPicker& picker, int index) {
    std::vector<float> places;
    for (const auto& item : picker.wheelItems())
      if (item.index == index && item.item->ActiveSelf())
        places.push_back(item.item->transform.AnchoredPosition().y);
    std::sort(places.begin(), places.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    return places;
  }
  static float ScaleOf(const UIWheelPicker& picker, int index) {
    for (const auto& item : picker.wheelItems())
      if (item.index == index && !item.isClone) return item.item->transform.LocalScale().x;
    return 0;
  }
  engine::Owner owner;
  std::vector<int32_t> changes;
};

TEST_F(UIWheelPickerTest, FiveElementsStandAroundTheCentreWithTheFirstEnlarged) {
  auto& picker = Make(5);
  StartWith(InputMethod::MouseAndTouch);
  EXPECT_FALSE(picker.templateItem->ActiveSelf());
  const float step = (600 * 0.5f + 60) / 3;
  EXPECT_THAT(Places(picker, 0), testing::ElementsAre(0));
  EXPECT_FLOAT_EQ(Places(picker, 1)[0], -step);
  EXPECT_FLOAT_EQ(Places(picker, 2)[0], -2 * step);
  EXPECT_FLOAT_EQ(Places(picker, 3)[0], 2 * step);
  EXPECT_FLOAT_EQ(Places(picker, 4)[0], step);
  EXPECT_FLOAT_EQ(ScaleOf(picker, 0), 1.25f);
  EXPECT_FLOAT_EQ(ScaleOf(picker, 1), 1);
  EXPECT_EQ(picker.CurrentIndex(), 0);
}

TEST_F(UIWheelPickerTest, TheCurrentIndexWrapsBelowTheFirstElement) {
  auto& picker = Make(5);
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  picker.ToIndex(2);
  EXPECT_EQ(picker.CurrentIndex(), 2);
  EXPECT_THAT(changes, testing::ElementsAre(2));
  picker.ToIndex(0);
  picker.SelectObject();
  MoveMouse(CentreOf(picker.GetObject()));
  // Notches away from the player turn back one element each: -1 is element 4, -5 element 0.
  engine::Input::Scroll(1);
  RunFor(0.5);
  EXPECT_EQ(picker.floatingIndexRaw(), -1);
  EXPECT_EQ(picker.CurrentIndex(), 4);
  EXPECT_FLOAT_EQ(picker.FloatingIndex(), 4);
  for (int i = 0; i < 4; ++i) {
    engine::Input::Scroll(1);
    RunFor(0.5);
  }
  EXPECT_EQ(picker.floatingIndexRaw(), -5);
  EXPECT_EQ(picker.CurrentIndex(), 0);
  EXPECT_THAT(changes, testing::ElementsAre(2, 0, 4, 3, 2, 1, 0));
}

TEST_F(UIWheelPickerTest, ADragTurnsTheWheelAndTheGlideEndsOnAnElement) {
  auto& picker = Make(8);
  picker.glideFriction = 0.2f;
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  const glm::vec2 centre = CentreOf(picker.GetObject());
  Press(centre);
  Drag(centre + glm::vec2(0, 240), 0, 6);
  EXPECT_GT(picker.floatingIndexRaw(), 0.5f);  // the wheel follows the pointer up
  Release();
  ASSERT_TRUE(RunUntil([&] { return !picker.lerping() && picker.velocity() == 0 && !changes.empty(); }, 5));
  EXPECT_FLOAT_EQ(picker.floatingIndexRaw(), std::round(picker.floatingIndexRaw()));
  EXPECT_EQ(changes.back(), picker.CurrentIndex());
  EXPECT_GE(picker.CurrentIndex(), 1);
}

TEST_F(UIWheelPickerTest, AReleaseWithoutMovementSnapsUnlessTheFrictionStopsItDead) {
  for (float friction : {0.5f, 1.0f}) {
    auto& picker = Make(6);
    picker.glideFriction = friction;
    StartWith(InputMethod::MouseAndTouch);
    UseMouse();
    const glm::vec2 centre = CentreOf(picker.GetObject());
    Press(centre);
    Drag(centre + glm::vec2(0, 20), 0, 2);
    Drag(centre + glm::vec2(0, 20), 0, 1);  // the last drag event stands still
    changes.clear();
    const float before = picker.floatingIndexRaw();
    Release();  // the release sets the least velocity, and the same frame's glide uses it up
    EXPECT_NEAR(picker.floatingIndexRaw() - before, 0.001f, 1e-6f);
    EXPECT_EQ(picker.velocity(), 0);
    EXPECT_EQ(picker.lerping(), friction < 1) << friction;
    RunFor(1);
    EXPECT_EQ(changes.empty(), friction >= 1) << friction;
    engine::DestroyNow(&picker.GetObject());
    Step();
  }
}

TEST_F(UIWheelPickerTest, TheMouseWheelTurnsOnlyASelectedPicker) {
  auto& picker = Make(6);
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  MoveMouse(CentreOf(picker.GetObject()));
  engine::Input::Scroll(-1);
  RunFor(0.5);
  EXPECT_EQ(picker.CurrentIndex(), 0);
  EXPECT_TRUE(changes.empty());
  picker.SelectObject();
  engine::Input::Scroll(-1);  // a notch towards the player: the next element
  RunFor(0.5);
  EXPECT_EQ(picker.CurrentIndex(), 1);
  EXPECT_THAT(changes, testing::ElementsAre(1));
}

TEST_F(UIWheelPickerTest, SubmitStartsTurningWithTheArrowsAndASecondSubmitEndsIt) {
  auto& picker = Make(10);
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  picker.SelectObject();
  ASSERT_TRUE(picker.selected());
  Key(engine::Key::Return);
  ASSERT_TRUE(picker.interacting());
  EXPECT_FALSE(engine::EventSystem::Current()->sendNavigationEvents);

  // Held down: one element at once, then nothing until half a second, then on by itself.
  engine::Input::KeyDown(engine::Key::Down);
  RunFor(0.45);
  EXPECT_EQ(picker.CurrentIndex(), 1);
  RunFor(0.3);
  EXPECT_GE(picker.CurrentIndex(), 3);
  engine::Input::KeyUp(engine::Key::Down);
  RunFor(1);
  const int32_t rested = picker.CurrentIndex();
  Key(engine::Key::Up);
  RunFor(1);
  EXPECT_EQ(picker.CurrentIndex(), rested - 1);

  Key(engine::Key::Return);
  EXPECT_FALSE(picker.interacting());
  EXPECT_TRUE(picker.selected());
  EXPECT_TRUE(engine::EventSystem::Current()->sendNavigationEvents);
  Key(engine::Key::Down);  // no longer turns the wheel
  RunFor(1);
  EXPECT_EQ(picker.CurrentIndex(), rested - 1);
}

TEST_F(UIWheelPickerTest, FewElementsAreClonedSoThatEveryPlaceInViewIsFilled) {
  auto& picker = Make(2);
  StartWith(InputMethod::MouseAndTouch);
  // Seven places from -3 to 3 steps: element 0 at -2, 0 and 2, element 1 at -3, -1, 1 and 3.
  EXPECT_EQ(Places(picker, 0).size(), 3u);
  EXPECT_EQ(Places(picker, 1).size(), 4u);
  EXPECT_EQ(picker.NumberOfInstances(0), 4);
  EXPECT_EQ(Places(picker, 0)[0], 0);
  picker.ClearClones();
  EXPECT_EQ(picker.wheelItems().size(), 2u);
}

TEST_F(UIWheelPickerTest, HiddenElementsDropOutAndTheRestCloseRanks) {
  auto& picker = Make(5);
  StartWith(InputMethod::MouseAndTouch);
  picker.HideItems({1});
  EXPECT_EQ(picker.ItemCount(), 4);
  EXPECT_TRUE(Places(picker, 1).empty());
  const float step = (600 * 0.5f + 60) / 3;
  EXPECT_FLOAT_EQ(Places(picker, 2)[0], -step);  // element 2 moves up into element 1's place
  picker.ToIndex(1);                             // a hidden element cannot be chosen
  EXPECT_EQ(picker.CurrentIndex(), 0);
  picker.ToIndex(2);
  EXPECT_EQ(picker.CurrentIndex(), 2);
  picker.ShowItems({1});
  EXPECT_EQ(picker.ItemCount(), 5);
  EXPECT_FALSE(Places(picker, 1).empty());
  picker.ToIndexByData(std::string("Planet 3"));
  EXPECT_EQ(picker.CurrentIndex(), 3);
}

TEST_F(UIWheelPickerTest, NewDataReplacesTheOldViews) {
  auto& picker = Make(3);
  StartWith(InputMethod::MouseAndTouch);
  std::vector<engine::Weak<engine::Object>> old;
  for (const auto& item : picker.wheelItems()) old.push_back(item.item);
  picker.SetData([](engine::Object&, const std::any&) {},
                 {std::any(1), std::any(2), std::any(3), std::any(4), std::any(5), std::any(6), std::any(7),
                  std::any(8)});
  Step();
  for (const auto& view : old) EXPECT_FALSE(view);
  EXPECT_EQ(picker.ItemCount(), 8);
  EXPECT_EQ(picker.GetObject().Children().size(), picker.wheelItems().size() + 1);  // and the template
}

}  // namespace

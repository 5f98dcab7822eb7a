// The kit's list menu under real keys and pointers: the highlight and the window it scrolls,
// wrapping, key repeat, the wheel, clicks inside and outside, and chains of menus, a looping
// one included.
#include "framework/ui_kit/ui_selection_menu.h"
#include "framework/ui_kit/kit_scene.h"

#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/text.h"

#include <gmock/gmock.h>

#include <any>
#include <string>
#include <vector>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UIButton;
using Tavrin::UI::UISelectionMenu;

// Drives a menu that shows a longer list of data through a fixed set of slot buttons: the element
// in a slot is the window's start plus the slot's number, wrapped round when the window loops.
// Make builds the menu, gives it labelled data and records by label what the menu reports. Most
// tests then open the menu, let a frame end, act by key, pointer or wheel, and compare the
// highlighted index, the window's start and the indicator's place. Others call the menu directly,
// or link two menus as parent and child.
constexpr float kSlotHeight = 100;

class UISelectionMenuTest : public kit_testing::KitScene {
 protected:
  // A menu of `slots` buttons stacked from the top of a 400 x 500 background at `position`.
  UISelectionMenu& Make(const std::string& name, int slots, int elements, glm::vec2 position = {0, 0}) {
    auto& background = Panel(name, position);
    // The background is 40 higher than the column of slots: 440 for 4 slots, 340 for 3.
    background.transform.SetSizeDelta({400, 40 + slots * kSlotHeight});
    auto& menu = background.Add<UISelectionMenu>();
    menu.canvasGroup = &background.Add<engine::CanvasGroup>();
    menu.backgroundTransform = &background;
    auto& column = background.AddChild("Slots");
    column.transform.SetSizeDelta({300, slots * kSlotHeight});
    menu.menuTransform = &column;
    for (int i = 0; i < slots; ++i) {
      // Slot centres run down from the top: with 4 slots y is 150, 50, -50 and -150. IndicatorSlot
      // inverts this formula, so the two have to change together.
      auto& slot = Add<UIButton>("Slot " + std::to_string(i),
                                 {0, (slots - 1) * kSlotHeight / 2 - i * kSlotHeight}, &column);
      slot.GetObject().transform.SetSizeDelta({300, kSlotHeight - 10});
      slot.navigation.mode = engine::Navigation::Mode::None;  // the menu moves the highlight itself
      slot.GetObject().AddChild("Label").Add<engine::Text>();
      // The order of this list gives the slot numbers, 0 being the top one.
      menu.selectableButtons.emplace_back(&slot);
    }
    auto& mark = background.AddChild("Indicator");
    mark.transform.SetSizeDelta({40, 40});
    menu.indicator = &mark.Add<engine::Image>();
    std::vector<std::any> data;
    // The elements have to be stored as std::string, because the any_cast in the callback below
    // throws on any other type.
    for (int i = 0; i < elements; ++i) data.emplace_back(name + " " + std::to_string(i));
    menu.SetDataEvent(
        [](int32_t, engine::Object& slot, const std::any& element) {
          slot.Find("Label")->Get<engine::Text>()->text = std::any_cast<std::string>(element);
        },
        std::move(data));
    // The label is copied when the event arrives, since the same slot carries another element once
    // the window has moved.
    menu.onItemSelected.Add(owner, [this](engine::Object* slot) { selected.push_back(Label(*slot)); });
    menu.onItemHighlighted.Add(owner, [this](engine::Object* slot) { highlighted.push_back(Label(*slot)); });
    // The name is captured by value because the handler outlives this call's parameter.
    menu.onMenuClose.Add(owner, [this, name] { closed.push_back(name); });
    return menu;
  }
  static std::string Label(const engine::Object& slot) {
    return slot.Find("Label")->Get<engine::Text>()->text;
  }
  static std::string SlotLabel(const UISelectionMenu& menu, int slot) {
    return Label(menu.selectableButtons[static_cast<size_t>(slot)]->GetObject());
  }
  static bool SlotShown(const UISelectionMenu& menu, int slot) {
    // Reads the slot's own flag, so the answer does not depend on whether the menu above it is
    // active.
    return menu.selectableButtons[static_cast<size_t>(slot)]->GetObject().ActiveSelf();
  }
  // Opens the menu and lets the frame end, after which it takes keys.
  void OpenMenu(UISelectionMenu& menu) {
    menu.Open(false);
    Step();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(menu.active());
  }
  // The slot the indicator stands beside, by its height.
  static int IndicatorSlot(const UISelectionMenu& menu) {
    const float y = menu.indicator->GetObject().transform.AnchoredPosition().y;
    const int slots = static_cast<int>(menu.selectableButtons.size());
    // With 4 slots, y = -150 gives (150 + 150) / 100 = slot 3. Rounding absorbs small offsets of
    // the indicator.
    return static_cast<int>(std::lround(((slots - 1) * kSlotHeight / 2 - y) / kSlotHeight));
  }

  engine::Owner owner;
  std::vector<std::string> selected, highlighted, closed;
};

TEST_F(UISelectionMenuTest, TheArrowsMoveTheHighlightAndScrollTheWindowAtItsEnds) {
  auto& menu = Make("Item", 4, 10);
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  OpenMenu(menu);
  EXPECT_EQ(menu.GetHighlightedIndex(), 0);
  // Three presses bring the highlight down to slot 3; the fourth moves the window to start at 1,
  // so slot 3 now holds element 1 + 3 = 4.
  for (int i = 0; i < 4; ++i) Key(engine::Key::Down);
  EXPECT_EQ(menu.GetHighlightedIndex(), 4);
  EXPECT_EQ(menu.showingIndex(), 1);
  EXPECT_EQ(IndicatorSlot(menu), 3);
  EXPECT_EQ(SlotLabel(menu, 3), "Item 4");
  // Half the slot's width, 150, plus half the indicator's, 20.
  EXPECT_NEAR(menu.indicator->GetObject().transform.AnchoredPosition().x, -170, 0.01f);  // left of the slot

  Key(engine::Key::Return);
  EXPECT_THAT(selected, testing::ElementsAre("Item 4"));

  // Four presses are enough: three climb to slot 0 of the window starting at 1, and the fourth
  // scrolls it to 0. The other four must change nothing.
  for (int i = 0; i < 8; ++i) Key(engine::Key::Up);
  EXPECT_EQ(menu.GetHighlightedIndex(), 0);  // up from the first element stays
  EXPECT_EQ(menu.showingIndex(), 0);
  EXPECT_EQ(IndicatorSlot(menu), 0);

  Key(engine::Key::Escape);  // "Cancel" closes
  EXPECT_FALSE(menu.active());
  EXPECT_FALSE(menu.GetObject().ActiveSelf());
  EXPECT_THAT(closed, testing::ElementsAre("Item"));
}

TEST_F(UISelectionMenuTest, WrappingJumpsToTheOtherEndButAHeldKeyStopsThere) {
  auto& menu = Make("Item", 4, 10);
  menu.loopBackToHeadOrTail = true;
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  OpenMenu(menu);
  // From element 0 to the last of ten, 9. The window takes its last full start, 10 - 4 = 6, which
  // puts the highlight in slot 3.
  Key(engine::Key::Up);
  EXPECT_EQ(menu.GetHighlightedIndex(), 9);
  EXPECT_EQ(menu.showingIndex(), 6);
  EXPECT_EQ(IndicatorSlot(menu), 3);
  Key(engine::Key::Down);
  EXPECT_EQ(menu.GetHighlightedIndex(), 0);
  EXPECT_EQ(menu.showingIndex(), 0);

  // Held: one move at once, then, after the module's delay, one per 1 / actions per second;
  // the repeats do not wrap.
  module->repeatDelay = 0.5f;
  module->inputActionsPerSecond = 10;
  // Down to element 3, so that the held Up has its first move, to 2, and then two repeats to make
  // before the top.
  for (int i = 0; i < 3; ++i) Key(engine::Key::Down);
  engine::Input::KeyDown(engine::Key::Up);
  Step();
  EXPECT_EQ(menu.GetHighlightedIndex(), 2);
  RunFor(0.4);
  EXPECT_EQ(menu.GetHighlightedIndex(), 2);  // still within the delay
  // About 0.9 seconds held in all: 0.4 past the delay allows some four repeats where two reach the
  // top. A repeat that wrapped would land on 9.
  RunFor(0.5);
  EXPECT_EQ(menu.GetHighlightedIndex(), 0);  // repeated to the top, and no further
  engine::Input::KeyUp(engine::Key::Up);
  Step();
  EXPECT_EQ(menu.GetHighlightedIndex(), 0);
}

TEST_F(UISelectionMenuTest, AHeldKeyRepeatsAtTheModulesRateUntilReleased) {
  // Forty elements keep the repeats, about eleven moves in all, well away from the end of the
  // list.
  auto& menu = Make("Item", 4, 40);
  module->repeatDelay = 0.5f;
  module->inputActionsPerSecond = 10;
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  OpenMenu(menu);
  engine::Input::KeyDown(engine::Key::Down);
  RunFor(0.5, 0.01);  // the press moves once; the delay has not yet passed
  EXPECT_EQ(menu.GetHighlightedIndex(), 1);
  RunFor(1.0, 0.01);  // then about ten a second
  // One move from the press plus 1.0 s at 10 a second makes 11; the tolerance covers a repeat
  // falling on either side of the boundary.
  EXPECT_NEAR(menu.GetHighlightedIndex(), 11, 1);
  engine::Input::KeyUp(engine::Key::Down);
  RunFor(0.5, 0.01);
  // Read only after a while without the key, so the second reading shows whether anything still
  // repeats.
  const int32_t stopped = menu.GetHighlightedIndex();
  RunFor(0.5, 0.01);
  EXPECT_EQ(menu.GetHighlightedIndex(), stopped);
}

TEST_F(UISelectionMenuTest, WhenEverythingFitsTheSpareSlotStaysHidden) {
  for (bool loop : {false, true}) {
    auto& menu = Make(loop ? "Loop" : "Plain", 4, 3, {loop ? 500.0f : -500.0f, 0});
    menu.selectionLoop = loop;
    menu.SetShowing(0);
    EXPECT_TRUE(SlotShown(menu, 2)) << loop;
    EXPECT_FALSE(SlotShown(menu, 3)) << loop;
    // Three moves over three elements: 1, 2, then back to 0 when looping, or staying at 2 when
    // not.
    menu.MoveSelect(1, true);
    menu.MoveSelect(1, true);
    menu.MoveSelect(1, true);
    EXPECT_EQ(menu.GetHighlightedIndex(), loop ? 0 : 2) << loop;
    EXPECT_EQ(menu.showingIndex(), 0) << loop;
  }
}

TEST_F(UISelectionMenuTest, AWrappingWindowKeepsTheHighlightInsideTheData) {
  auto& menu = Make("Item", 4, 10);
  // With this flag the window itself runs over the end of the data. Without it, as in the wrapping
  // test above, the same key press puts the window's start at 6.
  menu.selectionLoop = true;
  menu.loopBackToHeadOrTail = true;
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  OpenMenu(menu);
  Key(engine::Key::Up);  // the window wraps: it starts at 9 and shows 9, 0, 1, 2
  EXPECT_EQ(menu.showingIndex(), 9);
  EXPECT_EQ(SlotLabel(menu, 1), "Item 0");
  for (int i = 0; i < 3; ++i) Key(engine::Key::Down);
  // Three moves from slot 0 lead to slot 3, which holds (9 + 3) % 10 = 2.
  EXPECT_EQ(SlotLabel(menu, IndicatorSlot(menu)), "Item 2");
  EXPECT_EQ(menu.GetHighlightedIndex(), 2);  // not 12
}

TEST_F(UISelectionMenuTest, UnderThePointerSlotsAreClickedAndTheWheelScrollsTheWindow) {
  auto& menu = Make("Item", 4, 6);
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  OpenMenu(menu);
  auto& third = menu.selectableButtons[2]->GetObject();
  // Hovering alone makes the slot current and shows the indicator; no click is needed.
  MoveMouse(CentreOf(third));
  EXPECT_EQ(menu.currentSelectingItem(), menu.selectableButtons[2].Get());
  EXPECT_TRUE(menu.indicator->GetObject().ActiveSelf());
  TapWidget(third);
  EXPECT_THAT(selected, testing::ElementsAre("Item 2"));

  // The wheel moves the window, not the highlight; at the last start it only tells again.
  engine::Input::Scroll(-1);
  Step();
  EXPECT_EQ(menu.showingIndex(), 1);
  engine::Input::Scroll(-1);
  Step();
  // The last start: 6 elements less 4 slots.
  EXPECT_EQ(menu.showingIndex(), 2);
  // Emptied here so that whatever is recorded next comes from the notch that cannot move the
  // window.
  highlighted.clear();
  engine::Input::Scroll(-1);
  Step();
  EXPECT_EQ(menu.showingIndex(), 2);
  EXPECT_FALSE(highlighted.empty());
  engine::Input::Scroll(1);
  Step();
  EXPECT_EQ(menu.showingIndex(), 1);
}

TEST_F(UISelectionMenuTest, AClickOutsideClosesButAPressThatBeganInsideDoesNot) {
  auto& menu = Make("Item", 4, 6);
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  OpenMenu(menu);
  const glm::vec2 inside = CentreOf(menu.GetObject());
  // The background reaches 200 to either side of its centre, so this point lies well beyond its
  // edge.
  const glm::vec2 outside = inside + glm::vec2(400, 0);
  Press(inside);
  Drag(outside);
  Release();
  EXPECT_TRUE(menu.active());

  // The same tap is tried with the flag off and then on. The closing one comes last because it
  // ends the menu.
  menu.closeWhenClickOutside = false;
  Tap(outside);
  EXPECT_TRUE(menu.active());
  menu.closeWhenClickOutside = true;
  Tap(outside);
  EXPECT_FALSE(menu.active());
}

TEST_F(UISelectionMenuTest, AChildTakesOverFromItsParentAndHandsBackOnClosing) {
  auto& parent = Make("Parent", 4, 8, {-400, 0});
  auto& child = Make("Child", 3, 5, {400, 0});
  child.GetObject().SetActive(false);
  parent.childMenu = &child;
  child.parentMenu = &parent;
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  OpenMenu(parent);
  // Moves the parent to element 2, a place other than the default, so that the return to it can be
  // recognised later.
  Key(engine::Key::Down);
  Key(engine::Key::Down);
  child.Open(false);
  Step();
  EXPECT_FALSE(parent.active());
  EXPECT_TRUE(child.active());
  Key(engine::Key::Down);  // keys go to the child alone
  EXPECT_EQ(child.GetHighlightedIndex(), 1);
  EXPECT_EQ(parent.GetHighlightedIndex(), 2);

  child.Close(false);
  Step();
  EXPECT_TRUE(parent.active());
  EXPECT_FALSE(child.GetObject().ActiveSelf());
  // The parent's window still starts at 0, so element 2 is in slot 2; both the indicator and the
  // event system's selection come back to it.
  EXPECT_EQ(IndicatorSlot(parent), 2);
  EXPECT_EQ(Selected(), &parent.selectableButtons[2]->GetObject());
}

TEST_F(UISelectionMenuTest, AChainThatLoopsBackEndsInsteadOfGoingRoundForEver) {
  auto& a = Make("A", 3, 5, {-400, 0});
  auto& b = Make("B", 3, 5, {400, 0});
  // Each menu is both parent and child of the other. Following these links without a stop would
  // never return, so a failure here would show as a hang.
  a.parentMenu = &b;
  b.parentMenu = &a;
  a.childMenu = &b;
  b.childMenu = &a;
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  a.Open(true);
  Step();
  b.Open(true);
  Step();
  b.Close(true);
  a.Close(true);
  Step();
  EXPECT_FALSE(a.active());
  EXPECT_FALSE(b.active());
}

TEST_F(UISelectionMenuTest, WithoutDataNothingMovesAndTheCallIsNamed) {
  auto& background = Panel("Empty", {0, 0});
  // This menu has no slots, indicator or data, so each call below has to stop before it uses them.
  auto& menu = background.Add<UISelectionMenu>();
  StartWith(InputMethod::KeyboardAndController);
  menu.MoveSelect(1, true);
  menu.SetShowing(0);
  menu.HighlightIndex(2);
  menu.Open(false);
  Step();
  EXPECT_FALSE(menu.active());
  // Only SetShowing() and HighlightIndex() are expected under the names called above; no message
  // naming MoveSelect() or Open() is looked for.
  EXPECT_TRUE(log.Contains("SetDataEvent() has to be called before SelectIndex()", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("SetDataEvent() has to be called before SetShowing()", engine::LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("SetDataEvent() has to be called before HighlightIndex()", engine::LogLevel::Error));
}

TEST_F(UISelectionMenuTest, TheScrollBarFollowsTheWindowAndMovesIt) {
  auto& menu = Make("Item", 4, 10);
  auto& bar = Panel("Bar", {300, 0}).Add<engine::Scrollbar>();
  menu.scrollBar = &bar;
  menu.SetupScrollBar();
  EXPECT_TRUE(bar.GetObject().ActiveSelf());
  // The share of the data in view: 4 slots of 10 elements.
  EXPECT_FLOAT_EQ(bar.Size(), 0.4f);
  // One step for each possible start, 0 to 6: 10 - 4 + 1.
  EXPECT_EQ(bar.numberOfSteps, 7);
  bar.SetValue(0.5f);  // 3 of the 6 starts
  EXPECT_EQ(menu.showingIndex(), 3);
  // Moving the window by the bar takes the highlight along, here to the window's first element.
  EXPECT_EQ(menu.GetHighlightedIndex(), 3);
  menu.SetShowing(6);
  menu.UpdateScrollBar();
  EXPECT_FLOAT_EQ(bar.Value(), 1);
  // Writing the bar's value from the menu must not send the window anywhere else: 6 of 6 starts is
  // 1, and 1 leads back to 6.
  EXPECT_EQ(menu.showingIndex(), 6);
}

}  // namespace

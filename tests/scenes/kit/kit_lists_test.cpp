// The kit's selection menu and wheel picker in the house look, played with real keys, a
// pointer and drags, and looked at in both languages.
#include "scenes/kit/kit_lists.h"

#include "engine/assets/assets.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/text.h"
#include "framework/ui_kit/kit_scene.h"
#include "framework/ui_kit/ui_selection_menu.h"
#include "framework/ui_kit/ui_wheel_picker.h"
#include "scenes/kit/theme.h"

#include <gmock/gmock.h>

#include <any>
#include <string>
#include <vector>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UISelectionMenu;
using Tavrin::UI::UIWheelPicker;

// Eight names against the menu's four slots, so the list has to scroll and the arrows and scroll
// bar have something to show.
const std::vector<std::string> kEnglish = {"Lumen",     "Tidewater",   "Ember Reach", "Mossfall",
                                           "Glasswing", "Hollow Bell", "Starfold",    "Quiet Sea"};
const std::vector<std::string> kChinese = {"流明星", "潮汐之地", "余烬之境", "苔落谷",
                                           "琉璃翼", "空钟山",   "叠星原",   "静海"};

// gtest makes a new fixture for each test, so `chosen` starts empty. Both tests build their
// controls before calling StartWith.
class KitListsTest : public kit_testing::KitScene {
 protected:
  KitListsTest() : kit_testing::KitScene() {
    for (const char* package : {"ui", "fonts"}) engine::Assets::Instance().Mount(package);
    canvasObject().AddChild("Backdrop").Add<engine::Image>().color = scenes::Palette::dimmer;
    canvasObject().Find("Backdrop")->transform.Stretch();
  }
  // Each std::any holds a std::string, the exact type Fill casts back to. A const char* in its
  // place would make the cast throw std::bad_any_cast.
  static std::vector<std::any> Data(const std::vector<std::string>& names) {
    return std::vector<std::any>(names.begin(), names.end());
  }
  static void Fill(engine::Object& view, const std::any& data) {
    view.Find("Label")->Get<engine::Text>()->text = std::any_cast<std::string>(data);
  }
  UISelectionMenu& Menu(const std::vector<std::string>& names) {
    scenes::Node holder = scenes::Node(canvasObject()).Child("Menu");
    holder.Pin({0.25f, 0.5f}, 0, 0);
    auto& menu = scenes::BuildSelectionMenu(holder, 4);
    // The menu also passes the row's index, which is dropped here so that Fill can serve both
    // controls.
    menu.SetDataEvent([](int32_t, engine::Object& slot, const std::any& data) { Fill(slot, data); },
                      Data(names));
    // Records the text the picked slot shows rather than its index, so a slot filled with the
    // wrong row would fail the test too.
    menu.onItemSelected.Add(owner, [this](engine::Object* slot) {
      chosen.push_back(slot->Find("Label")->Get<engine::Text>()->text);
    });
    return menu;
  }
  UIWheelPicker& Picker(const std::vector<std::string>& names) {
    scenes::Node holder = scenes::Node(canvasObject()).Child("Picker");
    // Pinned at 0.75 across, against the menu's 0.25, so that a press on the picker lands outside
    // the menu.
    holder.Pin({0.75f, 0.5f}, 0, 0);
    auto& picker = scenes::BuildWheelPicker(holder);
    picker.SetData(Fill, Data(names));
    return picker;
  }
  engine::Owner owner;
  std::vector<std::string> chosen;
};

TEST_F(KitListsTest, BothControlsPlayedWithKeysInEnglish) {
  auto& menu = Menu(kEnglish);
  auto& picker = Picker(kEnglish);
  StartWith(InputMethod::KeyboardAndController);
  UseKeys();
  menu.Open(false);
  Step();
  for (int i = 0; i < 5; ++i) Key(engine::Key::Down);
  // Five presses go from row 0 to row 5. Four slots then show rows 2 to 5, which leaves rows 0 and
  // 1 above and 6 and 7 below, hence both arrows.
  EXPECT_EQ(menu.GetHighlightedIndex(), 5);
  EXPECT_EQ(menu.showingIndex(), 2);
  EXPECT_TRUE(menu.arrowUp->ActiveSelf());
  EXPECT_TRUE(menu.arrowDown->ActiveSelf());
  EXPECT_TRUE(menu.scrollBar->GetObject().ActiveSelf());
  Key(engine::Key::Return);
  EXPECT_THAT(chosen, testing::ElementsAre("Hollow Bell"));

  menu.SetActive(false);  // the menu stays in view but lets the keys go, as a parent does
  Step();
  // Selected only once the menu has let the keys go, so this Return reaches the picker and doesn't
  // choose from the menu again.
  picker.SelectObject();
  Key(engine::Key::Return);  // starts turning the wheel with the arrows
  ASSERT_TRUE(picker.interacting());
  Key(engine::Key::Down);
  RunFor(0.5);  // each press turns from where the wheel stands: the snap goes first
  Key(engine::Key::Down);
  RunFor(0.6);
  EXPECT_EQ(picker.CurrentIndex(), 2);
  Screenshot("kit_lists_ENG");
}

TEST_F(KitListsTest, BothControlsPlayedWithThePointerInChinese) {
  auto& menu = Menu(kChinese);
  auto& picker = Picker(kChinese);
  StartWith(InputMethod::MouseAndTouch);
  UseMouse();
  menu.Open(false);
  Step();
  // This is a slot, not a row: it holds row 1 only while the list shows from row 0.
  auto& second = menu.selectableButtons[1]->GetObject();
  MoveMouse(CentreOf(second));
  TapWidget(second);
  EXPECT_THAT(chosen, testing::ElementsAre("潮汐之地"));
  MoveMouse(CentreOf(second));
  engine::Input::Scroll(-1);
  Step();
  EXPECT_EQ(menu.showingIndex(), 1);

  const glm::vec2 centre = CentreOf(picker.GetObject());
  Press(centre);
  Drag(centre + glm::vec2(0, 300), 0, 8);
  Release();
  // The wheel may still turn after the release, so the index is read only when both the snap and
  // the spin have ended.
  ASSERT_TRUE(RunUntil([&] { return !picker.lerping() && picker.velocity() == 0; }, 5));
  EXPECT_GE(picker.CurrentIndex(), 1);
  EXPECT_FALSE(menu.active());  // the press and release on the picker lay outside the menu
  // Opened again so that the screenshot has the menu active, with the pointer over its second
  // slot.
  menu.Open(false);
  Step();
  MoveMouse(CentreOf(second));
  Screenshot("kit_lists_SC");
}

}  // namespace

// Groups of kit controls switched on and off by identifier, and the control each one focuses.
#include "framework/ui_kit/ui_interactive_group.h"
#include "framework/ui_kit/kit_scene.h"
#include "framework/ui_kit/ui_button.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using kit_testing::InputMethod;
using Tavrin::UI::UIButton;
using Tavrin::UI::UIInteractiveGroup;

class UIInteractiveGroupTest : public kit_testing::KitScene {
 protected:
  // A panel with a canvas group and a group named after it, holding one button.
  UIInteractiveGroup& GroupPanel(const std::string& name, glm::vec2 position) {
    engine::World::Build build;  // as a scene builds it: the group wakes with its canvas group there
    auto& panel = canvasObject().AddChild(name);
    panel.Add<engine::CanvasGroup>();
    auto& group = panel.Add<UIInteractiveGroup>();
    auto& button = Add<UIButton>(name + " Button", position, &panel);
    group.firstSelect = &button.GetObject();
    return group;
  }
  static UIButton& ButtonOf(UIInteractiveGroup& group) { return *group.firstSelect->Get<UIButton>(); }
};

TEST_F(UIInteractiveGroupTest, ActivatingOneAndDeactivatingTheOthersLeavesOnlyItsControlsResponding) {
  auto& shop = GroupPanel("Shop", {-500, 0});
  auto& mail = GroupPanel("Mail", {0, 0});
  auto& album = GroupPanel("Album", {500, 0});
  StartWith(InputMethod::MouseAndTouch);
  EXPECT_EQ(shop.identifier, "Shop");  // defaults from the object
  EXPECT_TRUE(shop.canvasGroup->ignoreParentGroups);
  UIInteractiveGroup::Activate("Mail", true);
  UIInteractiveGroup::Activate("Nowhere", true);  // unknown: nothing
  UIInteractiveGroup::Deactivate("Nowhere");
  for (auto* group : {&shop, &mail, &album}) {
    SCOPED_TRACE(group->identifier);
    bool on = group == &mail;
    EXPECT_EQ(group->activated, on);
    EXPECT_EQ(group->canvasGroup->interactable, on);
    EXPECT_EQ(group->canvasGroup->blocksRaycasts, on);
  }
  int clicks = 0;
  engine::Owner owner;
  ButtonOf(shop).onClick.Add(owner, [&] { ++clicks; });
  ButtonOf(mail).onClick.Add(owner, [&] { ++clicks; });
  TapWidget(ButtonOf(shop).GetObject());
  EXPECT_EQ(clicks, 0);
  TapWidget(ButtonOf(mail).GetObject());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIInteractiveGroupTest, ActivatingUnderKeysFocusesTheFirstControl) {
  auto& shop = GroupPanel("Shop", {-500, 0});
  auto& mail = GroupPanel("Mail", {500, 0});
  StartWith(InputMethod::MouseAndTouch);
  shop.Activate(true);
  EXPECT_EQ(Selected(), nullptr);  // under the pointer nothing is focused
  UseKeys();
  EXPECT_EQ(Selected(), &ButtonOf(shop).GetObject());  // returning to keys: the first activated group's
  mail.Activate(true);
  EXPECT_EQ(Selected(), &ButtonOf(mail).GetObject());
  EXPECT_FALSE(ButtonOf(shop).HasSelection());
}

TEST_F(UIInteractiveGroupTest, ReturningToKeysWithNoActivatedGroupSelectsNothing) {
  auto& shop = GroupPanel("Shop", {0, 0});
  StartWith(InputMethod::MouseAndTouch);
  shop.Deactivate();
  UseKeys();
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(UIInteractiveGroupTest, TheLaterGroupUnderAnIdentifierIsKept) {
  auto& first = GroupPanel("Shop", {-500, 0});
  auto& second = GroupPanel("Shop", {500, 0});
  StartWith(InputMethod::MouseAndTouch);
  EXPECT_EQ(UIInteractiveGroup::Find("Shop"), &second);
  second.SetIdentifier("Market");  // the entry under the old name goes, whichever group it holds
  EXPECT_EQ(UIInteractiveGroup::Find("Shop"), nullptr);
  EXPECT_EQ(UIInteractiveGroup::Find("Market"), &second);
  first.SetIdentifier("Market");
  EXPECT_EQ(UIInteractiveGroup::Find("Market"), &first);
  engine::Destroy(&first.GetObject());
  Step();
  EXPECT_EQ(UIInteractiveGroup::Find("Market"), nullptr);  // the entry stays and reads none
  UIInteractiveGroup::Activate("Market", true);
}

}  // namespace

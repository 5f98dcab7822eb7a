// Canvas groups shown and hidden in one call, rectangle transforms of components, and boxes
// covering boxes.
#include "framework/helpers/interface_extensions.h"

#include "engine/widgets/canvas_group.h"
#include "support/world_fixture.h"

namespace {

using Tavrin::Boundsxtension;
using Tavrin::ComponentExtensions;
using Tavrin::UIExtensions;

class InterfaceExtensionsTest : public testing_support::WorldFixture {};

TEST_F(InterfaceExtensionsTest, VisualizeAndInvisualizeSwitchAllThreeSettings) {
  auto& group = scene().AddRoot("Panel").Add<engine::CanvasGroup>();
  UIExtensions::Invisualize(group);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  UIExtensions::Visualize(group);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_TRUE(group.interactable);
  EXPECT_TRUE(group.blocksRaycasts);
}

TEST_F(InterfaceExtensionsTest, OnlyObjectsWithARectangleGiveARectTransform) {
  auto& plain = scene().AddRoot("Island");
  auto& panel = scene().AddRoot("Panel");
  panel.transform.MakeRect();
  EXPECT_EQ(ComponentExtensions::GetRectTransform(plain.Add<engine::CanvasGroup>()), nullptr);
  EXPECT_EQ(ComponentExtensions::GetRectTransform(panel.Add<engine::CanvasGroup>()), &panel.transform);
}

TEST(BoundsxtensionTest, CoverNeedsBothCornersInside) {
  engine::Rect box{0, 0, 10, 10};
  EXPECT_TRUE(Boundsxtension::Cover(box, {2, 2, 3, 3}));
  EXPECT_TRUE(Boundsxtension::Cover(box, box));             // edges count
  EXPECT_FALSE(Boundsxtension::Cover(box, {8, 8, 3, 3}));   // the maximum corner is outside
  EXPECT_FALSE(Boundsxtension::Cover(box, {-1, 2, 3, 3}));  // the minimum corner is outside
  EXPECT_FALSE(Boundsxtension::Cover({2, 2, 3, 3}, box));   // the smaller cannot cover the larger
}

}  // namespace

// Layout groups place their children with padding, spacing and alignment; grids fill by
// corner and axis; fitters size to content; the canvas keeps a 1920 x 1080 layout whole from
// 4:3 to 21:9, and a panel too tall for a wide screen shrinks to stay whole on it.
#include "widget_fixture.h"

#include "engine/text/text_fixture.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"

#include <cmath>

namespace widget_test {
namespace {

using Rect = engine::Rect;

class LayoutTest : public WidgetFixture {
 protected:
  // Children's rectangles in the parent's space: left, bottom, width, height.
  static Rect InParent(const engine::Object& child) {
    // The position is that of the child's pivot and the rectangle is measured from that pivot, so
    // their sum is the lower left corner. A child 100 wide with a centred pivot at x = -440 starts
    // at -490. Scale and rotation are not considered.
    auto p = child.transform.LocalPosition();
    auto r = child.transform.LocalRect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
  }
};

TEST_F(LayoutTest, RowsAndColumnsPlaceChildrenWithPaddingAndSpacing) {
  auto& row = AddRect("Row", {960, 540}, {1000, 200});
  auto& layout = row.Add<engine::HorizontalLayout>();
  layout.padding = {10, 20, 30, 40};  // left, right, top, bottom
  layout.spacing = 15;
  // The group now sets both sizes, so the 50 x 50 given to the items below must not survive:
  // widths come from the elements and heights from the forced expansion.
  layout.controlChildWidth = layout.controlChildHeight = true;
  layout.forceExpandWidth = false;
  layout.forceExpandHeight = true;
  for (int i = 0; i < 3; ++i) {
    auto& child = AddRect("Item" + std::to_string(i), {0, 0}, {50, 50}, &row);
    auto& element = child.Add<engine::LayoutElement>();
    element.preferredWidth = 100.0f * static_cast<float>(i + 1);
  }
  auto& skipped = AddRect("Skipped", {0, 0}, {50, 50}, &row);
  // An ignored child takes no slot: it keeps its own width of 50 and adds nothing to the preferred
  // width, though it is a child of the row.
  skipped.Add<engine::LayoutElement>().ignoreLayout = true;
  Step();
  // The row spans x -500..500 and y -100..100 about its pivot.
  float x = -500 + 10;
  // The left edges should be -490, -375 and -160, each one item and one gap of 15 after the last.
  for (int i = 0; i < 3; ++i) {
    Rect r = InParent(*row.Child(i));
    EXPECT_NEAR(r.x, x, 0.01f) << i;
    EXPECT_NEAR(r.width, 100.0f * static_cast<float>(i + 1), 0.01f) << i;
    // The bottom padding of 40 lifts the items to y = -60, and the top padding of 30 leaves them
    // 130 high.
    EXPECT_NEAR(r.y, -100 + 40, 0.01f) << i;
    EXPECT_NEAR(r.height, 200 - 30 - 40, 0.01f) << i;
    x += r.width + 15;
  }
  EXPECT_NEAR(InParent(skipped).width, 50, 0.01f);
  EXPECT_NEAR(layout.PreferredSize(0), 10 + 100 + 200 + 300 + 2 * 15 + 20, 0.01f);

  // Forced expansion shares the surplus; alignment places a row that does not fill.
  layout.forceExpandWidth = true;
  Step();
  // The preferred width is 660, so 340 units are spare and each of the three items gains a third:
  // the first grows from 100 to about 213.3.
  float surplus = 1000 - layout.PreferredSize(0);
  EXPECT_NEAR(InParent(*row.Child(0)).width, 100 + surplus / 3, 0.01f);
  layout.forceExpandWidth = false;
  layout.childAlignment = engine::Alignment::MiddleRight;
  Step();
  // The last item is 300 wide, and its right edge must stop at 480, the right padding short of the
  // row's edge.
  EXPECT_NEAR(InParent(*row.Child(2)).x + 300, 500 - 20, 0.01f);
}

TEST_F(LayoutTest, AColumnOfUncontrolledChildrenKeepsTheirSizes) {
  auto& column = AddRect("Column", {960, 540}, {400, 600});
  auto& layout = column.Add<engine::VerticalLayout>();
  // Nothing is controlled or expanded, and the children carry no layout element, so the group may
  // only move them.
  layout.controlChildWidth = layout.controlChildHeight = false;
  layout.forceExpandWidth = layout.forceExpandHeight = false;
  layout.spacing = 10;
  layout.childAlignment = engine::Alignment::UpperCenter;
  AddRect("A", {0, 0}, {100, 50}, &column);
  AddRect("B", {0, 0}, {200, 80}, &column);
  Step();
  Rect a = InParent(*column.Child(0)), b = InParent(*column.Child(1));
  // The column spans y -300 to 300. A is 50 high and ends at 250, so the top of B lies at 240, one
  // gap lower.
  EXPECT_NEAR(a.y + a.height, 300, 0.01f);  // from the top
  EXPECT_NEAR(b.y + b.height, a.y - 10, 0.01f);
  EXPECT_NEAR(a.x + a.width / 2, 0, 0.01f);
  EXPECT_NEAR(b.width, 200, 0.01f);
}

TEST_F(LayoutTest, GridsFillFromTheirStartCornerAlongTheirStartAxis) {
  auto& grid = AddRect("Grid", {960, 540}, {400, 400});
  auto& layout = grid.Add<engine::GridLayout>();
  layout.cellSize = {100, 50};
  layout.spacing = {10, 20};
  layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = 3;
  // The cells start at 1 x 1, so a width of 100 can only come from the grid's cell size.
  for (int i = 0; i < 5; ++i) AddRect("Cell" + std::to_string(i), {0, 0}, {1, 1}, &grid);
  // One step is 110 across and 70 down. Going by rows of three, cell 4 is in the second row and
  // second column. From the upper right, cell 0 takes the third column at -200 + 220: the corner
  // is that of the block of cells, not of the 400-wide grid. Five cells make two rows, so going by
  // columns cell 3 is the second of the second column.
  struct Case {
    engine::GridLayout::Corner corner;
    engine::GridLayout::Axis axis;
    int cell;
    glm::vec2 topLeft;  // in the grid's space
  } cases[] = {
      {engine::GridLayout::Corner::UpperLeft,
       engine::GridLayout::Axis::Horizontal,
       4,
       {-200 + 110, 200 - 70}},
      {engine::GridLayout::Corner::UpperRight, engine::GridLayout::Axis::Horizontal, 0, {-200 + 220, 200}},
      {engine::GridLayout::Corner::LowerLeft, engine::GridLayout::Axis::Horizontal, 0, {-200, 200 - 70}},
      {engine::GridLayout::Corner::UpperLeft, engine::GridLayout::Axis::Vertical, 3, {-200 + 110, 200 - 70}},
  };
  for (auto& c : cases) {
    layout.startCorner = c.corner;
    layout.startAxis = c.axis;
    // The same cells are laid out anew for every case, so a changed corner or axis must take
    // effect within one step.
    Step();
    Rect r = InParent(*grid.Child(c.cell));
    EXPECT_NEAR(r.x, c.topLeft.x, 0.01f) << static_cast<int>(c.corner) << " " << c.cell;
    EXPECT_NEAR(r.y + r.height, c.topLeft.y, 0.01f) << static_cast<int>(c.corner) << " " << c.cell;
    EXPECT_NEAR(r.width, 100, 0.01f);
  }
  EXPECT_NEAR(layout.PreferredSize(1), 2 * 50 + 20, 0.01f);
}

TEST_F(LayoutTest, AFitterSizesItsObjectToItsGroup) {
  auto& list = AddRect("List", {960, 540}, {300, 10});
  list.transform.SetPivot({0.5f, 1});
  auto& layout = list.Add<engine::VerticalLayout>();
  layout.padding = {0, 0, 5, 5};
  layout.spacing = 4;
  auto& fitter = list.Add<engine::ContentSizeFitter>();
  fitter.verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 4; ++i) {
    auto& child = AddRect("Row", {0, 0}, {10, 10}, &list);
    child.Add<engine::LayoutElement>().preferredHeight = 30;
  }
  Step();
  // 5 + 120 + 12 + 5 = 142, in place of the 10 it was made with. Only the vertical fit is set, so
  // the width must stay at 300.
  EXPECT_NEAR(list.transform.Size().y, 5 + 4 * 30 + 3 * 4 + 5, 0.01f);
  EXPECT_NEAR(list.transform.Size().x, 300, 0.01f);
}

TEST_F(LayoutTest, AWrappedTextGrowsTallerInANarrowerColumn) {
  auto face = text_test::SystemFace("NotoSans-Regular.ttf");
  ASSERT_TRUE(face) << "Noto Sans is missing; tools/setup/packages.txt installs it";
  auto& column = AddRect("Column", {960, 540}, {800, 100});
  column.transform.SetPivot({0.5f, 1});
  auto& layout = column.Add<engine::VerticalLayout>();
  layout.forceExpandHeight = false;
  column.Add<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
  auto& label = AddRect("Label", {0, 0}, {10, 10}, &column);
  auto& text = label.Add<engine::Text>();
  text.font = engine::Font::Create("Sans", {face});
  text.fontSize = 40;
  text.text = "A calm island drifts over a quiet sea of clouds";
  // A single step has to settle everything: the column gives the label its width, the text wraps
  // to it, and the wrapped height travels back up to the fitter.
  Step();
  float wide = column.transform.Size().y;
  EXPECT_NEAR(label.transform.Size().x, 800, 0.01f);
  EXPECT_GT(wide, 30);
  column.transform.SetSizeDelta({300, 100});
  Step();
  EXPECT_GT(column.transform.Size().y, wide * 1.5f) << "the height follows the width the column gave";
  // Holds only if the height was measured after the new width was given; a height left from the
  // 800-wide pass would be too small.
  EXPECT_NEAR(label.transform.Size().y, text.PreferredTextSize().y, 0.01f);
}

TEST_F(LayoutTest, TheCanvasScalesFrom4By3To21By9) {
  struct Case {
    glm::vec2 screen;
    // The scale is the geometric mean of the width and height ratios. At 1440 x 1080 these are
    // 0.75 and 1, which gives about 0.866 and a canvas of roughly 1663 x 1247 units.
    float scale;
  } cases[] = {
      {{1920, 1080}, 1},
      {{1280, 720}, 2.0f / 3},
      {{1440, 1080}, std::sqrt(1440.0f / 1920.0f)},  // 4:3, halfway in log space
      {{2520, 1080}, std::sqrt(2520.0f / 1920.0f)},  // 21:9
  };
  auto& corner = AddRect("Corner", {0, 0}, {100, 100});
  corner.transform.SetAnchors({1, 1}, {1, 1});
  corner.transform.SetPivot({1, 1});
  for (auto& c : cases) {
    engine::Input::SetScreen(c.screen);
    Step();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    glm::vec2 size = canvas->GetTransform().Size();
    EXPECT_NEAR(size.x * c.scale, c.screen.x, 0.01f);
    EXPECT_NEAR(size.y * c.scale, c.screen.y, 0.01f);
    // A widget anchored to the top-right corner stays in it, at its scaled size.
    engine::Rect r = canvas->ScreenRect(corner.transform);
    EXPECT_NEAR(r.x + r.width, c.screen.x, 0.01f);
    EXPECT_NEAR(r.y + r.height, c.screen.y, 0.01f);
    EXPECT_NEAR(r.width, 100 * c.scale, 0.01f);
  }
  // At 1 only the height counts, and 1080 / 1080 is 1 however narrow the screen is.
  canvas->matchWidthOrHeight = 1;
  engine::Input::SetScreen({1440, 1080});
  Step();
  EXPECT_NEAR(canvas->ScaleFactor(), 1, 1e-5f) << "matching the height keeps 1080 units tall";
}

TEST_F(LayoutTest, APanelShrinksToLieWholeOnTheScreenWithItsCornerButton) {
  // A raised panel with a close button over its top right corner, as the journey's window has.
  auto& panel = AddRect("Panel", {960, 540}, {1260, 720});
  auto& panelLayout = panel.transform.Layout();
  // Replaces the bottom-left anchor that AddRect gives, so the panel stays 132 units above the
  // middle whatever size the canvas takes.
  panelLayout.anchorMin = panelLayout.anchorMax = {0.5f, 0.5f};
  panelLayout.anchoredPosition = {0, 132};
  auto& close = AddRect("Close", {0, 0}, {88, 88}, &panel);
  auto& closeLayout = close.transform.Layout();
  closeLayout.anchorMin = closeLayout.anchorMax = closeLayout.pivot = {1, 1};
  // The button sticks out past the panel by 25 to the right and 22 at the top, so fitting the
  // panel alone would not be enough.
  closeLayout.anchoredPosition = {25, 22};
  panel.Add<engine::ShrinkToFit>().margin = 16;
  struct Case {
    glm::vec2 screen;
    bool shrinks;
  } cases[] = {{{1920, 1080}, false}, {{1280, 720}, false}, {{1024, 768}, false}, {{1680, 720}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    engine::Input::SetScreen(c.screen);
    Step();
    const float scale = panel.transform.LocalScale().x;
    if (c.shrinks) {
      EXPECT_LT(scale, 1);
    } else {
      EXPECT_FLOAT_EQ(scale, 1);
    }
    // The margin is given in canvas units, while the rectangles below are in screen pixels.
    const float margin = 16 * canvas->ScaleFactor();
    for (const engine::Object* part : {&panel, &close}) {
      const Rect r = canvas->ScreenRect(part->transform);
      EXPECT_GE(r.x, margin - 0.5f) << part->name;
      EXPECT_GE(r.y, margin - 0.5f) << part->name;
      EXPECT_LE(r.x + r.width, c.screen.x - margin + 0.5f) << part->name;
      EXPECT_LE(r.y + r.height, c.screen.y - margin + 0.5f) << part->name;
    }
    // Shrunk no further than it must: the button's top touches the margin.
    if (c.shrinks) {
      const Rect r = canvas->ScreenRect(close.transform);
      EXPECT_NEAR(r.y + r.height, c.screen.y - margin, 0.5f);
    }
  }
}

}  // namespace
}  // namespace widget_test

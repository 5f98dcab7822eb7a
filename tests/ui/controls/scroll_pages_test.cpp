// The paged grid under a player's finger: how many pages a grid makes, a flick's glide and its
// limit, the elastic edges, a glide sent to a page, a finger that stops a glide, and the dot
// strip with the memory grid's page tags.
#include "ui/controls/scroll_pages.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "framework/pools/object_pool_manager.h"
#include "support/canvas_harness.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// Cells of 180 with gaps of 20 in a 1000 x 400 view: five columns and two rows, ten to a page.
class ScrollPagesTest : public testing_support::CanvasHarness {
 protected:
  ScrollPages& MakePager(int items) {
    engine::World::Build build;
    auto& mask = canvasObject().AddChild("Mask");
    mask.transform.SetSizeDelta({1000, 400});
    mask.Add<engine::Image>().color = {1, 1, 1, 0};
    auto& made = mask.Add<ScrollPages>();
    made.pageMask = &mask.transform;
    made.glideFriction = 0.1f;
    made.elasticEdgesPower = 0.3f;
    auto& content = mask.AddChild("Content");
    content.transform.SetAnchors({0, 1}, {0, 1});
    content.transform.SetPivot({0, 1});
    content.transform.SetSizeDelta({10, 400});
    auto& grid = content.Add<engine::GridLayout>();
    grid.cellSize = {180, 180};
    grid.spacing = {20, 20};
    grid.startAxis = engine::GridLayout::Axis::Vertical;
    grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
    grid.constraintCount = 2;
    content.Add<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < items; ++i) content.AddChild("Cell " + std::to_string(i)).transform.MakeRect();
    made.allItemsGrid = &grid;
    made.scrollingTransform = &content.transform;

    auto& strip = canvasObject().AddChild("Dots");
    strip.transform.SetSizeDelta({400, 40});
    strip.transform.SetAnchoredPosition({0, -300});
    strip.Add<engine::HorizontalLayout>();
    auto& dots = strip.Add<PageDotsScrolling>();
    dots.refScrollPages = &made;
    dots.prefabPageDot = [](engine::Object& parent) -> engine::Object& {
      auto& dot = parent.AddChild("Dot");
      dot.transform.MakeRect();
      dot.AddChild("Highlight").Add<engine::Image>();
      dot.AddChild("Dot").Add<engine::Image>();
      dot.Add<engine::LayoutElement>().preferredWidth = 40;
      return dot;
    };
    made.refPageDots = &dots;
    return made;
  }
  float X(const ScrollPages& p) const { return p.scrollingTransform->AnchoredPosition().x; }
  void Settle(ScrollPages& p) {
    RunUntil([&] { return !p.pageLerp && p.velocity == 0; }, 5);
  }
};

TEST_F(ScrollPagesTest, ARemainderUnderHalfAPageMakesNoPage) {
  const std::pair<int, int> cases[] = {{0, 1},  {10, 1}, {11, 2}, {12, 2}, {20, 2},
                                       {21, 2}, {24, 2}, {25, 3}, {34, 3}, {35, 4}};
  for (auto [items, pages] : cases) {
    auto& pager = MakePager(items);
    RunFor(0.1);
    EXPECT_EQ(pager.columnEachPage, 5);
    EXPECT_EQ(pager.rowEachPage, 2);
    EXPECT_EQ(pager.TotalPages(), pages) << items << " items";
    EXPECT_EQ(pager.refPageDots->DotsCount(), pages) << items << " items";
    engine::DestroyNow(&pager.GetObject());
    engine::DestroyNow(&pager.refPageDots->GetObject());
    Step();
  }
}

TEST_F(ScrollPagesTest, GlidesToARequestedPageClampedAndTheLastAlignedToTheEnd) {
  auto& pager = MakePager(21);  // 2 pages: the last shows the end of the content
  RunFor(0.1);
  pager.GoPage(7);
  Settle(pager);
  EXPECT_EQ(pager.targetLerpIndex, 1);
  EXPECT_EQ(pager.pageIndex, 1);
  const float end = 1000 - pager.scrollingTransform->Size().x;  // the content's right edge at the view's
  EXPECT_NEAR(X(pager), end, 0.5f);
  EXPECT_NEAR(pager.minEdge, end, 0.5f);
  // A second request beyond the end glides there again; one for the page it stands on does nothing.
  pager.GoPage(7);
  EXPECT_TRUE(pager.pageLerp);
  Settle(pager);
  pager.GoPage(1);
  EXPECT_FALSE(pager.pageLerp);
  EXPECT_TRUE(pager.refPageDots->pageDotActiveImages[1]->GetObject().ActiveSelf());
  EXPECT_FALSE(pager.refPageDots->pageDotActiveImages[0]->GetObject().ActiveSelf());
  // A tap on the first dot goes back to the first page.
  TapWidget(*pager.refPageDots->pageDots[0]);
  Settle(pager);
  EXPECT_EQ(pager.pageIndex, 0);
  EXPECT_NEAR(X(pager), 0, 0.5f);
}

TEST_F(ScrollPagesTest, AFlickGlidesOnWithFrictionAndTheEdgesGiveWayAndPullBack) {
  auto& pager = MakePager(40);  // 4 pages
  RunFor(0.1);
  const glm::vec2 middle = CentreOf(pager.GetObject());
  // A slow drag: the content follows the finger; the glide starts at the last steps' mean.
  Press(middle);
  Drag(middle - glm::vec2(60, 0), 0, 6);  // 10 screen px a step, 20 layout units at this size
  const float dragged = X(pager);
  EXPECT_NEAR(dragged, -120 + 20, 20) << "the first step only passes the drag threshold";
  Release();
  // The glide starts at the last steps' mean, and the release's own frame takes its tenth.
  EXPECT_NEAR(pager.velocity, -20 * 0.9f, 0.5f);
  Settle(pager);
  EXPECT_LT(X(pager), dragged) << "it glides on";
  EXPECT_NEAR(X(pager), dragged - 20 * 9, 40) << "friction 0.1 takes it about nine steps further";

  // A fast flick is held to 80 a frame.
  Press(middle);
  Drag(middle - glm::vec2(300, 0), 0, 3);
  Release();
  EXPECT_FLOAT_EQ(pager.velocity, -80 * 0.9f);
  Settle(pager);

  // Past the first page the drag gives way, and the content is pulled back to it.
  pager.GoPage(0);
  Settle(pager);
  Press(middle);
  Drag(middle + glm::vec2(200, 0), 0, 4);
  const float over = X(pager);
  EXPECT_GT(over, 0);
  EXPECT_LT(over, 400 - 20) << "each step past the edge loses 30%";
  RunFor(0.2);
  EXPECT_FLOAT_EQ(X(pager), over) << "the finger holds it past the edge";
  Release();
  Step();
  EXPECT_LT(X(pager), over) << "let go, it is pulled back";
  Settle(pager);
  RunFor(1);
  EXPECT_NEAR(X(pager), 0, 1);
  EXPECT_EQ(pager.pageIndex, 0);
}

TEST_F(ScrollPagesTest, AFingerPutDownStopsAFlickAndHeldStopsAGlideToAPage) {
  auto& pager = MakePager(40);
  RunFor(0.1);
  const glm::vec2 middle = CentreOf(pager.GetObject());
  Press(middle);
  Drag(middle - glm::vec2(300, 0), 0, 3);
  Release();
  RunFor(0.05);
  ASSERT_NE(pager.velocity, 0);
  Press(middle);
  EXPECT_EQ(pager.velocity, 0) << "the finger stops the flick where it is";
  const float stopped = X(pager);
  RunFor(0.2);
  EXPECT_NEAR(X(pager), stopped, 0.01f);
  Release();

  // A glide to a page goes on under a touch; a finger that has rested half a second stops
  // whatever still moves, as a glide the game sent meanwhile.
  pager.GoPage(3);
  Press(middle);
  Release();
  EXPECT_TRUE(pager.pageLerp) << "a tap does not stop a glide to a page";
  Settle(pager);
  pager.GoPage(0);
  Settle(pager);
  Press(middle);
  RunFor(0.45);
  pager.GoPage(3);
  Step();
  ASSERT_TRUE(pager.pageLerp);
  RunFor(0.1);
  EXPECT_FALSE(pager.pageLerp) << "stopped by the resting finger";
  const float held = X(pager);
  EXPECT_LT(held, -10);
  EXPECT_GT(held, pager.minEdge + 10) << "where it was, short of the last page";
  Release();
}

// A grid that tags its pages, as the memory grid does.
class TaggingGrid : public PagedGridLink {
 public:
  bool placed = false;
  PageTags tags;
  int remembered = -1;
  bool SeedsPlaced() const override { return placed; }
  PageTags GetPageTags() override { return tags; }
  void RememberPage(int page) override { remembered = page; }
};

TEST_F(ScrollPagesTest, TheDotsShowTheGridsTagsOnceItsSeedsArePlaced) {
  auto& pager = MakePager(40);
  auto& dots = *pager.refPageDots;
  auto named = [](const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return engine::SpriteRef(sprite);
  };
  const auto none = named("none"), fresh = named("new"), read = named("read"), done = named("done");
  dots.pageDotInactive = none;
  dots.pageDotNewTag = fresh;
  dots.pageDotReadTag = read;
  dots.pageDotCompleteTag = done;
  RunFor(0.1);
  // Without a memory grid: no tags, the teal halo.
  EXPECT_EQ(dots.pageDotImages[0]->sprite, none);
  EXPECT_EQ(dots.pageDotActiveImages[0]->color, ScrollPages::kDotColor);

  TaggingGrid grid;
  grid.tags = {{0, 2}, {2, 3}, {3}};
  PagedGridLink::current = &grid;
  pager.GoPage(1);
  RunFor(0.5);
  EXPECT_EQ(dots.pageDotActiveImages[0]->color, ScrollPages::kDotColor) << "not placed yet: not touched";
  EXPECT_EQ(grid.remembered, -1);

  grid.placed = true;
  Step();
  EXPECT_EQ(dots.pageDotImages[0]->sprite, fresh);
  EXPECT_EQ(dots.pageDotImages[1]->sprite, none);
  EXPECT_EQ(dots.pageDotImages[2]->sprite, read) << "read wins over new";
  EXPECT_EQ(dots.pageDotImages[3]->sprite, done) << "complete wins over read";
  EXPECT_EQ(dots.pageDotActiveImages[1]->color, ScrollPages::kTaggedDotColor);
  EXPECT_EQ(grid.remembered, 1);

  // Back to the start at once.
  pager.Reset();
  EXPECT_FLOAT_EQ(X(pager), 0);
  Step();
  EXPECT_EQ(pager.pageIndex, 0);
  EXPECT_EQ(grid.remembered, 0);
  PagedGridLink::current = nullptr;
}

TEST_F(ScrollPagesTest, ARemovedItemGoesBackToTheSeedPoolAndAnUnlistedOneIsLeftBe) {
  auto& pools = canvasObject().AddChild("Pools").Add<Tavrin::ObjectPoolManager>();
  engine::Weak<engine::Object> parkAt(&canvasObject());
  auto pool = pools.CreateObjectPool(
      ScrollPages::kSeedPool, &canvasObject().transform,
      [parkAt]() -> Tavrin::PoolEntry {
        auto& seed = parkAt->AddChild("Seed");
        seed.transform.MakeRect();
        return seed;
      },
      4, true, false);
  ASSERT_TRUE(pool);
  auto& pager = MakePager(0);
  RunFor(0.1);
  auto* seed = pool->GetNextAvailableObject().AsObject();
  ASSERT_TRUE(seed);
  pager.AddItem(*seed);
  EXPECT_EQ(seed->Parent(), &pager.allItemsGrid->GetObject());
  auto& stranger = canvasObject().AddChild("Stranger");
  pager.RemoveItem(stranger);
  EXPECT_EQ(pager.pageObjects.size(), 1u);
  EXPECT_TRUE(stranger.ActiveSelf());

  pager.RemoveItem(*seed);
  EXPECT_TRUE(pager.pageObjects.empty());
  EXPECT_FALSE(seed->ActiveSelf());
  EXPECT_EQ(seed->Parent(), &canvasObject()) << "parked under the pool";
  EXPECT_FALSE(pool->busyPool[0]);
  pools.RemoveObjectPool(ScrollPages::kSeedPool, true);
}

}  // namespace

// The memory grid's arithmetic on its own: the order that makes pages of two rows read in table
// order, the page a memory lies on, and the tags of the pages for the dots.
#include "memories/memory_grid_ui.h"
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/event_system.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace {

using Aerivale::GameSave;
using Aerivale::MemoryData;

MemoryData::List Rows(int count) {
  MemoryData::List rows;
  for (int i = 0; i < count; ++i) {
    auto row = std::make_shared<MemoryData>();
    row->memoryID = fmt::format("Memory_{:03}", i);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Ids(const MemoryData::List& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row->memoryID.substr(7));
  return ids;
}

TEST(MemoryGridOrder, EachPageReadsInTableOrderRowByRow) {
  using testing::ElementsAre;
  EXPECT_EQ(MemoryGridUI::RearrangeMemorySeeds(nullptr, 3, 2), std::nullopt);
  // Columns top to bottom: a full page of 3 x 2 holds rows 0-2 on top and 3-5 below.
  const auto six = Rows(6);
  EXPECT_THAT(Ids(*MemoryGridUI::RearrangeMemorySeeds(&six, 3, 2)),
              ElementsAre("000", "003", "001", "004", "002", "005"));
  // A short last page splits what is left: the top row takes the larger half.
  const auto five = Rows(5);
  EXPECT_THAT(Ids(*MemoryGridUI::RearrangeMemorySeeds(&five, 3, 2)),
              ElementsAre("000", "003", "001", "004", "002"));
  const auto nine = Rows(9);
  EXPECT_THAT(Ids(*MemoryGridUI::RearrangeMemorySeeds(&nine, 3, 2)),
              ElementsAre("000", "003", "001", "004", "002", "005", "006", "008", "007"));
  const auto one = Rows(1);
  EXPECT_THAT(Ids(*MemoryGridUI::RearrangeMemorySeeds(&one, 3, 2)), ElementsAre("000"));
  const auto none = Rows(0);
  EXPECT_TRUE(MemoryGridUI::RearrangeMemorySeeds(&none, 3, 2)->empty());
}

// A grid of three columns and two rows a page over thirteen memories: pages 0 and 1 are full
// and page 2 holds the thirteenth alone.
class MemoryGridPagesTest : public testing_support::WorldFixture {
 protected:
  MemoryGridPagesTest() {
    GameSave::SetCurrent(GameSave::New());
    engine::World::Build build;
    auto& root = scene().AddRoot("Grid");
    grid = &root.Add<MemoryGridUI>();
    pages = &root.AddChild("Pages").Add<ScrollPages>();
    pages->columnEachPage = 3;
    pages->rowEachPage = 2;
    grid->memoryScrollPages = pages;
    grid->photoDataList = Rows(13);
  }
  ~MemoryGridPagesTest() override { GameSave::SetCurrent(nullptr); }

  void Own(int row, bool fresh) {
    auto memory = std::make_shared<Aerivale::Memory>(grid->photoDataList[static_cast<size_t>(row)]->memoryID);
    memory->newTag = fresh;
    GameSave::currentSave->ownMemoryList.push_back(memory);
  }
  PageTags Tags() { return grid->GetPageTags(); }

  MemoryGridUI* grid = nullptr;
  ScrollPages* pages = nullptr;
};

TEST_F(MemoryGridPagesTest, AMemorysPageCountsTheShortLastPage) {
  EXPECT_EQ(grid->GetPageOfSeedID("Memory_000"), 0);
  EXPECT_EQ(grid->GetPageOfSeedID("Memory_005"), 0);
  EXPECT_EQ(grid->GetPageOfSeedID("Memory_006"), 1);
  EXPECT_EQ(grid->GetPageOfSeedID("Memory_012"), 2);
  EXPECT_EQ(grid->GetPageOfSeedID("Memory_500"), -1);
}

TEST_F(MemoryGridPagesTest, PagesAreNewStartedOrCompleteByWhatIsOwned) {
  using testing::ElementsAre;
  using testing::IsEmpty;
  EXPECT_THAT(Tags().newPages, IsEmpty());
  EXPECT_THAT(Tags().oldPages, IsEmpty()) << "nothing owned: no tag";
  EXPECT_THAT(Tags().completePages, IsEmpty());

  // Page 0: all owned, none new: complete. Page 1: one new among them: new and nothing else.
  for (int row = 0; row < 6; ++row) Own(row, false);
  Own(6, false);
  Own(7, true);
  Own(8, true);
  // Page 2: its one memory owned and looked at: complete too.
  Own(12, false);
  auto tags = Tags();
  EXPECT_THAT(tags.newPages, ElementsAre(1));
  EXPECT_THAT(tags.oldPages, IsEmpty()) << "a page with a new memory is never also started";
  EXPECT_THAT(tags.completePages, ElementsAre(0, 2));

  // Page 1 without its new marks, but with memories missing: started, not complete.
  for (auto& memory : GameSave::currentSave->ownMemoryList) memory->newTag = false;
  tags = Tags();
  EXPECT_THAT(tags.newPages, IsEmpty());
  EXPECT_THAT(tags.oldPages, ElementsAre(1));
  EXPECT_THAT(tags.completePages, ElementsAre(0, 2));
}

TEST_F(MemoryGridPagesTest, TheDragThresholdIsScaledToADenseScreenOnceHoweverOftenAGridIsMade) {
  engine::EventSystem* events = nullptr;
  {
    engine::World::Build build;
    events = &scene().AddRoot("Events").Add<engine::EventSystem>();
  }
  Step();
  engine::Input::SetScreen(engine::Input::ScreenSize(), 320);
  const int unscaled = events->pixelDragThreshold;
  for (int visit = 0; visit < 3; ++visit) {
    engine::DestroyNow(&grid->GetObject());
    Step();
    engine::World::Build build;
    grid = &scene().AddRoot("Grid again").Add<MemoryGridUI>();
    grid->eventSystem = events;
  }
  Step();
  EXPECT_EQ(events->pixelDragThreshold, unscaled * 2);
  engine::Input::SetScreen(engine::Input::ScreenSize());
}

TEST_F(MemoryGridPagesTest, TheGridRegistersItselfAndRemembersTheShownPageInTheSave) {
  grid->RememberPage(2);
  EXPECT_EQ(GameSave::currentSave->lastSavedMemoryPage, 2);
  EXPECT_EQ(PagedGridLink::current, grid);
}

}  // namespace

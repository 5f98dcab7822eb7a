// The song menu's rules without its look: the sorted list under each key and direction, the
// lesson's order, the sorting switch's cycle, the pages, and the captions of the detail panel.
#include "rhythm/songs/music_game_window.h"

#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "data/csv/csv_factory.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "platform/settings/settings_store.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using Aerivale::GameSave;
using Aerivale::MusicGameData;
using Aerivale::MusicGameHeader;
using Sorting = MusicGameWindow::Sorting;
using Order = MusicGameWindow::Order;

// Only these five fields are set, the ones the cases below sort, look up or caption by; the rest
// of the header keeps its defaults.
MusicGameHeader Header(std::string id, std::string author, std::string name, int easy, int hard) {
  MusicGameHeader h;
  h.projectName = std::move(id);
  h.author = std::move(author);
  h.nameLocalized = std::move(name);
  h.difficultyEasy = easy;
  h.difficultyHard = hard;
  return h;
}

// Holds five songs, a save past the lesson and the window under test. The songs are picked so that
// the keys disagree and some tie: B06 and C06 share a composer and an easy level, so their order
// shows how ties are broken.
class SongMenuRulesTest : public testing_support::WorldFixture {
 protected:
  SongMenuRulesTest() {
    Tabra::CSVFactory factory;
    // Two songs sold (one with a discount), the free song and one without a row.
    MusicGameData::LoadPricing(
        "SongID,Price,Sorting,Discount\nTobiq01,,3,\nB06,150,1,0.1\nC06,99,2,50%\nA01,free,4,\n", factory);
    // B06 stands before C06 on purpose of the tie: with the composer equal too, the place in this
    // list decides.
    headers = {Header("B06", "Bee", "Bells", 2, 7), Header("Tobiq01", "Tobiq", "Zephyr", 1, 4),
               Header("A01", "Ay", "Apples", 3, 5), Header("C06", "Bee", "Cedar", 2, 9),
               Header("D01", "Dee", "Dunes", 4, 6)};
    // These are static members, so a value left by one test would still be there in the next.
    MusicGameWindow::currentPage = 0;
    MusicGameWindow::currentSorting = Sorting::Composer;
    MusicGameWindow::currentOrder = Order::Ascending;
    save = std::make_shared<GameSave>();
    // Without this checkpoint the list follows the lesson's order and ignores key and direction.
    save->TutorialCheckpointDone("MemCount23");
    GameSave::currentSave = save;
    {
      engine::World::Build build;
      window = &scene().AddRoot("Song Menu").Add<MusicGameWindow>();
    }
    // The window gets a pointer to the fixture's own list, so a test that adds or clears songs
    // changes what the window sees without setting it again.
    window->headerList = [this] { return &headers; };
    Step();
  }
  // The world goes first, while the songs and the save still exist: headerList captures this
  // fixture, whose members are destroyed before the base class's destructor runs. After that the
  // shared save, prices and settings are emptied for the next test.
  ~SongMenuRulesTest() override {
    world().Shutdown();
    GameSave::currentSave = nullptr;
    MusicGameData::musicPricing = {};
    platform::SettingsStore::Instance().Reset();
  }
  std::vector<std::string> Ids(Sorting sorting, Order order) {
    std::vector<std::string> ids;
    for (const auto& h : window->GetSortedList(sorting, order)) ids.push_back(h.projectName);
    return ids;
  }

  std::vector<MusicGameHeader> headers;
  std::shared_ptr<GameSave> save;
  MusicGameWindow* window = nullptr;
};

TEST_F(SongMenuRulesTest, EachKeySortsBothWaysWithTheComposerAndTheListOrderBreakingTies) {
  // A01 and C06 tie at 0.5 and D01 leads; B06 and Tobiq01 stay without a record.
  save->AddMusicGameRecord("A01", 0.5f);
  save->AddMusicGameRecord("D01", 0.9f);
  save->AddMusicGameRecord("C06", 0.5f);
  struct Case {
    Sorting sorting;
    Order order;
    std::vector<std::string> ids;
  };
  // A descending list is not the ascending one read backwards. The key turns round, but ties keep
  // their order: B06 comes before C06 under Composer both ways, and A01 before C06 at the equal
  // rate of 0.5.
  const std::vector<Case> cases = {
      {Sorting::Composer, Order::Ascending, {"A01", "B06", "C06", "D01", "Tobiq01"}},
      {Sorting::Composer, Order::Descending, {"Tobiq01", "D01", "B06", "C06", "A01"}},
      // D01 has no row: the largest key.
      {Sorting::Default, Order::Ascending, {"B06", "C06", "Tobiq01", "A01", "D01"}},
      {Sorting::Default, Order::Descending, {"D01", "A01", "Tobiq01", "C06", "B06"}},
      // Locked first, cheaper first, then the owned by composer; turned round, the owned lead.
      {Sorting::Unlocked, Order::Ascending, {"C06", "B06", "A01", "D01", "Tobiq01"}},
      {Sorting::Unlocked, Order::Descending, {"A01", "D01", "Tobiq01", "B06", "C06"}},
      {Sorting::Difficulty, Order::Ascending, {"Tobiq01", "B06", "C06", "A01", "D01"}},
      {Sorting::Difficulty, Order::Descending, {"D01", "A01", "B06", "C06", "Tobiq01"}},
      // No record reads as 0; equal rates go by composer.
      {Sorting::CompleteRate, Order::Ascending, {"B06", "Tobiq01", "A01", "C06", "D01"}},
      {Sorting::CompleteRate, Order::Descending, {"D01", "A01", "C06", "B06", "Tobiq01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sorting " << static_cast<int>(c.sorting) << ", order "
                                    << static_cast<int>(c.order));
    EXPECT_EQ(Ids(c.sorting, c.order), c.ids);
  }
  // The difficulty key reads the chosen level. The hard levels are 4, 5, 6, 7 and 9, so B06 and
  // C06 move from the middle to the end.
  window->currentDifficulty = MusicGameWindow::Difficulty::Hard;
  EXPECT_EQ(Ids(Sorting::Difficulty, Order::Ascending),
            (std::vector<std::string>{"Tobiq01", "A01", "D01", "B06", "C06"}));
}

TEST_F(SongMenuRulesTest, BeforeItsLessonTheListGoesByNameWithTheFreeSongSwappedToTheFront) {
  // Takes back the checkpoint set by the fixture. Descending is asked for, yet the names go
  // upwards. It is a swap and not a move to the front: Apples ends last, where Zephyr stood, not
  // second.
  save->tutorialCheckpoints.clear();
  // By name: Apples, Bells, Cedar, Dunes, Zephyr; the free song changes places with Apples.
  for (Sorting sorting : {Sorting::Composer, Sorting::CompleteRate})
    EXPECT_EQ(Ids(sorting, Order::Descending),
              (std::vector<std::string>{"Tobiq01", "B06", "C06", "D01", "A01"}));
}

TEST_F(SongMenuRulesTest, TheSortingSwitchOffersUnlockedOnlyWhileASongIsLocked) {
  // Five steps from Composer. With five keys on offer the last step is back at Composer; with four
  // it is one further, at Default.
  auto cycle = [&] {
    std::vector<Sorting> seen;
    MusicGameWindow::currentSorting = Sorting::Composer;
    for (int i = 0; i < 5; ++i) {
      window->ChangeSorting();
      seen.push_back(MusicGameWindow::currentSorting);
    }
    return seen;
  };
  EXPECT_EQ(cycle(), (std::vector<Sorting>{Sorting::Default, Sorting::Difficulty, Sorting::Unlocked,
                                           Sorting::CompleteRate, Sorting::Composer}));
  EXPECT_EQ(platform::SettingsStore::Instance().GetInt("DefaultSortingMusic"), 0);
  // The switch now stands on a key about to be withdrawn. B06 and C06 are the only locked songs,
  // and once both are owned the next step goes to Composer, not on to CompleteRate.
  MusicGameWindow::currentSorting = Sorting::Unlocked;
  save->UnlockMusic("B06");
  save->UnlockMusic("C06");
  window->ChangeSorting();
  EXPECT_EQ(MusicGameWindow::currentSorting, Sorting::Composer);
  EXPECT_EQ(cycle(), (std::vector<Sorting>{Sorting::Default, Sorting::Difficulty, Sorting::CompleteRate,
                                           Sorting::Composer, Sorting::Default}));
}

TEST_F(SongMenuRulesTest, PagesOutsideTheListChangeNothing) {
  for (int i = 0; i < 6; ++i) headers.push_back(Header("E0" + std::to_string(i), "Eve", "E", 1, 2));
  ASSERT_EQ(window->PageCount(), 3);  // 11 songs: 5, 5, 1
  window->ShowPage(2, Sorting::Composer, Order::Ascending);
  EXPECT_EQ(MusicGameWindow::currentPage, 2);
  // Pages count from 0, so page 2 starts at index 10 and holds the eleventh song alone.
  EXPECT_EQ(MusicGameWindow::GetContentOfPage(2, window->sortedHeaders, 5).size(), 1u);
  // One past the last page and one before the first. A refused call must also leave the sorting
  // alone, or the switch would name a key the shown list does not follow.
  for (int page : {3, -1}) {
    window->ShowPage(page, Sorting::Default, Order::Descending);
    EXPECT_EQ(MusicGameWindow::currentPage, 2);
    EXPECT_EQ(MusicGameWindow::currentSorting, Sorting::Composer);
  }
  // An empty list has no pages, so even page 0 is outside it.
  headers.clear();
  EXPECT_EQ(window->PageCount(), 0);
  window->ShowPage(0, Sorting::Default, Order::Ascending);
  EXPECT_EQ(MusicGameWindow::currentSorting, Sorting::Composer);
}

TEST_F(SongMenuRulesTest, TheDetailCaptionsAndTheCommentLink) {
  // One decimal is kept even for whole numbers, and zero takes the plus sign.
  EXPECT_EQ(MusicGameWindow::LatencyCaption(-12.5f), "-12.5MS");
  EXPECT_EQ(MusicGameWindow::LatencyCaption(0), "+0.0MS");
  EXPECT_EQ(MusicGameWindow::LatencyCaption(2000), "+2000.0MS");
  EXPECT_EQ(MusicGameWindow::SpeedCaption(6), "6x");
  window->commentAddress = "songs@example.org";
  // The name is percent-encoded because a bare "&" would end the subject and begin another field
  // of the mailto link.
  EXPECT_EQ(
      window->CommentLink(Header("QX01", "QX", "Pebble Hop & Co", 1, 2)),
      "mailto:songs@example.org?subject=This%20is%20my%20comment%20on%20song%3A%20Pebble%20Hop%20%26%20Co%20"
      "%28QX01%29");
}

}  // namespace

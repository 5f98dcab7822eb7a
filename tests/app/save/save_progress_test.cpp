// Puzzle and song records, tutorial checkpoints, achievement lookups, the weekly login bonus and
// the wait between cloud downloads.
#include "data/records/login_bonus_data.h"
#include "save_fixture.h"

namespace save_test {
namespace {

using Aerivale::GameSave;
using Aerivale::PuzzleRecord;

PuzzleRecord Record(float time, bool skipped, bool extended, int32_t step = 10) {
  PuzzleRecord record;
  record.id = "Memory_001";
  record.bestTime = time;
  record.bestStep = step;
  record.skipped = skipped;
  record.extended = extended;
  return record;
}

TEST_F(SaveTest, APuzzleRecordReplacesTheStoredOneOnlyWhenItIsBetter) {
  struct Case {
    const char* what;
    PuzzleRecord stored, offered;
    bool replaced;
  };
  const Case cases[] = {
      {"a skipped record loses to anything", Record(10, true, false), Record(90, true, true), true},
      {"a new skipped one never wins", Record(90, false, true), Record(10, true, false), false},
      {"an extended record loses to an unskipped one", Record(10, false, true), Record(90, false, true),
       true},
      {"a new extended one loses to a plain one", Record(90, false, false), Record(10, false, true), false},
      {"the faster plain record wins", Record(50, false, false), Record(40, false, false, 99), true},
      {"the slower one does not", Record(40, false, false), Record(50, false, false, 1), false},
      {"the new one wins a tie", Record(40, false, false, 5), Record(40, false, false, 7), true},
  };
  for (const Case& c : cases) {
    GameSave save;
    save.SetPuzzleRecord(c.stored);
    save.SetPuzzleRecord(c.offered);
    ASSERT_EQ(save.completedMemoryPuzzle.size(), 1u) << c.what;
    const PuzzleRecord& kept = save.FindPuzzleRecord("Memory_001");
    const PuzzleRecord& expected = c.replaced ? c.offered : c.stored;
    EXPECT_EQ(kept.bestStep, expected.bestStep) << c.what;
    EXPECT_EQ(kept.bestTime, expected.bestTime) << c.what;
    EXPECT_EQ(kept.skipped, expected.skipped) << c.what;
  }
  GameSave save;
  EXPECT_EQ(&save.FindPuzzleRecord("Memory_002"), &PuzzleRecord::Empty());
  save.SetPuzzleRecord(Record(10, false, false));
  PuzzleRecord other = Record(20, false, false);
  other.id = "Memory_002";
  save.SetPuzzleRecord(other);
  EXPECT_EQ(save.completedMemoryPuzzle.size(), 2u);
  EXPECT_EQ(PuzzleRecord::Empty().id, "");
}

TEST_F(SaveTest, TheFirstFiveSongsOfEachArtistAreFreeAndOthersOnceUnlocked) {
  GameSave save;
  struct Case {
    const char* song;
    bool free;
  };
  for (const Case& c :
       {Case{"Tobiq01", true}, Case{"Tobiq05", true}, Case{"QX03", true}, Case{"Sapphine01", true},
        Case{"Corvane05", true}, Case{"Zun02", true}, Case{"Muvo04", true}, Case{"Wenra05", true},
        Case{"Ilsary01", true}, Case{"Tobiq06", false}, Case{"Tobiq00", false}, Case{"Ilsary10", false},
        Case{"QX1", false}, Case{"Other01", false}, Case{"", false}, Case{"tobiq01", false}}) {
    EXPECT_EQ(save.MusicPurchased(c.song), c.free) << c.song;
  }
  save.UnlockMusic("Tobiq06");
  save.UnlockMusic("Tobiq06");
  EXPECT_TRUE(save.MusicPurchased("Tobiq06"));
  EXPECT_EQ(save.unlockedMusic.size(), 1u);

  EXPECT_FALSE(save.HasMusicGameRecord("Tobiq01"));
  EXPECT_EQ(save.FindMusicGameRecord("Tobiq01"), nullptr);
  save.AddMusicGameRecord("Tobiq01", 0.5f);
  save.AddMusicGameRecord("Tobiq01", 0.4f);
  EXPECT_EQ(save.FindMusicGameRecord("Tobiq01")->completeRate, 0.5f);
  save.AddMusicGameRecord("Tobiq01", 0.75f);
  EXPECT_EQ(save.FindMusicGameRecord("Tobiq01")->completeRate, 0.75f);
  EXPECT_EQ(save.musicGameRecord.size(), 1u);
}

TEST_F(SaveTest, SongRecordsAndUnlockedSongsAreWrittenWithTheSaveAndReadBack) {
  GameSave& save = NewCurrentSave();
  save.AddMusicGameRecord("QX01", 0.853f);
  save.AddMusicGameRecord("Muvo06", 1.0f);
  save.AddMusicGameRecord("QX01", 0.5f);  // a worse play keeps the best
  save.UnlockMusic("Muvo06");
  ASSERT_TRUE(GameSave::Save(save));
  EXPECT_NE(FileBytes().find("Aerivale.MusicGameData"), std::string::npos);

  auto loaded = GameSave::Load(SaveFile());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->musicGameRecord.size(), 2u);
  EXPECT_EQ(loaded->musicGameRecord[0].name, "QX01");
  EXPECT_EQ(loaded->musicGameRecord[0].completeRate, 0.853f);
  EXPECT_EQ(loaded->FindMusicGameRecord("Muvo06")->completeRate, 1.0f);
  EXPECT_TRUE(loaded->MusicPurchased("Muvo06"));
  EXPECT_FALSE(loaded->MusicPurchased("Ilsary06"));
}

TEST_F(SaveTest, CheckpointsAreKeptOnceAndAlwaysPassedUnderTheUnlockAllFlag) {
  GameSave& save = NewCurrentSave();
  EXPECT_FALSE(save.RequireTutorial("Checkpoint_1"));
  save.TutorialCheckpointDone("Checkpoint_1");
  save.TutorialCheckpointDone("Checkpoint_1");
  EXPECT_TRUE(save.RequireTutorial("Checkpoint_1"));
  EXPECT_EQ(GameSave::Load()->tutorialCheckpoints, std::vector<std::string>{"Checkpoint_1"});
  GameSave::unlockAllMemories = true;
  EXPECT_TRUE(save.RequireTutorial("Checkpoint_2"));
  GameSave::unlockAllMemories = false;

  ASSERT_FALSE(save.achievements.empty());
  const std::string first = save.achievements[0].id;
  EXPECT_EQ(&save.FindAchievement(first), &save.achievements[0]);
  EXPECT_EQ(&save.FindAchievement("A_None"), &Aerivale::Achievement::Empty());
}

TEST_F(SaveTest, LoginDaysCountWithinTheServersWeek) {
  GameSave& save = NewCurrentSave();
  const engine::DateTime monday(2022, 9, 5, 8, 0, 0);
  ASSERT_EQ(monday.DayNumber() % 7, 0);
  struct Step {
    double days;  // after that Monday
    int32_t count;
    bool written, newWeek;
  };
  const Step steps[] = {
      {0, 1, true, true},      // a new save's first check (day 0) counts one
      {0.5, 1, false, false},  // the same day again
      {2, 2, true, false},     // Wednesday
      {6.6, 3, true, false},   // Sunday evening
      {7, 1, true, true},      // the next Monday starts again
      {3, 0, true, true},      // an earlier week: the clock went back
      {3, 0, false, false},
  };
  for (const Step& step : steps) {
    save.receivedDay2 = true;
    ASSERT_TRUE(GameSave::Save(save));
    const std::string before = FileBytes();
    EXPECT_EQ(save.UpdateLoginBonus(monday.AddDays(step.days)), step.count) << step.days;
    EXPECT_EQ(save.accumlativeLoginDays, step.count);
    EXPECT_EQ(FileBytes() != before, step.written) << step.days;
    // A week other than the last one clears the received flags.
    EXPECT_EQ(save.receivedDay2, !step.newWeek) << step.days;
  }
}

TEST_F(SaveTest, ALoginBonusIsGrantedShownAndMarkedReceived) {
  GameSave& save = NewCurrentSave();
  FakeHome home;
  save.accumlativeLoginDays = 3;
  EXPECT_TRUE(save.ReceivableLogin(3));
  EXPECT_FALSE(save.ReceivableLogin(4));
  EXPECT_FALSE(save.ReceivableLogin(0));
  EXPECT_FALSE(save.ReceivedLogin(8));

  // Day 3 gives the crystal Item_07, day 1 fifty dandelions.
  save.GetLoginBonus(3);
  EXPECT_FALSE(save.ReceivableLogin(3));
  EXPECT_TRUE(save.ReceivedLogin(3));
  EXPECT_EQ(save.FindItem("Item_07")->amount, 1);
  save.GetLoginBonus(1);
  EXPECT_EQ(save.ownDandelion, 50);
  ASSERT_EQ(home.queue.size(), 2u);
  EXPECT_EQ(home.queue[0].type, Aerivale::ReceiveItem::GainType::Crystal);
  EXPECT_EQ(home.queue[0].itemID, "Item_07");
  EXPECT_EQ(home.queue[1].type, Aerivale::ReceiveItem::GainType::Dandelion);
  EXPECT_EQ(home.queue[1].amount, 50);
  EXPECT_EQ(home.calls,
            (std::vector<std::string>{"AddGainItemToQueue", "SetRandomDialogs", "StartShowingItemViews",
                                      "AddGainItemToQueue", "StartShowingItemViews"}));
  auto onDisk = GameSave::Load();
  EXPECT_TRUE(onDisk->receivedDay1 && onDisk->receivedDay3);
  EXPECT_EQ(onDisk->ownDandelion, 50);
  EXPECT_TRUE(save.travelLogs.empty());

  // A day the table lacks shows the window's data error and nothing else happens.
  home.calls.clear();
  const std::string before = FileBytes();
  save.GetLoginBonus(9);
  EXPECT_EQ(home.calls, std::vector<std::string>{"ShowDataError"});
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveTest, ALoginBonusThatIsNoNumberGrantsNothing) {
  GameSave& save = NewCurrentSave();
  Aerivale::LoginBonusData::LoadLoginBonusCSV("day,reward\n1,dandelion:many\n2,song:Tobiq06\n", factory);
  FakeHome home;
  save.GetLoginBonus(1);
  EXPECT_EQ(home.calls, std::vector<std::string>{"ShowDataError"});
  EXPECT_FALSE(save.receivedDay1);
  // A kind the game does not know grants nothing but counts as received.
  save.GetLoginBonus(2);
  EXPECT_TRUE(save.receivedDay2);
  EXPECT_EQ(save.ownDandelion, 0);
  EXPECT_TRUE(home.queue.empty());
}

TEST_F(SaveTest, ACloudDownloadWaitsADay) {
  GameSave& save = NewCurrentSave();
  EXPECT_TRUE(save.CanDownloadSave());  // never downloaded
  const engine::DateTime downloaded = Now();
  save.lastDownloadTime = Aerivale::ToStreamTime(downloaded);
  SetClock(downloaded.AddHours(23));
  EXPECT_FALSE(save.CanDownloadSave());
  SetClock(downloaded.AddHours(24));
  EXPECT_TRUE(save.CanDownloadSave());
}

}  // namespace
}  // namespace save_test

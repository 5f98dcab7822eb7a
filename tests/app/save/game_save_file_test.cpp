// The save file: a first start, writes that fail or shrink, saves that cannot be read, and the
// repair of streams from older versions.
#include "data/records/achievement_data.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/memory_data.h"
#include "platform/files/durable_file.h"
#include "save_fixture.h"

#include <sys/resource.h>

#include <csignal>
#include <fstream>

namespace save_test {
namespace {

using Aerivale::GameSave;

// Five slots that are grown after ten minutes.
constexpr const char* kHarvests =
    "ID,Time used,Unlock Requirement\n"
    "BigDandelion_01,10:1;20:2,\nBigDandelion_02,10:1,\nBigDandelion_03,10:1,\nBigDandelion_04,10:1,\n"
    "BigDandelion_05,10:1,\n";

std::vector<std::string> Ids(const auto& list) {
  std::vector<std::string> ids;
  for (const auto& record : list) {
    if constexpr (requires { record->id; })
      ids.push_back(record->id);
    else
      ids.push_back(record.id);
  }
  return ids;
}

TEST_F(SaveTest, AFirstStartMakesAndWritesANewSaveReadyToHarvest) {
  LoadTables();
  Aerivale::HarvestData::LoadHarvestCSV(kHarvests, factory);
  auto save = GameSave::Load();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));

  EXPECT_EQ(save->currentTravel, nullptr);
  EXPECT_EQ(save->ownDandelion, 0);
  EXPECT_EQ(save->lastSavedMemoryPage, -1);
  EXPECT_EQ(save->lightTravelCharges, 6);
  EXPECT_EQ(save->jumpTimeCharges, 6);
  EXPECT_EQ(save->puzzleGameCharges, 4);
  EXPECT_EQ(save->cvLang(), "sc");
  EXPECT_EQ(save->preparedDandelion, "");
  EXPECT_TRUE(save->currentVisitingFriends.empty());
  ASSERT_NE(save->bearCatFriend, nullptr);
  EXPECT_EQ(save->bearCatFriend->id, "F9");
  EXPECT_EQ(Ids(save->animalFriends), (std::vector<std::string>{"F10", "F11", "F12"}));
  EXPECT_EQ(save->friendships.size(), Aerivale::FriendData::friendList.size());
  EXPECT_EQ(Ids(save->achievements), Aerivale::Achievement::GetDataList());
  EXPECT_EQ(save->LastRunTime(), Now());
  EXPECT_EQ(save->lastUpToDateDays, Now().ToLocal().DayNumber());
  ASSERT_EQ(save->currentDandelions.size(), 5u);
  for (const auto& slot : save->currentDandelions) {
    EXPECT_EQ(slot.lastHarvestTime.ticks, 0);
    EXPECT_TRUE(slot.Harvestable()) << slot.id;
  }

  // What is on disk is this save, and loading it again gives it back.
  auto again = GameSave::Load();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ToJson(false).Value(), save->ToJson(false).Value());
}

TEST_F(SaveTest, ASaveThatCannotBeReadIsReportedAndNeverOverwritten) {
  LoadTables();
  auto first = GameSave::Load();
  ASSERT_NE(first, nullptr);
  const std::string whole = FileBytes();

  std::vector<std::string> report;
  GameSave::errorReport = [&](const std::string& line) { report.push_back(line); };
  for (const std::string& broken : {whole.substr(0, whole.size() / 2), std::string("not a save at all")}) {
    platform::ReplaceFile(SaveFile(), broken);
    log.Clear();
    report.clear();
    EXPECT_EQ(GameSave::Load(), nullptr);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("Game.sav"), std::string::npos) << report[0];

    // Neither a write of the old save nor a new save replaces what may still be recovered.
    EXPECT_FALSE(GameSave::Save(*first));
    GameSave::New();
    EXPECT_EQ(FileBytes(), broken);
  }
  // Another file read on the side does not lift the guard.
  EXPECT_NE(GameSave::Load(Sample("fresh.sav")), nullptr);
  EXPECT_FALSE(GameSave::Save(*first));
}

TEST_F(SaveTest, AFailingWriteKeepsTheOldFileAndTheNextWriteTriesAgain) {
  LoadTables();
  auto save = GameSave::Load();
  ASSERT_NE(save, nullptr);
  const std::string before = FileBytes();
  for (int i = 0; i < 400; ++i) save->travelLogs.emplace_back("EarnHomeMemory_Log", "Memory_001", Now());

  // A file size limit fails the write part-way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  log.Clear();
  const bool written = GameSave::Save(*save);
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_FALSE(written);
  EXPECT_EQ(FileBytes(), before);
  ASSERT_EQ(log.CountAt(engine::LogLevel::Error), 1);
  EXPECT_NE(log.Lines().back().text.find("Game.sav"), std::string::npos) << log.Lines().back().text;

  EXPECT_TRUE(GameSave::Save(*save));
  auto again = GameSave::Load();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->travelLogs.size(), 400u);

  // A save folder that cannot exist, because its parent is a file: reported, not fatal.
  GameSave::savePath = SaveFile() + "/Saves";
  log.Clear();
  EXPECT_FALSE(GameSave::Save(*save));
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
}

TEST_F(SaveTest, AShorterSaveLeavesExactlyItsOwnStream) {
  LoadTables();
  auto save = GameSave::Load();
  for (int i = 0; i < 30; ++i) save->tutorialCheckpoints.push_back("Checkpoint_" + std::to_string(i));
  ASSERT_TRUE(GameSave::Save(*save));
  const size_t longer = FileBytes().size();
  save->tutorialCheckpoints.clear();
  ASSERT_TRUE(GameSave::Save(*save));
  const std::vector<uint8_t> stream = save->ToBytes().Value();
  EXPECT_LT(stream.size(), longer);
  EXPECT_EQ(FileBytes(), std::string(stream.begin(), stream.end()));
}

// A write killed half-way leaves its temporary file beside the save; the next start clears them
// away, and only them.
TEST_F(SaveTest, TemporaryFilesOfKilledWritesAreClearedAtTheNextLoad) {
  LoadTables();
  auto save = GameSave::Load();
  save->ownDandelion = 31;
  ASSERT_TRUE(GameSave::Save(*save));
  const std::filesystem::path folder = GameSave::SaveFolder();
  for (const char* name : {".Game.sav.tmp123456", ".Game.sav.tmp9"}) std::ofstream(folder / name) << "cut";
  std::ofstream(folder / "Notes.txt") << "mine";
  EXPECT_EQ(GameSave::Load()->ownDandelion, 31);
  EXPECT_FALSE(std::filesystem::exists(folder / ".Game.sav.tmp123456"));
  EXPECT_FALSE(std::filesystem::exists(folder / ".Game.sav.tmp9"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Notes.txt"));
}

// The cloud's text form keeps every byte, so a save goes there and back whole; a stream holds
// bytes that are no UTF-8 at all.
TEST_F(SaveTest, TheTextFormOfASaveGivesTheSameSaveBack) {
  LoadTables();
  auto save = GameSave::Load();
  save->ownDandelion = 4242;
  save->tutorialCheckpoints = {"001", "003"};
  const std::string text = save->ToUTF8Encoding().Value();
  EXPECT_EQ(text, [&] {
    auto bytes = save->ToBytes().Value();
    return std::string(bytes.begin(), bytes.end());
  }());
  auto back = GameSave::FromUTF8String(text);
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value()->ownDandelion, 4242);
  EXPECT_EQ(back.Value()->tutorialCheckpoints, save->tutorialCheckpoints);
  EXPECT_FALSE(GameSave::FromUTF8String(text.substr(0, text.size() / 2)));
}

TEST_F(SaveTest, TheClockGuardHoldsTimeAtTheLastWriteWhileTheClockIsSetBack) {
  LoadTables();
  Aerivale::HarvestData::LoadHarvestCSV(kHarvests, factory);
  const engine::DateTime written = Now();
  // Without a save the guarded clock is the device clock.
  EXPECT_EQ(Aerivale::TimeManager::NowUTC(), written);
  GameSave::SetCurrent(GameSave::Load());
  GameSave& save = *GameSave::currentSave;

  SetClock(written.AddHours(-1));
  EXPECT_EQ(Aerivale::TimeManager::NowUTC(), written);
  EXPECT_EQ(Aerivale::TimeManager::TimeDiffLastRun(), engine::TimeSpan::FromHours(1));
  // Stamped after the change, a slot reads an hour short of growth and is not ready until the
  // device clock passes its stamp.
  Aerivale::Dandelion slot("BigDandelion_01", Aerivale::TimeManager::NowUTC());
  EXPECT_NEAR(slot.GetTimePassed(), -60.0f, 0.01f);
  EXPECT_FALSE(slot.Harvestable());
  Aerivale::Friend visitor("F1", Aerivale::TimeManager::NowUTC());
  EXPECT_NEAR(visitor.GetTimePassedHours(), -1.0f, 1e-4f);
  ASSERT_TRUE(GameSave::Save(save));
  EXPECT_EQ(save.LastRunTime(), written);

  SetClock(written.AddMinutes(5));
  EXPECT_FALSE(slot.Harvestable());
  SetClock(written.AddMinutes(11));
  EXPECT_TRUE(slot.Harvestable());

  // Ahead of the last write both answers follow the device clock, and a write moves it on.
  SetClock(written.AddHours(2));
  EXPECT_EQ(Aerivale::TimeManager::NowUTC(), Now());
  EXPECT_EQ(Aerivale::TimeManager::TimeDiffLastRun(), engine::TimeSpan::Zero());
  ASSERT_TRUE(GameSave::Save(save));
  EXPECT_EQ(save.LastRunTime(), written.AddHours(2));
  EXPECT_EQ(GameSave::Load()->LastRunTime(), written.AddHours(2));
}

// A save of some other version: a few members, one this game does not know, and none of the
// lists the repair step leaves alone.
struct OtherVersionSave {
  int32_t ownDandelion = 0;
  std::vector<std::shared_ptr<Aerivale::Item>> ownItemList;
  std::vector<Aerivale::Achievement> achievements;
  std::vector<std::string> futureList;
  std::string cvlang;
  static void Describe(platform::ClassDescription<OtherVersionSave>& d) {
    d.Name("GameSave");
    d.Member("ownDandelion", &OtherVersionSave::ownDandelion);
    d.Member("ownItemList", &OtherVersionSave::ownItemList);
    d.Member("achievements", &OtherVersionSave::achievements);
    d.Member("futureList", &OtherVersionSave::futureList);
    d.Member("cvlang", &OtherVersionSave::cvlang);
  }
};

TEST_F(SaveTest, TheRepairStepMendsStreamsOfOtherVersions) {
  LoadTables();
  SetAchievementTable({"A_Kept", "A_New"});
  OtherVersionSave other;
  other.ownDandelion = 321;
  other.ownItemList = {std::make_shared<Aerivale::Item>("Item_01", 0),
                       std::make_shared<Aerivale::Item>("Item_02", 3),
                       std::make_shared<Aerivale::Item>("Item_03", 0)};
  other.achievements = {{"A_Gone", 4}, {"A_Kept", 2}};
  other.futureList = {"unknown to this game"};
  other.cvlang = "";
  auto read = GameSave::FromBytes(platform::WriteObject(other).Value());
  ASSERT_TRUE(read) << read.Error();
  const GameSave& save = *read.Value();

  EXPECT_EQ(save.ownDandelion, 321);
  EXPECT_EQ(save.cvLang(), "sc");
  EXPECT_EQ(Ids(save.ownItemList), (std::vector<std::string>{"Item_02"}));
  ASSERT_EQ(save.achievements.size(), 2u);
  EXPECT_EQ(save.achievements[0].ToString(), "ID: A_Kept, Stage Passed: 2");
  EXPECT_EQ(save.achievements[1].ToString(), "ID: A_New, Stage Passed: 0");
  // Lists the stream lacks are empty, or the defaults the repair step names.
  EXPECT_TRUE(save.currentDandelions.empty());
  EXPECT_TRUE(save.travelLogs.empty());
  EXPECT_TRUE(save.musicGameRecord.empty());
  EXPECT_EQ(save.friendships.size(), Aerivale::FriendData::friendList.size());
  EXPECT_EQ(Ids(save.animalFriends), (std::vector<std::string>{"F10", "F11", "F12"}));
  ASSERT_NE(save.bearCatFriend, nullptr);
  EXPECT_EQ(save.bearCatFriend->id, "F9");
  EXPECT_EQ(save.preparedDandelion, "");
  EXPECT_EQ(save.lastDandelionChoice, "");
  // A zero day number gives the day's time jumps; never-set times take the clock.
  EXPECT_EQ(save.jumpTimeCharges, 6);
  EXPECT_EQ(save.lastUpToDateDays, Now().ToLocal().DayNumber());
  EXPECT_EQ(save.puzzleGameCharges, 4);
  EXPECT_EQ(save.LastRunTime(), Now());
  EXPECT_EQ(save.timeSinceCreate.ticks, Now().Ticks());

  // Written again, the save holds every member.
  const std::string json = save.ToJson(false).Value();
  EXPECT_NE(json.find("\"currentDandelions\""), std::string::npos);
  EXPECT_EQ(json.find("futureList"), std::string::npos);
}

TEST_F(SaveTest, AnOlderSaveLoadsWithTheListsItLacked) {
  LoadTables();
  auto save = GameSave::Load(Sample("older.sav"));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->travelLogs.empty());
  EXPECT_TRUE(save->musicGameRecord.empty());
  EXPECT_EQ(Ids(save->animalFriends), (std::vector<std::string>{"F10", "F11", "F12"}));
  // The friendships of the table's friends are there, whatever the sample's friends were.
  for (const auto& [id, row] : Aerivale::FriendData::friendList) {
    EXPECT_TRUE(std::any_of(save->friendships.begin(), save->friendships.end(),
                            [&](const Aerivale::Friendship& f) { return f.id == id; }))
        << id;
  }
  ASSERT_TRUE(GameSave::Save(*save));
  const std::string file = FileBytes();
  EXPECT_NE(file.find("travelLogs"), std::string::npos);
  EXPECT_NE(file.find("musicGameRecord"), std::string::npos);
}

TEST_F(SaveTest, UnderTheUnlockAllFlagEveryLoadGivesPlentyAndEveryMemory) {
  LoadTables();
  GameSave::unlockAllMemories = true;
  auto save = GameSave::Load(Sample("late-game.sav"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->ownDandelion, 100000);
  EXPECT_EQ(save->TotalMemoryCount(), static_cast<int32_t>(Aerivale::MemoryData::memoryList.size()));
  EXPECT_TRUE(save->OwnsMemory("Memory_002"));
  GameSave::unlockAllMemories = false;
  EXPECT_EQ(save->TotalMemoryCount(), static_cast<int32_t>(save->ownMemoryList.size()));
}

}  // namespace
}  // namespace save_test

// The end of a journey, the travel log's merging and cap, the light-speed and time-jump charges,
// and the dandelion slots that may be chosen.
#include "data/records/dispel_bonus_data.h"
#include "data/records/memory_data.h"
#include "data/records/preparation_data.h"
#include "save_fixture.h"

namespace save_test {
namespace {

using Aerivale::GameSave;
using Aerivale::ReceiveItem;
using Aerivale::TravelLog;
using Gain = ReceiveItem::GainType;

// The count is what this harvest brought and the balance is the total after it: 30 with 130, then
// 20 with 150.
TravelLog Harvest(engine::DateTime at, int32_t count, int32_t balance) {
  TravelLog log("GainDandelionHarvest_Log", "", at);
  log.dandelionCount = count;
  log.totalDandelionCount = balance;
  return log;
}

// Each crystal costs 10, so entries for 1 and 2 crystals sum to a count of 30. The balance is left
// at its default, which the cases expect to be 0.
TravelLog CrystalBought(engine::DateTime at, const std::string& item, int32_t amount) {
  TravelLog log("SpendDandelionMake2_Log", "", at);
  log.itemID = item;
  log.amount = amount;
  log.dandelionCount = 10 * amount;
  return log;
}

// Keeps the log's own order, so the first key belongs to the newest entry.
std::vector<std::string> Keys(const GameSave& save) {
  std::vector<std::string> keys;
  for (const TravelLog& log : save.travelLogs) keys.push_back(log.keyForLog);
  return keys;
}

// Joining adds up counts and amounts, while the balance and time come from the entry added last.
TEST_F(SaveTest, HarvestsAndPurchasesWithinAMinuteJoinTheNewestEntry) {
  const engine::DateTime t = Now();
  struct Case {
    const char* what;
    std::vector<TravelLog> added;
    size_t entries;
    int32_t newestCount, newestBalance, newestAmount;
    engine::DateTime newestTime;
  };
  // The newest values describe the front entry once all of a case's logs are in. The window is
  // open at its end: 59 seconds apart joins, 60 doesn't. It also works backwards: a harvest of 7
  // stamped 59 seconds earlier makes 30 + 7 = 37 with balance 137, and the joined entry moves back
  // to that earlier time.
  const Case cases[] = {
      {"harvests 40 s apart",
       {Harvest(t, 30, 130), Harvest(t.AddSeconds(40), 20, 150)},
       1,
       50,
       150,
       0,
       t.AddSeconds(40)},
      {"a third one 70 s later",
       {Harvest(t, 30, 130), Harvest(t.AddSeconds(40), 20, 150), Harvest(t.AddSeconds(110), 5, 155)},
       2,
       5,
       155,
       0,
       t.AddSeconds(110)},
      {"an earlier harvest within the minute",
       {Harvest(t, 30, 130), Harvest(t.AddSeconds(-59), 7, 137)},
       1,
       37,
       137,
       0,
       t.AddSeconds(-59)},
      {"exactly a minute apart",
       {Harvest(t, 30, 130), Harvest(t.AddSeconds(60), 7, 137)},
       2,
       7,
       137,
       0,
       t.AddSeconds(60)},
      {"crystals of two kinds",
       {CrystalBought(t, "Item_07", 1), CrystalBought(t.AddSeconds(10), "Item_08", 1)},
       2,
       10,
       0,
       1,
       t.AddSeconds(10)},
      {"crystals of one kind",
       {CrystalBought(t, "Item_07", 1), CrystalBought(t.AddSeconds(10), "Item_07", 2)},
       1,
       30,
       0,
       3,
       t.AddSeconds(10)},
      // A harvest entry behind a newer entry of another kind is never merged into.
      {"a harvest behind another entry",
       {Harvest(t, 30, 130), TravelLog("FirstVisit_Log", "Planet_01", t.AddSeconds(5)),
        Harvest(t.AddSeconds(10), 5, 135)},
       3,
       5,
       135,
       0,
       t.AddSeconds(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh save for each case, so no entry of an earlier case can be merged into. Adding logs
    // needs neither tables nor a current save.
    GameSave save;
    for (const TravelLog& log : c.added) save.AddTravelLog(log);
    // Stops here on a wrong count, so front() below is never called on an empty log.
    ASSERT_EQ(save.travelLogs.size(), c.entries);
    const TravelLog& newest = save.travelLogs.front();
    EXPECT_EQ(newest.dandelionCount, c.newestCount);
    EXPECT_EQ(newest.totalDandelionCount, c.newestBalance);
    EXPECT_EQ(newest.amount, c.newestAmount);
    EXPECT_EQ(newest.TimeCreated(), c.newestTime);
  }
}

TEST_F(SaveTest, TheTravelLogKeepsTheThirtyNewestNewestFirst) {
  const engine::DateTime t = Now();
  GameSave save;
  // One minute apart, so the times alone fix the order: Memory_29 ends up in front and Memory_0 at
  // the back.
  for (int i = 0; i < 30; ++i)
    save.AddTravelLog(TravelLog("EarnHomeMemory_Log", "Memory_" + std::to_string(i), t.AddMinutes(i)));
  ASSERT_EQ(save.travelLogs.size(), 30u);
  EXPECT_EQ(save.travelLogs.front().planetID, "Memory_29");
  EXPECT_EQ(save.travelLogs.back().planetID, "Memory_0");

  save.AddTravelLog(TravelLog("EarnHomeMemory_Log", "Memory_30", t.AddMinutes(30)));
  ASSERT_EQ(save.travelLogs.size(), 30u);
  EXPECT_EQ(save.travelLogs.front().planetID, "Memory_30");
  // The 31st entry pushed out Memory_0, the oldest.
  EXPECT_EQ(save.travelLogs.back().planetID, "Memory_1");

  // An entry older than all the others is the one that goes; equal times keep their order.
  save.AddTravelLog(TravelLog("EarnHomeMemory_Log", "old", t.AddMinutes(-5)));
  EXPECT_EQ(save.travelLogs.back().planetID, "Memory_1");
  save.AddTravelLog(TravelLog("FirstVisit_Log", "same time", t.AddMinutes(30)));
  EXPECT_EQ(save.travelLogs.size(), 30u);
  // The entry added later goes behind the one with the same time, so Memory_30 stays in front.
  EXPECT_EQ(save.travelLogs[0].planetID, "Memory_30");
  EXPECT_EQ(save.travelLogs[1].planetID, "same time");
}

// Follows one return through the log, the counters, the home screen calls and the file, then a
// second return to show what happens only once.
TEST_F(SaveTest, AJourneysEndRecordsItsGainsTheFirstVisitAndTheMemoriesItEarned) {
  GameSave& save = NewCurrentSave();
  FakeHome home;
  // 54 memories owned: one more earns the first Earth memory, at 55.
  for (const auto& [id, row] : Aerivale::MemoryData::memoryList) {
    if (save.ownMemoryList.size() == 54) break;
    // Memories with earn requirements are skipped because the save awards those itself, and
    // Memory_002 because the journey is to bring it as a new one.
    if (row->earnRequirements->empty() && id != "Memory_002") save.AddToMemoryList(id);
  }
  save.currentTravel = std::make_shared<Aerivale::Travel>();
  save.currentTravel->targetPlanet = "Planet_02";
  // Filling the memory list may already have reached the home screen and the achievement checks,
  // so both records start again from zero here.
  home.calls.clear();
  notices = 0;

  std::vector<ReceiveItem> gains = {{Gain::Dandelion, "", 25},
                                    {Gain::MemorySeed, "Memory_002", 1},
                                    {Gain::Souvenir, "Souvenirs_03", 1},
                                    {Gain::Friend, "F2", 1}};
  // The gains go in by reference and come back longer: four entries before the call, five after
  // it.
  save.TravelEndResult(gains, "Planet_02");

  EXPECT_EQ(save.currentTravel, nullptr);
  EXPECT_EQ(save.TotalTravelCount(), 1);
  EXPECT_EQ(save.planetVisited, std::vector<std::string>{"Planet_02"});
  EXPECT_EQ(Keys(save), (std::vector<std::string>{"FirstVisit_Log", "TravelLog_OnTravelBackResult",
                                                  "EarnHomeMemory_Log"}));
  // Equal times keep the order of adding; the earned memory's entry comes last.
  const TravelLog& result = save.travelLogs[1];
  EXPECT_EQ(result.planetID, "Planet_02");
  EXPECT_EQ(result.dandelionCount, 25);
  EXPECT_EQ(result.memoryIDs, std::vector<std::string>{"Memory_002"});
  EXPECT_EQ(result.souvenirIDs, std::vector<std::string>{"Souvenirs_03"});
  EXPECT_EQ(result.friendIDs, std::vector<std::string>{"F2"});
  EXPECT_EQ(save.travelLogs[2].planetID, "Memory_801");

  // The earned memory follows the journey's own gains, ready for the reveal.
  ASSERT_EQ(gains.size(), 5u);
  EXPECT_EQ(gains[4].type, Gain::MemorySeed);
  EXPECT_EQ(gains[4].itemID, "Memory_801");
  EXPECT_NE(save.FindMemory("Memory_801"), Aerivale::Memory::Empty());
  // 54 owned, plus Memory_002 from the journey makes 55, which earns Memory_801 as the 56th.
  EXPECT_EQ(save.TotalMemoryCount(), 56);
  // Two memories joined the save, the one brought home and the one earned, and two refreshes are
  // expected. The single friend gives one placing.
  EXPECT_EQ(std::count(home.calls.begin(), home.calls.end(), "RefreshMemoryProgress"), 2);
  EXPECT_EQ(std::count(home.calls.begin(), home.calls.end(), "CreateFriendObjectsIfNotExistYet"), 1);
  // A lower bound, so further achievement checks along the way don't break the test.
  EXPECT_GE(notices, 3);
  // The reveal is the caller's to fill: the save queues nothing itself.
  EXPECT_TRUE(home.queue.empty());

  // Written: the file holds the journey's end.
  auto onDisk = GameSave::Load();
  EXPECT_EQ(onDisk->currentTravel, nullptr);
  EXPECT_EQ(onDisk->travelLogs.size(), 3u);

  // A later return from the planet adds only its result entry.
  std::vector<ReceiveItem> none;
  // Moves the clock on so that the second result is strictly newer. At an equal time it would be
  // placed behind the older entries and front() would still be the first visit.
  SetClock(Now().AddHours(3));
  save.TravelEndResult(none, "Planet_02");
  EXPECT_EQ(save.TotalTravelCount(), 2);
  EXPECT_EQ(save.planetVisited.size(), 1u);
  EXPECT_EQ(Keys(save).front(), "TravelLog_OnTravelBackResult");
  EXPECT_EQ(save.travelLogs.size(), 4u);
}

// Two key memories of one extra charge each: a full light-speed store holds 8.
constexpr const char* kLightSpeedBonuses =
    "ID,BonusDescription,Bonus\n"
    "Memory_515,B_515,LightSpeedTravel:1\n"
    "Memory_545,B_545,LightSpeedTravel:1\n"
    "Memory_566,B_566,HarvestSpeedReduce:0.1\n";

// The store refills in one go, an hour after the use that took it from full, however many uses
// follow.
TEST_F(SaveTest, LightSpeedChargesRefillAnHourAfterTheFirstUseFromFull) {
  GameSave& save = NewCurrentSave();
  Aerivale::DispelBonusData::LoadDispelBonusCSV(kLightSpeedBonuses, factory);
  EXPECT_EQ(GameSave::FullLightSpeedCharges(), 6);
  // Full is 6 plus the bonuses of the dispelled memories, here 6 + 1 + 1 = 8. The function is
  // static and sees this change because the save is the current one.
  save.dispeledKeyMemories = {"Memory_515", "Memory_545"};
  ASSERT_EQ(GameSave::FullLightSpeedCharges(), 8);
  save.lightTravelCharges = 8;
  // Later than the save's creation, so the stamp checked below can only come from the use itself.
  const engine::DateTime used = Now().AddMinutes(10);

  struct Step {
    double minutes;  // after the first use
    const char* action;
    int32_t charges;
  };
  SetClock(used);
  ASSERT_TRUE(save.ConsumeLightSpeed());
  EXPECT_EQ(save.lightTravelChargeTime.ticks, used.Ticks());
  // The steps build on one another. The first use left 7; the use at 30 minutes leaves 6, the
  // check at 59 changes nothing, the use at 59.9 leaves 5, and the check at exactly 60 fills up to
  // 8. Had the later uses moved the stamp, that last check would still be too early.
  for (const Step& step :
       {Step{30, "use", 6}, Step{59, "check", 6}, Step{59.9, "use", 5}, Step{60, "check", 8}}) {
    SetClock(used.AddMinutes(step.minutes));
    if (std::string(step.action) == "use")
      EXPECT_TRUE(save.ConsumeLightSpeed());
    else
      save.CheckRefillLightSpeed();
    EXPECT_EQ(save.lightTravelCharges, step.charges) << step.action << " at " << step.minutes;
  }
  // Only a use from full restarts the wait.
  EXPECT_EQ(save.lightTravelChargeTime.ticks, used.Ticks());

  // More than full, because full has shrunk, is trimmed at once.
  save.lightTravelCharges = 9;
  save.CheckRefillLightSpeed();
  EXPECT_EQ(save.lightTravelCharges, 8);

  save.lightTravelCharges = 0;
  // A copy, so the comparison below is with the stamp as it was before the refused use.
  const auto stamp = save.lightTravelChargeTime;
  EXPECT_FALSE(save.ConsumeLightSpeed());
  EXPECT_EQ(save.lightTravelCharges, 0);
  EXPECT_EQ(save.lightTravelChargeTime.ticks, stamp.ticks);
}

// Loading from disk without calling Save first shows that OnNewDay writes the file itself.
TEST_F(SaveTest, ANewDayFillsTheTimeJumpsAndWritesTheSave) {
  GameSave& save = NewCurrentSave();
  save.jumpTimeCharges = 1;
  save.OnNewDay();
  EXPECT_EQ(save.jumpTimeCharges, 6);
  EXPECT_EQ(GameSave::Load()->jumpTimeCharges, 6);
}

TEST_F(SaveTest, DandelionSlotsOpenWithTheOwnedMemories) {
  GameSave& save = NewCurrentSave();
  const auto& slots = Aerivale::PreparationData::preparationList;
  struct Case {
    size_t memories;
    std::vector<bool> open;  // DandelionSlot_01 to 06
  };
  // With no memories only the first slot is open, 7 open the second as well, and 80 open all six.
  for (const Case& c :
       {Case{0, {true, false, false, false, false, false}}, Case{7, {true, true, false, false, false, false}},
        Case{80, {true, true, true, true, true, true}}}) {
    save.ownMemoryList.clear();
    for (const auto& [id, row] : Aerivale::MemoryData::memoryList) {
      if (save.ownMemoryList.size() == c.memories) break;
      // Filled directly, not through AddToMemoryList, so only the number of owned memories changes
      // between cases.
      save.ownMemoryList.push_back(std::make_shared<Aerivale::Memory>(id));
    }
    for (size_t i = 0; i < c.open.size(); ++i) {
      // The index counts from 0 and the ids from 1, so i = 0 checks DandelionSlot_01.
      const std::string id = "DandelionSlot_0" + std::to_string(i + 1);
      // at() throws when the table has no such id, so a renamed slot fails the test and can't pass
      // as a closed one.
      EXPECT_EQ(save.IsDandelionSlotUnlocked(*slots.at(id)), c.open[i]) << id << " with " << c.memories;
    }
  }
  // Other kinds of preparation are never dandelion slots.
  EXPECT_FALSE(save.IsDandelionSlotUnlocked(*slots.at("CrystalSlot_01")));
}

}  // namespace
}  // namespace save_test

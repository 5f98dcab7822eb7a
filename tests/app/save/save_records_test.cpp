// The save's records: clamped amounts, stages, table fills, and the save answering the tables'
// unlock checks once it is current.
#include "data/records/achievement_data.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/harvest_data.h"
#include "data/records/item_data.h"
#include "data/records/souvenir_data.h"
#include "save_fixture.h"

#include <limits>

namespace save_test {
namespace {

using Aerivale::GameSave;
using Aerivale::Item;
using Aerivale::Souvenir;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaveRecords, AmountsStayWithinZeroAndTheCap) {
  struct Case {
    int32_t start, cap, gain, expected;
  };
  for (const Case& c : {Case{3, 5, 1, 4}, Case{3, 5, 9, 5}, Case{3, 5, -9, 0}, Case{kMax, kMax, kMax, kMax},
                        Case{0, kMax, kMin, 0}, Case{2, 1, 0, 1}}) {
    Item item("Item_01", c.start);
    item.maxCap = c.cap;
    item.AddAmount(c.gain);
    EXPECT_EQ(item.amount, c.expected) << c.start << " + " << c.gain << " within " << c.cap;
    Souvenir souvenir("Souvenir_01", c.start);
    souvenir.limit = c.cap;
    souvenir.AddAmount(c.gain);
    EXPECT_EQ(souvenir.amount, c.expected);
  }
  EXPECT_EQ(Item("Item_01", -4).amount, 0);
  EXPECT_FALSE(Item::Empty()->Full());
  EXPECT_EQ(Item::Empty(), Item::Empty());
}

TEST(SaveRecords, StagesTypeNamesAndTheChinaList) {
  Aerivale::Achievement achievement("A_Travel", 3);
  achievement.AddStage();
  achievement.AddStage();
  EXPECT_EQ(achievement.ToString(), "ID: A_Travel, Stage Passed: 4");
  EXPECT_EQ(Aerivale::Memory::GetTypeName(Aerivale::MemoryData::Type::Origin), "Original_Memory");
  EXPECT_EQ(Aerivale::Memory::GetTypeName(Aerivale::MemoryData::Type::Dark), "Dark_Memory");
  EXPECT_EQ(Aerivale::Memory::GetTypeName(Aerivale::MemoryData::Type::Earth), "Earth_Memory");
  EXPECT_EQ(Aerivale::Memory::GetTypeName(static_cast<Aerivale::MemoryData::Type>(7)), "");
  EXPECT_TRUE(Aerivale::Memory::InChinaList("Memory_829"));
  EXPECT_FALSE(Aerivale::Memory::InChinaList("Memory_830"));
}

TEST_F(SaveTest, FillingFromTheTablesSetsCapsAndKeepsUnknownRecords) {
  LoadTables();
  GameSave save;
  save.ownItemList = {std::make_shared<Item>("Item_02", 9), std::make_shared<Item>("Item_10", 1),
                      std::make_shared<Item>("Item_99", 2)};
  save.ownSouvenirList = {std::make_shared<Souvenir>("Souvenir_02", 1)};
  save.ownMemoryList = {std::make_shared<Aerivale::Memory>("Memory_001")};
  save.SetAllData();

  const auto& crystal = *save.ownItemList[0];
  EXPECT_EQ(crystal.maxCap, Aerivale::CrystalData::crystalList.at("Item_02")->limit);
  EXPECT_EQ(crystal.name, "C2_Name");
  EXPECT_EQ(crystal.amount, 9);  // filling never clamps
  EXPECT_EQ(save.ownItemList[1]->maxCap, 1);
  EXPECT_EQ(save.ownItemList[2]->maxCap, Aerivale::kNoCap);
  EXPECT_TRUE(log.Contains("Item with id: Item_99 is not loaded properly.", engine::LogLevel::Warning));
  EXPECT_EQ(save.ownSouvenirList[0]->limit, 10);
  const auto& memory = *save.ownMemoryList[0];
  EXPECT_EQ(memory.fromPlanet, "Planet_01");
  EXPECT_EQ(memory.refund, 15);
  EXPECT_EQ(memory.costume, "Costume_A");
  EXPECT_EQ(memory.startingDialogID, "Dialog_001");
}

TEST_F(SaveTest, TheCurrentSaveAnswersTheTablesUnlockChecks) {
  LoadTables();
  GameSave::SetCurrent(GameSave::Load());
  GameSave& save = *GameSave::currentSave;
  EXPECT_EQ(&Aerivale::PlayerProgress::Current(), &save);

  const Aerivale::ItemData::UnlockRequirement needsTwo("MemoryAmount", 2);
  EXPECT_FALSE(needsTwo.CheckUnlocked());
  save.ownMemoryList = {std::make_shared<Aerivale::Memory>("Memory_001"),
                        std::make_shared<Aerivale::Memory>("Memory_002")};
  EXPECT_TRUE(needsTwo.CheckUnlocked());

  // The dispel achievement's first stage needs one dispelled key memory.
  const auto& dispel = Aerivale::AchievementData::achievementList.at("A_Dispel")->Stage(1);
  EXPECT_FALSE(dispel.CanClaim());
  save.dispeledKeyMemories.push_back("Memory_001");
  EXPECT_TRUE(dispel.CanClaim());

  // Tutorial checkpoints: those passed, and every one under the unlock-all flag.
  const Aerivale::PlayerProgress& progress = Aerivale::PlayerProgress::Current();
  save.tutorialCheckpoints = {"003"};
  EXPECT_TRUE(progress.RequireTutorial("003"));
  EXPECT_FALSE(progress.RequireTutorial("Ending_Watched"));
  GameSave::unlockAllMemories = true;
  EXPECT_TRUE(progress.RequireTutorial("Ending_Watched"));
  GameSave::unlockAllMemories = false;

  int raised = 0;
  GameSave::onAchievementProgress = [&] { ++raised; };
  save.TotalTravelCount(5);
  EXPECT_EQ(save.Statistic(Aerivale::PlayerStatistic::TravelAmount), 5);
  EXPECT_EQ(raised, 1);

  GameSave::SetCurrent(nullptr);
  EXPECT_NE(&Aerivale::PlayerProgress::Current(), &save);
  EXPECT_FALSE(needsTwo.CheckUnlocked());
}

TEST_F(SaveTest, DispelledGrowthBonusesShortenEveryStepOfASlot) {
  LoadTables();
  Aerivale::HarvestData::LoadHarvestCSV("ID,Time used,Unlock Requirement\nBigDandelion_01,10:1,\n", factory);
  Aerivale::DispelBonusData::LoadDispelBonusCSV(
      "ID,BonusDescription,Bonus\nMemory_515,a,HarvestSpeedReduce:0.2\nMemory_545,b,HarvestBonus:3\n",
      factory);
  GameSave::SetCurrent(GameSave::New());
  const Aerivale::Dandelion slot("BigDandelion_01", Now());
  SetClock(Now().AddMinutes(8.5));
  EXPECT_FALSE(slot.Harvestable());
  GameSave::currentSave->dispeledKeyMemories = {"Memory_545"};
  EXPECT_FALSE(slot.Harvestable());
  // 0.2 off: the ten-minute step takes eight.
  GameSave::currentSave->dispeledKeyMemories = {"Memory_515"};
  EXPECT_TRUE(slot.Harvestable());
}

}  // namespace
}  // namespace save_test

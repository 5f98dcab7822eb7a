// The preparation, harvest and light-speed tables: slots, unlock checks, growth stages and the
// price of an early return.
#include "data/records/harvest_data.h"
#include "data/records/light_speed_travel_data.h"
#include "data/records/preparation_data.h"
#include "data/records/record_test_support.h"
#include "data/records/table_records.h"
#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Aerivale;
using records_test::FakeProgress;
using records_test::Fixture;
using testing::ElementsAre;
using testing::Pair;

// Checks what preparation options and harvest slots ask of the player, how far a harvest has grown
// after some minutes, and what an early return costs. The tests load table text through the
// inherited factory into static lists, or build a bare requirement, and then call the queries.
// Progress is never passed as an argument; the unlock test supplies it through a FakeProgress.
// Preparation and harvest tables refuse repeated ids, whereas light-speed loads append, so the
// cost test has to reset that list between cases.
class JourneyTablesTest : public records_test::RecordsTest {};

// Keeps the order of the rows, so the ElementsAre checks also pin the order in which a query
// returns them.
std::vector<std::string> Ids(const std::vector<PreparationData::Ref>& rows) {
  std::vector<std::string> ids;
  for (auto& row : rows) ids.push_back(row->ID);
  return ids;
}

TEST_F(JourneyTablesTest, PreparationRowsReadEveryColumn) {
  engine::LogCapture log;
  PreparationData::LoadPreparationCSV(Fixture("preparations.csv"), factory);
  std::vector<std::string> ids;
  // The expected ids are not in alphabetical order: Crystal_1 stands between two dandelion rows,
  // so the list must not be sorted by id.
  for (auto& [id, row] : PreparationData::preparationList) ids.push_back(id);
  EXPECT_THAT(ids, ElementsAre("Dandelion_1", "Crystal_1", "Dandelion_2", "Equipment_1", "Dandelion_3"));

  auto& first = *PreparationData::preparationList.at("Dandelion_1");
  EXPECT_EQ(first.description, "D1_Desc");
  EXPECT_EQ(first.type, PreparationData::Type::Dandelion);
  EXPECT_EQ(first.distance, PlanetData::Distance::Close);
  EXPECT_EQ(first.timeMultiply, 1);
  EXPECT_EQ(first.requireAmount, 100);
  EXPECT_EQ(first.unlockRequirement.requireObject, "");
  auto memories = first.GetMemoryAmountWeightingsForCalculation();
  EXPECT_THAT((std::vector<std::pair<int32_t, int32_t>>(memories.begin(), memories.end())),
              ElementsAre(Pair(1, 60), Pair(2, 30), Pair(3, 10)));
  // Changes the returned table as an effect would. If the row's own table were handed out, this
  // change would stay in it for later callers.
  memories[1] = 0;
  EXPECT_EQ(first.memoryAmountWeight->at(1), 60);  // a copy
  auto souvenirs = first.GetSouvenirAmountWeightingsForCalculation();
  EXPECT_THAT((std::vector<std::pair<int32_t, int32_t>>(souvenirs.begin(), souvenirs.end())),
              ElementsAre(Pair(0, 20), Pair(1, 80)));

  auto& second = *PreparationData::preparationList.at("Dandelion_2");
  EXPECT_EQ(second.type, PreparationData::Type::Dandelion);  // blank Type
  EXPECT_EQ(second.distance, PlanetData::Distance::Far);
  EXPECT_EQ(second.unlockRequirement.requireObject, "memoryAmount");
  EXPECT_EQ(second.unlockRequirement.amount, 10);
  auto& crystal = *PreparationData::preparationList.at("Crystal_1");
  EXPECT_EQ(crystal.distance, PlanetData::Distance::Close);  // blank Distance
  EXPECT_EQ(crystal.memoryAmountWeight, Tabra::CSVUtility::EmptyIntKeyIntDictionaryValue());
  EXPECT_EQ(crystal.timeMultiply, 0);
  auto& broken = *PreparationData::preparationList.at("Dandelion_3");
  // The bad count cell falls back to the typed empty table and is logged. The row survives and
  // still counts as a dandelion slot below.
  EXPECT_EQ(broken.memoryAmountWeight, Tabra::CSVUtility::EmptyIntKeyIntDictionaryValue());
  EXPECT_TRUE(log.Contains("1:x", engine::LogLevel::Error));

  // One slot for each row of type Dandelion. Unlock requirements are not looked at: Dandelion_2
  // asks for 10 memories and is counted all the same.
  EXPECT_EQ(PreparationData::DandelionSlotAvailable(), 3);
  EXPECT_THAT(Ids(PreparationData::GetAllDandelionOptions()),
              ElementsAre("Dandelion_1", "Dandelion_2", "Dandelion_3"));
  EXPECT_THAT(Ids(PreparationData::GetAllCrystalData()), ElementsAre("Crystal_1"));
}

TEST_F(JourneyTablesTest, NoDandelionRowsGiveNoSlots) {
  // The table has a row, but one of type Crystal, so the zero below comes from the type filter and
  // not from an empty table.
  PreparationData::LoadPreparationCSV(
      "ID,Description,Unlock Requirement,Type,Distance,Number of Memory,Number of Souvenir,Time Multiply,"
      "Require Amount\nC,,,Crystal,,,,,\n",
      factory);
  EXPECT_TRUE(PreparationData::GetAllDandelionOptions().empty());
  EXPECT_EQ(PreparationData::DandelionSlotAvailable(), 0);
}

TEST_F(JourneyTablesTest, UnlockChecksOfOptionsAndSlots) {
  FakeProgress progress;
  progress.memoryCount = 5;
  // Item_09 is owned with none left, which differs from not being owned: it passes an amount of 0,
  // while the absent Item_02 fails it.
  progress.items = {{"Item_01", 2}, {"Item", 2}, {"Item_09", 0}};
  // Amounts are inclusive bounds: 5 memories pass 5 and fail 6. A name that neither check knows
  // lets the player through, the opposite of the item table, where it stays locked. The two checks
  // part ways on names like "Item" and "SpecialItem": the slot looks them up among the owned
  // items, the option lets them pass.
  struct Case {
    std::string object;
    int32_t amount;
    bool option, slot;
  } cases[] = {
      {"memoryAmount", 5, true, true},
      {"memoryAmount", 6, false, false},
      {"MemoryAmount", 99, true, true},  // only the item table knows the capital M
      {"Item_01", 2, true, true},
      {"Item_01", 3, false, false},
      {"Item_02", 0, false, false},  // not owned
      {"Item_09", 0, true, true},    // owned, none left
      {"Item", 2, true, true},
      {"Item", 3, true, false},
      {"SpecialItem", 1, true, false},  // not owned: only the slot asks
      {"", 0, true, true},
      {"Dandelion", 100, true, true},
  };
  for (auto& c : cases) {
    PreparationData::UnlockRequirement option;
    option.requireObject = c.object;
    option.amount = c.amount;
    HarvestData::UnlockRequirement slot;
    slot.requireObject = c.object;
    slot.amount = c.amount;
    EXPECT_EQ(option.CheckRequirement(), c.option) << c.object << " " << c.amount;
    EXPECT_EQ(slot.CheckRequirement(), c.slot) << c.object << " " << c.amount;
  }
  // The constructor raises a negative amount to 0.
  EXPECT_EQ(PreparationData::UnlockRequirement("Item_01", -1).amount, 0);
  EXPECT_EQ(HarvestData::UnlockRequirement("Item", 4).ToString(), "Require: Item Amount: 4");
}

TEST_F(JourneyTablesTest, HarvestStagesByMinutes) {
  HarvestData::LoadHarvestCSV(Fixture("harvests.csv"), factory);
  // The steps are durations in a row, so their ends add up: 10, 30 and 60 minutes here, and 5, 11,
  // 18, 26 and 35 for the slot below.
  auto& three = *HarvestData::harvestList.at("Slot_1");  // 10: 1, 20: 2, 30: 3
  auto& five = *HarvestData::harvestList.at("Slot_2");   // five steps: 5, 6, 7, 8 and 9 minutes
  auto& none = *HarvestData::harvestList.at("Slot_3");
  EXPECT_EQ(five.unlockRequirement.requireObject, "Item");
  EXPECT_EQ(five.unlockRequirement.amount, 2);
  // The code counts back from the last step: 3 when all steps are done, 2 when one is left, 1 when
  // two are left, and 4 for anything earlier or a slot without steps. So 5 minutes in the
  // five-step slot give code 4 but already amount 1. The amount is that of the latest finished
  // step, not a sum. The factor scales the durations: at 0.5 the ends are 5, 15 and 30, so 30
  // minutes finish all three.
  struct Case {
    const HarvestData* slot;
    float minutes, factor;
    int32_t code, amount;
  } cases[] = {
      {&three, 5, 1, 4, 0},     {&three, 9.99f, 1, 4, 0}, {&three, 10, 1, 1, 1}, {&three, 29, 1, 1, 1},
      {&three, 30, 1, 2, 2},    {&three, 35, 1, 2, 2},    {&three, 60, 1, 3, 3}, {&three, 600, 1, 3, 3},
      {&three, 30, 0.5f, 3, 3}, {&three, 15, 0.5f, 2, 2}, {&three, 0, 0, 3, 3},  {&three, -1, 1, 4, 0},
      {&five, 5, 1, 4, 1},      {&five, 18, 1, 1, 3},     {&five, 26, 1, 2, 4},  {&five, 35, 1, 3, 5},
      {&none, 100, 1, 4, 0},
  };
  for (auto& c : cases) {
    // Starts at a value that no case expects, so an expected 0 proves that the call wrote it.
    int32_t amount = -1;
    EXPECT_EQ(c.slot->GetDeservedDandelionByPassedTime(c.minutes, c.factor, amount), c.code)
        << c.slot->ID << " " << c.minutes << " x" << c.factor;
    EXPECT_EQ(amount, c.amount) << c.slot->ID << " " << c.minutes << " x" << c.factor;
  }
}

TEST_F(JourneyTablesTest, RepeatedSlotsAndMissingColumnsStopTheLoad) {
  EXPECT_THROW(HarvestData::LoadHarvestCSV("ID,Time used,Unlock Requirement\nS,,\nS,,\n", factory),
               TableError);
  // The header lacks the "Unlock Requirement" column, which the loader asks for when it reads a
  // row.
  EXPECT_THROW(HarvestData::LoadHarvestCSV("ID,Time used\nS,10:1\n", factory), Tabra::CSVOutOfRange);
  EXPECT_THROW(PreparationData::LoadPreparationCSV(
                   "ID,Description,Unlock Requirement,Type,Distance,Number of Memory,Number of Souvenir,"
                   "Time Multiply,Require Amount\nD,,,,,,,,\nD,,,,,,,,\n",
                   factory),
               TableError);
  // The first D row does not stay behind after the repeated one has failed the table.
  EXPECT_TRUE(PreparationData::preparationList.empty());
}

TEST_F(JourneyTablesTest, LightSpeedCostBands) {
  struct Band {
    std::string range;
    float rate;
  };
  // Hours become minutes, and each band charges for the minutes that fall inside it: 2 h is 120
  // min, so 60 x 1 + 60 x 0.5 = 90. Minutes past the last band are free, hence 120 for 4 h.
  // Negative time costs nothing.
  struct Case {
    std::vector<Band> bands;
    float hours;
    int32_t cost;
  } cases[] = {
      {{{"0~60", 1}, {"60~180", 0.5f}}, 2, 90},
      {{{"0~60", 1}, {"60~180", 0.5f}}, 4, 120},  // both bands in full
      {{{"0~60", 1}, {"60~180", 0.5f}}, 0, 0},
      {{{"0~60", 1}, {"60~180", 0.5f}}, -3, 0},
      {{{"0~60", 1}, {"60~180", 0.5f}}, 1, 60},
      {{{"0~60", 0.7f}}, 0.5f, 21},
      {{{"0~60", 0.7f}}, 0.51f, 22},                  // 21.42 rounded up
      {{{"10~60", 1}, {"60~120", 1}}, 5.0f / 60, 0},  // bands start above 0
      {{}, 3, 0},
      {{{"", 2}}, 1, 2147483647},  // an open band: as dear as can be counted
  };
  for (auto& c : cases) {
    // Loading appends, so without the reset the bands of earlier cases would add to the cost.
    LightSpeedTravelData::ResetAll();
    std::string table = "TimeLeft min,Dandelion Needed / min\n";
    for (auto& band : c.bands) table += band.range + "," + Tabra::CSVUtility::FloatText(band.rate) + "\n";
    LightSpeedTravelData::LoadLightSpeedTravelCSV(table, factory);
    EXPECT_EQ(LightSpeedTravelData::GetRequiredDandelionByTime(c.hours), c.cost) << table << c.hours << " h";
  }
}

TEST_F(JourneyTablesTest, LightSpeedLoadsAppendTheirBands) {
  LightSpeedTravelData::LoadLightSpeedTravelCSV(Fixture("light_speed.csv"), factory);
  ASSERT_EQ(LightSpeedTravelData::dataList.size(), 2u);
  EXPECT_EQ(LightSpeedTravelData::dataList[1].timeLeftMin, Tabra::CSVRange(60, 180));
  EXPECT_FLOAT_EQ(LightSpeedTravelData::dataList[1].dandelionNeeded, 0.5f);
  EXPECT_EQ(LightSpeedTravelData::GetRequiredDandelionByTime(2), 90);
  // Nothing checks for repeats here: the same table loaded twice leaves each band in the list
  // twice.
  LightSpeedTravelData::LoadLightSpeedTravelCSV(Fixture("light_speed.csv"), factory);
  EXPECT_EQ(LightSpeedTravelData::dataList.size(), 4u);
  // Three values under two fields cannot be read. The bands loaded before are kept, unlike the
  // equipment list, which an unreadable table empties.
  LightSpeedTravelData::LoadLightSpeedTravelCSV("TimeLeft min,Dandelion Needed / min\n1,2,3\n", factory);
  EXPECT_EQ(LightSpeedTravelData::dataList.size(), 4u);  // an unreadable table adds nothing

  // A default band runs from 0 to 0 at rate 0, in contrast to a band read from a blank range,
  // which is open.
  LightSpeedTravelData fresh;
  EXPECT_EQ(fresh.timeLeftMin, Tabra::CSVRange(0, 0));
  EXPECT_EQ(fresh.dandelionNeeded, 0);
}

}  // namespace

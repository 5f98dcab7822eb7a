// The dispel-bonus table and its totals over the dispelled key memories.
#include "data/records/dispel_bonus_data.h"
#include "data/records/record_test_support.h"
#include "data/records/table_records.h"
#include "platform/files/durable_file.h"

#include <filesystem>

namespace records_test {
namespace {

using Aerivale::DispelBonusData;

// Loads a bonus table into the static dispelBonusList and checks the four totals that
// DispelBonusData sums from it. A Bonus cell pairs a target with a number, and a row counts when
// its memory is dispelled or the unlock-all flag is set. The totals take no arguments: the table
// has to be loaded first, and the tests steer the progress through a FakeProgress object. The last
// two tests cover a repeated ID and the shipped table.
constexpr const char* kBonuses =
    "ID,BonusDescription,Bonus\n"
    "Memory_515,B_515,HarvestSpeedReduce:0.1\n"
    "Memory_545,B_545,HarvestSpeedReduce:0.15\n"
    "Memory_566,B_566,LightSpeedTravel:2\n"
    "Memory_585,B_585,HarvestBonus:3\n"
    "Memory_597,B_597,HarvestSpeedReduce:0.2:0.3\n"
    "Memory_608,B_608,LightSpeedTravel:many\n"
    "Memory_627,B_627,FriendCooldownReduce:0.1\n"
    "Memory_641,B_641,FriendCooldownReduce:0.05;\n"
    "Memory_659,B_659,HarvestBonus:5\n"
    "Memory_192,B_192,HarvestBonus:lots\n"
    "Memory_202,B_202,FriendCooldownReduce:soon\n";

TEST_F(RecordsTest, TotalsAddTheBonusesOfTheDispelledKeyMemoriesOnly) {
  DispelBonusData::LoadDispelBonusCSV(kBonuses, factory);
  // All eleven rows are kept, including those whose bonus can't be used; a bad bonus costs the row
  // its effect, not its place.
  ASSERT_EQ(DispelBonusData::dispelBonusList.size(), 11u);
  EXPECT_EQ(DispelBonusData::dispelBonusList.at("Memory_515")->bonusDescription, "B_515");
  // A second colon is no pair: the row grants nothing.
  EXPECT_EQ(DispelBonusData::dispelBonusList.at("Memory_597")->bonus.target, "");

  // Nothing is dispelled in a fresh progress, so the loaded rows alone must add nothing.
  FakeProgress progress;
  EXPECT_EQ(DispelBonusData::GetTotalHarvestReduce(), 0.0f);
  EXPECT_EQ(DispelBonusData::GetTotalHarvestBonus(), 0);
  EXPECT_EQ(DispelBonusData::GetTotalFriendCooldownReduce(), 0.0f);
  EXPECT_EQ(DispelBonusData::GetTotalLightSpeedTravel(), 0);
  struct Case {
    std::set<std::string, std::less<>> dispelled;
    float harvestReduce;
    int32_t harvestBonus;
    float cooldownReduce;
    int32_t lightSpeed;
  };
  // Each memory adds only to the total of its own target: 515 and 545 give 0.1 + 0.15 = 0.25 to
  // the harvest reduction and 0 elsewhere. The closing ";" of 641 is allowed, so 0.1 + 0.05 =
  // 0.15. Memory_001 has no row and is ignored.
  for (const Case& c : {
           Case{{"Memory_515", "Memory_545"}, 0.25f, 0, 0, 0},
           Case{{"Memory_566", "Memory_585"}, 0, 3, 0, 2},
           Case{{"Memory_585", "Memory_659"}, 0, 8, 0, 0},
           Case{{"Memory_627", "Memory_641"}, 0, 0, 0.15f, 0},
           // Values that are no number of their kind count as 0.
           Case{{"Memory_597", "Memory_608", "Memory_192", "Memory_202"}, 0, 0, 0, 0},
           Case{{"Memory_001"}, 0, 0, 0, 0},
       }) {
    // Replaces the whole set, so nothing carries over from the case before.
    progress.dispelled = c.dispelled;
    EXPECT_FLOAT_EQ(DispelBonusData::GetTotalHarvestReduce(), c.harvestReduce);
    EXPECT_EQ(DispelBonusData::GetTotalHarvestBonus(), c.harvestBonus);
    EXPECT_FLOAT_EQ(DispelBonusData::GetTotalFriendCooldownReduce(), c.cooldownReduce);
    EXPECT_EQ(DispelBonusData::GetTotalLightSpeedTravel(), c.lightSpeed);
  }
  // Under the unlock-all flag every row counts.
  progress.dispelled.clear();
  // The set was just emptied, so these totals can come only from the flag. The unusable rows still
  // add 0: the harvest bonus is 3 + 5 = 8.
  progress.unlockAll = true;
  EXPECT_FLOAT_EQ(DispelBonusData::GetTotalHarvestReduce(), 0.25f);
  EXPECT_EQ(DispelBonusData::GetTotalHarvestBonus(), 8);
  EXPECT_FLOAT_EQ(DispelBonusData::GetTotalFriendCooldownReduce(), 0.15f);
  EXPECT_EQ(DispelBonusData::GetTotalLightSpeedTravel(), 2);
}

// The two rows differ in everything but the ID, so the ID alone must be unique.
TEST_F(RecordsTest, ARepeatedKeyMemoryFailsTheDispelBonusTable) {
  EXPECT_THROW(
      DispelBonusData::LoadDispelBonusCSV(
          "ID,BonusDescription,Bonus\nMemory_515,a,HarvestBonus:1\nMemory_515,b,HarvestBonus:2\n", factory),
      Aerivale::TableError);
}

TEST_F(RecordsTest, TheShippedDispelBonusesSpeedGrowthByAQuarter) {
  // Climbs two levels from the test data folder to reach the tables that ship with the program.
  const auto tables =
      std::filesystem::path(AERIVALE_TEST_DATA).parent_path().parent_path() / "content" / "tables";
  auto text = platform::ReadWholeFile((tables / "dispel_bonuses.csv").string());
  // Stops the test here if the file can't be read, since the text is dereferenced next.
  ASSERT_TRUE(text.has_value());
  DispelBonusData::LoadDispelBonusCSV(*text, factory);
  // These figures are tied to the shipped file: a change to its rows or bonuses has to be matched
  // here.
  EXPECT_EQ(DispelBonusData::dispelBonusList.size(), 12u);
  FakeProgress progress;
  progress.unlockAll = true;
  // The sum of float fractions may be off in the last digits, hence the tolerance.
  EXPECT_NEAR(DispelBonusData::GetTotalHarvestReduce(), 0.25f, 1e-6f);
  EXPECT_EQ(DispelBonusData::GetTotalLightSpeedTravel(), 0);
}

}  // namespace
}  // namespace records_test

// The engine's shutdown empties every record container, so that the game can start again with
// its tables read afresh.
#include "data/records/achievement_data.h"
#include "data/records/item_data.h"
#include "data/records/light_speed_travel_data.h"
#include "data/records/login_bonus_data.h"
#include "data/records/record_test_support.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Aerivale;

class RecordsShutdownTest : public testing_support::WorldFixture {};

TEST_F(RecordsShutdownTest, ShutdownEmptiesTheTablesAndForgetsTheSave) {
  records_test::FakeProgress progress;
  progress.memoryCount = 4;
  Tabra::CSVFactory factory;
  ItemData::LoadCrystalCSV(records_test::Fixture("crystals.csv"), factory);
  LightSpeedTravelData::LoadLightSpeedTravelCSV(records_test::Fixture("light_speed.csv"), factory);
  LoginBonusData::LoadLoginBonusCSV(records_test::Fixture("login_bonus.csv"), factory);
  AchievementData::LoadAchievementCSV(records_test::Fixture("achievements.csv"), factory);
  ASSERT_FALSE(ItemData::itemList.empty());
  EXPECT_EQ(PlayerProgress::Current().TotalMemoryCount(), 4);

  world().Shutdown();
  EXPECT_TRUE(ItemData::itemList.empty());
  EXPECT_TRUE(CrystalData::crystalList.empty());
  EXPECT_TRUE(LightSpeedTravelData::dataList.empty());
  EXPECT_TRUE(LoginBonusData::loginBonusList.empty());
  EXPECT_TRUE(AchievementData::achievementList.empty());
  EXPECT_EQ(PlayerProgress::Current().TotalMemoryCount(), 0);

  // The item tables can be read again after a shutdown.
  ItemData::LoadCrystalCSV(records_test::Fixture("crystals.csv"), factory);
  EXPECT_EQ(ItemData::itemList.size(), 3u);
  ItemData::ResetAll();
}

}  // namespace

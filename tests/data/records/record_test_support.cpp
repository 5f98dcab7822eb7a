#include "data/records/record_test_support.h"

#include "data/records/achievement_data.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/item_data.h"
#include "data/records/light_speed_travel_data.h"
#include "data/records/login_bonus_data.h"
#include "data/records/memory_data.h"
#include "data/records/memory_puzzle_data.h"
#include "data/records/planet_data.h"
#include "data/records/preparation_data.h"
#include "data/records/random_dialog.h"
#include "data/records/review_tutorial_data.h"
#include "data/records/souvenir_data.h"
#include "data/records/table_text.h"

#include <fstream>
#include <sstream>

namespace records_test {
namespace {

void ResetRecords() {
  using namespace Aerivale;
  PlanetData::ResetAll();
  MemoryData::ResetAll();
  SouvenirData::ResetAll();
  ItemData::ResetAll();
  PreparationData::ResetAll();
  HarvestData::ResetAll();
  LightSpeedTravelData::ResetAll();
  DispelBonusData::ResetAll();
  FriendData::ResetAll();
  AchievementData::ResetAll();
  LoginBonusData::ResetAll();
  MemoryPuzzleData::ResetAll();
  RandomDialog::ResetAll();
  ReviewTutorialData::ResetAll();
  MemoryData::onMemoryListLoaded = nullptr;
  MemoryData::photoSource = nullptr;
  TableText::SetLookup(nullptr);
}

}  // namespace

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/records_fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RecordsTest::SetUp() { ResetRecords(); }

void RecordsTest::TearDown() { ResetRecords(); }

}  // namespace records_test

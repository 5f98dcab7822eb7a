/*
 * Gives every save test its own temporary folder and points the save code's static path at it,
 * then loads record tables from CSV text through one shared factory. The tables, save path,
 * current save and achievement callback are static and shared with the code under test, so a test
 * loads tables and makes a save before it relies on them. NewCurrentSave does this in the needed
 * order, and the destructor lets go of the current save before the folder is deleted.
 */
#include "save_fixture.h"

#include "data/records/achievement_data.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/item_data.h"
#include "data/records/login_bonus_data.h"
#include "data/records/memory_data.h"
#include "data/records/planet_data.h"
#include "data/records/preparation_data.h"
#include "data/records/souvenir_data.h"
#include "platform/files/durable_file.h"

#include <fstream>
#include <random>
#include <sstream>

namespace save_test {

namespace {

// A file that can't be opened gives an empty string, not an error. Binary mode keeps line ends
// exactly as they are on disk.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fixture(const std::string& name) {
  return ReadText(std::string(AERIVALE_TEST_DATA) + "/records_fixtures/" + name);
}

// Takes the bare table name, such as "planets", and climbs two levels from the test data to reach
// the game's content.
std::string Shipped(const std::string& name) {
  return ReadText(std::string(AERIVALE_TEST_DATA) + "/../../content/tables/" + name + ".csv");
}

}  // namespace

SaveTest::SaveTest() {
  std::random_device seed;
  // The random number keeps test runs on the same machine out of each other's folders.
  folder = std::filesystem::temp_directory_path() / ("aerivale-save-" + std::to_string(seed()));
  std::filesystem::create_directories(folder);
  Aerivale::GameSave::savePath = (folder / "Saves").string();
  engine::Log::SetEchoToStandardError(false);
}

SaveTest::~SaveTest() {
  Aerivale::GameSave::SetCurrent(nullptr);
  // The overload taking an error code doesn't throw when removal fails; an exception leaving a
  // destructor would end the whole test run.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void SaveTest::LoadTables() {
  using namespace Aerivale;
  FriendData::LoadFriendCSV(Fixture("friends.csv"), factory);
  AchievementData::LoadAchievementCSV(Fixture("achievements.csv"), factory);
  ItemData::LoadCrystalCSV(Fixture("crystals.csv"), factory);
  ItemData::LoadEquipmentCSV(Fixture("equipment.csv"), factory);
  SouvenirData::LoadSouvenirCSV(Fixture("souvenirs.csv"), factory);
  MemoryData::LoadMemoryCSV(Fixture("memories.csv"), factory);
  HarvestData::LoadHarvestCSV(Fixture("harvests.csv"), factory);
}

void SaveTest::LoadShippedTables() {
  using namespace Aerivale;
  ItemData::ResetAll();  // the item loaders add to one shared lookup
  PlanetData::LoadPlanetCSV(Shipped("planets"), factory);
  MemoryData::LoadMemoryCSV(Shipped("memories"), factory);
  SouvenirData::LoadSouvenirCSV(Shipped("souvenirs"), factory);
  ItemData::LoadCrystalCSV(Shipped("crystals"), factory);
  ItemData::LoadEquipmentCSV(Shipped("equipment"), factory);
  ItemData::LoadPowerUpCSV(Shipped("power_ups"), factory);
  PreparationData::LoadPreparationCSV(Shipped("preparations"), factory);
  HarvestData::LoadHarvestCSV(Shipped("harvests"), factory);
  AchievementData::LoadAchievementCSV(Shipped("achievements"), factory);
  FriendData::LoadFriendCSV(Shipped("friends"), factory);
  DispelBonusData::LoadDispelBonusCSV(Shipped("dispel_bonuses"), factory);
  LoginBonusData::LoadLoginBonusCSV(Shipped("login_bonus"), factory);
  // Catches a wrong content path, which would otherwise pass as empty text. A failed ASSERT
  // returns only from this function, so NewCurrentSave would still carry on.
  ASSERT_EQ(MemoryData::memoryList.size(), 402u);
}

Aerivale::GameSave& SaveTest::NewCurrentSave() {
  LoadShippedTables();
  Aerivale::GameSave::completeMemoryList = Aerivale::GameSave::GetCompleteMemoryList();
  Aerivale::GameSave::SetCurrent(Aerivale::GameSave::New());
  Aerivale::GameSave::currentSave->SetAllData();
  // Hooked up after SetAllData, so notices doesn't count what this set-up reports.
  Aerivale::GameSave::onAchievementProgress = [this] { ++notices; };
  return *Aerivale::GameSave::currentSave;
}

// Every id gets the same four stages, reached at travel amounts 1 to 4 and each paying one
// dandelion. An empty list leaves only the header row.
void SaveTest::SetAchievementTable(const std::vector<std::string>& ids) {
  std::string csv =
      "ID,Completed Description,Non Complete Description,Stage1 Requirement,Stage1 Reward,Stage2 Requirement,"
      "Stage2 Reward,Stage3 Requirement,Stage3 Reward,Stage4 Requirement,Stage4 Reward\n";
  for (const std::string& id : ids) {
    csv += id +
           ",Done,Stage,TravelAmount:1,Dandelion:1,TravelAmount:2,Dandelion:1,TravelAmount:3,Dandelion:1,"
           "TravelAmount:4,Dandelion:1\n";
  }
  Aerivale::AchievementData::LoadAchievementCSV(csv, factory);
}

std::string SaveTest::FileBytes() const { return platform::ReadWholeFile(SaveFile()).value_or("<none>"); }

std::string SaveTest::Sample(const std::string& name) {
  return std::string(AERIVALE_TEST_DATA) + "/app/" + name;
}

}  // namespace save_test

/*
 * Pairs the name of each data table with the static function that loads it, as one ordered list.
 * Keep a new entry behind the tables its loader reads from.
 */
#include "app/shell/start_up_tables.h"

#include "app/save/save_records.h"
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

const std::vector<StartUpTable>& StartUpTables() {
  using namespace Aerivale;
  // The list is built on the first call and then kept, so the returned reference stays valid for
  // callers that hold on to it. C++ runs this initialisation once even if two threads make the
  // first call together. The loaders are plain function pointers, so an entry needs a static
  // function with exactly the signature of StartUpTable::load.
  static const std::vector<StartUpTable> tables = {
      {"planets", &PlanetData::LoadPlanetCSV},
      {"memories", &MemoryData::LoadMemoryCSV},
      {"souvenirs", &SouvenirData::LoadSouvenirCSV},
      {"crystals", &ItemData::LoadCrystalCSV},
      {"equipment", &ItemData::LoadEquipmentCSV},
      {"power_ups", &ItemData::LoadPowerUpCSV},
      {"preparations", &PreparationData::LoadPreparationCSV},
      {"harvests", &HarvestData::LoadHarvestCSV},
      {"achievements", &AchievementData::LoadAchievementCSV},
      {"friends", &FriendData::LoadFriendCSV},
      {"light_speed", &LightSpeedTravelData::LoadLightSpeedTravelCSV},
      {"random_dialogues", &RandomDialog::LoadRandomDialogCSV},
      {"dispel_bonuses", &DispelBonusData::LoadDispelBonusCSV},
      {"puzzles", &MemoryPuzzleData::LoadMemoryPuzzleCSV},
      {"login_bonus", &LoginBonusData::LoadLoginBonusCSV},
      {"tutorial_review", &ReviewTutorialData::LoadReviewTutorialCSV},
      {"song_prices", &MusicGameData::LoadPricing},
  };
  return tables;
}

// The reset of every record container, run by the engine's shutdown so that a process can start
// the game again with tables read afresh.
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
#include "data/records/player_progress.h"
#include "data/records/preparation_data.h"
#include "data/records/random_dialog.h"
#include "data/records/review_tutorial_data.h"
#include "data/records/souvenir_data.h"
#include "data/records/table_records.h"
#include "engine/scene/world.h"

namespace Aerivale {

void ResetRecordTables() {
  PlanetData::ResetAll();
  MemoryData::ResetAll();
  SouvenirData::ResetAll();
  ItemData::ResetAll();
  PreparationData::ResetAll();
  HarvestData::ResetAll();
  LightSpeedTravelData::ResetAll();
  FriendData::ResetAll();
  AchievementData::ResetAll();
  LoginBonusData::ResetAll();
  MemoryPuzzleData::ResetAll();
  RandomDialog::ResetAll();
  ReviewTutorialData::ResetAll();
  DispelBonusData::ResetAll();
}

void RegisterRecordsShutdown() {
  static const bool registered = [] {
    engine::World::Instance().AtShutdown([] {
      ResetRecordTables();
      // The save that registered itself is gone with the shutdown; the next one registers anew.
      PlayerProgress::Register(nullptr);
    });
    return true;
  }();
  (void)registered;
}

}  // namespace Aerivale

// The save's side of journeys: the end of a journey with its gains, the travel log, the
// light-speed and time-jump charges, and which dandelion slots may be chosen.
#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "data/records/dispel_bonus_data.h"
#include "engine/core/checked.h"

#include <algorithm>
#include <cstdlib>

namespace Aerivale {

namespace {

constexpr const char* kHarvestLog = "GainDandelionHarvest_Log";
constexpr const char* kCrystalPurchaseLog = "SpendDandelionMake2_Log";
constexpr size_t kMaxTravelLogs = 30;
// The preparation table's requirement of a number of owned memories.
constexpr const char* kMemoryAmount = "memoryAmount";

// Two entries of one kind written within a minute of each other, in either order.
bool WithinAMinute(const TravelLog& a, const TravelLog& b) {
  return std::llabs(a.timeCreated.ticks - b.timeCreated.ticks) < engine::TimeSpan::kTicksPerMinute;
}

// Newest first; entries of equal time keep their order. An insertion sort: the log is short and
// nearly always sorted but for the entry just added.
void SortNewestFirst(std::vector<TravelLog>& logs) {
  for (size_t i = 1; i < logs.size(); ++i) {
    for (size_t j = i; j > 0 && logs[j - 1].timeCreated.ticks < logs[j].timeCreated.ticks; --j) {
      std::swap(logs[j - 1], logs[j]);
    }
  }
}

}  // namespace

void GameSave::TravelEndResult(std::vector<ReceiveItem>& receivingItems, const std::string& planet) {
  TotalTravelCount(engine::SaturatingAdd(TotalTravelCount(), 1));
  if (std::find(planetVisited.begin(), planetVisited.end(), planet) == planetVisited.end()) {
    planetVisited.push_back(planet);
    AddTravelLog(TravelLog::FirstVisit(planet));
    NoticeCheck();
  }
  TravelLog result("TravelLog_OnTravelBackResult", planet, TimeManager::NowUTC());
  for (ReceiveItem& gain : receivingItems) {
    gain.ProcessForView(*this);
    gain.AddTravelLog(result);
    gain.AddItemToSave(*this);
  }
  AddTravelLog(std::move(result));
  // What the journey brought may have met other memories' earn requirements; they follow the
  // journey's own gains in the reveal.
  for (const std::string& id : MemoryData::CheckIfEarnMemories()) {
    ReceiveItem earned(ReceiveItem::GainType::MemorySeed, id, 1);
    earned.ProcessForView(*this);
    earned.AddItemToSave(*this);
    receivingItems.push_back(std::move(earned));
    AddTravelLog(TravelLog::EarnHome(id));
  }
  currentTravel = nullptr;
  Save(*this);
}

// Harvests and crystal purchases within a minute join the newest entry, so that a player who
// taps the field for a while reads one line.
void GameSave::AddTravelLog(TravelLog log) {
  TravelLog* newest = travelLogs.empty() ? nullptr : &travelLogs.front();
  const bool sameKind = newest && newest->keyForLog == log.keyForLog && WithinAMinute(*newest, log);
  const bool merge = sameKind && (log.keyForLog == kHarvestLog ||
                                  (log.keyForLog == kCrystalPurchaseLog && newest->itemID == log.itemID));
  if (merge) {
    newest->timeCreated = log.timeCreated;
    newest->dandelionCount = engine::SaturatingAdd(newest->dandelionCount, log.dandelionCount);
    newest->totalDandelionCount = log.totalDandelionCount;
    if (log.keyForLog == kCrystalPurchaseLog)
      newest->amount = engine::SaturatingAdd(newest->amount, log.amount);
  } else {
    travelLogs.push_back(std::move(log));
  }
  SortNewestFirst(travelLogs);
  if (travelLogs.size() > kMaxTravelLogs) travelLogs.pop_back();
}

// ---- charges ----

int32_t GameSave::FullLightSpeedCharges() {
  return engine::SaturatingAdd(MAX_CHARGES_LIGHT_TRAVEL, DispelBonusData::GetTotalLightSpeedTravel());
}

bool GameSave::ConsumeLightSpeed() {
  if (lightTravelCharges <= 0) return false;
  if (lightTravelCharges == FullLightSpeedCharges())
    lightTravelChargeTime = ToStreamTime(TimeManager::NowUTC());
  lightTravelCharges -= 1;
  return true;
}

// Measured on the guarded clock, so setting the device clock back never shortens the wait
// below the time up to the last write.
void GameSave::CheckRefillLightSpeed() {
  const int32_t full = FullLightSpeedCharges();
  if (lightTravelCharges < full) {
    if (TimeManager::NowUTC() - ToDateTime(lightTravelChargeTime) >= engine::TimeSpan::FromHours(1)) {
      lightTravelCharges = full;
    }
  } else if (lightTravelCharges > full) {
    lightTravelCharges = full;
  }
}

void GameSave::OnNewDay() {
  jumpTimeCharges = MAX_CHARGES_JUMP_TIME;
  Save(*this);
}

bool GameSave::IsDandelionSlotUnlocked(const PreparationData& data) const {
  if (data.type != PreparationData::Type::Dandelion) return false;
  const int32_t needed =
      data.unlockRequirement.requireObject == kMemoryAmount ? data.unlockRequirement.amount : 0;
  return TotalMemoryCount() >= needed;
}

}  // namespace Aerivale

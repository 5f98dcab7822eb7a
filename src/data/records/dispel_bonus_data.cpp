/*
 * Loads the dispel bonuses and sums them for the current save. Each row keeps its bonus as a
 * target and a value in text, and the Bonus getters turn the value into a number only when the
 * target matches. The four totals share one walk over the static list, each passing its own
 * getter. Nothing is cached, so a newly dispelled memory counts at the next call, and before a
 * load each total is 0.
 */
#include "data/records/dispel_bonus_data.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"
#include "engine/core/checked.h"

#include <type_traits>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

namespace {

// Walks the rows that count for the current save and adds what each gives.
template <class T, class Value>
T Total(Value value) {
  const PlayerProgress& progress = PlayerProgress::Current();
  T total{};
  for (const auto& [id, row] : DispelBonusData::dispelBonusList) {
    if (!progress.UnlockAllMemories() && !progress.IsDispelled(row->dispelID)) continue;
    // Whole numbers are added with saturation because signed overflow is undefined in C++; floats
    // can use plain addition.
    if constexpr (std::is_integral_v<T>)
      total = engine::SaturatingAdd(total, value(row->bonus));
    else
      total += value(row->bonus);
  }
  return total;
}

}  // namespace

// A row with another target gives 0, so a total can ask this of each row without sorting them by
// kind first.
float DispelBonusData::Bonus::GetHarvestReduce() const {
  return target == HARVEST_SPEED_REDUCE ? EffectFloat(value) : 0.0f;
}

int32_t DispelBonusData::Bonus::GetHarvestBonus() const {
  return target == HARVEST_BONUS ? EffectInt(value) : 0;
}

float DispelBonusData::Bonus::GetFriendCooldownReduce() const {
  return target == FRIEND_COOLDOWN_REDUCE ? EffectFloat(value) : 0.0f;
}

int32_t DispelBonusData::Bonus::GetLightSpeedTravel() const {
  return target == LIGHT_SPEED_TRAVEL ? EffectInt(value) : 0;
}

// Clears the list before checking the read, so a failed load leaves no bonuses, and publishes the
// new rows only after the loop.
void DispelBonusData::LoadDispelBonusCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  dispelBonusList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(keyID, Cell::String);
  csvFactory.DefineField(keyDescription, Cell::String);
  csvFactory.DefineField(keyBonus, Cell::String);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto record = std::make_shared<DispelBonusData>();
    csvFactory.GetString(keyID, row, record->dispelID);
    csvFactory.GetString(keyDescription, row, record->bonusDescription);
    std::string cell;
    // Taken as plain text and split below, because the target decides whether the value is later
    // read as a float or an integer.
    csvFactory.GetString(keyBonus, row, cell);
    // A cell the pair grammar rejects grants nothing: its target and value stay empty.
    if (!Tabra::CSVUtility::CSVLineToKeyValue(cell, record->bonus.target, record->bonus.value)) {
      record->bonus = {};
    }
    // The id must be copied before the record is moved from.
    std::string id = record->dispelID;
    AddUnique(rows, id, Ref(std::move(record)), "dispel bonus", id);
  }
  dispelBonusList = std::move(rows);
}

float DispelBonusData::GetTotalHarvestReduce() {
  return Total<float>([](const Bonus& bonus) { return bonus.GetHarvestReduce(); });
}

// With dispelled rows worth HarvestBonus 2, LightSpeedTravel 1 and HarvestBonus 3, the walk adds
// 2, 0 and 3 and returns 5.
int32_t DispelBonusData::GetTotalHarvestBonus() {
  return Total<int32_t>([](const Bonus& bonus) { return bonus.GetHarvestBonus(); });
}

float DispelBonusData::GetTotalFriendCooldownReduce() {
  return Total<float>([](const Bonus& bonus) { return bonus.GetFriendCooldownReduce(); });
}

int32_t DispelBonusData::GetTotalLightSpeedTravel() {
  return Total<int32_t>([](const Bonus& bonus) { return bonus.GetLightSpeedTravel(); });
}

void DispelBonusData::ResetAll() { dispelBonusList = {}; }

}  // namespace Aerivale

/*
 * Loads the harvest table into a shared map and turns elapsed minutes into a growth stage with its
 * yield. A load empties the map first and fills it only after the last row, so a row that throws
 * leaves it empty.
 */
#include "data/records/harvest_data.h"

#include "data/records/table_records.h"

#include <algorithm>
#include <cstdlib>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

bool HarvestData::UnlockRequirement::CheckRequirement() const {
  return RequirementMet(requireObject, amount, ItemRequirementWord::Item);
}

void HarvestData::LoadHarvestCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  harvestList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_TIME_USED, Cell::IntKeyIntDictionary);
  csvFactory.DefineField(COLUMN_UNLOCK_REQUIREMENT, Cell::KeyIntegerValue);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto slot = std::make_shared<HarvestData>();
    csvFactory.GetString(COLUMN_ID, row, slot->ID);
    csvFactory.GetIntKeyIntDictionary(COLUMN_TIME_USED, row, slot->timeUsed);
    // The parsed cell as written: the constructor's clamp does not apply.
    csvFactory.GetKeyIntValue(COLUMN_UNLOCK_REQUIREMENT, row, slot->unlockRequirement.requireObject,
                              slot->unlockRequirement.amount, 0);
    // Copied out first, because the call below moves the pointer and its arguments have no fixed
    // order of evaluation.
    std::string id = slot->ID;
    AddUnique(rows, id, Ref(std::move(slot)), "harvest", id);
  }
  harvestList = std::move(rows);
}

// With steps 10:1, 20:3 and 30:5 and a factor of 0.5, the thresholds are 5, 15 and 30. At 16
// minutes two steps are reached, so amount is 3 and the stage is STAGE_GROW2.
int32_t HarvestData::GetDeservedDandelionByPassedTime(float passedTime, float percentageDiscount,
                                                      int32_t& amount) const {
  int32_t steps = static_cast<int32_t>(timeUsed->size());
  int32_t reached = 0;
  float sum = 0;
  amount = 0;
  for (auto& [minutes, yield] : *timeUsed) {
    sum += static_cast<float>(minutes);
    // A step is reached once the time equals its scaled running sum.
    if (passedTime < sum * percentageDiscount) break;
    amount = yield;
    ++reached;
  }
  // Without this exit, a two-step row with nothing reached would answer STAGE_GROW1.
  if (reached == 0) return STAGE_HARVESTED;
  switch (std::abs(steps - reached)) {
    case 0: return STAGE_GROW3;
    case 1: return STAGE_GROW2;
    case 2: return STAGE_GROW1;
    default: return STAGE_HARVESTED;  // a slot of more than three steps shows nothing early on
  }
}

void HarvestData::ResetAll() { harvestList = {}; }

}  // namespace Aerivale

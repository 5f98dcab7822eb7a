// The harvest table: each dandelion slot of the island with its growth steps, the dandelions a
// harvest gives once a step is reached, and what unlocks the slot.
#pragma once

#include "data/csv/csv_factory.h"
#include "data/records/requirement_cell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class HarvestData {
 public:
  struct UnlockRequirement : RequirementCell<UnlockRequirement> {
    using RequirementCell::RequirementCell;
    // "memoryAmount": enough owned memories; an id containing "Item": enough of that item owned.
    // Anything else is met.
    bool CheckRequirement() const;
  };

  // The stages of the dandelion field that GetDeservedDandelionByPassedTime answers.
  static constexpr int32_t STAGE_HARVESTED = 4;
  static constexpr int32_t STAGE_GROW3 = 3;
  static constexpr int32_t STAGE_GROW2 = 2;
  static constexpr int32_t STAGE_GROW1 = 1;

  using Ref = std::shared_ptr<const HarvestData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_TIME_USED = "Time used";
  static constexpr const char* COLUMN_UNLOCK_REQUIREMENT = "Unlock Requirement";

  std::string ID;
  // Growth steps in table order: the minutes each takes to the dandelions a harvest then gives.
  Tabra::Shared<Tabra::IntKeyIntMap> timeUsed = Tabra::CSVUtility::EmptyIntKeyIntDictionaryValue();
  UnlockRequirement unlockRequirement;

  // Slot id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> harvestList;

  static void LoadHarvestCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // The stage reached after passedTime minutes with every step scaled by percentageDiscount,
  // and the yield of the last step reached (0 for none).
  int32_t GetDeservedDandelionByPassedTime(float passedTime, float percentageDiscount, int32_t& amount) const;

  static void ResetAll();
};

inline Tabra::CSVMap<std::string, HarvestData::Ref> HarvestData::harvestList;

}  // namespace Aerivale

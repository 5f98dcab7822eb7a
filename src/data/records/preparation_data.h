// The preparation table: the options of the journey preparation window by kind. A dandelion slot
// says what a journey costs, which planet distance it reaches, how its drawn hours are multiplied,
// and how many memories and souvenirs it may bring.
#pragma once

#include "data/records/planet_data.h"
#include "data/records/requirement_cell.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Aerivale {

class PreparationData {
 public:
  enum class Type : int32_t { Dandelion = 0, Crystal = 1, Equipment = 2 };

  struct UnlockRequirement : RequirementCell<UnlockRequirement> {
    using RequirementCell::RequirementCell;
    // "memoryAmount": enough owned memories; an id containing "Item_": enough of that item owned.
    // Anything else is met.
    bool CheckRequirement() const;
  };

  using Ref = std::shared_ptr<const PreparationData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_DESCRIPTION = "Description";
  static constexpr const char* COLUMN_UNLOCK_REQUIREMENT = "Unlock Requirement";
  static constexpr const char* COLUMN_TYPE = "Type";
  static constexpr const char* COLUMN_DISTANCE = "Distance";
  static constexpr const char* COLUMN_NUMBER_OF_MEMORY = "Number of Memory";
  static constexpr const char* COLUMN_NUMBER_OF_SOUVENIR = "Number of Souvenir";
  static constexpr const char* COLUMN_TIME_MULTIPLY = "Time Multiply";
  static constexpr const char* COLUMN_REQUIRE_AMOUNT = "Require Amount";

  std::string ID;
  std::string description;
  UnlockRequirement unlockRequirement;
  PlanetData::Distance distance = PlanetData::Distance::Close;
  Type type = Type::Dandelion;
  // Number of memories (or souvenirs) to its draw weight.
  Tabra::Shared<Tabra::IntKeyIntMap> memoryAmountWeight = Tabra::CSVUtility::EmptyIntKeyIntDictionaryValue();
  Tabra::Shared<Tabra::IntKeyIntMap> souvenirAmountWeight =
      Tabra::CSVUtility::EmptyIntKeyIntDictionaryValue();
  int32_t timeMultiply = 0;
  // Dandelions spent when the journey starts.
  int32_t requireAmount = 0;

  // Id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> preparationList;

  static void LoadPreparationCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // New tables with the row's entries in their order, for the journey to change and draw from.
  Tabra::IntKeyIntMap GetMemoryAmountWeightingsForCalculation() const;
  Tabra::IntKeyIntMap GetSouvenirAmountWeightingsForCalculation() const;

  static int32_t DandelionSlotAvailable();
  // The dandelion slots in table order.
  static std::vector<Ref> GetAllDandelionOptions();
  static std::vector<Ref> GetAllCrystalData();

  static void ResetAll();
};

inline Tabra::CSVMap<std::string, PreparationData::Ref> PreparationData::preparationList;

}  // namespace Aerivale

template <>
struct Tabra::CSVEnum<Aerivale::PreparationData::Type> {
  static constexpr std::string_view name = "PreparationData.Type";
  static constexpr std::pair<std::string_view, int> members[] = {
      {"Dandelion", 0}, {"Crystal", 1}, {"Equipment", 2}};
};

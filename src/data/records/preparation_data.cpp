/*
 * Loads the options of the preparation window and serves them by kind. Rows are gathered in a
 * local map that replaces preparationList once all are read, and the queries by type share one
 * scan of that table. The amount weights are returned by value, so a journey can alter its copy
 * while the loaded row stays as it was.
 */
#include "data/records/preparation_data.h"

#include "data/records/table_records.h"

#include <algorithm>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

bool PreparationData::UnlockRequirement::CheckRequirement() const {
  // The last argument selects the "Item_" spelling as the mark of an item id; the cell's two parts
  // go to the shared check unchanged.
  return RequirementMet(requireObject, amount, ItemRequirementWord::ItemUnderscore);
}

void PreparationData::LoadPreparationCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  // Emptied before the check, so after a failed load the queries below return empty lists and a
  // slot count of 0.
  preparationList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_DESCRIPTION, Cell::String);
  csvFactory.DefineField(COLUMN_UNLOCK_REQUIREMENT, Cell::KeyIntegerValue);
  csvFactory.DefineField(COLUMN_TYPE, Cell::Enum);
  csvFactory.DefineField(COLUMN_DISTANCE, Cell::Enum);
  csvFactory.DefineField(COLUMN_NUMBER_OF_MEMORY, Cell::IntKeyIntDictionary);
  csvFactory.DefineField(COLUMN_NUMBER_OF_SOUVENIR, Cell::IntKeyIntDictionary);
  csvFactory.DefineField(COLUMN_TIME_MULTIPLY, Cell::Integer);
  csvFactory.DefineField(COLUMN_REQUIRE_AMOUNT, Cell::Integer);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto option = std::make_shared<PreparationData>();
    csvFactory.GetString(COLUMN_ID, row, option->ID);
    csvFactory.GetString(COLUMN_DESCRIPTION, row, option->description);
    // The parsed cell as written: the constructor's clamp does not apply.
    csvFactory.GetKeyIntValue(COLUMN_UNLOCK_REQUIREMENT, row, option->unlockRequirement.requireObject,
                              option->unlockRequirement.amount, 0);
    csvFactory.GetEnum(COLUMN_TYPE, row, option->type, Type::Dandelion);
    csvFactory.GetEnum(COLUMN_DISTANCE, row, option->distance, PlanetData::Distance::Close);
    csvFactory.GetIntKeyIntDictionary(COLUMN_NUMBER_OF_MEMORY, row, option->memoryAmountWeight);
    csvFactory.GetIntKeyIntDictionary(COLUMN_NUMBER_OF_SOUVENIR, row, option->souvenirAmountWeight);
    csvFactory.GetInt(COLUMN_TIME_MULTIPLY, row, option->timeMultiply, 0);
    csvFactory.GetInt(COLUMN_REQUIRE_AMOUNT, row, option->requireAmount, 0);
    // Kept apart from the row, since the next call moves option while still using the id as key
    // and label.
    std::string id = option->ID;
    AddUnique(rows, id, Ref(std::move(option)), "preparation", id);
  }
  preparationList = std::move(rows);
}

Tabra::IntKeyIntMap PreparationData::GetMemoryAmountWeightingsForCalculation() const {
  // Dereferenced without a test, so the pointer must never be null; the member's initialiser gives
  // a new row an empty table to start from.
  return *memoryAmountWeight;
}

Tabra::IntKeyIntMap PreparationData::GetSouvenirAmountWeightingsForCalculation() const {
  return *souvenirAmountWeight;
}

namespace {

// Walks the whole table at each call and keeps its order, so the result reflects the rows loaded
// at that moment. The returned list shares ownership of the rows and outlives a reload.
std::vector<PreparationData::Ref> OfType(PreparationData::Type type) {
  std::vector<PreparationData::Ref> options;
  for (auto& [id, option] : PreparationData::preparationList) {
    if (option->type == type) options.push_back(option);
  }
  return options;
}

}  // namespace

// Counts by building the full list. Only the type matters: a dandelion row whose unlockRequirement
// is not met is counted as well.
int32_t PreparationData::DandelionSlotAvailable() {
  return static_cast<int32_t>(GetAllDandelionOptions().size());
}

std::vector<PreparationData::Ref> PreparationData::GetAllDandelionOptions() {
  return OfType(Type::Dandelion);
}

std::vector<PreparationData::Ref> PreparationData::GetAllCrystalData() { return OfType(Type::Crystal); }

// Lists already handed out keep their rows; only later queries see the empty table.
void PreparationData::ResetAll() { preparationList = {}; }

}  // namespace Aerivale

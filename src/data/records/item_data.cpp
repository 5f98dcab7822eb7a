// The item tables' loaders and the base row's lookups.
#include "data/records/item_data.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"

#include <algorithm>
#include <vector>

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// The steps the three loaders share. The kind's container is replaced at once; the rows reach it
// and the shared lookup only when the whole table has been read, so a table that raises leaves the
// lookup as it was.
template <class Row, class Define, class Read>
void LoadItems(std::string_view csvData, Tabra::CSVFactory& csvFactory,
               Tabra::CSVMap<std::string, std::shared_ptr<const Row>>& kindList, std::string_view table,
               Define defineColumns, Read readRow) {
  // Columns are defined before any row is read, and defineColumns adds the kind's own to the
  // shared ones.
  TableRead read(csvFactory, csvData);
  kindList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(ItemData::COLUMN_ID, Cell::String);
  csvFactory.DefineField(ItemData::COLUMN_TYPE, Cell::Enum);
  csvFactory.DefineField(ItemData::COLUMN_NAME, Cell::String);
  csvFactory.DefineField(ItemData::COLUMN_PRICE, Cell::Integer);
  csvFactory.DefineField(ItemData::COLUMN_DESCRIPTION, Cell::String);
  csvFactory.DefineField(ItemData::COLUMN_UNLOCK_REQUIREMENT, Cell::KeyIntegerValue);
  defineColumns();

  Tabra::CSVMap<std::string, std::shared_ptr<const Row>> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto item = std::make_shared<Row>();
    readRow(*item, row);
    std::string id = item->ID;
    // Ids must be unique across all three kinds, while AddUnique covers repeats within this table.
    // Rows from an earlier load of the same kind also count, so reading the same ids again needs
    // ResetAll first.
    if (ItemData::itemList.count(id)) {
      throw TableError("Repeated id \"" + id + "\" in the " + std::string(table) +
                       " table: another item table holds it");
    }
    AddUnique(rows, id, std::shared_ptr<const Row>(std::move(item)), table, id);
  }
  // Both maps share the same row objects. This loop has to come before the move, which gives up
  // the contents of rows.
  for (auto& [id, item] : rows) ItemData::itemList.emplace(id, item);
  kindList = std::move(rows);
}

}  // namespace

bool ItemData::UnlockRequirement::CheckUnlocked() const {
  // The bound is inclusive: an amount of 10 is met by exactly 10 owned memories.
  return requireObject == "MemoryAmount" && PlayerProgress::Current().TotalMemoryCount() >= amount;
}

void ItemData::ReadBase(const Tabra::CSVFactory& csvFactory, int row) {
  csvFactory.GetString(COLUMN_ID, row, ID);
  // The type comes from the cell, not from the loader that reads the row.
  csvFactory.GetEnum(COLUMN_TYPE, row, type, Type::Crystal);
  csvFactory.GetString(COLUMN_NAME, row, name);
  csvFactory.GetInt(COLUMN_PRICE, row, price, 0);
  csvFactory.GetString(COLUMN_DESCRIPTION, row, description);
  // The parsed cell as written: the constructor's clamp does not apply.
  csvFactory.GetKeyIntValue(COLUMN_UNLOCK_REQUIREMENT, row, unlockRequirement.requireObject,
                            unlockRequirement.amount, 0);
}

void CrystalData::Read(const Tabra::CSVFactory& csvFactory, int row) {
  ReadBase(csvFactory, row);
  csvFactory.GetEnumKeyIntValue(COLUMN_RARITY_EFFECT, row, rarityEffect.rarity, rarityEffect.weight,
                                MemoryData::Rarity::N, 0);
  // Resets the rarity as well, so an effect without weight carries no leftover rarity. Only
  // exactly 0 is replaced.
  if (rarityEffect.weight == 0) rarityEffect = RarityEffect::Empty;
  csvFactory.GetFloat(COLUMN_EXTRA_MEMORY, row, extraMemory, 0);
  csvFactory.GetFloat(COLUMN_EXTRA_SOUVENIR, row, extraSouvenir, 0);
  csvFactory.GetInt(COLUMN_LIMIT, row, limit, 0);
  csvFactory.GetDictionary(COLUMN_OTHER_EFFECTS, row, otherEffects);
}

void EquipmentData::Read(const Tabra::CSVFactory& csvFactory, int row) {
  ReadBase(csvFactory, row);
  // An empty map is passed rather than null, because ProcessElementEffect dereferences
  // elementEffect without a check.
  csvFactory.GetEnumKeyDictionary(COLUMN_ELEMENT_EFFECT, row, elementEffect,
                                  Tabra::Shared<ElementEffects>(std::make_shared<ElementEffects>()));
  // The neutral value is 1 here, since ProcessTimeEffect multiplies by it: a 6-hour trip stays 6
  // hours, where 0 would wipe it out.
  csvFactory.GetFloat(COLUMN_TIME_EFFECT, row, timeEffect, 1);
  csvFactory.GetDictionary(COLUMN_OTHER_EFFECTS, row, otherEffects);
}

void ItemData::LoadCrystalCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  // Read is private, and the lambda may call it only because it is written inside a member of
  // ItemData, which CrystalData declares a friend. LoadItems could not call it directly. Both
  // lambdas run before this call returns, so capturing by reference is enough.
  LoadItems<CrystalData>(
      csvData, csvFactory, CrystalData::crystalList, "crystal",
      [&] {
        csvFactory.DefineField(CrystalData::COLUMN_RARITY_EFFECT, Cell::EnumKeyIntValue);
        csvFactory.DefineField(CrystalData::COLUMN_EXTRA_MEMORY, Cell::Float);
        csvFactory.DefineField(CrystalData::COLUMN_EXTRA_SOUVENIR, Cell::Float);
        csvFactory.DefineField(CrystalData::COLUMN_LIMIT, Cell::Integer);
        csvFactory.DefineField(CrystalData::COLUMN_OTHER_EFFECTS, Cell::Dictionary);
      },
      [&](CrystalData& crystal, int row) { crystal.Read(csvFactory, row); });
}

void ItemData::LoadEquipmentCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  LoadItems<EquipmentData>(
      csvData, csvFactory, EquipmentData::equipmentList, "equipment",
      [&] {
        csvFactory.DefineField(EquipmentData::COLUMN_ELEMENT_EFFECT, Cell::EnumKeyDictionary);
        csvFactory.DefineField(EquipmentData::COLUMN_TIME_EFFECT, Cell::Float);
        csvFactory.DefineField(EquipmentData::COLUMN_OTHER_EFFECTS, Cell::Dictionary);
      },
      [&](EquipmentData& equipment, int row) { equipment.Read(csvFactory, row); });
}

void ItemData::LoadPowerUpCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  // Power-ups keep no fields beyond the base row, so ReadBase alone fills them.
  LoadItems<PowerUpData>(
      csvData, csvFactory, PowerUpData::powerUpList, "power-up",
      [&] { csvFactory.DefineField(PowerUpData::COLUMN_EFFECT, Cell::EnumKeyIntDictionary); },
      [&](PowerUpData& powerUp, int row) { powerUp.ReadBase(csvFactory, row); });
}

bool ItemData::TryGetItemData(std::string_view itemID, Ref& data) {
  auto it = itemList.find(std::string(itemID));
  if (it == itemList.end()) {
    // On a miss the caller still gets a row it can dereference, so the return value is the only
    // sign that the id is unknown.
    data = std::make_shared<ItemData>();
    return false;
  }
  // The row behind this pointer may be a crystal, equipment or a power-up. ItemData has no virtual
  // members, so dynamic_cast cannot recover the kind; the kind's own list gives the typed pointer.
  data = it->second;
  return true;
}

// The four maps are cleared together, because ids left in itemList would make the next load throw.
// Rows still held through a Ref stay alive.
void ItemData::ResetAll() {
  itemList = {};
  CrystalData::crystalList = {};
  EquipmentData::equipmentList = {};
  PowerUpData::powerUpList = {};
}

}  // namespace Aerivale

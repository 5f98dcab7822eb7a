/*
 * Loads the friend table into a static list of shared, read-only rows and looks friends up by id.
 * The load is driven by small tables that pair a column name with a pointer to the member it
 * fills, and the same tables serve first to define the columns and then to read each row. Lookups
 * return none until a load has succeeded.
 */
#include "data/records/friend_data.h"

#include "data/records/table_records.h"

#include <algorithm>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// A negative amount becomes 0, so -3 is stored as 0.
FriendData::FriendReturnGift::FriendReturnGift(std::string resourceName, int32_t amount)
    : resourceName(std::move(resourceName)), amount(std::max(amount, 0)) {}

std::string FriendData::FriendReturnGift::ToString() const {
  return "Gift: " + resourceName + " Amount: " + std::to_string(amount);
}

// The old rows go before the read is checked, so a failed load leaves the list empty. The new ones
// are built aside and swapped in after the last row.
void FriendData::LoadFriendCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  friendList = {};
  if (!read.Loaded()) return;
  // Float columns in the order of the row's fields; a blank cell gives 0.
  const std::pair<const char*, float FriendData::*> floats[] = {
      {COLUMN_STAY_TIME_HOURS, &FriendData::stayTimeHours},
      {COLUMN_GIFT_COOLDOWN, &FriendData::giftCooldown},
      {COLUMN_FULL_FRIENDSHIP_GIFT, &FriendData::giftEffectivenessBonus},
      {COLUMN_FULL_FRIENDSHIP_STAY_TIME, &FriendData::stayTimeEffectivenessBonus},
      {COLUMN_FULL_FRIENDSHIP_REDUCE_TIME, &FriendData::reduceTravelTimeBonus},
      {COLUMN_GIFT_A_FRIENDSHIP, &FriendData::giftAFriendshipContribute},
      {COLUMN_GIFT_B_FRIENDSHIP, &FriendData::giftBFriendshipContribute},
      {COLUMN_GIFT_C_FRIENDSHIP, &FriendData::giftCFriendshipContribute},
      {COLUMN_FULL_FRIENDSHIP_APPEAR_TIME, &FriendData::reduceAppearTimeEffectivenessBonus},
      {COLUMN_APPEAR_TIME, &FriendData::appearCooldown},
  };
  // One entry covers both defining and reading a column, so the two can't drift apart. The member
  // type has to fit the getter used below: a gift for the key and integer pair, a float in the
  // table above.
  const std::pair<const char*, FriendReturnGift FriendData::*> gifts[] = {
      {COLUMN_GIFT_RETURN_A, &FriendData::returnGiftA},
      {COLUMN_GIFT_RETURN_B, &FriendData::returnGiftB},
      {COLUMN_GIFT_RETURN_C, &FriendData::returnGiftC},
  };
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_NAME, Cell::String);
  csvFactory.DefineField(COLUMN_SOUVENIR_RECEIVE_A, Cell::String);
  csvFactory.DefineField(COLUMN_SOUVENIR_RECEIVE_B, Cell::String);
  for (auto& [column, field] : gifts) csvFactory.DefineField(column, Cell::KeyIntegerValue);
  for (auto& [column, field] : floats) csvFactory.DefineField(column, Cell::Float);
  csvFactory.DefineField(COLUMN_MEMORY_AMOUNT, Cell::Integer);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto friendRow = std::make_shared<FriendData>();
    csvFactory.GetString(COLUMN_ID, row, friendRow->friendID);
    csvFactory.GetString(COLUMN_NAME, row, friendRow->name);
    csvFactory.GetString(COLUMN_SOUVENIR_RECEIVE_A, row, friendRow->receiveSouvenirA);
    csvFactory.GetString(COLUMN_SOUVENIR_RECEIVE_B, row, friendRow->receiveSouvenirB);
    // The parsed cells as written: the constructor's clamp does not apply.
    for (auto& [column, field] : gifts) {
      // The row is dereferenced first because shared_ptr has no ->* operator. gift is a reference,
      // so the getter writes straight into the row.
      auto& gift = (*friendRow).*field;
      csvFactory.GetKeyIntValue(column, row, gift.resourceName, gift.amount, 0);
    }
    for (auto& [column, field] : floats) csvFactory.GetFloat(column, row, (*friendRow).*field, 0);
    csvFactory.GetInt(COLUMN_MEMORY_AMOUNT, row, friendRow->requireMemoryCount, 0);
    // Keeps the id for the call below, where friendRow is moved from.
    std::string id = friendRow->friendID;
    AddUnique(rows, id, Ref(std::move(friendRow)), "friend", id);
  }
  friendList = std::move(rows);
}

// The mapping is fixed in code and does not consult the loaded table, so an id returned here may
// still have no row; pass it to Find and test the result.
std::string FriendData::AnimationToID(std::string_view animalID) {
  if (animalID == "Item_23") return "F10";
  if (animalID == "Item_24") return "F11";
  if (animalID == "Item_25") return "F12";
  return "";
}

// Returns a shared pointer, so the row stays valid for the caller even if the table is reloaded or
// reset. The result is null for an unknown id and must be tested.
FriendData::Ref FriendData::Find(std::string_view friendID) {
  auto it = friendList.find(std::string(friendID));
  return it == friendList.end() ? nullptr : it->second;
}

void FriendData::ResetAll() { friendList = {}; }

}  // namespace Aerivale

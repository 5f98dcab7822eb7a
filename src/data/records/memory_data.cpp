/*
 * Loads the memory table and answers which memories can be drawn, earned or shown. The rows
 * themselves are shared and constant; ownership, dispelled keys and the unlock-all switch come
 * from PlayerProgress at each call, so answers change with the player's progress and not with the
 * table. The list queries go through one filter and keep table order. Loading ends with a
 * callback, after the new list is in place.
 */
#include "data/records/memory_data.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"
#include "data/records/table_text.h"
#include "engine/core/format.h"

#include <array>

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// Memories that only the story hands out; a journey never draws them.
constexpr std::array<std::string_view, 3> kNeverDrawn = {"Memory_034", "Memory_049", "Memory_515"};

bool NeverDrawn(const std::string& id) {
  for (auto never : kNeverDrawn) {
    if (id == never) return true;
  }
  return false;
}

// Null means the row has no such condition, which callers treat differently from a condition that
// is not met.
const std::string* Requirement(const MemoryData& memory, const char* key) {
  auto it = memory.earnRequirements->find(key);
  return it == memory.earnRequirements->end() ? nullptr : &it->second;
}

// The "memoryAmount" condition: a whole number of owned memories, or "all" for every memory row
// but one.
bool MemoryAmountMet(const std::string& value) {
  int32_t owned = PlayerProgress::Current().TotalMemoryCount();
  // With 200 rows, 199 owned are enough. That leaves room for the memory carrying the condition,
  // which is itself still unowned when CheckIfEarnMemories tests it. The cast comes before the
  // subtraction, so an empty list gives -1 and not a huge unsigned number.
  if (value == "all") return owned >= static_cast<int32_t>(MemoryData::memoryList.size()) - 1;
  return owned >= EffectInt(value);
}

// Shares the rows instead of copying them, so a result stays usable after memoryList is replaced.
template <class Keep>
MemoryData::List Select(Keep keep) {
  MemoryData::List rows;
  for (auto& [id, memory] : MemoryData::memoryList) {
    if (keep(*memory)) rows.push_back(memory);
  }
  return rows;
}

}  // namespace

void MemoryData::LoadMemoryCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  {
    // The enclosing block ends the life of this object before the callback below runs.
    TableRead read(csvFactory, csvData);
    memoryList = {};
    if (read.Loaded()) {
      csvFactory.DefineField(COLUMN_ID, Cell::String);
      csvFactory.DefineField(COLUMN_PLANET, Cell::String);
      csvFactory.DefineField(COLUMN_RARITY, Cell::Enum);
      csvFactory.DefineField(COLUMN_TYPE, Cell::Enum);
      csvFactory.DefineField(COLUMN_REFUND, Cell::Integer);
      csvFactory.DefineField(COLUMN_FRIENDS, Cell::IntegerDictionary);
      csvFactory.DefineField(COLUMN_COSTUME, Cell::String);
      csvFactory.DefineField(COLUMN_UNLOCK_FROM_KEY, Cell::String);
      csvFactory.DefineField(COLUMN_EARN_REQUIREMENT, Cell::Dictionary);
      csvFactory.DefineField(COLUMN_KEY_REQUIREMENT, Cell::KeyIntegerValue);
      csvFactory.DefineField(COLUMN_START_DIALOG_ID, Cell::String);
      csvFactory.DefineField(COLUMN_START_REPLAY_ID, Cell::String);
      csvFactory.DefineField(COLUMN_IS_ENDING, Cell::Boolean);

      Tabra::CSVMap<std::string, Ref> rows;
      for (int row = 0; row < read.Rows(); ++row) {
        auto memory = std::make_shared<MemoryData>();
        csvFactory.GetString(COLUMN_ID, row, memory->memoryID);
        csvFactory.GetString(COLUMN_PLANET, row, memory->fromPlanet);
        csvFactory.GetEnum(COLUMN_RARITY, row, memory->rarity, Rarity::N);
        csvFactory.GetEnum(COLUMN_TYPE, row, memory->type, Type::Origin);
        csvFactory.GetInt(COLUMN_REFUND, row, memory->refundAmount, 0);
        csvFactory.GetIntDictionary(COLUMN_FRIENDS, row, memory->appearFriendWeights);
        csvFactory.GetString(COLUMN_COSTUME, row, memory->costume);
        csvFactory.GetString(COLUMN_UNLOCK_FROM_KEY, row, memory->unlockFromKey);
        csvFactory.GetDictionary(COLUMN_EARN_REQUIREMENT, row, memory->earnRequirements);
        csvFactory.GetKeyIntValue(COLUMN_KEY_REQUIREMENT, row, memory->keyUnlockRequirements.resourceID,
                                  memory->keyUnlockRequirements.requireAmount, 0);
        csvFactory.GetString(COLUMN_START_DIALOG_ID, row, memory->startingDialogID);
        csvFactory.GetString(COLUMN_START_REPLAY_ID, row, memory->replayDialogID);
        csvFactory.GetBoolean(COLUMN_IS_ENDING, row, memory->isEnding);
        std::string id = memory->memoryID;
        // A repeated id must not replace the earlier row, and the list is published only after the
        // last row has passed.
        AddUnique(rows, id, Ref(std::move(memory)), "memory", id);
      }
      memoryList = std::move(rows);
    }
  }
  // Also runs when the table was not loaded, and listeners then see an empty list. An exception
  // from a row skips it.
  if (onMemoryListLoaded) onMemoryListLoaded();
}

bool MemoryData::TryGetMemoryData(std::string_view memoryID, Ref& data) {
  auto it = memoryList.find(std::string(memoryID));
  if (it == memoryList.end()) {
    // Gives a default row instead of null, so only the return value tells a miss from a hit.
    data = std::make_shared<MemoryData>();
    return false;
  }
  data = it->second;
  return true;
}

// Returns a copy, so a journey can change the weights, as the friend effects do, without touching
// the shared row.
Tabra::IntMap MemoryData::GetMemoryFriendWeightingsForCalculation() const { return *appearFriendWeights; }

// Ownership is not tested, so memories the player already has remain in the result.
MemoryData::List MemoryData::GetEligibleMemoriesByRarityAndPlanet(Rarity rarity, std::string_view planetID) {
  return Select([&](const MemoryData& memory) {
    return memory.rarity == rarity && memory.fromPlanet == planetID && memory.UnlockedForDrawn() &&
           !NeverDrawn(memory.memoryID);
  });
}

MemoryData::List MemoryData::GetEligibleMemoriesByPlanet(std::string_view planetID) {
  return Select([&](const MemoryData& memory) {
    return memory.fromPlanet == planetID && memory.UnlockedForDrawn() && !NeverDrawn(memory.memoryID);
  });
}

MemoryData::List MemoryData::GetMemoryDataByType(Type type) {
  return Select([&](const MemoryData& memory) { return memory.type == type; });
}

MemoryData::List MemoryData::GetNonOwnedMemoryDataByType(Type type) {
  auto& progress = PlayerProgress::Current();
  return Select(
      [&](const MemoryData& memory) { return memory.type == type && !progress.OwnsMemory(memory.memoryID); });
}

MemoryData::List MemoryData::GetNonOwnedMemoryDataByTypeAndPlanet(Type type, std::string_view planetId) {
  auto& progress = PlayerProgress::Current();
  return Select([&](const MemoryData& memory) {
    return memory.type == type && memory.fromPlanet == planetId && !progress.OwnsMemory(memory.memoryID);
  });
}

MemoryData::List MemoryData::GetNonOwnedByTimeMemory() {
  auto& progress = PlayerProgress::Current();
  return Select([&](const MemoryData& memory) {
    const std::string* byTime = Requirement(memory, EARN_BY_TIME);
    // Only the exact text "true" counts.
    return byTime && *byTime == "true" && !progress.OwnsMemory(memory.memoryID);
  });
}

// Reports ids without granting them, and tests each row against what is owned at the time of the
// call. If B requires owning A and A is earned now, B can appear only in a later call, once A has
// been granted.
std::vector<std::string> MemoryData::CheckIfEarnMemories() {
  auto& progress = PlayerProgress::Current();
  std::vector<std::string> earned;
  for (auto& [id, memory] : memoryList) {
    // A row without requirements is not reported here, since it has no condition that could earn
    // it.
    if (progress.OwnsMemory(memory->memoryID) || memory->earnRequirements->empty()) continue;
    bool met = true;
    if (const std::string* amount = Requirement(*memory, EARN_MEMORY_AMOUNT)) met = MemoryAmountMet(*amount);
    // Both conditions must hold when both are present; an absent one does not count against the
    // memory.
    if (const std::string* own = Requirement(*memory, EARN_OWN)) met = met && progress.OwnsMemory(*own);
    // A memory handed out over time is never earned by its other conditions.
    if (met && !Requirement(*memory, EARN_BY_TIME)) earned.push_back(memory->memoryID);
  }
  return earned;
}

// Takes the digits between the first and second underscore, so "Memory_012_b" gives "012".
// Clamping restarts the numbering for two types: Dark "Memory_512" becomes "012" and Earth
// "Memory_803" becomes "003", while the unclamped form keeps "512" and "803". An id without an
// underscore comes back whole.
std::string MemoryData::ShortID(bool clamped) const {
  size_t first = memoryID.find('_');
  if (first == std::string::npos) return memoryID;
  size_t second = memoryID.find('_', first + 1);
  std::string_view number = std::string_view(memoryID).substr(
      first + 1, second == std::string::npos ? std::string_view::npos : second - first - 1);
  int64_t value = EffectInt(number);
  if (clamped && type == Type::Dark) value -= 500;
  if (clamped && type == Type::Earth) value -= 800;
  // D3 pads to at least three digits, so 7 becomes "007".
  return *engine::FormatInteger(value, "D3");
}

std::string MemoryData::GetShortID() const { return ShortID(true); }

std::string MemoryData::GetShortIDUnclamped() const { return ShortID(false); }

std::string MemoryData::GetRareName(Rarity rarity) {
  switch (rarity) {
    case Rarity::N: return TableText::GetValue("NormalMemory_Name");
    case Rarity::R: return TableText::GetValue("RareMemory_Name");
    case Rarity::SR: return TableText::GetValue("SuperRareMemory_Name");
    case Rarity::SSR: return TableText::GetValue("SSRMemory_Name");
  }
  // Reached only by a value that matches no case above.
  return "";
}

std::shared_ptr<const engine::Sprite> MemoryData::GetPhoto() const {
  // Null when no photo source has been set, so callers must check the result.
  return photoSource ? photoSource(memoryID) : nullptr;
}

// An empty key means the memory is not gated. The unlock-all switch is not consulted here, so
// turning it on does not widen what a journey can draw.
bool MemoryData::UnlockedForDrawn() const {
  return unlockFromKey.empty() || PlayerProgress::Current().IsDispelled(unlockFromKey);
}

// The unlock-all switch wins even over ownership. Otherwise the memory must be owned and its key,
// if it has one, dispelled.
bool MemoryData::IsUnlocked() const {
  auto& progress = PlayerProgress::Current();
  if (progress.UnlockAllMemories()) return true;
  return progress.OwnsMemory(memoryID) && (unlockFromKey.empty() || progress.IsDispelled(unlockFromKey));
}

// Looks at the key alone: an unowned memory can pass here and still fail IsUnlocked.
bool MemoryData::UnlockedFromDispel() const {
  auto& progress = PlayerProgress::Current();
  return unlockFromKey.empty() || progress.UnlockAllMemories() || progress.IsDispelled(unlockFromKey);
}

bool MemoryData::UnlockedFromRequirement() const {
  const std::string* amount = Requirement(*this, EARN_MEMORY_AMOUNT);
  return !amount || MemoryAmountMet(*amount);
}

bool MemoryData::IsKeyAndNotDispeled() const {
  // Checks the memory's own id, because here the memory is the key; the tests above check the key
  // that gates it.
  return !keyUnlockRequirements.IsEmpty() && !PlayerProgress::Current().IsDispelled(memoryID);
}

// Counts rows in the table, whether or not the player owns them. An empty parent would count the
// memories that have no key.
int32_t MemoryData::GetUnlockedMemoryByDispel(std::string_view dispelParent) {
  int32_t count = 0;
  for (auto& [id, memory] : memoryList) {
    if (memory->unlockFromKey == dispelParent) ++count;
  }
  return count;
}

int32_t MemoryData::TurnDandelionByRarity(Rarity rarity) {
  switch (rarity) {
    case Rarity::N: return 15;
    case Rarity::R: return 30;
    case Rarity::SR: return 150;
    case Rarity::SSR: return 500;
  }
  return 0;
}

std::string MemoryData::ToString() const {
  return memoryID + ": " + description + " // rarity=" + EnumName(rarity);
}

// Clears the rows only; the load callback and the photo source stay set.
void MemoryData::ResetAll() { memoryList = {}; }

}  // namespace Aerivale

/*
 * Holds what the table loaders share: lenient parsing of cell texts, the unlock check, the set-up
 * of a table read, and the two hooks through which other layers supply texts and player progress.
 * Both hooks live in function-local statics and have a fallback, so tables can be read before
 * either is registered.
 */
#include "data/records/table_records.h"

#include "data/records/player_progress.h"
#include "data/records/table_text.h"
#include "engine/core/format.h"

#include <algorithm>
#include <cctype>

namespace Aerivale {

float EffectFloat(std::string_view text) { return engine::ParseFloat(text).value_or(0.0f); }

int32_t EffectInt(std::string_view text) { return engine::ParseInt(text).value_or(0); }

// Trims and lowers the text first, so " TRUE " is true, while "1" or "yes" is false.
bool EffectFlag(std::string_view text) {
  std::string lower(Tabra::CSVUtility::Trim(text));
  // The character goes in as unsigned because tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true";
}

bool RequirementMet(const std::string& requireObject, int32_t amount, ItemRequirementWord itemWord) {
  auto& progress = PlayerProgress::Current();
  if (requireObject == "memoryAmount") return progress.TotalMemoryCount() >= amount;
  // The word may stand anywhere in the text. "ItemBox" does not name an item under ItemUnderscore
  // and is therefore met, but under Item its owned amount is looked up.
  bool namesItem = requireObject.find(itemWord == ItemRequirementWord::ItemUnderscore ? "Item_" : "Item") !=
                   std::string::npos;
  if (!namesItem) return true;
  auto owned = progress.OwnedItemAmount(requireObject);
  // An item with no record fails even when the amount asked for is 0.
  return owned && *owned >= amount;
}

TableRead::TableRead(Tabra::CSVFactory& factory, std::string_view csvData)
    : factory_(factory), loaded_(factory.ReadCSV(csvData)) {
  // Done on every read so that no loader can fill a container without its reset being arranged;
  // repeated calls do nothing.
  RegisterRecordsShutdown();
}

// ---- the text lookup and the player's progress ----

namespace {

TableText::Lookup& TextLookup() {
  static TableText::Lookup lookup;
  return lookup;
}

// A player who owns nothing: what the tables see before a save is registered.
class NoProgress final : public PlayerProgress {
 public:
  int32_t TotalMemoryCount() const override { return 0; }
  bool OwnsMemory(std::string_view) const override { return false; }
  bool IsDispelled(std::string_view) const override { return false; }
  // No record, rather than a count of 0, makes the checks that only ask for presence fail too.
  std::optional<int32_t> OwnedItemAmount(std::string_view) const override { return std::nullopt; }
  float Friendship(std::string_view) const override { return 0; }
  std::optional<int32_t> AchievementStagesPassed(std::string_view) const override { return std::nullopt; }
  bool AchievementNotified(std::string_view) const override { return false; }
  int32_t Statistic(PlayerStatistic) const override { return 0; }
  bool RequireTutorial(std::string_view) const override { return false; }
  bool UnlockAllMemories() const override { return false; }
};

// Returns the pointer by reference so that Register can replace it and Current can read it.
const PlayerProgress*& RegisteredProgress() {
  static const PlayerProgress* progress = nullptr;
  return progress;
}

}  // namespace

void TableText::SetLookup(Lookup lookup) { TextLookup() = std::move(lookup); }

std::string TableText::GetValue(std::string_view key) {
  auto& lookup = TextLookup();
  return lookup ? lookup(key) : std::string(key);
}

// Gives a usable object even with nothing registered. The registered one is not owned here: it
// must outlive its registration, and a reference kept across a Register call may be out of date.
const PlayerProgress& PlayerProgress::Current() {
  static const NoProgress none;
  const PlayerProgress* progress = RegisteredProgress();
  return progress ? *progress : none;
}

void PlayerProgress::Register(const PlayerProgress* progress) {
  RegisterRecordsShutdown();
  RegisteredProgress() = progress;
}

}  // namespace Aerivale

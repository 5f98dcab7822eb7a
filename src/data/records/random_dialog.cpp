/*
 * Loads the random-dialogue rows, picks those open to the current player and chooses the line to
 * say next. A loader turns each row into a shared, unchanging object holding two conditions, whose
 * ranges and flags are parsed while the row is built. RetrieveRandomDialogList then tests these
 * conditions against PlayerProgress::Current() on every call, so its answer changes with progress
 * although the rows do not. NextLine works on such a list and on a rotation counter that the
 * caller keeps.
 */
#include "data/records/random_dialog.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"
#include "engine/core/checked.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <cmath>

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

constexpr std::string_view kMemoryCount = "memoryCount";
constexpr std::string_view kMemoryID = "memoryID";
constexpr std::string_view kItem = "item";
constexpr std::string_view kAfterEnding = "afterEnding";
// Marked when the ending flow starts.
constexpr std::string_view kEndingWatched = "Ending_Watched";

// Ownership here is the presence of a count, not its size: a recorded amount of 0 still passes.
bool Owned(std::string_view itemID) { return PlayerProgress::Current().OwnedItemAmount(itemID).has_value(); }

// The first id, or any after a "/", owned; and every id after a "&" owned.
bool ItemsOwned(std::string_view text) {
  // The text is read left to right without precedence: "A&B/C" splits into A, B and C, and since B
  // follows "&" while A and C do not, it means (A or C) and B.
  bool anyAlternative = false;
  bool allRequired = true;
  char separator = '/';  // the first piece counts as an alternative
  size_t start = 0;
  while (true) {
    size_t end = text.find_first_of("/&", start);
    std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (separator == '/') {
      anyAlternative = anyAlternative || Owned(piece);
    } else {
      allRequired = allRequired && Owned(piece);
    }
    // The test comes after the piece is judged, so the last piece, or the whole text when it has
    // no separator, still counts.
    if (end == std::string_view::npos) break;
    separator = text[end];
    start = end + 1;
  }
  return anyAlternative && allRequired;
}

}  // namespace

RandomDialog::Condition::Condition(std::string requireObject, std::string value)
    : requireObject(std::move(requireObject)), value(std::move(value)) {
  // The parameters share the members' names and have been moved from, so this-> is needed to read
  // the stored strings. Other kinds leave the range and the flag at their defaults, which
  // CheckRequirement does not consult for them.
  if (this->requireObject == kMemoryCount || this->requireObject == kMemoryID) {
    Tabra::CSVUtility::CSVLineToRange(this->value, range_);
  } else if (this->requireObject == kAfterEnding) {
    Tabra::CSVUtility::CSVLineToBool(this->value, flag_);
  }
}

// The comparison is written as a negated "inside" test so that a NaN end, which fails every
// comparison, also counts as unbounded. -2^31 itself is accepted, 2^31 is not.
bool RandomDialog::Condition::Unbounded() const {
  // The whole numbers end at 2^31; the range a malformed cell reads as reaches just past it.
  return requireObject == kMemoryID && !(range_.Min() >= -2147483648.0f && range_.Max() < 2147483648.0f);
}

bool RandomDialog::Condition::CheckRequirement() const {
  const PlayerProgress& progress = PlayerProgress::Current();
  if (requireObject == kMemoryCount) return range_.InRange(static_cast<float>(progress.TotalMemoryCount()));
  if (requireObject == kMemoryID) {
    if (Unbounded()) return false;
    // Rounding the upper end down keeps numbers above the range out: an end of 36.5 stops the walk
    // at 36.
    const int64_t last = engine::ToInt64Saturated(std::floor(range_.Max()));
    for (int64_t number = engine::ToInt64Saturated(range_.Min()); number <= last; ++number) {
      // The number is padded to three digits to match the memory ids: a range from 34 to 36 tries
      // Memory_034, Memory_035 and Memory_036, and one owned id is enough.
      if (progress.OwnsMemory(fmt::format("Memory_{:03}", number))) return true;
    }
    return false;
  }
  if (requireObject == kItem) return ItemsOwned(value);
  // A false flag inverts the condition: it is met until the ending has been watched.
  if (requireObject == kAfterEnding) return progress.RequireTutorial(kEndingWatched) == flag_;
  return true;
}

std::string RandomDialog::Condition::ToString() const {
  return "Require: " + requireObject + " Amount: " + value;
}

void RandomDialog::LoadRandomDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  // The old rows go before the read is checked, so a failed read leaves an empty list and not the
  // previous table.
  randomDialogs = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(keyID, Cell::String);
  csvFactory.DefineField(keyShow, Cell::KeyValue);
  csvFactory.DefineField(keyRemove, Cell::KeyValue);
  csvFactory.DefineField(keyType, Cell::String);
  std::vector<Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto dialog = std::make_shared<RandomDialog>();
    std::string kind, value;
    csvFactory.GetString(keyID, row, dialog->id);
    csvFactory.GetKeyValue(keyShow, row, kind, value);
    dialog->showCondition = Condition(std::move(kind), std::move(value));
    csvFactory.GetKeyValue(keyRemove, row, kind, value);
    dialog->removeCondition = Condition(std::move(kind), std::move(value));
    csvFactory.GetString(keyType, row, dialog->type);
    for (const Condition* condition : {&dialog->showCondition, &dialog->removeCondition}) {
      if (condition->Unbounded()) {
        engine::Log::Errorf(
            "Random dialogue {}: the memory range \"{}\" needs both ends as whole numbers; the line is "
            "never offered",
            dialog->id, condition->value);
      }
    }
    rows.push_back(std::move(dialog));
  }
  // Published only when every row has been read: an exception in the loop leaves the list empty,
  // never half filled.
  randomDialogs = std::move(rows);
}

std::vector<RandomDialog::Ref> RandomDialog::RetrieveRandomDialogList(std::string_view type) {
  std::vector<Ref> available;
  for (const Ref& dialog : randomDialogs) {
    if (dialog->type != type) continue;
    // An unbounded remove condition must be caught here: CheckRequirement calls it unmet, which
    // alone would keep the line on offer.
    if (dialog->showCondition.Unbounded() || dialog->removeCondition.Unbounded()) continue;
    if (!dialog->showCondition.CheckRequirement()) continue;
    // An empty kind counts as met, so without the first test a row with no remove condition would
    // always be withdrawn. A kind that is not empty but unknown is met as well, and does withdraw
    // its row.
    if (!dialog->removeCondition.requireObject.empty() && dialog->removeCondition.CheckRequirement())
      continue;
    available.push_back(dialog);
  }
  return available;
}

void RandomDialog::ResetAll() { randomDialogs = {}; }

RandomDialog::Ref RandomDialog::NextLine(const std::vector<Ref>& lines, int& rotation,
                                         const std::function<bool(const std::string&)>& read) {
  if (lines.empty()) return nullptr;
  for (const auto& line : lines)
    if (!read(line->id)) return line;
  const int count = static_cast<int>(lines.size());
  rotation %= count;
  Ref line = lines[static_cast<size_t>(rotation)];
  rotation = (rotation + 1) % count;
  return line;
}

}  // namespace Aerivale

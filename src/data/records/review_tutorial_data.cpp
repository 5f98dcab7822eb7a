/*
 * Groups the rows of the tutorial-review table into entries by id and tells whether an entry is
 * open to the current player. The loader fills entries it can still change, then copies the
 * pointers into a list of read-only ones and publishes that in one step. Unlocked asks
 * PlayerProgress::Current() each time, so nothing has to be reloaded when a checkpoint is passed.
 */
#include "data/records/review_tutorial_data.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

void ReviewTutorialData::LoadReviewTutorialCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  reviewTutorialList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(keyID, Cell::String);
  csvFactory.DefineField(keyDialog, Cell::String);
  csvFactory.DefineField(keyDialogNext, Cell::String);
  csvFactory.DefineField(keyTransition, Cell::Enum);
  csvFactory.DefineField(keyUnlockByCheckpoint, Cell::String);
  Tabra::CSVMap<std::string, std::shared_ptr<ReviewTutorialData>> entries;
  for (int row = 0; row < read.Rows(); ++row) {
    std::string id, checkpoint;
    ReviewDialog line;
    csvFactory.GetString(keyID, row, id);
    csvFactory.GetString(keyDialog, row, line.id);
    csvFactory.GetString(keyDialogNext, row, line.next);
    csvFactory.GetEnum(keyTransition, row, line.transition, Transition::None);
    csvFactory.GetString(keyUnlockByCheckpoint, row, checkpoint);
    // The null placeholder only claims the id's place in the order; it is filled at once below.
    // Rows with ids A, B, A give A two lines and B one, with A first.
    auto [it, fresh] = entries.try_emplace(id, nullptr);
    if (fresh) {
      auto entry = std::make_shared<ReviewTutorialData>();
      entry->ID = id;
      entry->unlockByCheckpoint = std::move(checkpoint);
      entry->groupOfDialog.push_back(std::move(line));
      it.value() = std::move(entry);
      continue;
    }
    ReviewTutorialData& entry = *it->second;
    entry.groupOfDialog.push_back(std::move(line));
    // A later row can supply the checkpoint that earlier rows left blank, but never replaces one
    // already set.
    if (entry.unlockByCheckpoint.empty()) entry.unlockByCheckpoint = std::move(checkpoint);
  }
  // A second map is needed because the published pointers are to const entries. Until the
  // assignment the public list stays empty, also when a row raises.
  Tabra::CSVMap<std::string, Ref> list;
  for (auto& [id, entry] : entries) list.emplace(id, entry);
  reviewTutorialList = std::move(list);
}

bool ReviewTutorialData::Unlocked() const {
  return unlockByCheckpoint.empty() || PlayerProgress::Current().RequireTutorial(unlockByCheckpoint);
}

void ReviewTutorialData::ResetAll() { reviewTutorialList = {}; }

}  // namespace Aerivale

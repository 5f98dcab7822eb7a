/*
 * Drives a developer panel that changes the current save directly. The panel's entries are held in
 * members: size, time and turn are parsed by their Update methods, while the other counts stay
 * text until a button's method parses them through Count. Such a method then edits
 * GameSave::currentSave, refreshes the home scene where needed and reports on the panel's message
 * line or in the log. The button methods that edit the save check first that there is one, and the
 * two-argument AddSouvenir relies on that check. Nothing here calls GameSave::Save itself.
 */
#include "app/developer/gm_tool.h"

#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "data/csv/csv_utility.h"
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/souvenir_data.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"

#include <algorithm>

namespace Aerivale {

namespace {

// How far back a friend's arrival is moved, so that any shorter stay ends at the next check.
constexpr double kByeByeHours = 12;

// Text without an integer form becomes 0 and no message is shown: "12" gives 12, "abc" gives 0.
// Count, used by the buttons, reports such text instead.
int32_t IntegerOrZero(const std::string& text) { return Tabra::CSVUtility::IntegerForm(text).value_or(0); }

// Outside the home scene there is no display to update, and the call does nothing.
void RefreshDandelions() {
  if (HomeLink::current) HomeLink::current->UpdateDandelion();
}

void RefreshMemoryBar() {
  if (HomeScreenLink* home = HomeScreenLink::Current()) home->RefreshMemoryProgress();
}

}  // namespace

// ---- the fields ----------------------------------------------------------------------------------

void GmTool::UpdateSize(const std::string& text) { size = IntegerOrZero(text); }
void GmTool::UpdateTime(const std::string& text) { time = IntegerOrZero(text); }
void GmTool::UpdateTurn(const std::string& text) { turn = IntegerOrZero(text); }

// ---- the panel -----------------------------------------------------------------------------------

void GmTool::Start() {
  // Hidden before the wait starts, so the panel cannot be opened with this button while loading is
  // still going on.
  if (engine::Object* button = openButton.Get()) button->SetActive(false);
  StartRoutine(ShowButtonWhenReady());
}

// Nothing of the panel works before the tables and the save are loaded.
engine::Routine GmTool::ShowButtonWhenReady() {
  // A missing GlobalManager ends the wait as well, so the button still appears in a scene that has
  // none. With a manager, both flags must be set.
  co_await engine::Until([] {
    const GlobalManager* manager = GlobalManager::Instance();
    return manager == nullptr || (manager->loadCompleted && manager->sceneInitialized);
  });
  if (engine::Object* button = openButton.Get()) button->SetActive(true);
}

// The group's alpha is the only record of the panel's state, so ToggleOpen needs no flag of its
// own. Any value but 0 counts as open, even 0.5 during a fade; without a group the panel counts as
// closed.
bool GmTool::IsOpen() const {
  const engine::CanvasGroup* group = canvasGroup.Get();
  return group && group->alpha != 0;
}

void GmTool::ToggleOpen() { SetShown(!IsOpen()); }

// The three group settings change together: with alpha alone at 0, the unseen panel would go on
// taking input. The separate block object follows the same state.
void GmTool::SetShown(bool shown) {
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = shown ? 1 : 0;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
  if (engine::Object* block = raycastBlock.Get()) block->SetActive(shown);
}

void GmTool::Show(const std::string& text) {
  if (engine::Text* line = message.Get()) line->text = text;
}

// An empty result means the message is already shown and the caller just has to stop. Zero and
// negative numbers pass, so a caller that cannot use them must test for them, as SouvenirCount
// does.
std::optional<int32_t> GmTool::Count(const std::string& text) {
  std::optional<int32_t> count = Tabra::CSVUtility::IntegerForm(text);
  if (!count) Show("Error Value");
  return count;
}

// ---- dandelions ----------------------------------------------------------------------------------

void GmTool::AddDandelion() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  std::optional<int32_t> count = Count(dandelionCount);
  if (!count) return;
  save->AddDandelion(*count, true);
  RefreshDandelions();
}

void GmTool::RemoveDandelion() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  std::optional<int32_t> count = Count(dandelionCount);
  if (!count) return;
  save->RemoveDandelion(*count);
  RefreshDandelions();
}

// ---- memories ------------------------------------------------------------------------------------

void GmTool::UnlockAll() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  for (const auto& [id, row] : MemoryData::memoryList) save->AddToMemoryList(id);
  // Called once after the whole table has been added rather than per memory, and skipped when
  // nobody has set it.
  if (GameSave::onAchievementProgress) GameSave::onAchievementProgress();
  Show("All Photo Unlocked");
}

void GmTool::AddPhoto() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  MemoryData::Ref row;
  // The id must be in the table before anything is added, because the new memory is read back from
  // the save right below without a null test.
  if (!MemoryData::TryGetMemoryData(memoryID, row)) {
    Show("Memory With ID " + memoryID + " does not exist");
    return;
  }
  save->AddToMemoryList(memoryID);
  const bool isNew = save->FindMemory(memoryID)->newTag;
  Show("AddMemory: ID" + memoryID + " is new " + (isNew ? "True" : "False"));
}

// Adds the first memories in table order that the save does not own yet. With a count of 3 and the
// first and third rows owned, it adds the second, fourth and fifth.
void GmTool::AddPhotoRange() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  std::optional<int32_t> count = Count(memoryCount);
  if (!count) return;
  int32_t added = 0;
  for (const auto& [id, row] : MemoryData::memoryList) {
    // A negative count sets no limit, so -1 adds each missing memory, while 0 stops before the
    // first.
    if (*count >= 0 && added >= *count) break;
    // Empty entries in the list are passed over. An owned memory does not use up the count, so the
    // number shown at the end is that of the memories really added.
    const bool owned = std::any_of(save->ownMemoryList.begin(), save->ownMemoryList.end(),
                                   [&](const auto& memory) { return memory && memory->id == id; });
    if (owned) continue;
    save->AddToMemoryList(id);
    ++added;
  }
  Show("Successfully added " + std::to_string(added) + " memories");
}

void GmTool::RemoveMemory() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  if (save->RemoveMemory(memoryID)) {
    // Refreshed only when a memory was removed; an unknown id leaves the save as it was.
    RefreshMemoryBar();
    Show("RemovePhoto: Photo-" + memoryID);
  } else {
    Show("RemovePhoto:ID not found");
  }
}

void GmTool::ResetPhoto() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  save->RemoveAllMemory();
  RefreshMemoryBar();
}

// ---- the save ------------------------------------------------------------------------------------

void GmTool::RemoveSave() {
  // The removal comes first, so that the displays and the guidance work from the state after it.
  // The panel closes last and leaves the home screen in view.
  GameSave::Remove();
  RefreshDandelions();
  RefreshMemoryBar();
  if (GuidanceLink::current) GuidanceLink::current->Trigger();
  SetShown(false);
}

// ---- souvenirs -----------------------------------------------------------------------------------

void GmTool::AddSouvenir() { AddSouvenir(souvenirID); }

// Narrows Count to numbers above zero. Text that is no number keeps Count's "Error Value", while 0
// or -2 gets the message below.
std::optional<int32_t> GmTool::SouvenirCount() {
  std::optional<int32_t> count = Count(souvenirCount);
  if (!count) return std::nullopt;
  if (*count <= 0) {
    Show("Invalid Souvenir Count");
    return std::nullopt;
  }
  return count;
}

// The id is tested before the count. The panel has one message line, so with both wrong the player
// reads about the id.
void GmTool::AddSouvenir(const std::string& sov) {
  if (!GameSave::currentSave) return;
  SouvenirData::Ref row;
  if (!SouvenirData::TryGetSouvenirData(sov, row)) {
    Show("No such Souvenir ID");
    return;
  }
  if (std::optional<int32_t> count = SouvenirCount()) AddSouvenir(sov, *count);
}

// Expects a current save, which both callers have tested. The row is fetched for the name in the
// message, and an unknown id adds nothing.
void GmTool::AddSouvenir(const std::string& sov, int32_t count) {
  SouvenirData::Ref row;
  if (!SouvenirData::TryGetSouvenirData(sov, row)) return;
  GameSave::currentSave->AddToSouvenirList(std::make_shared<Souvenir>(sov, count));
  Show("'" + row->name + "' x " + std::to_string(count) + " is added");
}

void GmTool::AddAllSouvenir() {
  if (!GameSave::currentSave) return;
  // A count that cannot be used adds nothing, so the panel says why rather than claiming success.
  std::optional<int32_t> count = SouvenirCount();
  if (!count) return;
  // Each call writes its own line to the panel; the message after the loop replaces the last of
  // them.
  for (const auto& [id, row] : SouvenirData::souvenirList) AddSouvenir(id, *count);
  Show("All Souvenir Unlocked");
}

void GmTool::ResetSouvenir() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  save->RemoveAllSouvenir();
  Show("Souvenir Data is reset");
}

// ---- items ---------------------------------------------------------------------------------------

std::shared_ptr<Item> GmTool::AddItemWithCount(const std::string& id, int32_t count) {
  // Without a save the shared empty item is returned instead of null, so a caller can read the
  // amount without a test.
  GameSave* save = GameSave::currentSave.get();
  if (!save) return Item::Empty();
  save->AddToItemList(std::make_shared<Item>(id, count));
  // Looked up again, so that the log and the caller get the amount the save holds now, which need
  // not be the count just added.
  std::shared_ptr<Item> owned = save->FindItem(id);
  engine::Log::Info("AddItem: itemID=" + id + " now amount is " + std::to_string(owned->amount));
  return owned;
}

void GmTool::AddItem() {
  if (!GameSave::currentSave) return;
  std::optional<int32_t> count = Count(itemCount);
  if (!count) return;
  std::shared_ptr<Item> owned = AddItemWithCount(itemID, *count);
  Show("AddItem: Item-" + itemID + " now amount is " + std::to_string(owned->amount));
}

void GmTool::AddAllItem() {
  if (!GameSave::currentSave) return;
  // The count entered on the panel is not used here; each row of the table is added with an amount
  // of 1.
  for (const auto& [id, row] : ItemData::itemList) AddItemWithCount(id, 1);
  Show("All Item Unlocked");
}

void GmTool::ResetItem() {
  if (GameSave* save = GameSave::currentSave.get()) save->RemoveAllItem();
}

// ---- friends -------------------------------------------------------------------------------------

void GmTool::AddFriend() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  // An id missing from the friend table is refused before a visit is made from it. The reason goes
  // to the log, not to the panel.
  if (!FriendData::Find(friendID)) {
    engine::Log::Error("ID: " + friendID + " Not Found for friend data");
    return;
  }
  save->FriendVisit(std::make_shared<Friend>(friendID, TimeManager::NowUTC()));
}

void GmTool::FriendByeBye() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  const std::shared_ptr<Friend>& visitor = save->FindFriend(friendID);
  // A friend who is not visiting comes back as the shared empty object, so the test compares with
  // that object and not with null.
  if (visitor == Friend::Empty()) {
    engine::Log::Error("ID: " + friendID + " Not Found for friend data visiting");
    return;
  }
  // Only the arrival is changed: at 15:00 UTC the visit now dates from 03:00. The friend stays in
  // the save until the length of the stay is checked.
  visitor->visitTime = ToStreamTime(TimeManager::NowUTC().AddHours(-kByeByeHours));
}

void GmTool::ADFriendComeback() {
  // The earliest time there is, so a wait counted from it is long over.
  if (GameSave* save = GameSave::currentSave.get())
    save->timeSinceADFDGone = ToStreamTime(engine::DateTime::MinValue());
}

// ---- the guidance and the puzzle -----------------------------------------------------------------

const std::vector<std::string>& GmTool::AllTutorialCheckpoints() {
  // Built on the first call and kept, so the returned reference stays valid. Ids are compared as
  // whole texts: "037-1" and "037" are two checkpoints, and having one says nothing about the
  // other.
  static const std::vector<std::string> checkpoints{
      "001-1",       "001",         "007",         "007-1",      "012",        "016",        "018",
      "023",         "029",         "030",         "035",        "037-1",      "037",        "053",
      "MemCount3A",  "MemCount3B",  "MemCount40",  "MemCount55", "MemCount2",  "MemCount4",  "MemCount5",
      "MemCount7",   "MemCount15",  "MemCount20",  "MemCount30", "MemCount31", "MemCount32", "MemCount50",
      "MemCount51",  "MemCount60",  "MemCount70",  "MemCount80", "MemCount81", "MemCount82", "MemCount90",
      "MemCount100", "MemCount120", "MemCount140", "MemCount250"};
  return checkpoints;
}

void GmTool::UnlockAllTutorialCheckpoint() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  const auto& all = AllTutorialCheckpoints();
  // Appended without comparing, so an id the save already holds is in the list twice afterwards.
  save->tutorialCheckpoints.insert(save->tutorialCheckpoints.end(), all.begin(), all.end());
}

void GmTool::RemoveTutorial() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  auto& checkpoints = save->tutorialCheckpoints;
  // Finds the first entry equal to the text, and only that one is erased; a second entry with the
  // same id stays.
  auto found = std::find(checkpoints.begin(), checkpoints.end(), tutorialID);
  if (found == checkpoints.end()) {
    Show("Tutorial ID not found.");
    return;
  }
  checkpoints.erase(found);
  Show("Removed");
}

void GmTool::DispelAll() {
  GameSave* save = GameSave::currentSave.get();
  if (!save) return;
  for (const auto& [id, row] : MemoryData::memoryList) save->dispeledKeyMemories.push_back(id);
}

// The puzzle's memory is named by tutorialID, the same entry RemoveTutorial reads, so it must hold
// an id of the memory table here. No save is needed.
void GmTool::PlayPuzzle(bool allRandom) {
  MemoryData::Ref row;
  if (!MemoryData::TryGetMemoryData(tutorialID, row)) {
    Show("No Memory ID");
    return;
  }
  // Does nothing while no opener is set. Size, time and turn come from the panel as last parsed,
  // so an entry that was no number arrives as 0.
  if (openPuzzle) openPuzzle(tutorialID, static_cast<float>(time), size, turn, allRandom);
}

void GmTool::ResetLightspeed() {
  // The full number comes from GameSave, so the panel follows it when it changes there.
  if (GameSave* save = GameSave::currentSave.get())
    save->lightTravelCharges = GameSave::FullLightSpeedCharges();
}

}  // namespace Aerivale

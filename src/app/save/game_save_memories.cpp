// The save's memories: owned memories and their lookups, the dispel of key memories and the
// memory earned at home by time.
#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "app/save/time_manager.h"
#include "engine/core/random.h"

#include <algorithm>

namespace Aerivale {

namespace {

// Under the unlock-all debug flag every memory of the table counts as owned.
const std::vector<std::shared_ptr<Memory>>& OwnedOrAll(const GameSave& save) {
  return GameSave::unlockAllMemories ? GameSave::completeMemoryList : save.ownMemoryList;
}

}  // namespace

const std::shared_ptr<Memory>& GameSave::FindMemory(std::string_view id) const {
  for (const auto& memory : OwnedOrAll(*this)) {
    if (memory && memory->id == id) return memory;
  }
  return Memory::Empty();
}

bool GameSave::OwnTypeOfMemory(MemoryData::Type type) const {
  const auto& list = OwnedOrAll(*this);
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& memory) { return memory && memory->type == type; });
}

void GameSave::AddToMemoryList(const std::string& id) {
  const bool owned = std::any_of(ownMemoryList.begin(), ownMemoryList.end(),
                                 [&](const auto& memory) { return memory && memory->id == id; });
  if (owned) return;
  auto memory = std::make_shared<Memory>(id);
  memory->SetData();
  ownMemoryList.push_back(std::move(memory));
  if (HomeScreenLink* home = HomeScreenLink::Current()) {
    home->RefreshMemoryProgress();
    home->SetRandomDialogs();
  }
}

bool GameSave::RemoveMemory(std::string_view id) {
  auto memory = std::find_if(ownMemoryList.begin(), ownMemoryList.end(),
                             [&](const auto& record) { return record && record->id == id; });
  if (memory == ownMemoryList.end()) return false;
  ownMemoryList.erase(memory);
  return true;
}

bool GameSave::AnyNewMemory() const {
  return std::any_of(ownMemoryList.begin(), ownMemoryList.end(),
                     [](const auto& memory) { return memory && memory->newTag; });
}

bool GameSave::DispelMemory(const std::string& memoryID, const std::string& requireResourceID,
                            int32_t amount) {
  if (FindItem(requireResourceID) == Item::Empty()) return false;
  if (IsDispelled(memoryID)) return false;
  if (!RemoveItem(Item(requireResourceID, amount))) return false;
  dispeledKeyMemories.push_back(memoryID);
  Save(*this);
  NoticeCheck();
  return true;
}

// The stamp moves before the candidates are looked at, so a try that finds none waits another
// hour too.
bool GameSave::GetHomeMemoryIfAvailable(std::string& memoryID) {
  memoryID = "";
  if (TotalMemoryCount() <= 2) return false;
  const engine::DateTime deviceNow = TimeManager::NowUTC() - TimeManager::TimeDiffLastRun();
  if (deviceNow - ToDateTime(lastTimeReceiveHomeMemory) < engine::TimeSpan::FromHours(1)) return false;
  lastTimeReceiveHomeMemory = ToStreamTime(TimeManager::NowUTC());

  const MemoryData::List candidates = MemoryData::GetNonOwnedByTimeMemory();
  if (candidates.empty()) return false;
  const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
  memoryID = candidates[pick]->memoryID;
  // Filled at once, so that its kind and refund are known before the next start.
  auto memory = std::make_shared<Memory>(memoryID);
  memory->SetData();
  ownMemoryList.push_back(std::move(memory));
  Save(*this);
  return true;
}

}  // namespace Aerivale

// The save's dandelions, owned items and souvenirs: gains, spending, lookups and the statistics
// that gains and spending raise.
#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "engine/core/checked.h"

#include <algorithm>

namespace Aerivale {

namespace {

// The owned record of an id, or the class's shared empty record.
template <class Record>
const std::shared_ptr<Record>& FindOwned(const std::vector<std::shared_ptr<Record>>& list,
                                         std::string_view id) {
  for (const auto& record : list) {
    if (record && record->id == id) return record;
  }
  return Record::Empty();
}

// Takes `amount` from the owned record of that id and drops the record once it is used up.
template <class Record>
bool TakeOwned(std::vector<std::shared_ptr<Record>>& list, const std::string& id, int32_t amount) {
  if (amount < 0) return false;  // taking a negative amount would be a gain
  auto owned =
      std::find_if(list.begin(), list.end(), [&](const auto& record) { return record && record->id == id; });
  if (owned == list.end() || (*owned)->amount < amount) return false;
  (*owned)->AddAmount(-amount);
  if ((*owned)->amount == 0) list.erase(owned);
  return true;
}

// The talk lines of the island's characters depend on what is owned.
void RefreshTalkLines() {
  if (HomeScreenLink* home = HomeScreenLink::Current()) home->SetRandomDialogs();
}

}  // namespace

// ---- dandelions ----

// The first three harvests of a save pay at least 100, so a new player can start a journey at
// once.
void GameSave::AddDandelion(int32_t amount, bool countAsHarvested) {
  if (!countAsHarvested) {
    ownDandelion = engine::SaturatingAdd(ownDandelion, std::max(0, amount));
    return;
  }
  const int32_t gain = dandelionUnitHarvested < 3 ? std::max(100, amount) : amount;
  ownDandelion = engine::SaturatingAdd(ownDandelion, gain);
  DandelionsHarvested(engine::SaturatingAdd(DandelionsHarvested(), gain));
  dandelionUnitHarvested = engine::SaturatingAdd(dandelionUnitHarvested, 1);
}

bool GameSave::RemoveDandelion(int32_t amount) {
  if (amount < 0 || amount > ownDandelion) return false;
  ownDandelion -= amount;
  DandelionsConsumed(engine::SaturatingAdd(DandelionsConsumed(), amount));
  return true;
}

// ---- items ----

const std::shared_ptr<Item>& GameSave::FindItem(std::string_view id) const {
  return FindOwned(ownItemList, id);
}

void GameSave::AddToItemList(std::shared_ptr<Item> item) {
  if (!item) return;
  const std::shared_ptr<Item>& owned = FindItem(item->id);
  if (owned != Item::Empty()) {
    owned->AddAmount(item->amount);
  } else {
    item->SetData();
    ownItemList.push_back(std::move(item));
  }
  RefreshTalkLines();
}

bool GameSave::RemoveItem(const Item& item) { return TakeOwned(ownItemList, item.id, item.amount); }

std::vector<std::string> GameSave::GetOwnEquipmentData() const {
  std::vector<std::string> ids;
  for (const auto& item : ownItemList) {
    if (item && EquipmentData::equipmentList.count(item->id)) ids.push_back(item->id);
  }
  return ids;
}

std::vector<CrystalData::Ref> GameSave::GetOwnCrystalsData() const {
  std::vector<CrystalData::Ref> crystals;
  for (const auto& item : ownItemList) {
    if (!item) continue;
    auto row = CrystalData::crystalList.find(item->id);
    if (row != CrystalData::crystalList.end()) crystals.push_back(row->second);
  }
  return crystals;
}

void GameSave::AddDiscoveredList(const std::string& name) {
  if (std::find(discoveredItemName.begin(), discoveredItemName.end(), name) == discoveredItemName.end()) {
    discoveredItemName.push_back(name);
  }
}

// ---- souvenirs ----

int32_t GameSave::GetAllSouvenirCount() const {
  int32_t total = 0;
  for (const auto& souvenir : ownSouvenirList) {
    if (souvenir) total = engine::SaturatingAdd(total, souvenir->amount);
  }
  return total;
}

const std::shared_ptr<Souvenir>& GameSave::FindSouvenir(std::string_view id) const {
  return FindOwned(ownSouvenirList, id);
}

// The whole gain counts towards the souvenir statistic, also the part the limit cuts off.
void GameSave::AddToSouvenirList(std::shared_ptr<Souvenir> souvenir) {
  if (!souvenir) return;
  const std::string id = souvenir->id;
  const int32_t gain = souvenir->amount;
  const std::shared_ptr<Souvenir>& owned = FindSouvenir(id);
  if (owned != Souvenir::Empty()) {
    owned->AddAmount(gain);
  } else {
    souvenir->SetData();
    ownSouvenirList.push_back(std::move(souvenir));
  }
  TotalSouvenirCount(engine::SaturatingAdd(TotalSouvenirCount(), gain));
  if (std::find(kindsOfSouvenir.begin(), kindsOfSouvenir.end(), id) == kindsOfSouvenir.end()) {
    kindsOfSouvenir.push_back(id);
    NoticeCheck();
  }
}

bool GameSave::RemoveSouvenir(const Souvenir& souvenir) {
  return TakeOwned(ownSouvenirList, souvenir.id, souvenir.amount);
}

}  // namespace Aerivale

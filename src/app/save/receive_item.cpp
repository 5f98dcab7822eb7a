/*
 * Turns one gain into flags for the reveal, then into changes to the save and to a journey's log
 * entry. ProcessForView compares the gain with what the save holds and leaves the result in the
 * gain's own flags; AddItemToSave and AddTravelLog read those flags later. The flags have to be
 * set before the gain is added, because afterwards the save would own the item and a first memory
 * seed would look like a repeat.
 */
#include "app/save/receive_item.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "data/records/souvenir_data.h"
#include "engine/core/checked.h"

#include <algorithm>

namespace Aerivale {

namespace {

// Whether owned + gain reaches the limit, without overflowing.
bool Reaches(int32_t owned, int32_t gain, int32_t limit) {
  return engine::SaturatingAdd(owned, gain) >= limit;
}

}  // namespace

void ReceiveItem::ProcessForView() {
  if (GameSave::currentSave) ProcessForView(*GameSave::currentSave);
}

void ReceiveItem::ProcessForView(const GameSave& save) {
  // The cases raise repeatedItem and limitExceed but do not lower them, so processing the same
  // gain twice keeps an earlier true; existing is worked out afresh.
  switch (type) {
    case GainType::MemorySeed: {
      if (save.FindMemory(itemID) == Memory::Empty()) break;
      repeatedItem = true;
      MemoryData::Ref row;
      MemoryData::TryGetMemoryData(itemID, row);
      turnDandelionAmount = row ? row->refundAmount : 0;
      break;
    }
    case GainType::Souvenir: {
      const auto& owned = save.FindSouvenir(itemID);
      if (owned == Souvenir::Empty()) break;
      SouvenirData::Ref row;
      // A souvenir a later table dropped keeps the limit it was filled with.
      const int32_t limit = SouvenirData::TryGetSouvenirData(itemID, row) && row ? row->limit : owned->limit;
      // Reaching the limit is enough: 8 owned plus a gain of 2 against a limit of 10 sets the
      // flag, although nothing is cut off.
      if (Reaches(owned->amount, amount, limit)) limitExceed = true;
      break;
    }
    case GainType::Crystal: {
      const auto& owned = save.FindItem(itemID);
      if (owned == Item::Empty()) break;
      auto row = CrystalData::crystalList.find(itemID);
      // A crystal without a row counts as limit 0, the same value that Item::SetData gives it.
      const int32_t limit = row != CrystalData::crystalList.end() ? row->second->limit : 0;
      if (Reaches(owned->amount, amount, limit)) limitExceed = true;
      break;
    }
    case GainType::Equipment:
    case GainType::PowerUp:
      if (save.FindItem(itemID) != Item::Empty()) repeatedItem = true;
      break;
    case GainType::Friend:
      existing = std::any_of(save.currentVisitingFriends.begin(), save.currentVisitingFriends.end(),
                             [&](const auto& f) { return f && f->id == itemID; });
      break;
    case GainType::Dandelion: break;
  }
}

void ReceiveItem::AddItemToSave(GameSave& save) const {
  switch (type) {
    case GainType::Dandelion: save.AddDandelion(amount, false); break;
    case GainType::MemorySeed:
      // Depends on ProcessForView having run: repeatedItem chooses between refund and memory, and
      // turnDandelionAmount is 0 until that call fills it.
      if (repeatedItem)
        save.AddDandelion(turnDandelionAmount, false);
      else
        save.AddToMemoryList(itemID);
      break;
    case GainType::Souvenir: save.AddToSouvenirList(std::make_shared<Souvenir>(itemID, amount)); break;
    case GainType::Crystal:
    case GainType::Equipment:
    case GainType::PowerUp: save.AddToItemList(std::make_shared<Item>(itemID, amount)); break;
    case GainType::Friend: save.FriendVisit(std::make_shared<Friend>(itemID, TimeManager::NowUTC())); break;
  }
  // Runs after the switch so that the check sees the save with the gain in it; the hook may be
  // unset.
  if (GameSave::onAchievementProgress) GameSave::onAchievementProgress();
}

void ReceiveItem::AddTravelLog(TravelLog& log) const {
  switch (type) {
    case GainType::Dandelion: log.dandelionCount = amount; break;
    case GainType::Souvenir: log.AddSouvenir(itemID); break;
    case GainType::Friend: log.AddFriend(itemID, existing); break;
    case GainType::MemorySeed:
      // A repeated seed brought no memory, so it adds nothing to the entry, and its refund is not
      // put into dandelionCount here.
      if (!repeatedItem) log.AddMemory(itemID);
      break;
    default: break;
  }
}

}  // namespace Aerivale

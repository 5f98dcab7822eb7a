// The travel log's entries: their factories, one per kind of event, and the sentence and age
// each shows, built at display time so that the log follows a change of language.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/save/time_manager.h"
#include "data/records/friend_data.h"
#include "data/records/souvenir_data.h"
#include "engine/core/format.h"
#include "ui/localisation/localization_manager.h"

#include <cctype>

namespace Aerivale {
namespace {

using L = LocalizationManager;

// Serves gains as well as costs. The total is the balance the caller passes in, so the entry keeps
// showing the amount of that moment. The key must be one that ToMessage knows, or the entry is
// worded as a journey's result.
TravelLog Spending(const char* key, int32_t amount, int32_t total) {
  TravelLog log(key, "", TimeManager::NowUTC());
  log.dandelionCount = amount;
  log.totalDandelionCount = total;
  return log;
}

// An id without a table row is shown as it is, as in the helpers below, so an entry still reads
// when its row is gone.
std::string PlanetName(const std::string& id) {
  auto it = PlanetData::planetList.find(id);
  return it == PlanetData::planetList.end() ? id : L::GetValue(it->second->name);
}

std::string ItemName(const NullableText& id) {
  ItemData::Ref row;
  if (!id || !ItemData::TryGetItemData(*id, row)) return id.value_or("");
  return L::GetValue(row->name);
}

std::string FriendName(const std::string& id) {
  auto row = FriendData::Find(id);
  return row ? L::GetValue(row->name) : id;
}

std::string SouvenirName(const std::string& id) {
  SouvenirData::Ref row;
  return SouvenirData::TryGetSouvenirData(id, row) ? L::GetValue(row->name) : id;
}

// The branch's name and the memory's display number: "Original memory 012".
std::string MemoryName(const std::string& id) {
  MemoryData::Ref row;
  if (!MemoryData::TryGetMemoryData(id, row)) return id;
  return L::GetValue(Memory::GetTypeName(row->type)) + " " + row->GetShortID();
}

// The bytes are read as unsigned because std::isspace is undefined for negative values, which the
// bytes of non-ASCII text would be where char is signed.
bool Blank(const NullableText& text) {
  if (!text) return true;
  for (unsigned char c : *text) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

// "mm:ss.ff".
std::string PuzzleTime(float seconds) {
  // Hours are folded into the minutes and milliseconds cut to hundredths: 3725.5 seconds are 1 h 2
  // min 5 s 500 ms and show as 62:05.50.
  const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
  return engine::FormatOrPattern("{0:00}:{1:00}.{2:00}", span.Minutes() + span.Hours() * 60, span.Seconds(),
                                 span.Milliseconds() / 10);
}

}  // namespace

// The gift is either an item or dandelions: with a blank itemID, ToMessage words the dandelion
// amount instead.
TravelLog TravelLog::FriendExchange(std::string friendID, std::string itemID, int32_t dandelion) {
  TravelLog log("FriendExchangeLog", "", TimeManager::NowUTC());
  log.friendIDs.push_back(std::move(friendID));
  log.itemID = std::move(itemID);
  log.dandelionCount = dandelion;
  return log;
}

// The memory's id travels in the field that holds a planet for other entries. No time is stored;
// ToMessage takes it from the save.
TravelLog TravelLog::FirstCompleteMemoryPuzzle(std::string memoryID) {
  return TravelLog("CompletePuzzle_Log", std::move(memoryID), TimeManager::NowUTC());
}

TravelLog TravelLog::GainDandelionHarvest(int32_t amount, int32_t total) {
  return Spending("GainDandelionHarvest_Log", amount, total);
}

TravelLog TravelLog::GainDandelionAchievement(int32_t amount, int32_t total) {
  return Spending("GainDandelionAchievement_Log", amount, total);
}

TravelLog TravelLog::SpendDandelionItem(int32_t amount, std::string itemID, int32_t total) {
  TravelLog log = Spending("SpendDandelionMake_Log", amount, total);
  log.itemID = std::move(itemID);
  return log;
}

TravelLog TravelLog::SpendDandelionCrystal(int32_t amount, std::string itemID, int32_t total) {
  TravelLog log = Spending("SpendDandelionMake2_Log", amount, total);
  log.itemID = std::move(itemID);
  // The sentence for this key also shows how many were made, which the one for SpendDandelionItem
  // does not.
  log.amount = 1;
  return log;
}

TravelLog TravelLog::SpendDandelionTravel(int32_t amount, int32_t total) {
  return Spending("SpendDandelionTravel_Log", amount, total);
}

TravelLog TravelLog::SpendDandelionLightspeedTravel(int32_t amount, int32_t total) {
  return Spending("SpendDandelionLightSpeedTravel_Log", amount, total);
}

TravelLog TravelLog::SpendDandelionMusic(int32_t amount, std::string musicID, int32_t total) {
  TravelLog log = Spending("SpendDandelionPurchase_Log", amount, total);
  log.musicID = std::move(musicID);
  return log;
}

// The key picks both the sentence and its values. The order of the values belongs to the localised
// pattern of that key, so the two must change together. A key without a branch of its own ends in
// the journey sentence.
std::string TravelLog::ToMessage() const {
  // Not a planet in every entry: for EarnHomeMemory_Log and CompletePuzzle_Log it is a memory's
  // id.
  const std::string planet = planetID.value_or("");
  const std::string& key = keyForLog;
  if (key == "EarnHomeMemory_Log") return L::FormatValues(key, MemoryName(planet));
  if (key == "FirstVisit_Log") return L::FormatValues(key, PlanetName(planet));
  if (key == "CompletePuzzle_Log") {
    const auto save = GameSave::currentSave;
    if (!save) return "";
    // Read from the current save at display time, so the entry shows the best time as it stands
    // now, not the one at its creation.
    const PuzzleRecord& record = save->FindPuzzleRecord(planet);
    // Compared by address: only the shared empty record means that none was found, whatever values
    // a real record holds.
    if (&record == &PuzzleRecord::Empty()) return "";
    MemoryData::Ref row;
    const std::string number =
        MemoryData::TryGetMemoryData(planet, row) ? row->GetShortIDUnclamped() : planet;
    // Skipped goes before overtime, and a time is shown only when neither applies.
    const std::string time = record.skipped    ? L::GetValue("Skipped")
                             : record.extended ? L::GetValue("OverTime")
                                               : PuzzleTime(record.bestTime);
    return L::FormatValues(key, number, time);
  }
  if (key == "GainDandelionHarvest_Log" || key == "GainDandelionAchievement_Log" ||
      key == "SpendDandelionTravel_Log" || key == "SpendDandelionLightSpeedTravel_Log")
    return L::FormatValues(key, dandelionCount, totalDandelionCount);
  if (key == "SpendDandelionMake_Log")
    return L::FormatValues(key, dandelionCount, ItemName(itemID), totalDandelionCount);
  // The title's text key is built from the id: "M1" is looked up as "M1_Name".
  if (key == "SpendDandelionPurchase_Log")
    return L::FormatValues(key, dandelionCount, L::GetValue(musicID.value_or("") + "_Name"),
                           totalDandelionCount);
  if (key == "SpendDandelionMake2_Log")
    return L::FormatValues(key, dandelionCount, amount, ItemName(itemID), totalDandelionCount);
  if (key == "FriendExchangeLog") {
    const std::string who = friendIDs.empty() ? "" : FriendName(friendIDs.front());
    const std::string gift =
        Blank(itemID) ? L::FormatValues("Dandelion_Log", dandelionCount) : ItemName(itemID);
    return L::FormatValues(key, who, gift, totalDandelionCount);
  }

  // A journey's result: its gains as one list, "a, b and c".
  const int32_t count = GetAllItemCount();
  std::string gains;
  if (count == 0) {
    gains = L::GetValue("Nothing");
  } else {
    std::vector<std::string> items;
    if (dandelionCount >= 1) items.push_back(L::FormatValues("Dandelion_Log", dandelionCount));
    for (const auto& id : memoryIDs) items.push_back(MemoryName(id));
    for (const auto& id : souvenirIDs) items.push_back(L::FormatValues("Souvenirs_Log", SouvenirName(id)));
    for (size_t i = 0; i < friendIDs.size(); ++i) {
      // The flags may be fewer than the friends; a friend without one counts as a new visit.
      const bool extend = i < extends.size() && extends[i];
      items.push_back(
          L::FormatValues(extend ? "FriendExtendLog" : "FriendVisitLog", FriendName(friendIDs[i])));
    }
    // Signed on purpose: with one item n − 2 is −1 and no joiner follows, while an unsigned value
    // would wrap round and add a comma. With three items, p = 0 adds the comma, p = 1 the "and"
    // and p = 2 nothing.
    const auto n = static_cast<int32_t>(items.size());
    for (int32_t p = 0; p < n; ++p) {
      gains += items[static_cast<size_t>(p)];
      if (p == n - 2)
        gains += L::GetValue("Punctuation_Chinese_LastAndSign");
      else if (p < n - 2)
        gains += L::GetValue("Punctuation_Comma");
    }
  }
  return L::FormatValues(key, PlanetName(planet), gains + L::GetValue("Punctuation_Footstop"));
}

// Dandelions count as one item whatever their number, matching the single line ToMessage gives
// them: 40 dandelions, 2 memories and 1 friend make 4.
int32_t TravelLog::GetAllItemCount() const {
  return (dandelionCount > 0 ? 1 : 0) +
         static_cast<int32_t>(memoryIDs.size() + souvenirIDs.size() + friendIDs.size());
}

// Uses the same guarded clock that stamps the entries, so a device clock set back does not draw
// the age back behind the last run time.
engine::TimeSpan TravelLog::GetTimeDiff() const { return TimeManager::NowUTC() - TimeCreated(); }

// Parts that are zero are left out: 26 hours 5 minutes shows 1 day, 2 hours and 5 minutes, 24
// hours only 1 day. Less than a minute, or a negative age, leaves the text empty and shows as
// recent.
std::string TravelLog::GetTimeSinceCreated() const {
  const engine::TimeSpan span = GetTimeDiff();
  std::string text;
  if (span.Days() > 0) text += std::to_string(span.Days()) + L::GetValue("Day");
  if (span.Hours() > 0) text += std::to_string(span.Hours()) + L::GetValue("Hour");
  if (span.Minutes() > 0) text += std::to_string(span.Minutes()) + L::GetValue("Minute");
  if (text.empty()) return L::GetValue("Recent");
  return text + " " + L::GetValue("Ago");
}

std::string TravelLog::ToString() const {
  const engine::DateTime t = TimeCreated();
  return "Key : " + keyForLog + " Values count : " + std::to_string(GetAllItemCount()) + " Time Created: " +
         engine::FormatOrPattern("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", t.Year(), t.Month(), t.Day(),
                                 t.Hour(), t.Minute(), t.Second());
}

}  // namespace Aerivale

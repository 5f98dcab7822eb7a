/*
 * Keeps the save's records consistent with the data tables and binds their stored members to names
 * in the object stream. Describe covers what a file holds; SetData then uses the stored id to copy
 * the rest from a table row, so it needs both the id and the loaded tables. Until it has run, caps
 * stand at kNoCap and amounts are in effect unlimited. Lists of achievements and friendships are
 * instead matched against their tables as a whole.
 */
#include "app/save/save_records.h"

#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "data/records/achievement_data.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/souvenir_data.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Aerivale {

namespace {

// clamp(a + b, low, high) without overflowing: amounts and gains may each be near the limits.
int32_t ClampedSum(int32_t a, int32_t b, int32_t low, int32_t high) {
  // Two amounts of 2,000,000,000 add up to 4,000,000,000 here, which the clamp cuts to the cap; a
  // 32-bit sum could not hold it.
  const int64_t sum = static_cast<int64_t>(a) + b;
  // std::clamp requires low <= high, so a cap below low is raised to low: with low 0 and a cap of
  // -1 the result is 0.
  return static_cast<int32_t>(std::clamp<int64_t>(sum, low, std::max(low, high)));
}

}  // namespace

// ---- Item ----

Item::Item(std::string id, int32_t amount) : id(std::move(id)), amount(std::max(amount, 0)) {}

// The function-local static is built on the first call and handed out by every later one, so
// comparing pointers is enough. Another Item with id "" and amount 0 would not compare equal to
// it.
const std::shared_ptr<Item>& Item::Empty() {
  static const std::shared_ptr<Item> empty = std::make_shared<Item>("", 0);
  return empty;
}

// The whole sum is clamped, not just the gain: an amount of 12 under a cap of 10 becomes 10 even
// when 1 is added.
void Item::AddAmount(int32_t n) { amount = ClampedSum(amount, n, 0, maxCap); }

void Item::SetData() {
  ItemData::Ref row;
  // An unknown id is logged and the record kept: id and amount stay as loaded, and the cap stays
  // what it was.
  if (!ItemData::TryGetItemData(id, row)) {
    engine::Log::Warning("Item with id: " + id + " is not loaded properly.");
    return;
  }
  name = row->name;
  description = row->description;
  type = row->type;
  price = row->price;
  unlockRequirement = row->unlockRequirement;
  maxCap = 1;
  if (type == ItemData::Type::Crystal) {
    auto crystal = CrystalData::crystalList.find(id);
    // With a cap of 0, Full() is true from the start and the next AddAmount brings the amount to
    // 0.
    maxCap = crystal != CrystalData::crystalList.end() ? crystal->second->limit : 0;
  }
}

// The quoted names are part of the file format, so a C++ field can be renamed but its string
// cannot. Members left out here are lost on saving and have to come back through SetData.
void Item::Describe(platform::ClassDescription<Item>& d) {
  d.Name("Aerivale.Item");
  d.Member("id", &Item::id);
  d.Member("amount", &Item::amount);
}

// ---- Souvenir ----

Souvenir::Souvenir(std::string id, int32_t amount) : id(std::move(id)), amount(std::max(amount, 0)) {}

const std::shared_ptr<Souvenir>& Souvenir::Empty() {
  static const std::shared_ptr<Souvenir> empty = std::make_shared<Souvenir>("", 0);
  return empty;
}

void Souvenir::AddAmount(int32_t n) { amount = ClampedSum(amount, n, 0, limit); }

void Souvenir::SetData() {
  SouvenirData::Ref row;
  // A souvenir without a row keeps its earlier limit, which ReceiveItem::ProcessForView falls back
  // on for such souvenirs.
  if (!SouvenirData::TryGetSouvenirData(id, row)) {
    engine::Log::Warning("Souvenir with id: " + id + " is not loaded properly.");
    return;
  }
  name = row->name;
  description = row->description;
  limit = row->limit;
}

void Souvenir::Describe(platform::ClassDescription<Souvenir>& d) {
  d.Name("Aerivale.Souvenir");
  d.Member("id", &Souvenir::id);
  d.Member("amount", &Souvenir::amount);
}

// ---- Memory ----

const std::vector<std::string> Memory::chinaList = {"Memory_814", "Memory_207", "Memory_208", "Memory_209",
                                                    "Memory_210", "Memory_211", "Memory_212", "Memory_805",
                                                    "Memory_807", "Memory_821", "Memory_829"};

const std::shared_ptr<Memory>& Memory::Empty() {
  static const std::shared_ptr<Memory> empty = std::make_shared<Memory>("");
  return empty;
}

bool Memory::InChinaList(std::string_view memoryID) {
  return std::find(chinaList.begin(), chinaList.end(), memoryID) != chinaList.end();
}

// Returns null both when no manager exists and when the icon was not preloaded, so callers have to
// handle null. For id Memory_207 the key looked up is Memory_207_Sml.
std::shared_ptr<const engine::Sprite> Memory::GetIcon() const {
  if (auto* manager = GlobalManager::Instance()) {
    if (auto icon = manager->preloadedMemoryIcons.find(id + "_Sml");
        icon != manager->preloadedMemoryIcons.end())
      return icon->second;
  }
  engine::Log::Info("Memory icon for " + id + " is missing");
  return nullptr;
}

std::string Memory::GetTypeName(MemoryData::Type type) {
  // Has no default case, so a compiler can warn when a new branch is not handled; a number outside
  // the enumeration falls through to the return below.
  switch (type) {
    case MemoryData::Type::Origin: return "Original_Memory";
    case MemoryData::Type::Dark: return "Dark_Memory";
    case MemoryData::Type::Earth: return "Earth_Memory";
  }
  return "";
}

void Memory::SetData() {
  MemoryData::Ref row;
  // The row is tested as well as the result, because it is dereferenced right after. On failure
  // the members keep their defaults or earlier values.
  if (!MemoryData::TryGetMemoryData(id, row) || !row) {
    engine::Log::Warning("Memory with id: " + id + " is not loaded properly.");
    return;
  }
  fromPlanet = row->fromPlanet;
  rarity = row->rarity;
  type = row->type;
  refund = row->refundAmount;
  appearFriendWeights = row->appearFriendWeights;
  costume = row->costume;
  keyUnlockRequirements = row->keyUnlockRequirements;
  startingDialogID = row->startingDialogID;
  replayDialogID = row->replayDialogID;
  isEnding = row->isEnding;
}

void Memory::Describe(platform::ClassDescription<Memory>& d) {
  d.Name("Aerivale.Memory");
  d.Member("id", &Memory::id);
  d.Member("newTag", &Memory::newTag);
}

// ---- Friend ----

Friend::Friend(std::string id, engine::DateTime visitTime)
    : id(std::move(id)), visitTime(ToStreamTime(visitTime)) {}

const std::shared_ptr<Friend>& Friend::Empty() {
  static const std::shared_ptr<Friend> empty = std::make_shared<Friend>("", TimeManager::NowUTC());
  return empty;
}

float Friend::GetTimePassedHours() const {
  // Fractions are kept: ninety minutes after the visit gives 1.5.
  return static_cast<float>((TimeManager::DeviceNowUTC() - VisitTime()).TotalHours());
}

void Friend::Describe(platform::ClassDescription<Friend>& d) {
  d.Name("Aerivale.Friend");
  d.Member("id", &Friend::id);
  d.Member("visitTime", &Friend::visitTime);
  d.Member("lastGiveTime", &Friend::lastGiveTime);
  d.Member("cooldownTime", &Friend::cooldownTime);
}

// ---- Dandelion ----

Dandelion::Dandelion(std::string id, engine::DateTime lastHarvestTime)
    : id(std::move(id)), lastHarvestTime(ToStreamTime(lastHarvestTime)) {}

// Counts minutes, where Friend::GetTimePassedHours counts hours; Harvestable hands the value to
// the harvest row unconverted.
float Dandelion::GetTimePassed() const {
  return static_cast<float>((TimeManager::DeviceNowUTC() - LastHarvestTime()).TotalMinutes());
}

bool Dandelion::Harvestable() const {
  const float reduction = DispelBonusData::GetTotalHarvestReduce();
  auto row = HarvestData::harvestList.find(id);
  if (row == HarvestData::harvestList.end()) {
    engine::Log::Error("Dandelion slot " + id + " is not in the harvest table.");
    return false;
  }
  int32_t yield = 0;
  // A total reduction of 0.25 is passed as the factor 0.75. The yield starts at 0, so a row that
  // grants nothing leaves the slot not harvestable.
  row->second->GetDeservedDandelionByPassedTime(GetTimePassed(), 1.0f - reduction, yield);
  return yield > 0;
}

void Dandelion::Describe(platform::ClassDescription<Dandelion>& d) {
  d.Name("Aerivale.Dandelion");
  d.Member("id", &Dandelion::id);
  d.Member("lastHarvestTime", &Dandelion::lastHarvestTime);
}

// ---- Achievement ----

Achievement& Achievement::Empty() {
  // One object shared by the whole program and returned by mutable reference: writing to it would
  // change what every later caller gets, so compare the address before changing a result.
  static Achievement empty("", 0);
  return empty;
}

// Stops at kStages: a record at 4 stays at 4. A negative stage from a file comes out as at least
// 0, so -3 becomes 0.
void Achievement::AddStage() { stagePassed = ClampedSum(stagePassed, 1, 0, kStages); }

std::string Achievement::ToString() const {
  return "ID: " + id + ", Stage Passed: " + std::to_string(stagePassed);
}

std::vector<Achievement> Achievement::GetInitialList() {
  std::vector<Achievement> list;
  for (const std::string& id : GetDataList()) list.emplace_back(id, 0);
  return list;
}

std::vector<std::string> Achievement::GetDataList() {
  std::vector<std::string> ids;
  for (const auto& [id, row] : AchievementData::achievementList) ids.push_back(id);
  return ids;
}

// With records A and X and table rows A and B, X is erased, B is appended at stage 0 and the
// result is false. Stages of kept records are not touched, and a mere difference in order still
// counts as unchanged.
bool Achievement::CheckAndUpdateList(std::vector<Achievement>& list) {
  const std::vector<std::string> ids = GetDataList();
  const auto inTable = [&](const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  bool unchanged = true;
  // Walks backwards so that an erase shifts just the records already checked. The test comes
  // before the decrement, so the unsigned index ends cleanly at 0 and an empty list skips the
  // loop.
  for (size_t i = list.size(); i-- > 0;) {
    if (!inTable(list[i].id)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      unchanged = false;
    }
  }
  for (const std::string& id : ids) {
    const bool recorded =
        std::any_of(list.begin(), list.end(), [&](const Achievement& a) { return a.id == id; });
    if (!recorded) {
      list.emplace_back(id, 0);
      unchanged = false;
    }
  }
  return unchanged;
}

void Achievement::Describe(platform::ClassDescription<Achievement>& d) {
  d.Name("Aerivale.Achievement");
  d.Member("id", &Achievement::id);
  d.Member("stagePassed", &Achievement::stagePassed);
}

// ---- PuzzleRecord ----

PuzzleRecord& PuzzleRecord::Empty() {
  static PuzzleRecord empty;
  return empty;
}

void PuzzleRecord::Describe(platform::ClassDescription<PuzzleRecord>& d) {
  d.Name("Aerivale.PuzzleRecord");
  d.Member("id", &PuzzleRecord::id);
  d.Member("bestTime", &PuzzleRecord::bestTime);
  d.Member("bestStep", &PuzzleRecord::bestStep);
  d.Member("skipped", &PuzzleRecord::skipped);
  d.Member("extended", &PuzzleRecord::extended);
}

// ---- Friendship ----

std::vector<Friendship> Friendship::GetDefault() {
  std::vector<Friendship> list;
  for (const auto& [id, row] : FriendData::friendList) list.emplace_back(id, 0.0f);
  return list;
}

// Unlike Achievement::CheckAndUpdateList, this removes nothing: a friend who has left the table
// keeps the friendship value. A second call adds nothing more.
void Friendship::Update(std::vector<Friendship>& list) {
  for (const auto& [id, row] : FriendData::friendList) {
    const bool recorded =
        std::any_of(list.begin(), list.end(), [&](const Friendship& f) { return f.id == id; });
    if (!recorded) list.emplace_back(id, 0.0f);
  }
}

void Friendship::Describe(platform::ClassDescription<Friendship>& d) {
  // This name has no namespace prefix, unlike most classes here; adding one would change the name
  // written to save files.
  d.Name("Friendship");
  d.Member("id", &Friendship::id);
  d.Member("friendship", &Friendship::friendship);
}

// ---- Travel ----

void Travel::Describe(platform::ClassDescription<Travel>& d) {
  // Every data member of Travel is listed, so a journey under way can be restored from the stream
  // alone, with no SetData step.
  d.Name("Aerivale.Travel");
  d.Member("targetPlanet", &Travel::targetPlanet);
  d.Member("dandelionSlotUsed", &Travel::dandelionSlotUsed);
  d.Member("equipmentUsed", &Travel::equipmentUsed);
  d.Member("crystalUsed", &Travel::crystalUsed);
  d.Member("travelStartTime", &Travel::travelStartTime);
  d.Member("duration", &Travel::duration);
  d.Member("timeJumpUsed", &Travel::timeJumpUsed);
}

// ---- TravelLog ----

TravelLog::TravelLog(std::string keyForLog, std::string planetID, engine::DateTime timeCreated)
    : keyForLog(std::move(keyForLog)),
      planetID(std::move(planetID)),
      timeCreated(ToStreamTime(timeCreated)) {}

TravelLog TravelLog::FirstVisit(std::string planet) {
  return TravelLog("FirstVisit_Log", std::move(planet), TimeManager::NowUTC());
}

TravelLog TravelLog::EarnHome(std::string memoryID) {
  // The constructor's second argument fills planetID, so an entry of this kind carries its memory
  // id there while memoryIDs stays empty.
  return TravelLog("EarnHomeMemory_Log", std::move(memoryID), TimeManager::NowUTC());
}

// Both lists grow together, since extends[i] belongs to friendIDs[i]; adding to one alone would
// shift the flags of later friends.
void TravelLog::AddFriend(std::string friendID, bool extend) {
  friendIDs.push_back(std::move(friendID));
  extends.push_back(extend);
}

void TravelLog::Describe(platform::ClassDescription<TravelLog>& d) {
  d.Name("TravelLog");
  d.Member("keyForLog", &TravelLog::keyForLog);
  d.Member("planetID", &TravelLog::planetID);
  d.Member("itemID", &TravelLog::itemID);
  d.Member("musicID", &TravelLog::musicID);
  d.Member("dandelionCount", &TravelLog::dandelionCount);
  d.Member("totalDandelionCount", &TravelLog::totalDandelionCount);
  d.Member("memoryIDs", &TravelLog::memoryIDs);
  d.Member("souvenirIDs", &TravelLog::souvenirIDs);
  d.Member("friendIDs", &TravelLog::friendIDs);
  d.Member("extends", &TravelLog::extends);
  d.Member("timeCreated", &TravelLog::timeCreated);
  d.Member("amount", &TravelLog::amount);
}

// ---- MusicGameData ----

void MusicGameData::Describe(platform::ClassDescription<MusicGameData>& d) {
  d.Name("Aerivale.MusicGameData");
  d.Member("name", &MusicGameData::name);
  d.Member("completeRate", &MusicGameData::completeRate);
}

}  // namespace Aerivale

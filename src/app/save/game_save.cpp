// The save's members in the stream, its new-save values, its properties and what it answers the
// tables.
#include "app/save/game_save.h"

#include "app/save/home_screen_link.h"
#include "app/save/time_manager.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace Aerivale {

// Keeps the one save in use and answers the tables' questions about the player from it. A save
// gets its members either from a stream, as Describe lists them, or from SetNewSaveValues;
// SetAllData then fills its records from the data tables, so those must be loaded by then.
// SetCurrent makes a save the one the tables ask, and from then on a counter set through
// RaiseStatistic also runs onAchievementProgress. The unlock-all flag changes several answers
// while the stored lists stay as they are. ResetSaveStatics empties the shared state again.
std::shared_ptr<GameSave> GameSave::currentSave;
std::string GameSave::savePath;
std::string GameSave::unreadableFile_;
std::vector<std::shared_ptr<Memory>> GameSave::completeMemoryList;
bool GameSave::unlockAllMemories = false;
std::function<void(const std::string&)> GameSave::errorReport;
std::function<void()> GameSave::onAchievementProgress;

namespace {

// Matches whole strings, case included, by a linear search. An empty list gives false, and a
// duplicate entry changes nothing.
bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Clamps before the cast, since a size above INT32_MAX would not fit the result: 3,000,000,000
// entries would be reported as 2,147,483,647, not as a negative number.
int32_t CountOf(size_t size) { return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)); }

}  // namespace

// The save's statics go with one shutdown, so that a process can start the game again.
void GameSave::RegisterShutdown() {
  static const bool registered = [] {
    engine::World::Instance().AtShutdown(ResetSaveStatics);
    return true;
  }();
  (void)registered;
}

// Drops the save through SetCurrent instead of clearing the pointer directly, because the tables
// hold a raw pointer to the save that has to go with it. Emptying the two callbacks also releases
// whatever their closures captured.
void ResetSaveStatics() {
  GameSave::SetCurrent(nullptr);
  GameSave::savePath.clear();
  GameSave::unreadableFile_.clear();
  GameSave::completeMemoryList.clear();
  GameSave::unlockAllMemories = false;
  GameSave::errorReport = nullptr;
  GameSave::onAchievementProgress = nullptr;
  HomeScreenLink::Register(nullptr);
}

// The stream lists the members in the order the save has always declared them; the private
// counters sit among the public members there.
void GameSave::Describe(platform::ClassDescription<GameSave>& d) {
  using S = GameSave;
  // The quoted names belong to the stream and are independent of the C++ names: the field cvlang_
  // is stored as "cvlang". A field can be renamed freely as long as its string stays, but a
  // changed string no longer matches the saves already written.
  d.Name("GameSave");
  d.Missing(&S::missing_);
  d.Member("currentTravel", &S::currentTravel);
  d.Member("ownDandelion", &S::ownDandelion);
  d.Member("lastSavedMemoryType", &S::lastSavedMemoryType);
  d.Member("lastSavedMemoryPage", &S::lastSavedMemoryPage);
  d.Member("lastTimeReceiveHomeMemory", &S::lastTimeReceiveHomeMemory);
  d.Member("currentDandelions", &S::currentDandelions);
  d.Member("ownItemList", &S::ownItemList);
  d.Member("ownSouvenirList", &S::ownSouvenirList);
  d.Member("ownMemoryList", &S::ownMemoryList);
  d.Member("currentVisitingFriends", &S::currentVisitingFriends);
  d.Member("friendships", &S::friendships);
  d.Member("achievements", &S::achievements);
  d.Member("dispeledKeyMemories", &S::dispeledKeyMemories);
  d.Member("achievementDoneNotified", &S::achievementDoneNotified);
  d.Member("discoveredItemName", &S::discoveredItemName);
  d.Member("tutorialCheckpoints", &S::tutorialCheckpoints);
  d.Member("readRandomDialog", &S::readRandomDialog);
  d.Member("preparedDandelion", &S::preparedDandelion);
  d.Member("preparedCrystal", &S::preparedCrystal);
  d.Member("equipment", &S::equipment);
  d.Member("lightTravelChargeTime", &S::lightTravelChargeTime);
  d.Member("lightTravelCharges", &S::lightTravelCharges);
  d.Member("jumpTimeCharges", &S::jumpTimeCharges);
  d.Member("lastDownloadTime", &S::lastDownloadTime);
  d.Member("lastUploadTime", &S::lastUploadTime);
  d.Member("lastRunTime", &S::lastRunTime);
  d.Member("timeSinceCreate", &S::timeSinceCreate);
  d.Member("timeSinceADFDGone", &S::timeSinceADFDGone);
  d.Member("bearCatFriend", &S::bearCatFriend);
  d.Member("animalFriends", &S::animalFriends);
  d.Member("completedMemoryPuzzle", &S::completedMemoryPuzzle);
  d.Member("musicGameRecord", &S::musicGameRecord);
  d.Member("lastUpToDateDays", &S::lastUpToDateDays);
  d.Member("consecutiveDandelionPreparation", &S::consecutiveDandelionPreparation);
  d.Member("consecutiveDandelionHintCount", &S::consecutiveDandelionHintCount);
  d.Member("lastDandelionChoice", &S::lastDandelionChoice);
  d.Member("puzzleGameCharges", &S::puzzleGameCharges);
  d.Member("lastPuzzleResetTime", &S::lastPuzzleResetTime);
  d.Member("lastLoginDay", &S::lastLoginDay);
  d.Member("lastShowWeeklyReminderWeek", &S::lastShowWeeklyReminderWeek);
  d.Member("accumlativeLoginDays", &S::accumlativeLoginDays);
  d.Member("receivedDay1", &S::receivedDay1);
  d.Member("receivedDay2", &S::receivedDay2);
  d.Member("receivedDay3", &S::receivedDay3);
  d.Member("receivedDay4", &S::receivedDay4);
  d.Member("receivedDay5", &S::receivedDay5);
  d.Member("receivedDay6", &S::receivedDay6);
  d.Member("receivedDay7", &S::receivedDay7);
  d.Member("accumulateLoginSeconds", &S::accumulateLoginSeconds);
  d.Member("accumulateDailyLoginSeconds", &S::accumulateDailyLoginSeconds);
  d.Member("lastNetworkLoginDay", &S::lastNetworkLoginDay);
  d.Member("unlockedMusic", &S::unlockedMusic);
  d.Member("updateTravelReset", &S::updateTravelReset);
  d.Member("cvlang", &S::cvlang_);
  d.Member("totalTravelCount", &S::totalTravelCount_);
  d.Member("dandelionsHarvested", &S::dandelionsHarvested_);
  d.Member("dandelionUnitHarvested", &S::dandelionUnitHarvested);
  d.Member("dandelionsConsumed", &S::dandelionsConsumed_);
  d.Member("totalSouvenirCount", &S::totalSouvenirCount_);
  d.Member("visitorsCame", &S::visitorsCame_);
  d.Member("kindsOfVisitor", &S::kindsOfVisitor);
  d.Member("kindsOfSouvenir", &S::kindsOfSouvenir);
  d.Member("planetVisited", &S::planetVisited);
  d.Member("travelLogs", &S::travelLogs);
  d.Member("readEarthList", &S::readEarthList);
}

// Expects a freshly constructed save. The owned items, souvenirs and memories, the statistic
// counters and the login-bonus members are not touched here and rely on their zero or empty
// initial values; on a used save they would keep their old contents.
void GameSave::SetNewSaveValues() {
  // The clock is read once, so all the stamps set to now below are equal and agree with the day
  // number.
  const engine::DateTime utcNow = TimeManager::DeviceNowUTC();
  const platform::StreamDateTime now = ToStreamTime(utcNow);
  const platform::StreamDateTime never{};

  currentTravel = nullptr;
  // The flag is read only at this moment: switching it later changes which memories count as
  // owned, but not the dandelions already stored.
  ownDandelion = unlockAllMemories ? kUnlockAllDandelions : 0;
  lastSavedMemoryType = MemoryData::Type::Origin;
  lastSavedMemoryPage = -1;
  lastTimeReceiveHomeMemory = now;
  currentDandelions.clear();
  // Gives the ids BigDandelion_01 to BigDandelion_05. The fixed "0" in the prefix suits
  // single-digit slots only; a slot 10 would become BigDandelion_010.
  for (int slot = 1; slot <= 5; ++slot) {
    // Tick 0: every slot starts fully grown.
    currentDandelions.emplace_back("BigDandelion_0" + std::to_string(slot), engine::DateTime::MinValue());
  }
  // The qualification is needed: inside this class the plain name Friendship means the member
  // function, which hides the record type.
  friendships = Aerivale::Friendship::GetDefault();
  achievements = Achievement::GetInitialList();
  preparedDandelion = "";
  preparedCrystal = "";
  lightTravelChargeTime = now;
  // The base number is already full here, because the extra charges come from dispelled key
  // memories and a new save has none.
  lightTravelCharges = MAX_CHARGES_LIGHT_TRAVEL;
  jumpTimeCharges = MAX_CHARGES_JUMP_TIME;
  lastDownloadTime = never;
  lastUploadTime = now;
  lastRunTime = now;
  timeSinceCreate = now;
  timeSinceADFDGone = never;
  bearCatFriend = std::make_shared<Friend>("F9", engine::DateTime::MinValue());
  animalFriends.clear();
  for (const char* id : {"F10", "F11", "F12"}) {
    animalFriends.push_back(std::make_shared<Friend>(id, engine::DateTime::MinValue()));
  }
  // Converted to local time first, so that the day changes at the player's midnight. At 23:30 UTC
  // in a UTC+8 zone it is already 07:30 of the next day, and the number is one higher than the UTC
  // day's.
  lastUpToDateDays = utcNow.ToLocal().DayNumber();
  lastDandelionChoice = "";
  puzzleGameCharges = MAX_CHARGES_PUZZLE_GAME;
  lastPuzzleResetTime = never;
  lastShowWeeklyReminderWeek = never;
  cvlang_ = defaultCVLang;
}

// A missing text and an empty one both fall back to the default, so callers never get an empty
// language.
std::string GameSave::cvLang() const { return cvlang_ && !cvlang_->empty() ? *cvlang_ : defaultCVLang; }

// Stores the value before the callback runs, so that a check made there through Statistic sees the
// new number. Without a current save, or with no callback set, the value is stored silently;
// calling an empty std::function would throw.
void GameSave::RaiseStatistic(int32_t& counter, int32_t value) {
  counter = value;
  if (currentSave && onAchievementProgress) onAchievementProgress();
}

// currentSave owns the object, while the tables get only a raw pointer. Assigning currentSave
// directly would leave them asking the previous save, so every change has to come through here.
void GameSave::SetCurrent(std::shared_ptr<GameSave> save) {
  RegisterShutdown();
  currentSave = std::move(save);
  PlayerProgress::Register(currentSave.get());
}

// ---- filling from the tables ----

std::vector<std::shared_ptr<Memory>> GameSave::GetCompleteMemoryList() {
  std::vector<std::shared_ptr<Memory>> list;
  list.reserve(MemoryData::memoryList.size());
  for (const auto& [id, row] : MemoryData::memoryList) list.push_back(std::make_shared<Memory>(id));
  return list;
}

// Owned lists may hold null entries, which are skipped. The complete list is not tested, as
// GetCompleteMemoryList puts only newly made records in it.
void GameSave::SetAllData() {
  for (auto& item : ownItemList) {
    if (item) item->SetData();
  }
  for (auto& souvenir : ownSouvenirList) {
    if (souvenir) souvenir->SetData();
  }
  for (auto& memory : ownMemoryList) {
    if (memory) memory->SetData();
  }
  for (auto& memory : completeMemoryList) memory->SetData();
}

// ---- what the tables ask ----

int32_t GameSave::TotalMemoryCount() const {
  return CountOf(unlockAllMemories ? MemoryData::memoryList.size() : ownMemoryList.size());
}

// Under the unlock-all flag an id still has to exist in the memory table, so an unknown id is not
// owned in either mode.
bool GameSave::OwnsMemory(std::string_view memoryID) const {
  if (unlockAllMemories)
    return MemoryData::memoryList.find(std::string(memoryID)) != MemoryData::memoryList.end();
  return std::any_of(ownMemoryList.begin(), ownMemoryList.end(),
                     [&](const std::shared_ptr<Memory>& m) { return m && m->id == memoryID; });
}

// The unlock-all flag plays no part here: a memory that counts as owned through it is still
// undispelled until its id is in the list.
bool GameSave::IsDispelled(std::string_view memoryID) const {
  return Contains(dispeledKeyMemories, memoryID);
}

// None means that no record exists, which differs from a record whose amount is 0. The first match
// decides.
std::optional<int32_t> GameSave::OwnedItemAmount(std::string_view itemID) const {
  for (const auto& item : ownItemList) {
    if (item && item->id == itemID) return item->amount;
  }
  return std::nullopt;
}

// A friend without a record gives 0, the same as a record that stands at 0.
float GameSave::Friendship(std::string_view friendID) const {
  for (const auto& record : friendships) {
    if (record.id == friendID) return record.friendship;
  }
  return 0.0f;
}

// None tells an achievement without a record apart from one with 0 stages passed.
std::optional<int32_t> GameSave::AchievementStagesPassed(std::string_view achievementID) const {
  for (const auto& record : achievements) {
    if (record.id == achievementID) return record.stagePassed;
  }
  return std::nullopt;
}

bool GameSave::RequireTutorial(std::string_view checkpoint) const {
  return unlockAllMemories || Contains(tutorialCheckpoints, checkpoint);
}

bool GameSave::AchievementNotified(std::string_view stageIdentifier) const {
  return Contains(achievementDoneNotified, stageIdentifier);
}

// Five statistics are stored counters, whose setters run the achievement callback themselves. The
// other five are list sizes, so they cannot drift from their lists, but growing such a list
// triggers nothing: AddToSouvenirList, for one, calls NoticeCheck itself after adding a new kind.
int32_t GameSave::Statistic(PlayerStatistic statistic) const {
  switch (statistic) {
    case PlayerStatistic::TravelAmount: return totalTravelCount_;
    case PlayerStatistic::DandelionHarvest: return dandelionsHarvested_;
    case PlayerStatistic::DandelionConsumed: return dandelionsConsumed_;
    case PlayerStatistic::SouvenirAmount: return totalSouvenirCount_;
    case PlayerStatistic::VisitorCame: return visitorsCame_;
    case PlayerStatistic::PlanetVisited: return CountOf(planetVisited.size());
    case PlayerStatistic::PuzzleCount: return CountOf(completedMemoryPuzzle.size());
    case PlayerStatistic::KindOfSouvenir: return CountOf(kindsOfSouvenir.size());
    case PlayerStatistic::KindOfVisitor: return CountOf(kindsOfVisitor.size());
    case PlayerStatistic::DispelCount: return CountOf(dispeledKeyMemories.size());
  }
  // Reached only by a value outside the cases above.
  return 0;
}

}  // namespace Aerivale

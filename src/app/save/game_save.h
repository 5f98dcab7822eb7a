// The player's whole persistent state: one object, read once at start-up and written whole to
// "Saves/Game.sav" after every change that matters. It answers the tables' questions about the
// player's progress once it is the current save.
#pragma once

#include "app/save/receive_item.h"
#include "app/save/save_records.h"
#include "app/save/time_manager.h"
#include "data/records/item_data.h"
#include "data/records/player_progress.h"
#include "data/records/preparation_data.h"
#include "platform/files/durable_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Aerivale {

// Clears the save's statics; the engine's shutdown runs it once the save has been used.
void ResetSaveStatics();

class GameSave final : public PlayerProgress {
 public:
  // ---- constants ----
  static constexpr const char* defaultCVLang = "sc";
  static constexpr int32_t MAX_CHARGES_LIGHT_TRAVEL = 6;
  static constexpr double DOWNLOAD_SAVE_CD_HOURS = 24.0;
  static constexpr int32_t MAX_CHARGES_JUMP_TIME = 6;
  static constexpr float JUMP_TIME_EFFICIENCY = 0.4f;
  static constexpr int32_t MAX_CHARGES_PUZZLE_GAME = 4;
  static constexpr double PUZZLE_GAME_RESET_TIME = 60.0;  // minutes
  static constexpr int32_t kUnlockAllDandelions = 100000;
  static constexpr const char* kFileName = "Game.sav";

  // ---- not stored ----
  // The save in use; SetCurrent makes a save current and registers it with the tables.
  static std::shared_ptr<GameSave> currentSave;
  // The folder of the save file; when empty, "Saves" under the app's private files folder.
  static std::string savePath;
  // One record per memory-table row; stands in for the owned memories under the unlock-all flag.
  static std::vector<std::shared_ptr<Memory>> completeMemoryList;
  // The shell's debug flag that makes every memory count as owned and gives plenty of dandelions.
  static bool unlockAllMemories;
  // Where a save that cannot be read is reported, beside the log: the start-up error report.
  static std::function<void(const std::string&)> errorReport;
  // Runs after a statistic of the current save was raised, so that reached achievement stages
  // are announced; the in-game notices set it.
  static std::function<void()> onAchievementProgress;

  // ---- stored, in declaration order ----
  std::shared_ptr<Travel> currentTravel;
  int32_t ownDandelion = 0;
  MemoryData::Type lastSavedMemoryType = MemoryData::Type::Origin;
  int32_t lastSavedMemoryPage = 0;
  platform::StreamDateTime lastTimeReceiveHomeMemory;
  std::vector<Dandelion> currentDandelions;
  std::vector<std::shared_ptr<Item>> ownItemList;
  std::vector<std::shared_ptr<Souvenir>> ownSouvenirList;
  std::vector<std::shared_ptr<Memory>> ownMemoryList;
  std::vector<std::shared_ptr<Friend>> currentVisitingFriends;
  std::vector<Aerivale::Friendship> friendships;
  std::vector<Achievement> achievements;
  std::vector<std::string> dispeledKeyMemories;
  std::vector<std::string> achievementDoneNotified;
  std::vector<std::string> discoveredItemName;
  std::vector<std::string> tutorialCheckpoints;
  std::vector<std::string> readRandomDialog;
  NullableText preparedDandelion;
  NullableText preparedCrystal;
  std::vector<NullableText> equipment;
  platform::StreamDateTime lightTravelChargeTime;
  int32_t lightTravelCharges = 0;
  int32_t jumpTimeCharges = 0;
  platform::StreamDateTime lastDownloadTime;
  platform::StreamDateTime lastUploadTime;
  platform::StreamDateTime lastRunTime;
  platform::StreamDateTime timeSinceCreate;
  platform::StreamDateTime timeSinceADFDGone;
  std::shared_ptr<Friend> bearCatFriend;
  std::vector<std::shared_ptr<Friend>> animalFriends;
  std::vector<PuzzleRecord> completedMemoryPuzzle;
  std::vector<MusicGameData> musicGameRecord;
  int32_t lastUpToDateDays = 0;
  int32_t consecutiveDandelionPreparation = 0;
  int32_t consecutiveDandelionHintCount = 0;
  NullableText lastDandelionChoice;
  int32_t puzzleGameCharges = 0;
  platform::StreamDateTime lastPuzzleResetTime;
  int32_t lastLoginDay = 0;
  platform::StreamDateTime lastShowWeeklyReminderWeek;
  int32_t accumlativeLoginDays = 0;
  bool receivedDay1 = false;
  bool receivedDay2 = false;
  bool receivedDay3 = false;
  bool receivedDay4 = false;
  bool receivedDay5 = false;
  bool receivedDay6 = false;
  bool receivedDay7 = false;
  float accumulateLoginSeconds = 0;
  float accumulateDailyLoginSeconds = 0;
  double lastNetworkLoginDay = 0;
  std::vector<std::string> unlockedMusic;
  bool updateTravelReset = false;
  // (cvlang and five counters are private, behind their properties)
  int32_t dandelionUnitHarvested = 0;
  std::vector<std::string> kindsOfVisitor;
  std::vector<std::string> kindsOfSouvenir;
  std::vector<std::string> planetVisited;
  std::vector<TravelLog> travelLogs;
  std::vector<std::string> readEarthList;

  // A save as a stream leaves it: every member none, zero or empty. New gives a new save.
  GameSave() = default;

  // ---- properties ----
  // The voice-pack language; "sc" while none is chosen.
  std::string cvLang() const;
  void cvLang(std::string language) { cvlang_ = std::move(language); }
  int32_t TotalTravelCount() const { return totalTravelCount_; }
  void TotalTravelCount(int32_t value) { RaiseStatistic(totalTravelCount_, value); }
  int32_t DandelionsHarvested() const { return dandelionsHarvested_; }
  void DandelionsHarvested(int32_t value) { RaiseStatistic(dandelionsHarvested_, value); }
  int32_t DandelionsConsumed() const { return dandelionsConsumed_; }
  void DandelionsConsumed(int32_t value) { RaiseStatistic(dandelionsConsumed_, value); }
  int32_t TotalSouvenirCount() const { return totalSouvenirCount_; }
  void TotalSouvenirCount(int32_t value) { RaiseStatistic(totalSouvenirCount_, value); }
  int32_t VisitorsCame() const { return visitorsCame_; }
  void VisitorsCame(int32_t value) { RaiseStatistic(visitorsCame_, value); }
  engine::DateTime LastRunTime() const { return ToDateTime(lastRunTime); }

  // ---- the file ----
  // The folder and the file the save lives in.
  static std::string SaveFolder();
  static std::string SaveFile();
  // A new save, written at once; not made current.
  static std::shared_ptr<GameSave> New();
  // Writes the whole save durably: a failed write keeps the old file whole, is logged and gives
  // false, and the next write tries again. Moves lastRunTime forward to the guarded now first.
  static bool Save(GameSave& save);
  // The repaired save of the file; a new one when there is none; none, logged and reported,
  // when the file cannot be read. A file that could not be read is never overwritten.
  static std::shared_ptr<GameSave> Load();
  // The repaired save of any file (a downloaded cloud copy); none, logged, when unreadable.
  static std::shared_ptr<GameSave> Load(const std::string& path);
  // The repaired save of a stream; the error when it cannot be read.
  static platform::StreamResult<std::shared_ptr<GameSave>> FromBytes(std::span<const uint8_t> bytes);
  // The save read from a stream as it stands, without the repair step (for inspecting files).
  static platform::StreamResult<std::shared_ptr<GameSave>> ReadUnrepaired(std::span<const uint8_t> bytes);
  // The stream of this save, as the file holds it.
  platform::StreamResult<std::vector<uint8_t>> ToBytes() const;
  // The stream as text for the cloud services that carry text. The bytes are kept exactly as
  // they are (a text here is a string of bytes), so FromUTF8String gives the same save back;
  // decoding them as characters would replace every byte that is no UTF-8 and lose the save.
  platform::StreamResult<std::string> ToUTF8Encoding() const;
  static platform::StreamResult<std::shared_ptr<GameSave>> FromUTF8String(std::string_view text);
  // The canonical JSON of this save's stream.
  platform::StreamResult<std::string> ToJson(bool pretty) const;

  // Deletes the save file and makes a new, written save current. Other files of the folder stay.
  static void Remove();
  // Copies the saves of the older folder ("Saves" under the persistent data folder) into the
  // save folder under the private files folder; false when there was nothing to copy, the two
  // are one folder, or a copy failed. The old files stay.
  static bool MigrateSave();
  // The same between two given folders.
  static bool MigrateSave(const std::string& oldFolder, const std::string& newFolder);

  // Makes the save current and the one the tables ask; none clears both.
  static void SetCurrent(std::shared_ptr<GameSave> save);
  // Mends what streams of older versions lack or hold wrongly; runs on every save read.
  void Repair();
  // Fills the owned records and the complete memory list from the tables.
  void SetAllData();
  // A record with newTag set for every memory-table row, in table order.
  static std::vector<std::shared_ptr<Memory>> GetCompleteMemoryList();
  std::string GetInfo() const { return ""; }

  // ---- dandelions ----
  // Adds max(0, amount); as a harvest, the first three of a save give at least 100 each and
  // count among the dandelions harvested.
  void AddDandelion(int32_t amount, bool countAsHarvested);
  // Spends the amount when that many are owned; false, and nothing changes, otherwise.
  bool RemoveDandelion(int32_t amount);

  // ---- items ----
  // The owned item, or Item::Empty().
  const std::shared_ptr<Item>& FindItem(std::string_view id) const;
  // Adds the gain to the owned item of that id within its cap, or fills the given record from
  // the item table and keeps it, with its amount as given.
  void AddToItemList(std::shared_ptr<Item> item);
  // Takes item.amount from the owned item of that id, dropping it at 0; false when too few.
  bool RemoveItem(const Item& item);
  // Owned equipment ids, in owned order.
  std::vector<std::string> GetOwnEquipmentData() const;
  // Crystal-table rows of the owned crystals, in owned order.
  std::vector<CrystalData::Ref> GetOwnCrystalsData() const;
  void AddDiscoveredList(const std::string& name);
  void RemoveAllItem() { ownItemList.clear(); }

  // ---- memories ----
  // The owned memory (any memory of the table under the unlock-all flag), or Memory::Empty().
  const std::shared_ptr<Memory>& FindMemory(std::string_view id) const;
  bool OwnTypeOfMemory(MemoryData::Type type) const;
  // Adds a memory marked new unless it is owned.
  void AddToMemoryList(const std::string& id);
  bool RemoveMemory(std::string_view id);
  void RemoveAllMemory() { ownMemoryList.clear(); }
  bool AnyNewMemory() const;
  // Dispels a key memory for `amount` of the item requireResourceID and writes the save; false,
  // and nothing changes, when the item is short or the memory was dispelled already.
  bool DispelMemory(const std::string& memoryID, const std::string& requireResourceID, int32_t amount);
  // Grants a memory earned at home, at most one an hour and only with more than two memories
  // owned, and writes the save; memoryID is the memory granted, "" when none.
  bool GetHomeMemoryIfAvailable(std::string& memoryID);

  // ---- souvenirs ----
  int32_t GetAllSouvenirCount() const;
  // The owned souvenir, or Souvenir::Empty().
  const std::shared_ptr<Souvenir>& FindSouvenir(std::string_view id) const;
  // Merges like AddToItemList within the souvenir's limit, and counts the whole gain.
  void AddToSouvenirList(std::shared_ptr<Souvenir> souvenir);
  bool RemoveSouvenir(const Souvenir& souvenir);
  void RemoveAllSouvenir() { ownSouvenirList.clear(); }

  // ---- journeys and the travel log ----
  bool IsTravelling() const { return currentTravel != nullptr; }
  // Applies a finished journey: counts it, records the planet, writes its gains and the memories
  // they have earned into the save and the travel log, appends those memories to the gains,
  // ends the journey and writes the save.
  void TravelEndResult(std::vector<ReceiveItem>& receivingItems, const std::string& planet);
  // Adds the entry newest first, merging a harvest or a crystal purchase into the newest entry of
  // its kind within a minute; at most 30 entries are kept.
  void AddTravelLog(TravelLog log);

  // ---- friends ----
  // A friend arrives, or renews its stay when it is visiting already.
  void FriendVisit(std::shared_ptr<Friend> visitor);
  // The video visitor appeared; writes the save.
  void BearCatVisit();
  // Among the visitors, then the companion animals, then the video visitor; else Friend::Empty().
  const std::shared_ptr<Friend>& FindFriend(std::string_view id) const;
  // Drops the visitors whose stay, lengthened by friendship, is over.
  void RemoveOverdueFriends();
  float FindFriendCooldown(std::string_view id) const { return FindFriend(id)->cooldownTime; }
  float FindFriendship(std::string_view id) const { return Friendship(id); }
  void AddFriendship(std::string_view id, float add);
  // The friend's friendship times its full-friendship stay-time and gift bonuses.
  float GetBuffedStayTime(std::string_view fid) const;
  float GetBuffedGift(std::string_view fid) const;
  // The video visitor's wait since it left is over and enough memories are owned.
  bool ShouldDisplayADFriend() const;
  void ADFriendByeBye();

  // ---- charges ----
  // 6 light-speed charges plus those of the dispelled key memories.
  static int32_t FullLightSpeedCharges();
  // Uses one light-speed charge; the first use from full starts the hour's wait for a refill.
  bool ConsumeLightSpeed();
  // Full again an hour after the first use from full; trimmed at once when full has shrunk.
  void CheckRefillLightSpeed();
  // A new local day: the time jumps are full again; writes the save.
  void OnNewDay();
  bool IsDandelionSlotUnlocked(const PreparationData& data) const;

  // ---- achievements, tutorial, puzzles and songs ----
  // The record of that achievement, or Achievement::Empty().
  Achievement& FindAchievement(std::string_view id);
  // RequireTutorial, whether a checkpoint has been passed, is among PlayerProgress's answers.
  // Records the checkpoint once and writes the save.
  void TutorialCheckpointDone(const std::string& checkpoint);
  // The record of that memory's puzzle, or PuzzleRecord::Empty().
  PuzzleRecord& FindPuzzleRecord(std::string_view id);
  // Adds the record, or keeps the better of the stored and the new one.
  void SetPuzzleRecord(const PuzzleRecord& record);
  // The free songs and those unlocked with dandelions.
  bool MusicPurchased(std::string_view musicName) const;
  void UnlockMusic(const std::string& id);
  bool HasMusicGameRecord(std::string_view musicName) const {
    return FindMusicGameRecord(musicName) != nullptr;
  }
  // The first record of that song, or none.
  MusicGameData* FindMusicGameRecord(std::string_view musicName);
  const MusicGameData* FindMusicGameRecord(std::string_view musicName) const;
  // Adds a record, or raises the stored rate when the new one is higher.
  void AddMusicGameRecord(const std::string& projectName, float completeRate);

  // ---- the weekly login bonus and cloud downloads ----
  // Counts the login days of the week of the publisher's time and gives their number.
  int32_t UpdateLoginBonus(engine::DateTime serverLocalTime);
  bool ReceivedLogin(int32_t day) const;
  bool ReceivableLogin(int32_t day) const;
  // Grants the day's bonus, shows it and writes the save.
  void GetLoginBonus(int32_t day);
  // A day has passed since the last cloud download.
  bool CanDownloadSave() const;

  // ---- PlayerProgress ----
  int32_t TotalMemoryCount() const override;
  bool OwnsMemory(std::string_view memoryID) const override;
  bool IsDispelled(std::string_view memoryID) const override;
  std::optional<int32_t> OwnedItemAmount(std::string_view itemID) const override;
  float Friendship(std::string_view friendID) const override;
  std::optional<int32_t> AchievementStagesPassed(std::string_view achievementID) const override;
  bool AchievementNotified(std::string_view stageIdentifier) const override;
  int32_t Statistic(PlayerStatistic statistic) const override;
  // True for every checkpoint under the unlock-all flag.
  bool RequireTutorial(std::string_view checkpoint) const override;
  bool UnlockAllMemories() const override { return unlockAllMemories; }

  static void Describe(platform::ClassDescription<GameSave>& d);

 private:
  void SetNewSaveValues();
  void RaiseStatistic(int32_t& counter, int32_t value);
  // Runs the achievement notice check.
  static void NoticeCheck();
  // The received flag of a login day 1 to 7; none for any other day.
  bool* ReceivedFlag(int32_t day);
  void ClearReceivedFlags();

  NullableText cvlang_;
  int32_t totalTravelCount_ = 0;
  int32_t dandelionsHarvested_ = 0;
  int32_t dandelionsConsumed_ = 0;
  int32_t totalSouvenirCount_ = 0;
  int32_t visitorsCame_ = 0;
  // The save file that could not be read when it was loaded. The player's progress may still be
  // recoverable from it, so no write replaces it for the rest of the run.
  static std::string unreadableFile_;
  friend void ResetSaveStatics();
  // Makes the next shutdown reset the statics above.
  static void RegisterShutdown();

  // Members the stream this save came from lacked; written as lacking until the repair step.
  platform::MissingMembers missing_;
};

}  // namespace Aerivale

// The save's progress: achievement records and the notice check, tutorial checkpoints, puzzle and
// song records, the weekly login bonus and the wait between cloud downloads.
#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "app/save/time_manager.h"
#include "data/records/login_bonus_data.h"
#include "engine/core/checked.h"
#include "engine/core/log.h"

#include <algorithm>
#include <charconv>

namespace Aerivale {

namespace {

// The free songs: the first five of each of the song packs' eight artists.
bool FreeSong(std::string_view name) {
  static constexpr std::string_view kArtists[] = {"Tobiq", "QX",   "Sapphine", "Corvane",
                                                  "Zun",   "Muvo", "Wenra",    "Ilsary"};
  for (std::string_view artist : kArtists) {
    if (name.size() != artist.size() + 2 || !name.starts_with(artist)) continue;
    std::string_view number = name.substr(artist.size());
    if (number[0] == '0' && number[1] >= '1' && number[1] <= '5') return true;
  }
  return false;
}

// Day numbers count from 0001-01-01, a Monday, so a week starts on a multiple of 7.
int64_t MondayOf(int64_t dayNumber) { return dayNumber - ((dayNumber % 7) + 7) % 7; }

std::string DateText(int64_t dayNumber) {
  return engine::DateTime(dayNumber * engine::TimeSpan::kTicksPerDay).ToString();
}

// Whether the stored record a loses to the new record b.
bool NewRecordWins(const PuzzleRecord& a, const PuzzleRecord& b) {
  if (a.skipped) return true;
  if (b.skipped) return false;
  if (a.extended) return true;
  if (b.extended) return false;
  return !(a.bestTime < b.bestTime);
}

}  // namespace

void GameSave::NoticeCheck() {
  if (onAchievementProgress) onAchievementProgress();
}

// ---- achievements and the tutorial ----

Achievement& GameSave::FindAchievement(std::string_view id) {
  for (Achievement& record : achievements) {
    if (record.id == id) return record;
  }
  return Achievement::Empty();
}

void GameSave::TutorialCheckpointDone(const std::string& checkpoint) {
  if (std::find(tutorialCheckpoints.begin(), tutorialCheckpoints.end(), checkpoint) ==
      tutorialCheckpoints.end()) {
    tutorialCheckpoints.push_back(checkpoint);
  }
  Save(*this);
}

// ---- puzzles and songs ----

PuzzleRecord& GameSave::FindPuzzleRecord(std::string_view id) {
  for (PuzzleRecord& record : completedMemoryPuzzle) {
    if (record.id == id) return record;
  }
  return PuzzleRecord::Empty();
}

// A skipped or extended record counts for less than one played through; between two of a kind
// the faster wins, and the new one wins a tie.
void GameSave::SetPuzzleRecord(const PuzzleRecord& record) {
  PuzzleRecord& stored = FindPuzzleRecord(record.id);
  if (&stored == &PuzzleRecord::Empty()) {
    completedMemoryPuzzle.push_back(record);
  } else if (NewRecordWins(stored, record)) {
    stored = record;
  }
}

bool GameSave::MusicPurchased(std::string_view musicName) const {
  if (FreeSong(musicName)) return true;
  return std::find(unlockedMusic.begin(), unlockedMusic.end(), musicName) != unlockedMusic.end();
}

void GameSave::UnlockMusic(const std::string& id) {
  if (std::find(unlockedMusic.begin(), unlockedMusic.end(), id) == unlockedMusic.end())
    unlockedMusic.push_back(id);
}

MusicGameData* GameSave::FindMusicGameRecord(std::string_view musicName) {
  for (MusicGameData& record : musicGameRecord) {
    if (record.name == musicName) return &record;
  }
  return nullptr;
}

const MusicGameData* GameSave::FindMusicGameRecord(std::string_view musicName) const {
  return const_cast<GameSave*>(this)->FindMusicGameRecord(musicName);
}

void GameSave::AddMusicGameRecord(const std::string& projectName, float completeRate) {
  if (MusicGameData* record = FindMusicGameRecord(projectName)) {
    if (completeRate > record->completeRate) record->completeRate = completeRate;
    return;
  }
  MusicGameData record;
  record.name = projectName;
  record.completeRate = completeRate;
  musicGameRecord.push_back(std::move(record));
}

// ---- the weekly login bonus ----

bool* GameSave::ReceivedFlag(int32_t day) {
  bool* flags[] = {&receivedDay1, &receivedDay2, &receivedDay3, &receivedDay4,
                   &receivedDay5, &receivedDay6, &receivedDay7};
  return day >= 1 && day <= 7 ? flags[day - 1] : nullptr;
}

void GameSave::ClearReceivedFlags() {
  for (int32_t day = 1; day <= 7; ++day) *ReceivedFlag(day) = false;
}

int32_t GameSave::UpdateLoginBonus(engine::DateTime serverLocalTime) {
  const int64_t today = serverLocalTime.DayNumber();
  const int64_t thisMonday = MondayOf(today);
  const int64_t lastMonday = MondayOf(lastLoginDay);
  engine::Log::Info(DateText(thisMonday) + " " + DateText(lastMonday));
  if (thisMonday == lastMonday) {
    if (lastLoginDay >= today) return accumlativeLoginDays;
    accumlativeLoginDays = engine::SaturatingAdd(accumlativeLoginDays, 1);
  } else {
    // A later week starts counting again; an earlier one (the clock went back) counts nothing.
    accumlativeLoginDays = thisMonday > lastMonday ? 1 : 0;
    ClearReceivedFlags();
  }
  lastLoginDay = static_cast<int32_t>(today);
  Save(*this);
  return accumlativeLoginDays;
}

bool GameSave::ReceivedLogin(int32_t day) const {
  const bool* flag = const_cast<GameSave*>(this)->ReceivedFlag(day);
  return flag && *flag;
}

bool GameSave::ReceivableLogin(int32_t day) const {
  const bool* flag = const_cast<GameSave*>(this)->ReceivedFlag(day);
  return flag && accumlativeLoginDays >= day && !*flag;
}

// A day the table lacks, or a dandelion reward that is no number, is shown as the window's data
// error and grants nothing.
void GameSave::GetLoginBonus(int32_t day) {
  HomeScreenLink* home = HomeScreenLink::Current();
  auto showDataError = [&](const std::string& why) {
    engine::Log::Error(why);
    if (home) home->ShowDataError();
  };
  LoginBonusData::Ref row = LoginBonusData::FindByDay(day);
  if (!row) return showDataError("The login bonus table has no day " + std::to_string(day) + ".");

  const std::string& reward = row->rewards;
  const size_t colon = reward.find(':');
  const std::string kind = reward.substr(0, colon);
  const std::string value = colon == std::string::npos ? "" : reward.substr(colon + 1);
  if (kind == "dandelion") {
    int32_t count = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size()) {
      return showDataError("The login bonus of day " + std::to_string(day) + " is no number: " + reward);
    }
    if (home) home->AddGainItemToQueue(ReceiveItem(ReceiveItem::GainType::Dandelion, "", count));
    AddDandelion(count, false);
  } else if (kind == "item") {
    if (home) home->AddGainItemToQueue(ReceiveItem(ReceiveItem::GainType::Crystal, value, 1));
    AddToItemList(std::make_shared<Item>(value, 1));
  }
  if (home) home->StartShowingItemViews();
  if (bool* flag = ReceivedFlag(day)) *flag = true;
  Save(*this);
}

bool GameSave::CanDownloadSave() const {
  return (TimeManager::NowUTC() - ToDateTime(lastDownloadTime)).TotalHours() >= DOWNLOAD_SAVE_CD_HOURS;
}

}  // namespace Aerivale

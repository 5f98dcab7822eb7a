// The save file: writing it durably, reading it back, and the repair step that mends what older
// versions left out.
#include "app/save/game_save.h"

#include "app/save/time_manager.h"
#include "engine/core/log.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Aerivale {

namespace {

// Makes two spellings of one path equal as text: "/a/./b" and "/a/x/../b" both become "/a/b".
// After the absolute step the work is purely lexical, so the file need not exist and links are not
// followed. When that step fails, the path is normalized as given.
std::string Normal(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// The hook is optional, so it is tested before the call; the log line is written either way.
void ReportUnreadable(const std::string& text) {
  engine::Log::Error(text);
  if (GameSave::errorReport) GameSave::errorReport(text);
}

// Reads one save file; none (logged and reported) when it cannot be opened or read.
std::shared_ptr<GameSave> ReadSaveFile(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    ReportUnreadable("The save " + path + " cannot be opened.");
    return nullptr;
  }
  // The span only views the string's memory, so `bytes` has to outlive this call. The save that
  // comes back has already been through Repair.
  auto save = GameSave::FromBytes(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!save) {
    ReportUnreadable("The save " + path + " cannot be read: " + save.Error());
    return nullptr;
  }
  return save.Value();
}

}  // namespace

// A non-empty savePath redirects Save, Load and Remove together, since they all build their paths
// from here.
std::string GameSave::SaveFolder() {
  return savePath.empty() ? platform::Paths::Join({platform::Paths::PrivateFiles(), "Saves"}) : savePath;
}

std::string GameSave::SaveFile() { return platform::Paths::Join({SaveFolder(), kFileName}); }

// The new save is returned even if writing it fails; Save logs the reason and its result is not
// passed on.
std::shared_ptr<GameSave> GameSave::New() {
  auto save = std::make_shared<GameSave>();
  save->SetNewSaveValues();
  Save(*save);
  return save;
}

bool GameSave::Save(GameSave& save) {
  const engine::DateTime now = TimeManager::NowUTC();
  // The stamp only moves forward: with 12:00 stored and a clock at 11:30, 12:00 stays. It is set
  // before ToBytes so that the written file carries it.
  if (now > save.LastRunTime()) save.lastRunTime = ToStreamTime(now);

  const std::string file = SaveFile();
  // Load marks a file it could not read, and replacing that file here would destroy what the
  // player still has on disk. Both sides go through Normal, so another spelling of the path still
  // matches, while a save under a different savePath is written as usual.
  if (!unreadableFile_.empty() && unreadableFile_ == Normal(file)) {
    engine::Log::Error("The save " + file + " could not be read; it is kept as it is and not overwritten.");
    return false;
  }
  if (!platform::MakeFolders(SaveFolder())) {
    engine::Log::Error("The save folder " + SaveFolder() + " cannot be made; the save is not written.");
    return false;
  }
  auto bytes = save.ToBytes();
  if (!bytes) {
    engine::Log::Error("The save cannot be written: " + bytes.Error());
    return false;
  }
  const std::vector<uint8_t>& data = bytes.Value();
  platform::WriteResult written =
      platform::ReplaceFile(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!written) {
    engine::Log::Error("The save is not written, the previous one stays: " + written.error);
    return false;
  }
  return true;
}

// Gives a new save when there is no file, but null when a file exists and cannot be read, so
// callers must handle null.
std::shared_ptr<GameSave> GameSave::Load() {
  RegisterShutdown();
  platform::MakeFolders(SaveFolder());
  const std::string file = SaveFile();
  // A write the game was killed in leaves its temporary file; the save itself is whole.
  platform::RemoveStaleTemporaries(file);
  std::error_code error;
  // Only a certain "not there" starts a new save. If the check itself fails, control goes on to
  // the read, so a file that is merely out of reach is not replaced by a fresh one.
  if (!std::filesystem::exists(file, error) && !error) {
    unreadableFile_.clear();
    return New();
  }
  std::shared_ptr<GameSave> save = ReadSaveFile(file);
  unreadableFile_ = save ? std::string() : Normal(file);
  return save;
}

// Leaves unreadableFile_ alone, so a failed read through this overload does not stop Save from
// writing.
std::shared_ptr<GameSave> GameSave::Load(const std::string& path) { return ReadSaveFile(path); }

void GameSave::Remove() {
  RegisterShutdown();
  platform::MakeFolders(SaveFolder());
  const std::string file = SaveFile();
  std::error_code error;
  // remove also returns false when there was nothing to delete; the second test counts that as
  // success.
  if (std::filesystem::remove(file, error) || !std::filesystem::exists(file, error)) {
    // The player chose to start again: a file that could not be read is no longer kept.
    unreadableFile_.clear();
  } else {
    engine::Log::Error("The save " + file + " cannot be deleted: " + error.message());
  }
  // Must follow the clearing above, because New writes through Save, which refuses while the mark
  // stands for this file.
  SetCurrent(New());
}

bool GameSave::MigrateSave() {
  return MigrateSave(platform::Paths::Join({platform::Paths::PersistentData(), "Saves"}),
                     platform::Paths::Join({platform::Paths::PrivateFiles(), "Saves"}));
}

// Each copy is written durably, so a copy cut short never stands in the new folder as a save.
bool GameSave::MigrateSave(const std::string& oldFolder, const std::string& newFolder) {
  namespace fs = std::filesystem;
  if (errorReport) {
    errorReport("Old Path: " + oldFolder);
    errorReport("New Path: " + newFolder);
  }
  std::error_code error;
  // False here means there is nothing to migrate, which is not logged as an error.
  if (Normal(oldFolder) == Normal(newFolder) || !fs::is_directory(oldFolder, error)) return false;
  if (!platform::MakeFolders(newFolder)) {
    engine::Log::Error("The save folder " + newFolder + " cannot be made; no save is migrated.");
    return false;
  }
  bool copied = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(oldFolder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string source = entry.path().string();
    const std::string destination = platform::Paths::Join({newFolder, entry.path().filename().string()});
    std::optional<std::string> bytes = platform::ReadWholeFile(source);
    platform::WriteResult written = bytes ? platform::ReplaceFile(destination, *bytes)
                                          : platform::WriteResult{false, "Cannot read " + source};
    if (!written) {
      engine::Log::Error("A save is not migrated: " + written.error);
      // The first failure ends the migration. Files copied before it stay in the new folder, and
      // the old folder is never changed.
      return false;
    }
    engine::Log::Info("File copied from" + source + " to " + destination);
    copied = true;
  }
  // Given an error code, the iterator does not throw on a folder it cannot open but yields no
  // entries; this test tells that case from an empty folder.
  if (error) {
    engine::Log::Error("The old save folder " + oldFolder + " cannot be read: " + error.message());
    return false;
  }
  return copied;
}

platform::StreamResult<std::shared_ptr<GameSave>> GameSave::ReadUnrepaired(std::span<const uint8_t> bytes) {
  return platform::ReadObject<GameSave>(bytes);
}

platform::StreamResult<std::shared_ptr<GameSave>> GameSave::FromBytes(std::span<const uint8_t> bytes) {
  auto save = ReadUnrepaired(bytes);
  if (save) save.Value()->Repair();
  return save;
}

platform::StreamResult<std::vector<uint8_t>> GameSave::ToBytes() const {
  return platform::WriteObject(*this);
}

platform::StreamResult<std::string> GameSave::ToJson(bool pretty) const {
  return platform::DumpObject(*this, pretty);
}

// Runs on each save read through FromBytes. Most steps fill a value only if it is unset, so
// repairing a complete save keeps its times and charges.
void GameSave::Repair() {
  // Records follow the achievement table's rows; a save without any gets one per row.
  Achievement::CheckAndUpdateList(achievements);
  if (IsNever(lastRunTime)) lastRunTime = ToStreamTime(TimeManager::NowUTC());
  if (!preparedDandelion) preparedDandelion = "";
  if (!preparedCrystal) preparedCrystal = "";
  if (IsNever(lastUploadTime)) lastUploadTime = ToStreamTime(TimeManager::DeviceNowUTC());
  if (IsNever(timeSinceCreate)) timeSinceCreate = ToStreamTime(TimeManager::DeviceNowUTC());
  if (IsNever(lastPuzzleResetTime)) puzzleGameCharges = MAX_CHARGES_PUZZLE_GAME;
  // Day 0 stands for a save that never recorded a day; it gets full jump charges and today's local
  // day number.
  if (lastUpToDateDays == 0) {
    jumpTimeCharges = MAX_CHARGES_JUMP_TIME;
    lastUpToDateDays = TimeManager::DeviceNowUTC().ToLocal().DayNumber();
  }
  if (!lastDandelionChoice) lastDandelionChoice = "";
  if (friendships.empty()) friendships = Aerivale::Friendship::GetDefault();
  if (!bearCatFriend) bearCatFriend = std::make_shared<Friend>("F9", engine::DateTime::MinValue());
  if (animalFriends.empty()) {
    animalFriends.clear();
    for (const char* id : {"F10", "F11", "F12"}) {
      animalFriends.push_back(std::make_shared<Friend>(id, engine::DateTime::MinValue()));
    }
  }
  // Comes after the defaults are filled in, so a save without friendships is updated as well.
  Aerivale::Friendship::Update(friendships);
  // Scanned from the end so that removing keeps the indices still to visit.
  for (size_t i = ownSouvenirList.size(); i-- > 0;) {
    if (!ownSouvenirList[i] || ownSouvenirList[i]->amount == 0) {
      ownSouvenirList.erase(ownSouvenirList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = ownItemList.size(); i-- > 0;) {
    if (!ownItemList[i] || ownItemList[i]->amount == 0) {
      ownItemList.erase(ownItemList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (unlockAllMemories) ownDandelion = kUnlockAllDandelions;
  // Every member now has its value: the next write stores them all.
  missing_.Clear();
}

// The bytes are copied one to one, without any conversion, and the string's length keeps embedded
// zero bytes. FromUTF8String needs exactly this content back.
platform::StreamResult<std::string> GameSave::ToUTF8Encoding() const {
  auto bytes = ToBytes();
  if (!bytes) return platform::StreamResult<std::string>::Failure(bytes.Error());
  return std::string(bytes.Value().begin(), bytes.Value().end());
}

platform::StreamResult<std::shared_ptr<GameSave>> GameSave::FromUTF8String(std::string_view text) {
  return FromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Aerivale

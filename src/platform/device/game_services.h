// The platform's game services as the store edition uses them: a signed-in player, and saved
// games kept by name, opened with automatic conflict resolution, read as bytes and written with
// a description and the time played. Every result arrives on the main thread, in a later frame.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "engine/core/time_span.h"

#include <memory>
#include <string>

namespace platform {

struct SavedGameMetadata {
  std::string description;
  engine::TimeSpan playedTime;
  engine::DateTime modified;  // UTC; the minimum for a saved game never written
};

// An opened saved game: what a read or a write names.
struct SavedGame {
  std::string name;
  SavedGameMetadata metadata;
  int64_t revision = 0;  // 0 for a saved game never written
};

enum class SavedGameStatus {
  Success,
  NotSignedIn,  // nothing was read or written
  Damaged,      // the stored copy cannot be read
  Failed,       // the storage failed; the error says how
};
const char* SavedGameStatusName(SavedGameStatus status);

struct SavedGameResult {
  SavedGameStatus status = SavedGameStatus::Failed;
  std::string error;  // empty on success
  bool Succeeded() const { return status == SavedGameStatus::Success; }
};

class GameServices {
 public:
  // The services of the running game: the desktop's unless others were installed.
  static GameServices& Instance();
  static void Install(std::unique_ptr<GameServices> services);

  virtual ~GameServices() = default;

  virtual void Initialise() = 0;
  virtual bool SignedIn() const = 0;
  // Raises signInSucceeded or signInFailed in a later frame.
  virtual void SignIn() = 0;
  virtual void SignOut() = 0;
  // The signed-in player's name; empty while nobody is signed in.
  virtual std::string LocalPlayerName() const = 0;

  // Opens (and, the first time, makes) the saved game of that name. When the storage holds
  // several versions of it, the newest one wins and the others are dropped.
  virtual void Open(const std::string& name,
                    engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) = 0;
  // The bytes of an opened saved game; none for one never written.
  virtual void Read(const SavedGame& game,
                    engine::Callback<void(const SavedGameResult&, const std::string&)> done) = 0;
  // Replaces the bytes and the metadata; `modified` is set to now.
  virtual void Write(const SavedGame& game, std::string bytes, const SavedGameMetadata& metadata,
                     engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) = 0;

  engine::Event<> signInSucceeded;
  engine::Event<> signInFailed;
};

}  // namespace platform

// Game services on a desktop, without an account or a network: signing in always succeeds as
// the local player, and saved games are files in a folder. The folder may be one that the
// player syncs between computers; a copy that a sync left beside a saved game ("game.sav.laptop",
// say) is another version of it, and opening the saved game keeps the newest version.
//
// A version is one file: a line of metadata (JSON) and the saved bytes after it.
#pragma once

#include "engine/core/weak.h"
#include "platform/device/game_services.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

struct DesktopGameServicesSettings {
  // Where saved games live; empty: "SavedGames" in the persistent data folder.
  std::string folder;
  // The signed-in player's name; empty: the account's login name, or "Player".
  std::string playerName;
};

class DesktopGameServices final : public GameServices {
 public:
  explicit DesktopGameServices(DesktopGameServicesSettings settings = {});

  void Initialise() override {}
  bool SignedIn() const override { return signedIn_; }
  void SignIn() override;
  void SignOut() override { signedIn_ = false; }
  std::string LocalPlayerName() const override { return signedIn_ ? playerName_ : std::string(); }

  void Open(const std::string& name,
            engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) override;
  void Read(const SavedGame& game,
            engine::Callback<void(const SavedGameResult&, const std::string&)> done) override;
  void Write(const SavedGame& game, std::string bytes, const SavedGameMetadata& metadata,
             engine::Callback<void(const SavedGameResult&, const SavedGame&)> done) override;

  const std::string& Folder() const { return folder_; }

  // For tests and for trying the game's reactions by hand: from now on the operation fails (a
  // sign-in raises signInFailed; the others report Failed with `error`) until it is given an
  // empty error again.
  enum class Operation { SignIn, Open, Read, Write };
  void SetFault(Operation operation, std::string error);

  // One stored version: its header and, when asked, its bytes.
  struct Version {
    std::string file;
    SavedGame game;
    std::string bytes;
  };
  static std::string Encode(const SavedGame& game, std::string_view bytes);
  static std::optional<Version> Decode(const std::string& file, const std::string& contents);

 private:
  SavedGameResult OpenNow(const std::string& name, SavedGame& opened);
  std::string PathOf(const std::string& name) const;

  std::string folder_;
  std::string playerName_;
  bool signedIn_ = false;
  std::map<Operation, std::string> faults_;
  engine::Owner owner_;
};

}  // namespace platform::desktop

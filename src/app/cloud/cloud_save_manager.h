// The cloud copy of the save: the settings window's two buttons back the island up to the cloud
// and restore it from there, each with its questions on the home scene's shared dialog, and the
// China edition's start-up fetches a new player's copy quietly. The store edition keeps one
// saved game of the platform's game services, "game.sav", holding the save's stream; the China
// edition keeps the save file itself in the publisher's cloud archive.
//
// A scene component of the home scene: it goes with the scene, and the copy that comes with the
// reloaded scene takes over. Callbacks that may arrive after a reload hold it weakly.
//
// One header, spread over files by concern: cloud_save_manager.cpp (lifetime, the login check,
// the notices), cloud_save_flows.cpp (the upload and restore questions and the restore itself),
// cloud_save_store.cpp (the platform's saved games and the publisher's archive) and
// publisher_file_service.cpp (the publisher's file service).
//
//   CloudSaveManager::Instance()->UploadSave();    // the settings window's upload button
//   CloudSaveManager::Instance()->DownloadSave();  // its restore button
#pragma once

#include "app/publisher/publisher_login_link.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
struct SavedGame;
}

namespace Aerivale {

class GameSave;

class CloudSaveManager final : public engine::Component, public PublisherLoginLink {
 public:
  // Receives the cloud copy, or none when there is none or it cannot be read.
  using OnSaveRetreived = engine::Callback<void(std::shared_ptr<GameSave>)>;
  // The file service's answer to an authentication: the address of the stored save.
  using OnAuthSuccess = engine::Callback<void(const std::string& saveUrl)>;

  // The store edition's one saved game.
  static constexpr const char* kSavedGameName = "game.sav";
  // The publisher file service's paths on its API host.
  static constexpr const char* kGetFilePath = "/Api/Normal/getFile";
  static constexpr const char* kSaveFilePath = "/Api/Normal/saveFile";

  static CloudSaveManager* Instance() { return instance_.Get(); }

  // The callback of the last retrieval.
  OnSaveRetreived onRetrievedSave;
  // What the login check runs once the login has succeeded; kept after it ran.
  engine::Action afterLogin;

  // ---- the settings window's buttons (cloud_save_flows.cpp) ----
  // Fetches the cloud copy, asks, then uploads.
  void UploadSave();
  // The store edition's daily limit, then fetches the cloud copy, asks, then restores it.
  void DownloadSave();

  // ---- fetching and writing the cloud copy ----
  // Start-up's fetch for a new China player: the publisher archive without login check, windows
  // or questions. `retrieved` is answered exactly once, at once when nobody is logged in.
  void RetrieveSaveQuiet(OnSaveRetreived retrieved);
  // Fetches the cloud copy after the login check.
  void RetreiveSave(OnSaveRetreived retrieved);
  // Writes the current save to the cloud after the login check, and tells how it went.
  void TryUpload();

  // ---- the login (cloud_save_manager.cpp) ----
  // Runs the action now when the player is signed in, else once a sign-in has succeeded.
  void CheckLoggedIn(engine::Action afterLoggedIn);
  // The game services' sign-in events (store edition) and the publisher's login result (China
  // edition, through PublisherLoginLink).
  void OnUserLoginSucceeded() override;
  // Tells the player on the home screen and takes the loading window down; the kept action
  // does not run.
  void OnUserLoginFailed() override;

  // ---- the publisher's file service (publisher_file_service.cpp) ----
  // Asks the service where the player's stored save is. A refused or unreadable answer calls
  // `onAuthFailed`; an accepted one `onAuthSuccess` with the address.
  void AuthenticateSaveDataZendo(const std::string& userCode, engine::Action onAuthFailed,
                                 OnAuthSuccess onAuthSuccess);
  // Stores the save's stream with the service.
  void UploadSaveDataZendo(const GameSave& save, const std::string& userCode);
  // Fetches the save at the service's address and gives it to `onRetrievedSave`.
  void OnZendoAuthSuccess(const std::string& saveUrl);
  // The MD5 digest of the text's bytes: 32 lower-case hexadecimal digits.
  static std::string Md5Sum(std::string_view strToEncrypt);
  // The service's "sign" field for a request of this user.
  static std::string FileServiceSign(const std::string& gameId, const std::string& userCode,
                                     const std::string& signingCode);

  static void ResetAll();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForLoading();
  static bool ForChina();

  // ---- cloud_save_flows.cpp ----
  void AskToUpload(const std::shared_ptr<GameSave>& cloud);
  void AskToRestore(const std::shared_ptr<GameSave>& cloud);
  void ShowDownloadLimit(const GameSave& current);
  // Covers the screen, takes the copy over and reloads the home scene.
  static void Restore(std::shared_ptr<GameSave> cloud);

  // ---- cloud_save_store.cpp ----
  // After the login check, the China edition's step under the loading window, else the store
  // edition's.
  void AfterLogin(void (CloudSaveManager::*archiveStep)(), void (CloudSaveManager::*savedGamesStep)());
  void RetrieveFromArchive();
  void UploadToArchive();
  void RetrieveFromSavedGames();
  void WriteToSavedGames();
  void WriteOpenedSavedGame(const platform::SavedGame& game);
  // Hands a result to the kept retrieval callback.
  void Retrieved(std::shared_ptr<GameSave> save);

  // ---- shared steps (cloud_save_manager.cpp) ----
  // A notice with one "OK" that closes it and no close button; outside the home scene nothing
  // is shown.
  static void ShowNotice(const std::string& content);
  static void OpenLoadingWindow();
  static void CloseLoadingWindow();

  static inline engine::Weak<CloudSaveManager> instance_;
  // Owns the listeners on the game services' sign-in events while enabled.
  std::unique_ptr<engine::Owner> listening_;
  // A login check started a sign-in and waits for its result.
  bool waitingForLogin_ = false;
};

}  // namespace Aerivale

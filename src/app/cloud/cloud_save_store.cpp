// Fetching and writing the cloud copy. The store edition keeps it as the platform's saved game
// "game.sav", whose bytes are the save's stream; the China edition as the publisher's archive,
// the save file itself, which the publisher's platform downloads into "Game-Temp.sav".
#include "app/cloud/cloud_save_manager.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "engine/core/log.h"
#include "platform/device/game_services.h"
#include "ui/localisation/localization_manager.h"

#include <span>

namespace Aerivale {
namespace {

// Gives the status name alone, or the name and the platform's message when there is one: status
// "Failed" with the message "timeout" would read "Failed: timeout".
std::string ErrorOf(const platform::SavedGameResult& result) {
  return std::string(platform::SavedGameStatusName(result.status)) +
         (result.error.empty() ? "" : ": " + result.error);
}

// What the platform shows beside the saved game: when it was written and how long the island
// has been played.
platform::SavedGameMetadata MetadataOf(const GameSave& save) {
  platform::SavedGameMetadata metadata;
  metadata.description =
      "Saved game at " + engine::DateTime::Now().ToString("MM/dd/yyyy HH:mm:ss").value_or("");
  // timeSinceCreate holds a moment, not a duration, so the difference is the whole time passed
  // since then, whether or not the game was running. An island created on Monday at 10:00 and
  // uploaded on Tuesday at 12:00 counts 26 hours.
  const engine::TimeSpan played = TimeManager::NowUTC() - ToDateTime(save.timeSinceCreate);
  // A device clock set before the island's creation plays no negative time.
  metadata.playedTime = played.Ticks() > 0 ? played : engine::TimeSpan();
  return metadata;
}

}  // namespace

// Calls a copy of the callback, since the callback may start another retrieval that replaces the
// field while it runs. The field is not cleared afterwards; WriteToSavedGames relies on that to
// reach the question again when its opening fails.
void CloudSaveManager::Retrieved(std::shared_ptr<GameSave> save) {
  if (OnSaveRetreived retrieved = onRetrievedSave) retrieved(std::move(save));
}

// ---- fetching ------------------------------------------------------------------------------------

void CloudSaveManager::RetreiveSave(OnSaveRetreived retrieved) {
  // Stored before AfterLogin, because a signed-in player's step starts within that call. There is
  // one slot: a second retrieval started before the first has answered takes over the answers of
  // both.
  onRetrievedSave = std::move(retrieved);
  AfterLogin(&CloudSaveManager::RetrieveFromArchive, &CloudSaveManager::RetrieveFromSavedGames);
}

// The edition picks the step before the login begins. In the China edition the loading window is
// opened here, so an archive step has to close it on every way out; when the login fails,
// OnUserLoginFailed does it.
void CloudSaveManager::AfterLogin(void (CloudSaveManager::*archiveStep)(),
                                  void (CloudSaveManager::*savedGamesStep)()) {
  engine::Weak<CloudSaveManager> weak(this);
  if (ForChina()) OpenLoadingWindow();
  auto step = ForChina() ? archiveStep : savedGamesStep;
  // The action stays in afterLogin even after it ran, and a sign-in may end after a scene reload,
  // so it holds the manager weakly and does nothing once that is gone.
  CheckLoggedIn([weak, step] {
    if (auto* manager = weak.Get()) (manager->*step)();
  });
}

void CloudSaveManager::RetrieveSaveQuiet(OnSaveRetreived retrieved) {
  // Copied rather than moved, since `retrieved` itself is still called below.
  onRetrievedSave = retrieved;
  auto* publisher = ZendoSDKInterface::Instance();
  if (!publisher) {
    retrieved(nullptr);
    return;
  }
  // The answer goes to the caller itself, so start-up hears it whatever asks for a copy later.
  publisher->TryDownloadSave([retrieved](const std::string& path) { retrieved(GameSave::Load(path)); },
                             [retrieved] { retrieved(nullptr); });
}

void CloudSaveManager::RetrieveFromArchive() {
  auto* publisher = ZendoSDKInterface::Instance();
  if (!publisher) {
    // The receiver hears the result before the window is closed, here and in both answers below.
    // The flows' own callbacks close the window as well, before they open their question.
    Retrieved(nullptr);
    CloseLoadingWindow();
    return;
  }
  engine::Weak<CloudSaveManager> weak(this);
  publisher->TryDownloadSave(
      [weak](const std::string& path) {
        auto save = GameSave::Load(path);
        if (weak) weak->Retrieved(std::move(save));
        // Outside the test of `weak`, so the window is closed even when no manager is left to take
        // the save.
        CloseLoadingWindow();
      },
      [weak] {
        if (weak) weak->Retrieved(nullptr);
        CloseLoadingWindow();
      });
}

// Works in two steps, opening and then reading, and tests the manager again in each answer because
// either may come after a reload. Each failure is logged and handed on as no copy, so the waiting
// flow goes on to its question instead of hanging under the loading window.
void CloudSaveManager::RetrieveFromSavedGames() {
  engine::Weak<CloudSaveManager> weak(this);
  auto& services = platform::GameServices::Instance();
  services.Open(
      kSavedGameName, [weak](const platform::SavedGameResult& opening, const platform::SavedGame& game) {
        if (!weak) return;
        if (!opening.Succeeded()) {
          engine::Log::Error("Opening the saved game failed with error: " + ErrorOf(opening));
          weak->Retrieved(nullptr);
          return;
        }
        platform::GameServices::Instance().Read(
            game, [weak](const platform::SavedGameResult& reading, const std::string& bytes) {
              if (!weak) return;
              if (!reading.Succeeded()) {
                engine::Log::Error("Reading saved game data failed with error: " + ErrorOf(reading));
                weak->Retrieved(nullptr);
                return;
              }
              engine::Log::Info("Saved game data has been retrieved successfully!");
              // A read can succeed and still bring nothing. That counts as having no copy rather
              // than as an error, and empty data does not reach FromBytes.
              if (bytes.empty()) {
                engine::Log::Info("The saved game has no data!");
                weak->Retrieved(nullptr);
                return;
              }
              // The string serves as a plain byte container. The span takes its explicit size, so
              // zero bytes within the stream do not cut it short, and it is valid only while this
              // callback runs.
              auto save = GameSave::FromBytes(
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
              if (!save) {
                engine::Log::Error("The saved game cannot be read: " + save.Error());
                weak->Retrieved(nullptr);
                return;
              }
              weak->Retrieved(save.Value());
            });
      });
}

// ---- writing -------------------------------------------------------------------------------------

void CloudSaveManager::TryUpload() {
  AfterLogin(&CloudSaveManager::UploadToArchive, &CloudSaveManager::WriteToSavedGames);
}

void CloudSaveManager::UploadToArchive() {
  auto* publisher = ZendoSDKInterface::Instance();
  auto save = GameSave::currentSave;
  // AfterLogin has already opened the loading window, so it is closed here before the player is
  // told.
  if (!publisher || !save) {
    CloseLoadingWindow();
    ShowNotice(LocalizationManager::GetValue("UploadSavePrompt2"));
    return;
  }
  // The publisher's side stamps the new upload time and writes the file before it uploads it.
  const platform::StreamDateTime earlier = save->lastUploadTime;
  publisher->TryUploadSave(
      [](const std::string&) {
        CloseLoadingWindow();
        ShowNotice(LocalizationManager::GetValue("UploadSavePrompt"));
      },
      [save, earlier] {
        // Nothing new reached the cloud, so the save gets back the upload time it had before. The
        // captured pointer keeps that very save alive, even if another one has become current
        // meanwhile.
        save->lastUploadTime = earlier;
        ShowNotice(LocalizationManager::GetValue("UploadSavePrompt2"));
        CloseLoadingWindow();
      });
}

void CloudSaveManager::WriteToSavedGames() {
  engine::Weak<CloudSaveManager> weak(this);
  platform::GameServices::Instance().Open(
      kSavedGameName, [weak](const platform::SavedGameResult& opening, const platform::SavedGame& game) {
        if (!weak) return;
        if (!opening.Succeeded()) {
          engine::Log::Error("Opening the saved game failed with error: " + ErrorOf(opening));
          // Back to the question that started the upload, with the not-found texts.
          weak->Retrieved(nullptr);
          return;
        }
        weak->WriteOpenedSavedGame(game);
      });
}

void CloudSaveManager::WriteOpenedSavedGame(const platform::SavedGame& game) {
  auto save = GameSave::currentSave;
  if (!save) return;
  const platform::StreamDateTime earlier = save->lastUploadTime;
  // Stamped before the save is turned into bytes, so the cloud copy carries its own upload time,
  // which the questions later show. Both failures below undo it: a save last uploaded at 10:00
  // whose write fails at 12:00 says 10:00 again.
  save->lastUploadTime = ToStreamTime(TimeManager::NowUTC());
  auto bytes = save->ToBytes();
  if (!bytes) {
    engine::Log::Error("Writing saved game data failed with error: " + bytes.Error());
    save->lastUploadTime = earlier;
    ShowNotice(LocalizationManager::GetValue("UploadSavePrompt2"));
    return;
  }
  const std::vector<uint8_t>& data = bytes.Value();
  // Opened only after the early returns, so the write's answer is the one place that has to close
  // it.
  OpenLoadingWindow();
  // The answer captures the save and not the manager: closing the window and showing the notice
  // are static steps, so the result is told even after this manager has gone.
  platform::GameServices::Instance().Write(
      game, std::string(data.begin(), data.end()), MetadataOf(*save),
      [save, earlier](const platform::SavedGameResult& writing, const platform::SavedGame&) {
        CloseLoadingWindow();
        if (writing.Succeeded()) {
          engine::Log::Info("Saved game data has been written successfully!");
          ShowNotice(LocalizationManager::GetValue("UploadSavePrompt"));
          return;
        }
        engine::Log::Error("Writing saved game data failed with error: " + ErrorOf(writing));
        save->lastUploadTime = earlier;
        ShowNotice(LocalizationManager::GetValue("UploadSavePrompt2"));
      });
}

}  // namespace Aerivale

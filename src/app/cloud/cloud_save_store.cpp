// Fetching and writing the cloud copy. The store edition keeps it as the platform's saved game
// "game.sav", whose bytes are the save's stream.
#include "app/cloud/cloud_save_manager.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "engine/core/log.h"
#include "platform/device/game_services.h"
#include "ui/localisation/localization_manager.h"

#include <span>

namespace Aerivale {
namespace {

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
  const engine::TimeSpan played = TimeManager::NowUTC() - ToDateTime(save.timeSinceCreate);
  // A device clock set before the island's creation plays no negative time.
  metadata.playedTime = played.Ticks() > 0 ? played : engine::TimeSpan();
  return metadata;
}

}  // namespace

void CloudSaveManager::Retrieved(std::shared_ptr<GameSave> save) {
  if (OnSaveRetreived retrieved = onRetrievedSave) retrieved(std::move(save));
}

// ---- fetching ------------------------------------------------------------------------------------

void CloudSaveManager::RetreiveSave(OnSaveRetreived retrieved) {
  onRetrievedSave = std::move(retrieved);
  engine::Weak<CloudSaveManager> weak(this);
  CheckLoggedIn([weak] {
    if (weak) weak->RetrieveFromSavedGames();
  });
}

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
              if (bytes.empty()) {
                engine::Log::Info("The saved game has no data!");
                weak->Retrieved(nullptr);
                return;
              }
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
  engine::Weak<CloudSaveManager> weak(this);
  CheckLoggedIn([weak] {
    if (weak) weak->WriteToSavedGames();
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
  save->lastUploadTime = ToStreamTime(TimeManager::NowUTC());
  auto bytes = save->ToBytes();
  if (!bytes) {
    engine::Log::Error("Writing saved game data failed with error: " + bytes.Error());
    save->lastUploadTime = earlier;
    ShowNotice(LocalizationManager::GetValue("UploadSavePrompt2"));
    return;
  }
  const std::vector<uint8_t>& data = bytes.Value();
  OpenLoadingWindow();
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

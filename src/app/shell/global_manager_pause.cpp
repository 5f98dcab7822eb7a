// The writes at the moments the game may be ended (pause and quit), the debounced save for
// cosmetic changes, the two local notifications left while the game is away, the ending flag and
// the store's rating page.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "platform/device/local_notifications.h"
#include "platform/net/open_address.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr const char* kChannel = "aerivale";

void Schedule(const std::string& key, engine::DateTime localTime) {
  platform::LocalNotification notification;
  notification.channel = kChannel;
  notification.text = LocalizationManager::GetValue(key);
  notification.smallIcon = "icon";
  notification.largeIcon = "icon_big";
  notification.fireTime = localTime;
  platform::LocalNotifications::Instance().Schedule(notification);
}

}  // namespace

void GlobalManager::RegisterNotificationChannel() {
  androidNotificationChannel = {};
  androidNotificationChannel.id = kChannel;
  androidNotificationChannel.name = "Aerivale";
  androidNotificationChannel.description = "Travel notifications";
  androidNotificationChannel.importance = 3;
  platform::LocalNotifications::Instance().RegisterChannel(androidNotificationChannel);
}

void GlobalManager::SaveNow(const char* moment) {
  auto save = Aerivale::GameSave::currentSave;
  if (save && !Aerivale::GameSave::Save(*save))
    engine::Log::Warningf("The save was not written at {}.", moment);
  platform::SettingsStore::Instance().Save();
}

// ---- the debounced save --------------------------------------------------------------------------

void GlobalManager::AsyncSave(std::shared_ptr<Aerivale::GameSave> save) {
  autoSavingTimer = 0;
  if (asyncSave.Running()) return;
  asyncSave = StartRoutine(StartAsyncSave(std::move(save)));
}

engine::Routine GlobalManager::StartAsyncSave(std::shared_ptr<Aerivale::GameSave> save) {
  while (autoSavingTimer < autoSavingThreshold) {
    autoSavingTimer += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  // A save that stopped being the current one while the write waited (a cloud copy taken over,
  // the save removed) must not be written: it would bring the old state back over the new.
  if (save && save == Aerivale::GameSave::currentSave && !Aerivale::GameSave::Save(*save))
    engine::Log::Warning("The debounced save was not written; the next write tries again.");
  co_await engine::NextFrame();
  asyncSave = {};
}

// ---- pause and quit ------------------------------------------------------------------------------

void GlobalManager::OnApplicationPause(bool pause) {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  SaveNow(pause ? "pause" : "resume");
  auto& settings = platform::SettingsStore::Instance();
  if (!pause || settings.GetString("NOTIFICATION", "OFF") != "ON") {
    TryCancelTravelNotification();
    return;
  }
  if (const auto& travel = save->currentTravel) {
    // Its planned end, also when that lies in the past: the platform decides what that does.
    const engine::DateTime end =
        Aerivale::ToDateTime(travel->travelStartTime) + travel->EstimatedTimeNeeded();
    Schedule("Push_1_Text", end.ToLocal());
  }
  Schedule("Push_3_Text", engine::DateTime::Now().AddHours(24));
}

void GlobalManager::TryCancelTravelNotification() { platform::LocalNotifications::Instance().CancelAll(); }

// ---- the ending and the rating link --------------------------------------------------------------

void GlobalManager::StartEndingFlow() {
  if (auto save = Aerivale::GameSave::currentSave) save->TutorialCheckpointDone("Ending_Watched");
  endingFlow = EndingFlow::Started;
}

void GlobalManager::OpenRatingURL() {
  const auto& config = Configuration();
  if (config.storeHost.empty() || config.storeAppId.empty()) return;
  platform::OpenAddress("https://" + config.storeHost + "/store/apps/details?id=" + config.storeAppId);
}

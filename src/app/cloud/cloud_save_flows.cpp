// The two flows of the settings window's cloud buttons: the upload with its question, and the
// restore with the store edition's daily limit, its question and the hand-over to the cloud copy,
// which covers the screen and reloads the home scene.
#include "app/cloud/cloud_save_manager.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/core/checked.h"
#include "engine/core/log.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <cmath>

namespace Aerivale {
namespace {

std::string Text(std::string_view key) { return LocalizationManager::GetValue(key); }

// A time of the save in the player's local time, as the questions show it.
std::string LocalDate(platform::StreamDateTime time) {
  // A time that cannot be put in this format gives an empty text, so the question still opens,
  // only without its date.
  return ToDateTime(time).ToLocal().ToString("dd/MM/yyyy HH:mm").value_or("");
}

// Closes the dialog from one of its buttons, then runs `then` (if any) once it has closed.
engine::Action CloseThen(ConfirmationWindow& dialog, engine::Action then = nullptr) {
  // Held weakly, because the returned action may run after the dialog is gone; it then does
  // nothing, and `then` is dropped too.
  engine::Weak<ConfirmationWindow> weak(&dialog);
  return [weak, then] {
    if (!weak) return;
    // Set before CloseWindow, so the handler is in place even if the window closes at once.
    // Without `then`, whatever onWindowClosed already holds is left alone.
    if (then) weak->onWindowClosed = then;
    weak->CloseWindow();
  };
}

}  // namespace

// ---- upload --------------------------------------------------------------------------------------

void CloudSaveManager::UploadSave() {
  OpenLoadingWindow();
  engine::Weak<CloudSaveManager> weak(this);
  RetreiveSave([weak](std::shared_ptr<GameSave> cloud) {
    // Comes before the test of `weak`: the step is static, so the loading window goes down even
    // when this manager has gone with its scene. A failed login does not get here;
    // OnUserLoginFailed closes the window then.
    CloseLoadingWindow();
    if (weak) weak->AskToUpload(cloud);
  });
}

// `cloud` chooses only the texts: with a copy the dialog names the time of its upload, without one
// it says that none was found. Confirming leads to TryUpload either way.
void CloudSaveManager::AskToUpload(const std::shared_ptr<GameSave>& cloud) {
  if (!HomeLink::current) return;
  auto& dialog = HomeLink::current->SharedDialog();
  engine::Weak<CloudSaveManager> weak(this);
  dialog.SetCloseButton(true);
  dialog.SetButtonName(Text("OK"), Text("Cancel"));
  const std::string title = cloud ? Text("DownloadSaveWarning3") : Text("ErrorCloudSaveNotFound");
  const std::string content =
      cloud ? LocalizationManager::FormatValues("DownloadSaveWarning", LocalDate(cloud->lastUploadTime))
            : Text("DownloadSaveWarning3");
  // The upload waits until the dialog has closed, since TryUpload reports through ShowNotice,
  // which fills this same shared dialog.
  dialog.SetConfirmation(title, nullptr, content,
                         CloseThen(dialog,
                                   [weak] {
                                     if (weak) weak->TryUpload();
                                   }),
                         CloseThen(dialog));
  dialog.OpenWindow();
}

// ---- restore -------------------------------------------------------------------------------------

void CloudSaveManager::DownloadSave() {
  auto current = GameSave::currentSave;
  // The limit is read from the save in play, not from the cloud copy, so it is settled before
  // anything is fetched. Without a current save no limit applies.
  if (!ForChina() && current && !current->CanDownloadSave()) {
    ShowDownloadLimit(*current);
    return;
  }
  OpenLoadingWindow();
  engine::Weak<CloudSaveManager> weak(this);
  RetreiveSave([weak](std::shared_ptr<GameSave> cloud) {
    CloseLoadingWindow();
    if (weak) weak->AskToRestore(cloud);
  });
}

void CloudSaveManager::ShowDownloadLimit(const GameSave& current) {
  if (!HomeLink::current) return;
  const engine::DateTime last = ToDateTime(current.lastDownloadTime);
  // The end of the waiting time minus now. The text below cuts off the fraction: 5.8 hours left
  // are shown as 5, and 0.4 as 0.
  const double hoursLeft =
      (last.AddHours(GameSave::DOWNLOAD_SAVE_CD_HOURS) - TimeManager::NowUTC()).TotalHours();
  const std::string content =
      LocalizationManager::FormatValues("LastDownloadTime", "\n" + LocalDate(current.lastDownloadTime)) +
      "\n" +
      LocalizationManager::FormatValues("DownloadTimeRemain", engine::ToIntSaturated(std::trunc(hoursLeft)));
  auto& dialog = HomeLink::current->SharedDialog();
  dialog.SetCloseButton(true);
  dialog.SetButtonName("", Text("Back"));
  dialog.SetConfirmation(Text("DownloadCloudSaveLimitReached"), nullptr, content, nullptr, CloseThen(dialog));
  dialog.OpenWindow();
}

void CloudSaveManager::AskToRestore(const std::shared_ptr<GameSave>& cloud) {
  if (!HomeLink::current) return;
  auto& dialog = HomeLink::current->SharedDialog();
  dialog.SetCloseButton(false);
  if (!cloud) {
    dialog.SetButtonName(Text("OK"), "");
    dialog.SetConfirmation("", nullptr, Text("ErrorCloudSaveNotFound"), CloseThen(dialog), nullptr);
    dialog.OpenWindow();
    return;
  }
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  dialog.SetButtonName(Text("OK"), Text("Cancel"));
  // OK does not close the dialog itself; Restore does that once the screen is covered.
  dialog.SetConfirmation(
      Text("DownloadSaveWarning2"), nullptr,
      LocalizationManager::FormatValues("DownloadSaveWarning", LocalDate(cloud->lastUploadTime)),
      [cloud] { Restore(cloud); },
      [weakDialog] {
        // Looked up when Cancel is pressed, so the save that is current at that moment is written,
        // not one captured when the question opened.
        if (auto current = GameSave::currentSave) GameSave::Save(*current);
        if (weakDialog) weakDialog->CloseWindow();
      });
  dialog.OpenWindow();
}

void CloudSaveManager::Restore(std::shared_ptr<GameSave> cloud) {
  auto* manager = GlobalManager::Instance();
  if (!manager) return;
  manager->ScreenFadeInColor(
      manager->colorToFade, 1,
      [cloud] {
        auto* shell = GlobalManager::Instance();
        // Stamped before the copy is stored, so the time reaches the file. As the copy then
        // becomes the current save, the next DownloadSave measures its limit from this restore.
        cloud->lastDownloadTime = ToStreamTime(TimeManager::NowUTC());
        GameSave::Save(*cloud);
        GameSave::SetCurrent(cloud);
        cloud->SetAllData();
        if (HomeLink::current) HomeLink::current->SharedDialog().CloseWindow();
        // Tested only now, so that without a shell the copy is still stored and made current, and
        // just the reload is left out.
        if (!shell) return;
        // The home scene goes with this manager; what follows the reload belongs to the shell.
        shell->LoadScene(
            "MainScene", [](float progress) { engine::Log::Infof("Loading the island: {}", progress); },
            [] {
              // Looked up again, because the scene load lies between this callback and the earlier
              // lookup.
              auto* after = GlobalManager::Instance();
              if (!after) return;
              after->ScreenFadeOutColor(
                  after->colorToFade, 1,
                  [] {
                    if (GuidanceLink::current) GuidanceLink::current->Trigger();
                  },
                  true);
            });
      },
      true);
}

}  // namespace Aerivale

// The cloud save's lifetime, its login check and the steps its flows share.
#include "app/cloud/cloud_save_manager.h"

#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "platform/device/game_services.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

namespace Aerivale {
namespace {

const bool registered = [] {
  engine::World::Instance().AtShutdown(&CloudSaveManager::ResetAll);
  return true;
}();

}  // namespace

void CloudSaveManager::ResetAll() {
  (void)registered;
  instance_.Reset();
}

// ---- lifetime ------------------------------------------------------------------------------------

void CloudSaveManager::OnCreate() {
  // It goes with its scene: the copy of a reloaded scene finds no instance and takes over.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
}

void CloudSaveManager::OnEnable() {
  if (instance_.Get() != this) return;
  listening_ = std::make_unique<engine::Owner>();
  auto& services = platform::GameServices::Instance();
  services.signInSucceeded.Add(*listening_, [this] { OnUserLoginSucceeded(); });
  services.signInFailed.Add(*listening_, [this] { OnUserLoginFailed(); });
}

void CloudSaveManager::OnDisable() { listening_.reset(); }

void CloudSaveManager::Start() { StartRoutine(WaitForLoading()); }

engine::Routine CloudSaveManager::WaitForLoading() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  if (!ForChina()) platform::GameServices::Instance().Initialise();
}

void CloudSaveManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

bool CloudSaveManager::ForChina() { return GlobalManager::Instance() && GlobalManager::Instance()->forChina; }

// ---- the login -----------------------------------------------------------------------------------

void CloudSaveManager::CheckLoggedIn(engine::Action afterLoggedIn) {
  afterLogin = std::move(afterLoggedIn);
  waitingForLogin_ = false;
  auto& services = platform::GameServices::Instance();
  if (services.SignedIn()) {
    afterLogin();
    return;
  }
  waitingForLogin_ = true;
  services.SignIn();
}

void CloudSaveManager::OnUserLoginSucceeded() {
  // The kept action runs for the login it waited for, once: a later sign-in of the player's own
  // (or the publisher's login after a logout) must not repeat an upload nobody asked for.
  if (!waitingForLogin_) return;
  waitingForLogin_ = false;
  // A copy: the action may start another check that replaces it while it runs.
  if (engine::Action action = afterLogin) action();
}

void CloudSaveManager::OnUserLoginFailed() {
  waitingForLogin_ = false;
  ShowNotice(LocalizationManager::GetValue("LogInFailed"));
  CloseLoadingWindow();
}

// ---- shared steps --------------------------------------------------------------------------------

void CloudSaveManager::ShowNotice(const std::string& content) {
  if (!HomeLink::current) return;
  auto& dialog = HomeLink::current->SharedDialog();
  engine::Weak<ConfirmationWindow> weak(&dialog);
  dialog.SetCloseButton(false);
  dialog.SetButtonName(LocalizationManager::GetValue("OK"), "");
  dialog.SetConfirmation(
      "", nullptr, content,
      [weak] {
        if (weak) weak->CloseWindow();
      },
      nullptr);
  dialog.OpenWindow();
}

void CloudSaveManager::OpenLoadingWindow() {
  if (auto* manager = GlobalManager::Instance()) manager->OpenLoadingWindow();
}

void CloudSaveManager::CloseLoadingWindow() {
  auto* manager = GlobalManager::Instance();
  if (manager && manager->loadingWindow) manager->loadingWindow->CloseWindow();
}

}  // namespace Aerivale

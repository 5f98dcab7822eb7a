/*
 * Chains the home scene's question, the opening of its download window and the shared download
 * flow. Each stage starts from a callback of the one before, so the manager and the window are
 * looked up again at each stage instead of being kept.
 */
#include "app/downloads/iap_manager.h"

#include "app/downloads/download_flow.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/scene/sole_instance.h"
#include "platform/files/paths.h"
#include "ui/windows/download_window.h"

namespace Aerivale {

void IAPManager::OnCreate() { engine::TakeSoleInstance(*this, instance_); }

void IAPManager::TryDownloadDLCs(const std::string& pathTo, const std::string& name) {
  // The check is for "album1" whatever `name` is asked for; outside the home scene there is nobody
  // to ask the question.
  if (GlobalManager::CheckHasDLC("album1") || !HomeLink::current) return;
  engine::Weak<IAPManager> self(this);
  HomeLink::current->DownloadDLCs([self, pathTo, name] {
    auto* window = HomeLink::current ? HomeLink::current->SharedDownloadWindow() : nullptr;
    if (!self || !window) return;
    window->OpenWindow();
    window->SetProgressDisplay("0%", 0);
    window->onWindowOpen = [self, pathTo, name] {
      if (self) self->StartDownload(pathTo, name);
    };
  });
}

void IAPManager::StartDownload(const std::string& pathTo, const std::string& name) {
  auto* window = HomeLink::current ? HomeLink::current->SharedDownloadWindow() : nullptr;
  if (!window) return;
  // With `pathTo` "/images/x/" and `name` "Album1.zip" the path is "/images/x/Album1.zip";
  // JoinAddress settles the slash between it and the content address.
  RunDownload(window, {.address = JoinAddress(GlobalManager::Configuration().contentAddress, pathTo + name),
                       .targetFolder = platform::Paths::Join({GlobalManager::GetPersistenDataPath(), "DLCs"}),
                       .successKey = "Put_In_RockStorage",
                       .retryKey = "Redownload_Hint",
                       .onConfirmed = nullptr});
}

}  // namespace Aerivale

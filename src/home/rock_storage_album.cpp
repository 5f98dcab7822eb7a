/*
 * Shows the rock storage's guide and opens its art album, fetching the album's archive first when
 * the package is absent. ShowArtAlbum1 either opens the album at once or hands MainUI a callback
 * that opens the download window, whose open hook then runs StartDownload. Those callbacks run
 * later, so they hold a weak reference to this object and look up MainUI again.
 */
#include "app/downloads/download_flow.h"
#include "app/shell/global_manager.h"
#include "home/main_ui.h"
#include "home/rock_storage.h"
#include "memories/art_album_window.h"
#include "platform/files/paths.h"
#include "ui/controls/scroll_pages.h"
#include "ui/windows/download_window.h"

namespace {

constexpr const char* kAlbumName = "ArtAlbum1";

}  // namespace

void RockStorage::ShowGuide() {
  for (auto* page : {planetGuide.Get(), friendGuide.Get()})
    if (page) page->SetActive(true);
  if (auto* window = guideWindow.Get()) window->OpenWindow();
  if (auto* pager = guideScroll.Get()) {
    pager->OnStart();
    pager->GoPage(pageIndex);
  }
}

void RockStorage::ShowArtAlbum1() {
  auto* hub = MainUI::Instance();
  if (!hub) return;
  if (GlobalManager::CheckHasDLC(ArtAlbumWindow::kPackageName)) {
    if (auto* album = hub->albumWindow.Get()) album->OpenWithData(kAlbumName);
    return;
  }
  engine::Weak<RockStorage> self(this);
  hub->DownloadDLCs([self] {
    auto* home = MainUI::Instance();
    auto* window = home ? home->downloadWindow.Get() : nullptr;
    if (!self || !window) return;
    window->OpenWindow();
    window->SetProgressDisplay("0%", 0);
    window->onWindowOpen = [self] {
      // With the platform name "Android" the path is "/images/Android/" and the file "Album1.zip";
      // StartDownload joins both to the configured storage address.
      if (self) self->StartDownload("/images/" + GlobalManager::GetPlatformName() + "/", "Album1.zip");
    };
  });
}

// The window is looked up again because this runs from a callback; without one no download starts.
void RockStorage::StartDownload(const std::string& pathTo, const std::string& name) {
  auto* hub = MainUI::Instance();
  auto* window = hub ? hub->downloadWindow.Get() : nullptr;
  if (!window) return;
  // The album is not opened by itself: the next tap on its row opens it.
  Aerivale::RunDownload(
      window,
      {.address = Aerivale::JoinAddress(GlobalManager::Configuration().storagePublicAddress, pathTo + name),
       .targetFolder = platform::Paths::Join({GlobalManager::GetPersistenDataPath(), "DLCs"}),
       .successKey = "Put_In_RockStorage",
       .retryKey = "Redownload_Hint",
       .onConfirmed = nullptr});
}

// The voice packs: the new player's panel rows, a pack's download into the downloaded-content
// folder through the shared download window, and the unpacking of downloaded archives a slice
// per frame. Also the worker threads that the song downloader runs one after another.
#include "app/downloads/download_flow.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/loading_thread.h"
#include "engine/core/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/archive/unpacker.h"
#include "platform/files/paths.h"
#include "ui/windows/download_window.h"

#include <tuple>

void GlobalManager::UpdateCVState() {
  auto save = Aerivale::GameSave::currentSave;
  const std::string chosen = save ? save->cvLang() : std::string();
  for (auto [locale, caption, button] :
       {std::tuple{"jp", predownloadCVJPText.Get(), predownloadCVJPButton.Get()},
        std::tuple{"sc", predownloadCVSCText.Get(), predownloadCVSCButton.Get()}}) {
    const std::string code = locale;
    if (HasCV(code)) {
      const bool on = chosen == code;
      if (caption) caption->text = on ? "已设定" : "设定";
      if (button) {
        if (auto* picture = dynamic_cast<engine::Image*>(button->TargetGraphic()))
          picture->sprite = on ? settingOn : settingOff;
      }
      if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.Add(*this, [this, code] {
          if (auto current = Aerivale::GameSave::currentSave) current->cvLang(code);
          UpdateCVState();
        });
      }
    } else {
      if (caption) caption->text = "下载";
      if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.Add(*this, [this, code] { DownloadCV(code); });
      }
    }
  }
  cvStateChanged.Invoke();
}

void GlobalManager::DownloadCV(const std::string& locale) {
  auto* window = downloadWindow.Get();
  if (!window) return;
  const std::string pathTo = "/cv/" + GetPlatformName() + "/" + locale + "/";
  window->OpenWindow();
  // The window fades in, so its opening completes after this call and runs the callback then.
  window->SetProgressDisplay("0%", 0);
  window->onWindowOpen = [this, pathTo, locale] { StartDownload(pathTo, "cv.zip", locale); };
}

void GlobalManager::StartDownload(const std::string& pathTo, const std::string& name,
                                  const std::string& locale) {
  engine::Weak<GlobalManager> self(this);
  Aerivale::RunDownload(
      downloadWindow, {.address = Aerivale::JoinAddress(Configuration().storagePublicAddress, pathTo + name),
                       .targetFolder = platform::Paths::Join({GetPersistenDataPath(), "DLCs", locale}),
                       .successKey = "Download_Succeed",
                       .retryKey = "Redownload_Hint2",
                       .onConfirmed = [self, locale] {
                         // Kept with the next write of the save.
                         if (auto save = Aerivale::GameSave::currentSave) save->cvLang(locale);
                         if (self) self->UpdateCVState();
                       }});
}

engine::Routine GlobalManager::ExtractZipFile(std::string zipFileData, std::string targetDirectory,
                                              std::function<void(bool placed)> onEnd, int bufferSize) {
  // The files take their names only once the whole archive has been read: a file on disk is a
  // whole download, and a failure at any point leaves none behind.
  auto unpacker = platform::ArchiveUnpacker::FromBytes(std::move(zipFileData), targetDirectory);
  const auto slice = static_cast<uint64_t>(bufferSize > 0 ? bufferSize : 1);
  while (!unpacker.Step(slice)) co_await engine::NextFrame();
  const auto& result = unpacker.Result();
  if (!result)
    engine::Log::Warningf("The download for {} could not be unpacked: {}", targetDirectory, result.error);
  if (onEnd) onEnd(result.ok);
}

engine::Routine GlobalManager::StartLoadingThreads(std::vector<std::shared_ptr<LoadingThread>> threads) {
  for (const auto& thread : threads) {
    if (!thread) continue;
    if (!thread->Started()) thread->Start();
    while (thread->IsAlive()) co_await engine::NextFrame();
  }
}

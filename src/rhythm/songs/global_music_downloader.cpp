/*
 * Works through a queue of song packs and opens a song's package for play. EnqueueDownload starts
 * RunQueue when it is idle; RunQueue takes one song at a time and awaits DownloadAndUnzip, which
 * fetches on one thread, unpacks on a second and reports through one of two callbacks. The work
 * under way is shared through work_, so that StopWork can end its threads from outside the
 * routine. GlobalStartGame is separate from the queue: it finds or mounts the package, then fills
 * the player's static state.
 */
#include "rhythm/songs/global_music_downloader.h"

#include "app/downloads/aliyun_open_services_manager.h"
#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/loading_thread.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/sole_instance.h"
#include "platform/archive/unpacker.h"
#include "platform/net/object_storage.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/music_game_window.h"
#include "ui/localisation/localization_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Aerivale::AliyunOpenServicesManager;

// The sizes are compared first because std::equal gets no end for b and would read past it. The
// casts are needed since std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A missing path is no error for remove_all, so this can clear leftovers that may not exist. A
// failure is only logged, and the caller goes on.
void RemoveTree(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) engine::Log::Warningf("{} could not be removed: {}", path.string(), error.message());
}

// The unpacked bytes written between two looks at the stop flag.
constexpr uint64_t kUnpackSlice = uint64_t{1} << 20;

// What the unpacking thread shares with the main thread, which reads `placed` and `error` only
// once the thread has ended. The threads hold this, never the threads themselves.
struct UnpackState {
  std::atomic<bool> stop{false};
  // Set once, after the last rename; each early return leaves it false, so the main thread needs
  // no other sign of failure.
  bool placed = false;
  std::string error;
};

}  // namespace

// A download under way: its two threads, which end (joined) when it goes.
struct GlobalMusicDownloader::Work {
  // The unpacking thread captures this and not the Work, because Work owns the thread and would
  // otherwise be kept alive by it.
  std::shared_ptr<UnpackState> state = std::make_shared<UnpackState>();
  std::shared_ptr<LoadingThread> fetch, unpack;
  AliyunOpenServicesManager* storage = nullptr;  // set on the main thread before the fetch starts
};

void GlobalMusicDownloader::OnCreate() { engine::TakeSoleInstance(*this, instance_); }

void GlobalMusicDownloader::OnDestroy() {
  if (instance_.Get() != this) return;
  StopWork();
}

void GlobalMusicDownloader::StopWork() {
  if (!work_) return;
  // Taking the work out of work_ leaves the member empty at once, while the local pointer keeps
  // the threads' objects alive until both are joined.
  auto work = std::move(work_);
  // Raised before any waiting, so that the unpacking loop can leave at its next look and a fetch
  // that still succeeds is not followed by an unpack.
  work->state->stop = true;
  // A fetch that has not reached the store yet when one cancel is sent would miss it, so the
  // cancel is repeated until the fetch has ended.
  if (work->fetch) {
    while (work->fetch->IsAlive()) {
      if (work->storage && work->storage->ossClient) work->storage->ossClient->CancelAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    work->fetch->Join();
  }
  if (work->unpack) work->unpack->Join();
}

std::string GlobalMusicDownloader::ObjectKey(std::string_view projectName) {
  return "official_sheets_v2/" + GlobalManager::GetPlatformName() + "/" + std::string(projectName) + ".zip";
}

void GlobalMusicDownloader::RefreshMenu() const {
  if (auto* menu = MusicGameWindow::Instance()) menu->SetDownloadingText();
}

void GlobalMusicDownloader::EnqueueDownload(Process process) {
  if (!process) return;
  downloadQueue.push_back(std::move(process));
  RefreshMenu();
  if (!downloadInProgress) {
    // The flag goes up before the routine starts. Set afterwards, it could overwrite the false
    // that RunQueue leaves when it ends, and later songs would wait for a routine that no longer
    // runs.
    downloadInProgress = true;
    StartRoutine(RunQueue());
  }
}

bool GlobalMusicDownloader::IsDownloadingOrInQueue(std::string_view projectName) const {
  // currentDownloading stays set after its download, so without the finished test the last song
  // would go on counting as downloading.
  if (currentDownloading && !currentDownloading->finished &&
      currentDownloading->downloadTarget.projectName == projectName)
    return true;
  return std::any_of(downloadQueue.begin(), downloadQueue.end(),
                     [&](const Process& p) { return p->downloadTarget.projectName == projectName; });
}

engine::Routine GlobalMusicDownloader::RunQueue() {
  downloadInProgress = true;
  while (!downloadQueue.empty()) {
    currentDownloading = downloadQueue.front();
    // The song leaves the queue before its download starts, so the queue holds waiting songs only
    // and an empty queue tells onComplete that this was the last one.
    downloadQueue.pop_front();
    RefreshMenu();
    Process process = currentDownloading;
    // The callbacks hold the process by shared pointer but the component only weakly, as the
    // component may be gone by the time they run.
    engine::Weak<GlobalMusicDownloader> self(this);
    auto onComplete = [self, process] {
      AliyunOpenServicesManager::ClearDownloadCache();
      AliyunOpenServicesManager::ClearDecompressCache();
      // Marked before the check on self, so that the process counts as finished even when the
      // component has gone.
      process->finished = true;
      if (!self) return;
      // With three songs queued together, the first two completions still find songs waiting and
      // stay quiet; the third finds none and adds the banner.
      if (self->downloadQueue.empty()) {
        if (auto* notices = Aerivale::NotificationController::Instance())
          notices->AddNotification(Aerivale::Notification(
              "SongDownloaded", LocalizationManager::GetValue("AllSongDownloaded"), 1));
      }
      self->RefreshMenu();
    };
    auto onFailed = [self, process] {
      AliyunOpenServicesManager::ClearDownloadCache();
      AliyunOpenServicesManager::ClearDecompressCache();
      process->finished = true;
      process->failed = true;
      if (self) self->RefreshMenu();
    };
    const std::string id = process->downloadTarget.projectName;
    // Each way out of DownloadAndUnzip calls one of the callbacks, and both set finished. A new
    // early return must do the same, or the wait below would never end and the queue would stand
    // still.
    co_await DownloadAndUnzip(MusicGameWindow::GetOfficialProjectPath(), id, ObjectKey(id), "", onComplete,
                              onFailed);
    while (!process->finished) co_await engine::NextFrame();
  }
  // The loop looks at the queue again after each download, so songs added meanwhile are handled by
  // this same routine before the flag drops.
  downloadInProgress = false;
}

engine::Routine GlobalMusicDownloader::DownloadAndUnzip(std::string targetUnzipFolder, std::string unzipName,
                                                        std::string objectKey, std::string /*versionID*/,
                                                        engine::Action onComplete, engine::Action onFailed) {
  // The id names folders: one that is not a plain name could reach outside them.
  if (!MusicGameWindow::IsSafeProjectName(unzipName)) {
    engine::Log::Errorf("The song id \"{}\" is not a plain name; nothing is downloaded.", unzipName);
    if (onFailed) onFailed();
    co_return;
  }
  auto* storage = AliyunOpenServicesManager::Instance();
  if (!storage) {
    engine::Log::Error("The song pack cannot be fetched: there is no object store.");
    if (onFailed) onFailed();
    co_return;
  }
  auto work = std::make_shared<Work>();
  // The routine keeps its own pointer beside work_, so it can still read the stop flag and the
  // result after StopWork has emptied the member.
  work_ = work;
  work->storage = storage;

  const std::string cacheFile =
      (fs::path(AliyunOpenServicesManager::GetDownloadCachePath()) / (unzipName + ".zip")).string();
  const std::string bucket(kBucket);
  // The captures are copies, so the thread does not depend on strings that live in the routine's
  // frame.
  work->fetch = std::make_shared<LoadingThread>(
      [storage, bucket, objectKey, cacheFile] { storage->OSSDownloadObject(bucket, objectKey, cacheFile); });
  if (auto* manager = GlobalManager::Instance()) {
    co_await manager->StartLoadingThreads({work->fetch});
  } else {
    work->fetch->Start();
    while (work->fetch->IsAlive()) co_await engine::NextFrame();
  }
  // The result is static, shared by all fetches, and so belongs to this one only while fetches run
  // one at a time. The stop flag is tested as well, because a fetch may complete before a cancel
  // reaches it.
  if (!AliyunOpenServicesManager::downloadSuccess || work->state->stop) {
    engine::Log::Errorf("The song pack {} could not be fetched: {}", objectKey,
                        AliyunOpenServicesManager::downloadErrorMsg);
    // Cleared only if it is still this download's work; after StopWork the member is already
    // empty.
    if (work_ == work) work_.reset();
    if (onFailed) onFailed();
    co_return;
  }

  // The pack is unpacked into the song's own folder of the decompressed cache, copied beside the
  // song folder under a name of its own, and only then put in the song folder's place.
  const fs::path unpackFolder =
      fs::path(AliyunOpenServicesManager::GetTemporaryDecompressedPath()) / unzipName;
  const fs::path target = fs::path(targetUnzipFolder) / unzipName;
  // The new folder is built beside its target because a rename works only within one file system,
  // and the cache may be on another. For the id "abc" the names are ".abc.incoming" and
  // ".abc.outgoing".
  const fs::path incoming = fs::path(targetUnzipFolder) / ("." + unzipName + ".incoming");
  const fs::path outgoing = fs::path(targetUnzipFolder) / ("." + unzipName + ".outgoing");
  const std::string packageFile = MusicGameWindow::PackageFileName(unzipName);
  work->unpack = std::make_shared<LoadingThread>(
      [work = work->state, cacheFile, unpackFolder, target, incoming, outgoing, packageFile] {
        // Leftovers of an interrupted run must go first: old files would mix with the new pack,
        // and a folder cannot be renamed onto one that is not empty.
        RemoveTree(unpackFolder);
        RemoveTree(incoming);
        RemoveTree(outgoing);
        std::error_code error;
        auto unpacker = platform::ArchiveUnpacker::FromFile(cacheFile, unpackFolder.string());
        // A slice is 1,048,576 bytes, so a stop waits for one slice at most in this loop. Step
        // returning true only ends the loop; Result tells whether the unpacking succeeded.
        while (!unpacker.Step(kUnpackSlice)) {
          if (work->stop) {
            work->error = "stopped";
            return;
          }
        }
        if (!unpacker.Result()) {
          work->error = unpacker.Result().error;
          return;
        }
        // Tested before the target is touched, so a pack without its package file leaves an older
        // song folder as it was.
        if (!fs::is_regular_file(unpackFolder / packageFile, error)) {
          work->error = "the pack holds no song package \"" + packageFile + "\"";
          return;
        }
        // This is the last look at the stop flag. CopyAll does not read it, and once the copy has
        // begun the swap below runs to its end, with StopWork waiting in Join.
        if (work->stop || !CopyAll(unpackFolder, incoming)) {
          work->error = work->stop ? "stopped" : "the pack could not be copied into place";
          RemoveTree(incoming);
          return;
        }
        // The older folder steps aside, the new one takes its name, and the older one goes.
        if (fs::exists(target, error)) {
          // On a first download there is no target and this step is skipped. If the rename fails,
          // the older folder keeps its name and only the new copy is removed.
          fs::rename(target, outgoing, error);
          if (error) {
            work->error = "the older song folder could not be replaced: " + error.message();
            RemoveTree(incoming);
            return;
          }
        }
        fs::rename(incoming, target, error);
        if (error) {
          work->error = "the song folder could not be put in place: " + error.message();
          std::error_code back;
          // The older folder, if one was set aside above, gets its name back, so a failed swap
          // does not cost the player the song.
          if (fs::exists(outgoing, back)) fs::rename(outgoing, target, back);
          RemoveTree(incoming);
          return;
        }
        RemoveTree(outgoing);
        work->placed = true;
      });
  if (auto* manager = GlobalManager::Instance()) {
    co_await manager->StartLoadingThreads({work->unpack});
  } else {
    work->unpack->Start();
    while (work->unpack->IsAlive()) co_await engine::NextFrame();
  }
  // Both threads have ended here, so StopWork would have nothing left to wait for.
  if (work_ == work) work_.reset();
  if (!work->state->placed) {
    engine::Log::Errorf("The song pack {} could not be unpacked: {}", objectKey, work->state->error);
    if (onFailed) onFailed();
    co_return;
  }
  if (onComplete) onComplete();
  engine::Log::Infof("File unzipped at: {}/{}", targetUnzipFolder, unzipName);
}

// Copies the files of one level first and gathers the subfolders, which are copied after the
// directory iterator has closed, so open iterators do not pile up with depth. Entries that are
// neither folder nor regular file are skipped. On false, what was copied so far stays, and the
// caller removes it.
bool GlobalMusicDownloader::CopyAll(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) {
    engine::Log::Errorf("The folder {} could not be made: {}", target.string(), error.message());
    return false;
  }
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(source, error)) {
    if (entry.is_directory(error)) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(error)) {
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing,
                    error);
      if (error) {
        engine::Log::Errorf("{} could not be copied: {}", entry.path().string(), error.message());
        return false;
      }
    }
  }
  if (error) {
    engine::Log::Errorf("The folder {} could not be read: {}", source.string(), error.message());
    return false;
  }
  for (const auto& folder : folders) {
    if (!CopyAll(folder, target / folder.filename())) return false;
  }
  return true;
}

std::string GlobalMusicDownloader::GetMusicUnlockProgress() const {
  auto* menu = MusicGameWindow::Instance();
  const auto* headers = menu ? menu->Headers() : nullptr;
  if (!headers) return "0 / 0";
  const auto* save = Aerivale::GameSave::currentSave.get();
  int owned = 0;
  for (const auto& header : *headers) {
    // Without a save nothing counts as owned, so a list of 40 songs gives "0 / 40".
    if (save && MusicGameWindow::IsOwned(*save, header.projectName)) ++owned;
  }
  return std::to_string(owned) + " / " + std::to_string(headers->size());
}

std::shared_ptr<engine::AssetPackage> GlobalMusicDownloader::FindLoadedBundle(std::string_view name) {
  // A package that play has closed stays mounted until it is opened again; it counts as none.
  for (const auto& package : engine::Assets::Instance().Mounted()) {
    if (SameName(package->Name(), name) && package->IsOpen()) return package;
  }
  return nullptr;
}

void GlobalMusicDownloader::MountSongPackage(std::shared_ptr<engine::AssetPackage> package) {
  if (!package) return;
  auto& assets = engine::Assets::Instance();
  // A closed package of the same name goes first, so that lookups by name find the open one.
  for (const auto& mounted : std::vector(assets.Mounted())) {
    // The loop runs over a copy of the mounted list, because Unmount changes the list itself.
    if (mounted != package && SameName(mounted->Name(), package->Name()) && !mounted->IsOpen())
      assets.Unmount(mounted->Name());
  }
  assets.Mount(std::move(package));
}

bool GlobalMusicDownloader::IsLoadingOrLoaded(std::string_view name) const {
  // A package already open counts as well as one whose name is still in the loading list; both
  // comparisons ignore case.
  if (FindLoadedBundle(name)) return true;
  return std::any_of(loadingAssetBundle.begin(), loadingAssetBundle.end(),
                     [&](const std::string& loadingName) { return SameName(loadingName, name); });
}

void GlobalMusicDownloader::GlobalStartGame(const Aerivale::MusicGameHeader& header,
                                            const std::string& officialPath,
                                            const std::string& preinstallPath, float speed, float delay,
                                            Tavrin::Rhythm::Difficulty difficulty) {
  const std::string& id = header.projectName;
  // A package still being opened for the detail panel's picture is opened here too, at once, so
  // that play has it now; the later of the two is dropped when it arrives.
  auto package = FindLoadedBundle(id);
  if (!package) {
    const std::string path = MusicGameWindow::ProjectPackagePath(officialPath, preinstallPath, id);
    package = engine::AssetPackage::Open(path);
    if (package) {
      // Passed as a copy of the pointer, since the same package is handed to the player below.
      MountSongPackage(package);
    } else {
      engine::Log::Errorf("The package of the song {} could not be opened from {}.", id, path);
    }
  }
  // The play needs the memory more than the island's music and effects do; both come back on the
  // way home (RGPlayer::GoHome).
  if (auto* manager = GlobalManager::Instance()) {
    manager->UnloadBGMData();
    manager->UnloadSFX();
  }
  auto save = Aerivale::GameSave::currentSave;
  // Read before the same checkpoint is marked done further down; the other order would let this
  // play's own mark decide the mode. Without a save the mode is false.
  Tavrin::Rhythm::RGPlayer::tutorialMode = save && !save->RequireTutorial("MemCount23");
  Tavrin::Rhythm::RGPlayer::ReadyGame(id, header.nameLocalized, speed, delay, difficulty);
  Tavrin::Rhythm::RGPlayer::loadedBundle = package;
  if (save) {
    save->TutorialCheckpointDone("MemCount23");
    Aerivale::GameSave::Save(*save);
  }
  // Cleared last, so that a player waiting on it finds the song, the mode and loadedBundle already
  // assigned.
  loading = false;
}

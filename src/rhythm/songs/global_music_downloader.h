// The song downloader, kept for the whole run: a first-in first-out queue of song-pack downloads
// worked through one song at a time, and the start of a play.
//
// A download fetches the pack from the bucket into the download cache on one worker thread, then
// unpacks and copies it on a second one, strictly after the first. The song's folder under the
// downloaded songs takes its name only once every file of the new pack is in it, and an older
// folder of that song is replaced only then, so a song's folder always holds one whole pack. The
// results come back to the main thread, which refreshes the song menu and, after the last
// download of a queue, shows a banner.
//
//   auto process = std::make_shared<GlobalMusicDownloader::MusicDownloadProcess>();
//   process->downloadTarget = header;
//   GlobalMusicDownloader::Instance()->EnqueueDownload(process);
#pragma once

#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "rhythm/difficulty.h"
#include "rhythm/songs/music_game_header.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetPackage;
}

class GlobalMusicDownloader final : public engine::Component {
 public:
  // One queued download.
  struct MusicDownloadProcess {
    Aerivale::MusicGameHeader downloadTarget;  // the song; its projectName is the song id
    float downloaded = 0;                      // progress, 0 when queued
    bool finished = false;
    bool failed = false;
  };
  using Process = std::shared_ptr<MusicDownloadProcess>;

  // The bucket of the song packs.
  static constexpr std::string_view kBucket = "mvrq";

  static GlobalMusicDownloader* Instance() { return instance_.Get(); }

  // ---- state ----
  std::deque<Process> downloadQueue;  // waiting, oldest first
  Process currentDownloading;         // the one taken last; stays set once finished
  bool downloadInProgress = false;    // the queue routine runs
  // A song's package is being prepared for play: set by the song menu before it leaves for the
  // play, cleared at the end of GlobalStartGame. The player waits while it is set.
  bool loading = false;
  // Song packages whose opening is under way (kept by the song menu).
  std::vector<std::string> loadingAssetBundle;

  // Appends the download, refreshes the song menu's download texts and starts the queue routine
  // unless it runs.
  void EnqueueDownload(Process process);
  // The current download is this song and has not finished, or a queued one is.
  bool IsDownloadingOrInQueue(std::string_view projectName) const;
  // One download into targetUnzipFolder/unzipName; `versionID` is not used. The callbacks run on
  // the main thread, exactly one of them.
  engine::Routine DownloadAndUnzip(std::string targetUnzipFolder, std::string unzipName,
                                   std::string objectKey, std::string versionID, engine::Action onComplete,
                                   engine::Action onFailed);
  // Copies a folder tree, replacing files of the same names; false (logged) when a file or
  // folder could not be made.
  static bool CopyAll(const std::filesystem::path& source, const std::filesystem::path& target);
  // "owned / total" over the song list, "0 / 0" without one.
  std::string GetMusicUnlockProgress() const;
  // Opens the song's package unless it is open, and hands the song and its package to the player.
  void GlobalStartGame(const Aerivale::MusicGameHeader& header, const std::string& officialPath,
                       const std::string& preinstallPath, float speed, float delay,
                       Tavrin::Rhythm::Difficulty difficulty);
  bool IsLoadingOrLoaded(std::string_view name) const;
  // The first open song package of that name, ignoring case, or none.
  static std::shared_ptr<engine::AssetPackage> FindLoadedBundle(std::string_view name);
  // Mounts a song package that has been opened, in place of a closed one of the same name.
  static void MountSongPackage(std::shared_ptr<engine::AssetPackage> package);

  // "official_sheets_v2/<platform>/<id>.zip".
  static std::string ObjectKey(std::string_view projectName);

 protected:
  void OnCreate() override;
  // Quitting during a download ends its threads here: the fetch is cancelled, the unpacking
  // stops at its next slice and nothing half-made is left as a song folder.
  void OnDestroy() override;

 private:
  struct Work;
  engine::Routine RunQueue();
  void RefreshMenu() const;
  void StopWork();

  static inline engine::Weak<GlobalMusicDownloader> instance_;
  std::shared_ptr<Work> work_;  // the download under way, shared with its threads
};

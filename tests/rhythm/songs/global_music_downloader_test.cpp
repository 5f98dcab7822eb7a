// The song downloader against the loopback store: songs downloaded one after another into their
// folders and opened for play, and what a failed fetch, a broken or hostile pack, a song id that
// is no plain name and quitting in the middle leave behind.
#include "rhythm/songs/global_music_downloader.h"

#include "app/downloads/aliyun_open_services_manager.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "platform/files/paths.h"
#include "platform/net/loopback_fixture.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/music_game_window.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Aerivale::AliyunOpenServicesManager;
using Aerivale::MusicGameHeader;
using Process = GlobalMusicDownloader::Process;

// A zip of the given entries, as bytes.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is built in memory: libzip writes into a growable buffer source that starts empty,
  // and the finished bytes are read back out of it below.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its reference to the buffer. This extra reference keeps the
  // buffer alive for the reading that follows, and zip_source_free at the end drops it.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : entries) {
    // The last argument, 0, leaves the bytes with the caller. libzip reads them in zip_close
    // rather than here, so the entries must outlive that call.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(zip);
  zip_source_open(buffer);
  // The packed size is known only once the archive is written, so it is taken as the offset of the
  // end, and then the reading goes back to the start.
  zip_source_seek(buffer, 0, SEEK_END);
  const auto size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// A file that can't be opened reads as an empty string, so a missing package shows up as a failed
// comparison and not as an exception.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A small world with two services, the object storage and the song downloader, whose settings
// point at the loopback server and whose data folder lies in the fixture's own folder. The helpers
// serve a pack, queue a song and step the world until the downloader is idle.
class SongDownloaderTest : public testing_support::LoopbackFixture {
 protected:
  SongDownloaderTest() {
    platform::Paths::Configure((folder / "data").string());
    auto& config = GlobalManager::Configuration();
    config.storageEndpoint = server->StorageEndpoint();
    config.storageKeyId = "LOCALTESTKEY000000000000";
    config.storageKeySecret = "local-test-secret-0123456789ab";
    {
      // The inner block ends the build before the first Step, so both services are in the scene by
      // the time the world runs.
      engine::World::Build build;
      auto& root = scene().AddRoot("Services");
      root.AddChild("Object Storage").Add<AliyunOpenServicesManager>();
      root.AddChild("Song Downloader").Add<GlobalMusicDownloader>();
    }
    Step();
  }
  ~SongDownloaderTest() override {
    // The world goes down while the settings and paths are still in place, and these are reset
    // afterwards so the next test starts from the defaults. The quitting test has already shut the
    // world down by then, so a second Shutdown must do no harm.
    world().Shutdown();
    GlobalManager::Configuration() = {};
    platform::Paths::Configure(std::nullopt);
  }

  GlobalMusicDownloader& downloader() { return *GlobalMusicDownloader::Instance(); }
  fs::path Official() { return MusicGameWindow::GetOfficialProjectPath(); }

  // A pack as the bake makes them: one file, the song's package, named by the id in lower case.
  void ServePack(const std::string& id, const std::string& package) {
    // The object key and the entry name both come from the code under test. For Zun01 the entry is
    // zun01.
    Serve("buckets/mvrq/" + GlobalMusicDownloader::ObjectKey(id),
          Zip({{MusicGameWindow::PackageFileName(id), package}}));
  }
  // The process is shared with the downloader. A test keeps its copy to read finished and failed
  // after the queue has moved on.
  Process Enqueue(const std::string& id) {
    auto process = std::make_shared<GlobalMusicDownloader::MusicDownloadProcess>();
    process->downloadTarget.projectName = id;
    downloader().EnqueueDownload(process);
    return process;
  }
  bool RunUntilIdle() {
    // Call this after Enqueue, which raises downloadInProgress before it returns. On a downloader
    // that has not been given work it is true at once.
    return StepUntil([&] { return !downloader().downloadInProgress; });
  }
  // Nothing but the song folders themselves under the downloaded songs.
  std::vector<std::string> SongFolders() {
    std::vector<std::string> names;
    // With the error code, a downloads folder that does not exist yet gives no entries instead of
    // throwing, so nothing downloaded reads as an empty list.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Official(), error))
      names.push_back(entry.path().filename());
    // Directory order is unspecified. Sorting lets the tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SongDownloaderTest, QueuedSongsDownloadOneAfterAnotherIntoTheirFolders) {
  ServePack("QX01", "package one");
  ServePack("Zun01", "package two");
  ServePack("Wenra01", "package three");
  auto first = Enqueue("QX01");
  auto second = Enqueue("Zun01");
  // No step has run yet, so it is Enqueue itself that starts the first download.
  EXPECT_TRUE(downloader().downloadInProgress);
  EXPECT_TRUE(downloader().IsDownloadingOrInQueue("QX01"));
  // The second song becomes current only when the first is over, so the first one's result can be
  // checked right after this wait.
  ASSERT_TRUE(StepUntil([&] { return downloader().currentDownloading == second; }));
  EXPECT_TRUE(first->finished);
  EXPECT_FALSE(first->failed);
  // One queued while the second runs joins the same queue.
  auto third = Enqueue("Wenra01");
  // The song being fetched is not counted in the queue: the second is current, which leaves the
  // third as the one waiting.
  EXPECT_EQ(downloader().downloadQueue.size(), 1u);
  ASSERT_TRUE(RunUntilIdle());

  for (const auto& process : {first, second, third}) {
    EXPECT_TRUE(process->finished);
    EXPECT_FALSE(process->failed) << process->downloadTarget.projectName;
    EXPECT_FALSE(downloader().IsDownloadingOrInQueue(process->downloadTarget.projectName));
  }
  EXPECT_EQ(SongFolders(), (std::vector<std::string>{"QX01", "Wenra01", "Zun01"}));
  // The folder keeps the case of the id while the package inside it is in lower case.
  EXPECT_EQ(Read(Official() / "Zun01" / "zun01"), "package two");
  EXPECT_TRUE(MusicGameWindow::IsOfficialProjectDownloaded("Wenra01"));
  // The caches are emptied after every download.
  EXPECT_TRUE(fs::is_empty(AliyunOpenServicesManager::GetDownloadCachePath()));
  EXPECT_TRUE(fs::is_empty(AliyunOpenServicesManager::GetTemporaryDecompressedPath()));
}

// The pack the bake serves for a song, downloaded and opened for play as the song menu starts it.
TEST_F(SongDownloaderTest, ABakedPackIsDownloadedAndOpensForPlay) {
  const fs::path baked = fs::path(engine::Assets::DefaultPackageFolder()) / "downloads" / "buckets" / "mvrq" /
                         GlobalMusicDownloader::ObjectKey("QX01");
  ASSERT_TRUE(fs::exists(baked)) << "the bake makes the song packs: " << baked;
  Serve("buckets/mvrq/" + GlobalMusicDownloader::ObjectKey("QX01"), Read(baked));
  Enqueue("QX01");
  ASSERT_TRUE(RunUntilIdle());
  // The last process stays in currentDownloading after the queue runs dry, which is why its result
  // can still be read here.
  ASSERT_FALSE(downloader().currentDownloading->failed);

  MusicGameHeader header;
  header.projectName = "QX01";
  header.nameLocalized = "Pebble Hop";
  // The flag is raised by hand because no menu runs here. GlobalStartGame has to lower it again
  // before it returns, as no step runs between the call and the check.
  downloader().loading = true;
  downloader().GlobalStartGame(header, MusicGameWindow::GetOfficialProjectPath(),
                               MusicGameWindow::GetPreinstalledProjectPath(), 3, -12.5f,
                               Tavrin::Rhythm::Difficulty::Hard);
  EXPECT_FALSE(downloader().loading);
  auto package = GlobalMusicDownloader::FindLoadedBundle("QX01");
  ASSERT_NE(package, nullptr);
  // Both folders were passed in. The path shows that the package was opened from the download and
  // not from the preinstalled songs.
  EXPECT_EQ(package->Path(), (Official() / "QX01" / "qx01").string());
  EXPECT_TRUE(package->Contains("music", engine::AssetType::Sound));
  EXPECT_TRUE(downloader().IsLoadingOrLoaded("qx01"));
  using Tavrin::Rhythm::RGPlayer;
  EXPECT_EQ(RGPlayer::loadedProjectName, "QX01");
  EXPECT_EQ(RGPlayer::localizedSongName, "Pebble Hop");
  EXPECT_EQ(RGPlayer::speedMultiplier, 3);
  EXPECT_EQ(RGPlayer::latency, -12.5f);
  EXPECT_EQ(RGPlayer::difficulty, Tavrin::Rhythm::Difficulty::Hard);
}

TEST_F(SongDownloaderTest, AFailedFetchLeavesTheSongDownloadableAndTheQueueGoesOn) {
  ServePack("Zun01", "package two");
  server->SetFault(platform::desktop::LocalServices::Fault::Status, 503);
  auto failed = Enqueue("QX01");
  // Waiting on the process itself makes sure the fault is lifted only after the fetch has met it.
  ASSERT_TRUE(StepUntil([&] { return failed->finished; }));
  server->SetFault(platform::desktop::LocalServices::Fault::None);
  auto next = Enqueue("Zun01");
  ASSERT_TRUE(RunUntilIdle());
  // A process that is finished may still have failed: finished says that it is over, failed says
  // how it went.
  EXPECT_TRUE(failed->failed);
  EXPECT_FALSE(downloader().IsDownloadingOrInQueue("QX01"));
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("QX01"));
  EXPECT_FALSE(next->failed);
  EXPECT_EQ(SongFolders(), std::vector<std::string>{"Zun01"});
}

// Each pack below fails; an earlier download of the song stays as it was, whole.
TEST_F(SongDownloaderTest, ABrokenOrHostilePackLeavesNoFolderAndKeepsAnOlderOne) {
  struct Case {
    const char* what;
    std::string pack;
  };
  // A zip keeps its directory of entries at the end, so the first half of this one has lost it and
  // can't be opened as an archive.
  const std::string whole = Zip({{"qx01", "the new package"}});
  const std::vector<Case> cases = {
      {"a cut archive", whole.substr(0, whole.size() / 2)},
      {"no archive at all", "<html>sign in to the network</html>"},
      {"an entry that climbs out", Zip({{"qx01", "package"}, {"../../escaped", "out"}})},
      {"an absolute entry", Zip({{"qx01", "package"}, {"/tmp/escaped-song", "out"}})},
      {"no song package in it", Zip({{"readme.txt", "hello"}})},
  };
  for (bool older : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (older ? ", over an older download" : ""));
      // The rounds share one downloads folder, so it is cleared first. Otherwise the older package
      // of one round would still be there in the next.
      fs::remove_all(Official());
      if (older) {
        fs::create_directories(Official() / "QX01");
        std::ofstream(Official() / "QX01" / "qx01") << "the older package";
      }
      Serve("buckets/mvrq/" + GlobalMusicDownloader::ObjectKey("QX01"), c.pack);
      auto process = Enqueue("QX01");
      ASSERT_TRUE(RunUntilIdle());
      EXPECT_TRUE(process->failed);
      // A song counts as downloaded when its folder exists, so a failed pack must not leave even
      // an empty folder behind.
      EXPECT_EQ(MusicGameWindow::IsOfficialProjectDownloaded("QX01"), older);
      EXPECT_EQ(SongFolders(), older ? std::vector<std::string>{"QX01"} : std::vector<std::string>{});
      if (older) EXPECT_EQ(Read(Official() / "QX01" / "qx01"), "the older package");
      // Where an entry that climbs two folders would land depends on how deep the unpacking folder
      // lies, so two places above it are checked.
      EXPECT_FALSE(fs::exists(folder / "data" / "escaped"));
      EXPECT_FALSE(fs::exists(fs::path(platform::Paths::PersistentData()).parent_path() / "escaped"));
      EXPECT_FALSE(fs::exists("/tmp/escaped-song"));
    }
  }
}

TEST_F(SongDownloaderTest, ANewPackReplacesTheOlderFolderWhole) {
  // A folder that the new pack does not have tells replacing from merging: unpacking over the old
  // folder would leave old-part in place.
  fs::create_directories(Official() / "QX01" / "old-part");
  std::ofstream(Official() / "QX01" / "qx01") << "the older package";
  std::ofstream(Official() / "QX01" / "old-part" / "left-over") << "gone";
  Serve("buckets/mvrq/" + GlobalMusicDownloader::ObjectKey("QX01"),
        Zip({{"qx01", "the new package"}, {"extras/cover", "picture"}}));
  auto process = Enqueue("QX01");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(process->failed);
  EXPECT_EQ(Read(Official() / "QX01" / "qx01"), "the new package");
  EXPECT_EQ(Read(Official() / "QX01" / "extras" / "cover"), "picture");
  EXPECT_FALSE(fs::exists(Official() / "QX01" / "old-part"));
  EXPECT_EQ(SongFolders(), std::vector<std::string>{"QX01"});
}

TEST_F(SongDownloaderTest, ASongIdThatIsNoPlainNameFetchesAndWritesNothing) {
  for (const char* id : {"../Escaped", "..", "a/b", "", ".hidden", "C:\\x"}) {
    SCOPED_TRACE(id);
    auto process = Enqueue(id);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(process->failed);
    // The downloaded rule has to refuse these ids too. Joined to the downloads folder, an empty id
    // names that folder itself and two dots name its parent, and either may exist.
    EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded(id));
  }
  // The count covers all six ids together: they are turned down before a request goes out, not
  // after the store has answered.
  EXPECT_EQ(server->Requests(), 0);
  EXPECT_FALSE(fs::exists(fs::path(platform::Paths::PersistentData()) / "Escaped"));
  EXPECT_TRUE(SongFolders().empty());
}

// The store never answers; the game quits with the fetch in the middle of its wait.
TEST_F(SongDownloaderTest, QuittingDuringADownloadEndsItsThreadsAndLeavesNoSongFolder) {
  ServePack("QX01", "package");
  server->SetFault(platform::desktop::LocalServices::Fault::Stall);
  Enqueue("QX01");
  // Shutting down before the request reaches the server would test an idle downloader. The short
  // run after this wait keeps the world stepping while the answer is held back.
  ASSERT_TRUE(StepUntil([&] { return server->Requests() > 0; }));
  RunFor(0.2);
  const auto start = std::chrono::steady_clock::now();
  world().Shutdown();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0) << "the stalled fetch was cancelled, not waited out";
  // From here on the downloader() helper must not be called, since it dereferences this pointer.
  EXPECT_EQ(GlobalMusicDownloader::Instance(), nullptr);
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("QX01"));
}

TEST_F(SongDownloaderTest, TheUnlockCountIsNoneBeforeTheSongListIsBuilt) {
  EXPECT_EQ(downloader().GetMusicUnlockProgress(), "0 / 0");
}

}  // namespace

// What every download shares: the progress line's figure and the joining of addresses; and the
// object-storage manager: the blocking copy of an object into a file against the loopback store,
// its outcome fields, and the song downloader's cache folders.
#include "app/downloads/aliyun_open_services_manager.h"
#include "app/downloads/download_flow.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "platform/files/paths.h"
#include "platform/net/http.h"
#include "platform/net/loopback_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Aerivale::AliyunOpenServicesManager;

TEST(DownloadFlow, TheProgressFigureIsAShareWithOneDecimalOrTheAmountWhenTheTotalIsUnknown) {
  struct Case {
    int64_t received, total;
    const char* figure;
  };
  // The cases cover rounding (1 of 3 is 33.33, shown as 33.3), a total of 0, which counts as
  // complete instead of dividing by zero, and a total of -1, which stands for unknown. The amount
  // is in units of 1048576 bytes: 3355443 of them give 3.2, where units of a million would give
  // 3.4.
  for (const Case& c :
       {Case{125, 1000, "12.5 %"}, Case{0, 1000, "0.0 %"}, Case{1000, 1000, "100.0 %"}, Case{1, 3, "33.3 %"},
        Case{0, 0, "100.0 %"}, Case{3355443, -1, "3.2 MB"}, Case{0, -1, "0.0 MB"}}) {
    platform::HttpProgress progress;
    progress.received = c.received;
    progress.total = c.total;
    EXPECT_EQ(Aerivale::ProgressFigure(progress), c.figure) << c.received << " of " << c.total;
  }
}

// The slash may come from both sides, from one or from neither, and the result has exactly one at
// the joint.
TEST(DownloadFlow, AddressesJoinWithOneSlash) {
  using Aerivale::JoinAddress;
  EXPECT_EQ(JoinAddress("http://h/content/", "/images/Android/Album1.zip"),
            "http://h/content/images/Android/Album1.zip");
  EXPECT_EQ(JoinAddress("http://h/public/mvrq", "/cv/Android/sc/cv.zip"),
            "http://h/public/mvrq/cv/Android/sc/cv.zip");
  EXPECT_EQ(JoinAddress("http://h/public/mvrq", "cv.zip"), "http://h/public/mvrq/cv.zip");
  EXPECT_EQ(JoinAddress("http://h/content/", "Album1.zip"), "http://h/content/Album1.zip");
  // With no base there is nothing to join, so the path comes back with its own leading slash.
  EXPECT_EQ(JoinAddress("", "/cv.zip"), "/cv.zip");
}

// Binary mode keeps the bytes as they are stored, so the comparison is exact. A file that cannot
// be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Points the process-wide settings at the loopback store before each test. The manager is not made
// here but on the first call of Manager(), so a test can still change a setting first.
class ObjectStorageManagerTest : public testing_support::LoopbackFixture {
 protected:
  ObjectStorageManagerTest() {
    platform::Paths::Configure((folder / "data").string());
    auto& config = GlobalManager::Configuration();
    config.storageEndpoint = server->StorageEndpoint();
    config.storageKeyId = "LOCALTESTKEY000000000000";
    config.storageKeySecret = "local-test-secret-0123456789ab";
    config.storageBucket = "mvrq";
  }
  // Configuration and paths outlive the fixture, so they are reset here or the next test would
  // start with this one's store and folder.
  ~ObjectStorageManagerTest() override {
    GlobalManager::Configuration() = {};
    platform::Paths::Configure(std::nullopt);
  }
  // Made with the configuration as it stands; its client before its first frame.
  AliyunOpenServicesManager& Manager() {
    if (!AliyunOpenServicesManager::Instance()) {
      {
        // The build ends with this inner block, before the frame below is stepped.
        engine::World::Build build;
        scene().AddRoot("Object Storage").Add<AliyunOpenServicesManager>();
      }
      Step();
    }
    return *AliyunOpenServicesManager::Instance();
  }
};

TEST_F(ObjectStorageManagerTest, EachCopyReportsItsOwnOutcomeAndLeavesExactlyTheObject) {
  ASSERT_TRUE(Manager().connectionSuccess());
  EXPECT_EQ(Manager().OSSBucketName, "mvrq");
  Serve("buckets/mvrq/songs/a.zip", "the song");
  const fs::path file = folder / "a.zip";
  // The old file has 45 bytes and the object 8, so a copy that wrote over it without truncating
  // would leave 37 old bytes at the end. The unnamed stream closes with this statement, so the
  // text is on disk before the download starts.
  std::ofstream(file, std::ios::binary) << "an older and much longer file than the object";

  Manager().OSSDownloadObject("mvrq", "songs/a.zip", file.string());
  EXPECT_TRUE(AliyunOpenServicesManager::downloadSuccess);
  EXPECT_EQ(AliyunOpenServicesManager::downloadErrorMsg, "");
  EXPECT_EQ(Read(file), "the song") << "nothing of the old file after the object";
  EXPECT_EQ(Manager().getObjectCachePath, file.string());

  // A failure after a success is a failure, with its message; the file stays as it was.
  Manager().OSSDownloadObject("mvrq", "songs/missing.zip", (folder / "missing.zip").string());
  // The outcome fields are static and shared by all copies, so each call has to set both of them;
  // here the success above must not show through.
  EXPECT_FALSE(AliyunOpenServicesManager::downloadSuccess);
  EXPECT_NE(AliyunOpenServicesManager::downloadErrorMsg, "");
  EXPECT_FALSE(fs::exists(folder / "missing.zip"));
  // The path still names the last object that arrived, because a failed copy does not move it.
  EXPECT_EQ(Manager().getObjectCachePath, file.string());

  // A success after a failure clears the message.
  Manager().OSSDownloadObject("mvrq", "songs/a.zip", file.string());
  EXPECT_TRUE(AliyunOpenServicesManager::downloadSuccess);
  EXPECT_EQ(AliyunOpenServicesManager::downloadErrorMsg, "");
  // The search is for a piece from the middle of the key's secret, so a line that quotes only a
  // part around it is found too.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find("secret-0123"), std::string::npos) << line.text;
}

TEST_F(ObjectStorageManagerTest, AWrongKeyFailsAtTheStore) {
  // Has to come before the first Manager() call, which makes the manager with the configuration of
  // that moment. The object itself is served, so the key is the one thing wrong.
  GlobalManager::Configuration().storageKeySecret = "not-the-secret-0123456789abcde";
  Serve("buckets/mvrq/songs/a.zip", "the song");
  Manager().OSSDownloadObject("mvrq", "songs/a.zip", (folder / "a.zip").string());
  EXPECT_FALSE(AliyunOpenServicesManager::downloadSuccess);
  EXPECT_NE(AliyunOpenServicesManager::downloadErrorMsg, "");
  // The message may reach a log or the screen, so it must say what failed without quoting the
  // secret.
  EXPECT_EQ(AliyunOpenServicesManager::downloadErrorMsg.find("not-the-secret"), std::string::npos);
}

TEST_F(ObjectStorageManagerTest, TheCacheFoldersAreMadeWhenMissingAndEmptiedInPlace) {
  const fs::path downloads = fs::path(platform::Paths::PersistentData()) / "Downloads";
  // Checked first, so that the folder found afterwards can only have been made by the clearing.
  ASSERT_FALSE(fs::exists(downloads));
  AliyunOpenServicesManager::ClearDownloadCache();
  EXPECT_TRUE(fs::is_directory(downloads));
  EXPECT_TRUE(fs::is_empty(downloads));

  const std::string decompressed = AliyunOpenServicesManager::GetTemporaryDecompressedPath();
  EXPECT_EQ(decompressed, (fs::path(platform::Paths::PersistentData()) / "Decompressed").string());
  // A nested folder with a file in it and a plain file beside it: the clearing has to remove whole
  // trees as well as single files, yet keep the top folder.
  fs::create_directories(fs::path(decompressed) / "Tobiq02" / "charts");
  std::ofstream(fs::path(decompressed) / "Tobiq02" / "charts" / "easy.json") << "{}";
  std::ofstream(fs::path(decompressed) / "song.zip") << "zip";
  AliyunOpenServicesManager::ClearDecompressCache();
  EXPECT_TRUE(fs::is_directory(decompressed));
  EXPECT_TRUE(fs::is_empty(decompressed));
}

}  // namespace

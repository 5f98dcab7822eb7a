// Files the player would miss: durable replacement, the folders, one copy per data folder, and
// the settings store.
#include "platform/files/durable_file.h"
#include "platform/files/instance_lock.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::ReadWholeFile;
using platform::ReplaceFile;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    folder = fs::temp_directory_path() / ("aerivale-files-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~FilesTest() override { fs::remove_all(folder); }
  std::string At(const std::string& name) const { return (folder / name).string(); }
  fs::path folder;
};

TEST_F(FilesTest, ReplaceWritesTheWholeFileAndLeavesNoTemporaryBehind) {
  ASSERT_TRUE(ReplaceFile(At("Game.sav"), "old"));
  ASSERT_TRUE(ReplaceFile(At("Game.sav"), std::string(100000, 'x')));
  EXPECT_EQ(ReadWholeFile(At("Game.sav"))->size(), 100000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailingWriteKeepsTheOldFileWholeAndSaysWhy) {
  ASSERT_TRUE(ReplaceFile(At("Game.sav"), "the old save"));
  // A file size limit fails the write part-way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  auto result = ReplaceFile(At("Game.sav"), std::string(1 << 20, 'n'));
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("Game.sav"), std::string::npos);
  EXPECT_EQ(*ReadWholeFile(At("Game.sav")), "the old save");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A folder that cannot exist: its parent is a file.
  auto missing = ReplaceFile(At("Game.sav") + "/inside", "x");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(ReadWholeFile(At("nothing")).has_value());
}

TEST_F(FilesTest, ASecondCopyOnTheSameFolderIsRefused) {
  platform::InstanceLock first(folder.string());
  ASSERT_TRUE(first.Held()) << first.Message();
  platform::InstanceLock second(folder.string());
  EXPECT_FALSE(second.Held());
  EXPECT_NE(second.Message().find("already running"), std::string::npos);
}

TEST_F(FilesTest, DataDirMovesEveryFolderAndJoinFollowsThePathRules) {
  platform::Paths::Configure(folder.string());
  EXPECT_EQ(platform::Paths::PersistentData(), folder.string());
  EXPECT_EQ(platform::Paths::PrivateFiles().rfind(folder.string(), 0), 0u);
  EXPECT_EQ(platform::Paths::Config().rfind(folder.string(), 0), 0u);
  EXPECT_EQ(platform::Paths::Join({"a", "b", "c"}), "a/b/c");
  EXPECT_EQ(platform::Paths::Join({"a", "/b"}), "/b");
  EXPECT_EQ(platform::Paths::Join({"a/", "", "b"}), "a/b");
  EXPECT_EQ(platform::Paths::Join({}), "");
  platform::Paths::Configure(std::nullopt);
}

TEST_F(FilesTest, SettingsKeepTheirTypesAcrossARestartAndADamagedFileGivesDefaults) {
  auto& store = platform::SettingsStore::Instance();
  store.Open(At("settings.json"));
  EXPECT_EQ(store.GetInt("BGM_ON", 1), 1);
  store.SetInt("BGM_ON", 0);
  store.SetString("Language", "SC");
  store.SetFloat("Latency", 0.125f);
  ASSERT_TRUE(store.Save());
  store.Open(At("settings.json"));
  EXPECT_EQ(store.GetInt("BGM_ON", 1), 0);
  EXPECT_EQ(store.GetString("Language"), "SC");
  EXPECT_FLOAT_EQ(store.GetFloat("Latency"), 0.125f);
  EXPECT_EQ(store.GetInt("Language", 7), 7);  // stored as text: the default

  std::ofstream(At("settings.json")) << "{\"Language\": ";
  engine::LogCapture log;
  store.Open(At("settings.json"));
  EXPECT_EQ(store.GetString("Language", "ENG"), "ENG");
  EXPECT_TRUE(fs::exists(At("settings.json.damaged")));
  EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Warning));
  store.Reset();
}

}  // namespace

// Objects and texts in the data folder, names that try to leave it, whole-file text at a path,
// text assets among the built-in resources, and path joining.
#include "framework/files/file_helper.h"
#include "framework/files/path_helper.h"

#include "engine/core/log.h"
#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Saves and loads objects and texts in a temporary folder, and checks what is reported when a file
// is absent, foreign or outside the data folder. The fixture points the data path at that folder
// before a test and takes the setting back before deleting it. A load answers in two layers:
// whether it succeeded, and a value that may be nothing. The whole-file and asset functions are
// checked for what they return or log instead.
struct Keepsake {
  std::string label;
  int32_t count = 0;
  static void Describe(platform::ClassDescription<Keepsake>& d) {
    d.Name("Aerivale.Keepsake");
    d.Member("label", &Keepsake::label);
    d.Member("count", &Keepsake::count);
  }
};

// Shares neither name nor members with the class above, so a file of one must be refused when
// loaded as the other.
struct Other {
  bool flag = false;
  static void Describe(platform::ClassDescription<Other>& d) {
    d.Name("Aerivale.Other");
    d.Member("flag", &Other::flag);
  }
};

class FileHelperTest : public ::testing::Test {
 protected:
  FileHelperTest() {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    folder = fs::temp_directory_path() / ("aerivale-file-helper-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended early may have left a folder of the same name, and its files would spoil
    // the checks for missing ones.
    fs::remove_all(folder);
    fs::create_directories(folder / "inside");
    platform::Paths::Configure(folder.string());
  }
  ~FileHelperTest() override {
    platform::Paths::Configure(std::nullopt);
    fs::remove_all(folder);
  }
  // Asks for the data folder instead of assuming that it is the configured folder itself.
  fs::path Data(const std::string& name) const { return fs::path(platform::Paths::PersistentData()) / name; }
  fs::path folder;
  engine::LogCapture log;
};

TEST_F(FileHelperTest, AnObjectAndATextComeBackAsTheyWereSaved) {
  ASSERT_TRUE(FileHelper::SaveObject("keepsake.dat", Keepsake{"shell", 3}));
  auto loaded = FileHelper::LoadObject<Keepsake>("keepsake.dat");
  ASSERT_TRUE(loaded) << loaded.Error();
  ASSERT_NE(loaded.Value(), nullptr);
  EXPECT_EQ(loaded.Value()->label, "shell");
  EXPECT_EQ(loaded.Value()->count, 3);

  ASSERT_TRUE(FileHelper::SaveString("note.dat", "雲の上 — above the clouds"));
  auto text = FileHelper::LoadString("note.dat");
  ASSERT_TRUE(text) << text.Error();
  EXPECT_EQ(text.Value(), "雲の上 — above the clouds");
}

TEST_F(FileHelperTest, AMissingFileIsNothingWhileADamagedOrForeignOneFails) {
  auto missing = FileHelper::LoadObject<Keepsake>("none.dat");
  // A missing file counts as a successful load of nothing; callers must test the value as well as
  // the result.
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing.Value(), nullptr);
  auto noText = FileHelper::LoadString("none.dat");
  ASSERT_TRUE(noText);
  EXPECT_FALSE(noText.Value().has_value());

  ASSERT_TRUE(FileHelper::SaveObject("other.dat", Other{true}));
  EXPECT_FALSE(FileHelper::LoadObject<Keepsake>("other.dat"));
  EXPECT_FALSE(FileHelper::LoadString("other.dat"));
  std::ofstream(Data("torn.dat"), std::ios::binary) << "\x00\x01 not a stream";
  EXPECT_FALSE(FileHelper::LoadObject<Keepsake>("torn.dat"));
}

TEST_F(FileHelperTest, ANameThatLeavesTheDataFolderIsRefused) {
  const std::string outside = (folder / "outside.dat").string();
  // The second name enters a folder and then climbs two, ending one level above the start. The
  // third is absolute and the last is empty. Saving reports false for each, while loading answers
  // as for a missing file.
  for (const std::string& name :
       {std::string("../outside.dat"), std::string("inside/../../outside.dat"), outside, std::string("")}) {
    EXPECT_FALSE(FileHelper::SaveString(name, "x")) << name;
    auto loaded = FileHelper::LoadString(name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_FALSE(loaded.Value().has_value()) << name;
  }
  EXPECT_FALSE(fs::exists(folder.parent_path() / "outside.dat"));
  EXPECT_TRUE(log.Contains("leaves the data folder", engine::LogLevel::Error));
  // A folder inside is fine.
  fs::create_directories(Data("inside"));
  EXPECT_TRUE(FileHelper::SaveString("inside/ok.dat", "x"));
}

TEST_F(FileHelperTest, SavingIntoAFolderThatCannotExistReportsFalse) {
  ASSERT_TRUE(FileHelper::SaveString("plain.dat", "x"));
  EXPECT_FALSE(FileHelper::SaveString("plain.dat/inside.dat", "y"));  // its parent is a file
  // The failed save leaves the file that stood in its way unchanged.
  EXPECT_EQ(FileHelper::LoadString("plain.dat").Value(), "x");
}

TEST_F(FileHelperTest, WholeFileTextDropsAByteOrderMarkAndAFailedWriteIsLogged) {
  const std::string path = (folder / "text.txt").string();
  FileHelper::WriteFile(path, "line one\nline two");
  EXPECT_EQ(FileHelper::ReadFile(path), "line one\nline two");
  // The three bytes EF BB BF are the UTF-8 mark. The last escape ends before "marked" because m is
  // no hex digit.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFmarked";
  EXPECT_EQ(FileHelper::ReadFile(path), "marked");
  // An absent file gives no value, so it can be told from an empty one.
  EXPECT_FALSE(FileHelper::ReadFile((folder / "absent.txt").string()).has_value());
  // The path already names a file, so nothing can be created beneath it.
  FileHelper::WriteFile(path + "/inside", "x");
  EXPECT_TRUE(log.Contains("WriteFile: fail to write to path=" + path + "/inside", engine::LogLevel::Error));
}

TEST_F(FileHelperTest, AMissingAssetGivesAnEmptyTextAndSaysWhichPath) {
  // Unlike ReadFile, this gives an empty text, so only the log tells a missing asset from an empty
  // one.
  EXPECT_EQ(FileHelper::ReadFileFromAsset("Texts/NoSuchThing"), "");
  EXPECT_TRUE(
      log.Contains("ReadFileFromAsset: textAsset is null. path=Texts/NoSuchThing", engine::LogLevel::Info));
}

TEST(PathHelper, JoinsNamesAndNamesThePlatform) {
  using Tavrin::PathHelper;
  EXPECT_EQ(PathHelper::CombineAsPath(std::array<std::string, 3>{"a", "b", "c"}), "a/b/c");
  // A part that begins with a slash discards what came before it, while an empty part is skipped
  // and an existing slash is not doubled.
  EXPECT_EQ(PathHelper::CombineAsPath(std::array<std::string, 2>{"a", "/b"}), "/b");
  EXPECT_EQ(PathHelper::CombineAsPath(std::array<std::string, 3>{"a/", "", "b"}), "a/b");
  EXPECT_EQ(PathHelper::CombineAsPath(std::span<const std::string>()), "");
  EXPECT_EQ(PathHelper::GetPlatformName(), "Windows");  // every desktop but the Mac files as Windows
  EXPECT_EQ(PathHelper::GetLocalSavePath(), PathHelper::GetPersistenDataPath() + "/Saves");
}

}  // namespace

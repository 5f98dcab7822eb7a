// Deleting the save and moving saves out of the older folder.
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "save_fixture.h"

#include <fstream>

namespace save_test {
namespace {

namespace fs = std::filesystem;
using Aerivale::GameSave;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(SaveTest, RemovingDeletesOnlyTheSaveAndStartsAWrittenNewOne) {
  GameSave& old = NewCurrentSave();
  old.ownDandelion = 500;
  ASSERT_TRUE(GameSave::Save(old));
  const fs::path other = fs::path(GameSave::SaveFolder()) / "Game-Temp.sav";
  WriteFile(other, "kept");

  GameSave::Remove();
  ASSERT_NE(GameSave::currentSave, nullptr);
  EXPECT_NE(GameSave::currentSave.get(), &old);
  EXPECT_EQ(GameSave::currentSave->ownDandelion, 0);
  EXPECT_EQ(GameSave::Load()->ownDandelion, 0);
  EXPECT_EQ(platform::ReadWholeFile(other.string()), "kept");

  // A save that could not be read is kept from every write, until the player deletes it.
  platform::ReplaceFile(SaveFile(), "not a save");
  EXPECT_EQ(GameSave::Load(), nullptr);
  EXPECT_FALSE(GameSave::Save(*GameSave::currentSave));
  GameSave::Remove();
  EXPECT_NE(FileBytes(), "not a save");
  EXPECT_NE(GameSave::Load(), nullptr);
}

TEST_F(SaveTest, MigrationCopiesTheOlderFolderOnlyWhenThereIsSomethingToCopy) {
  std::vector<std::string> report;
  GameSave::errorReport = [&](const std::string& line) { report.push_back(line); };
  const fs::path oldFolder = folder / "old" / "Saves";
  const fs::path newFolder = folder / "new" / "Saves";

  // One folder under two spellings, or no old folder at all: nothing to do.
  fs::create_directories(oldFolder);
  WriteFile(oldFolder / "Game.sav", "old save");
  EXPECT_FALSE(GameSave::MigrateSave(oldFolder.string(), (folder / "old" / "." / "Saves").string()));
  EXPECT_FALSE(GameSave::MigrateSave((folder / "missing").string(), newFolder.string()));
  EXPECT_FALSE(fs::exists(newFolder));
  EXPECT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "Old Path: " + oldFolder.string());
  EXPECT_EQ(report[1], "New Path: " + (folder / "old" / "." / "Saves").string());

  // An empty old folder makes the new one and copies nothing.
  const fs::path empty = folder / "empty";
  fs::create_directories(empty);
  EXPECT_FALSE(GameSave::MigrateSave(empty.string(), newFolder.string()));
  EXPECT_TRUE(fs::is_directory(newFolder));

  // Every file is copied, over what the new folder holds; the old files stay.
  WriteFile(oldFolder / "Game-Temp.sav", "old copy");
  WriteFile(newFolder / "Game.sav", "newer save");
  log.Clear();
  EXPECT_TRUE(GameSave::MigrateSave(oldFolder.string(), newFolder.string()));
  EXPECT_EQ(platform::ReadWholeFile((newFolder / "Game.sav").string()), "old save");
  EXPECT_EQ(platform::ReadWholeFile((newFolder / "Game-Temp.sav").string()), "old copy");
  EXPECT_TRUE(fs::exists(oldFolder / "Game.sav"));
  EXPECT_TRUE(log.Contains(
      "File copied from" + (oldFolder / "Game.sav").string() + " to " + (newFolder / "Game.sav").string(),
      engine::LogLevel::Info));
}

TEST_F(SaveTest, MigrationReadsItsFoldersFromThePlatformPaths) {
  // On the desktop the private files folder lies inside the persistent data folder, so the two
  // save folders differ and an old save is moved.
  platform::Paths::Configure((folder / "data").string());
  const fs::path oldFolder = fs::path(platform::Paths::PersistentData()) / "Saves";
  const fs::path newFolder = fs::path(platform::Paths::PrivateFiles()) / "Saves";
  ASSERT_NE(oldFolder, newFolder);
  EXPECT_FALSE(GameSave::MigrateSave());
  WriteFile(oldFolder / "Game.sav", "old save");
  EXPECT_TRUE(GameSave::MigrateSave());
  EXPECT_EQ(platform::ReadWholeFile((newFolder / "Game.sav").string()), "old save");
  platform::Paths::Configure(std::nullopt);
}

}  // namespace
}  // namespace save_test

// The song folders, the downloaded rule and the owned rule, on a data folder of the test's own
// and the shipped song-pricing table.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/assets.h"
#include "platform/files/paths.h"
#include "rhythm/songs/music_game_window.h"
#include "support/world_fixture.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Aerivale::MusicGameData;

class SongFoldersTest : public testing_support::WorldFixture {
 protected:
  SongFoldersTest() {
    dir = fs::temp_directory_path() / ("aerivale-songs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "packages");
    platform::Paths::Configure((dir / "data").string());
    engine::Assets::Instance().SetPackageFolder((dir / "packages").string());
  }
  ~SongFoldersTest() override {
    MusicGameData::musicPricing = {};
    platform::Paths::Configure(std::nullopt);
    fs::remove_all(dir);
  }

  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "a package";
  }

  fs::path dir;
};

TEST_F(SongFoldersTest, TheFoldersLieUnderTheDataAndPackageFolders) {
  const std::string files = (dir / "data" / "files").string();
  const std::string packages = (dir / "packages").string();
  EXPECT_EQ(MusicGameWindow::GetOfficialProjectPath(), files + "/Official-Updated");
  EXPECT_EQ(MusicGameWindow::GetPreinstalledProjectPath(), packages + "/Preinstalled-Updated/Android");
  EXPECT_EQ(MusicGameWindow::GetOfficialProjectPathLegacy(), (dir / "data").string() + "/Official");
  EXPECT_EQ(MusicGameWindow::GetPreinstalledProjectPathLegacy(), packages + "/Preinstalled/Android");
}

TEST_F(SongFoldersTest, ASongIsDownloadedWhenItsFolderIsThereAndTheBuiltInSongAlways) {
  const fs::path official = MusicGameWindow::GetOfficialProjectPath();
  EXPECT_TRUE(MusicGameWindow::IsOfficialProjectDownloaded("Tobiq01"));
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("QX01"));

  Touch(official / "Muvo06");  // a file of that name is no song folder
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("Muvo06"));

  fs::create_directories(official / "QX01");
  EXPECT_TRUE(MusicGameWindow::IsOfficialProjectDownloaded("QX01"));
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("qx01")) << "ids keep their case";
  // An empty id would otherwise name the downloads folder itself, which is there now.
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded(""));
}

TEST_F(SongFoldersTest, APackageIsReadFromItsDownloadElseFromTheBuiltInSongs) {
  const fs::path official = MusicGameWindow::GetOfficialProjectPath();
  const fs::path preinstalled = MusicGameWindow::GetPreinstalledProjectPath();

  // Neither there: the built-in place, where opening it then fails and says so.
  EXPECT_EQ(MusicGameWindow::GetProjectPackagePath("QX01"), (preinstalled / "QX01" / "qx01").string());

  // A desktop build keeps the built-in song's package beside the others.
  Touch(dir / "packages" / "tobiq01.zip");
  EXPECT_EQ(MusicGameWindow::GetProjectPackagePath("Tobiq01"), (dir / "packages" / "tobiq01.zip").string());
  // A phone's layout wins when it is there.
  Touch(preinstalled / "Tobiq01" / "tobiq01");
  EXPECT_EQ(MusicGameWindow::GetProjectPackagePath("Tobiq01"),
            (preinstalled / "Tobiq01" / "tobiq01").string());

  // A downloaded folder wins over both.
  fs::create_directories(official / "Tobiq01");
  EXPECT_EQ(MusicGameWindow::GetProjectPackagePath("Tobiq01"), (official / "Tobiq01" / "tobiq01").string());
  fs::create_directories(official / "Sapphine06");
  EXPECT_EQ(MusicGameWindow::GetProjectPackagePath("Sapphine06"),
            (official / "Sapphine06" / "sapphine06").string());
}

// The shipped table: the first song of each composer is free, the later ones are sold, one of
// them at a discount; a song without a row or with a price that is no number is not sold.
TEST_F(SongFoldersTest, OwnershipAndPricesFollowTheSaveAndTheShippedTable) {
  engine::Assets::Instance().SetPackageFolder(engine::Assets::DefaultPackageFolder());
  auto tables = engine::Assets::Instance().Mount("tables");
  ASSERT_NE(tables, nullptr);
  auto prices = tables->Load("song_prices", engine::AssetType::Text);
  ASSERT_NE(prices, nullptr);
  Tabra::CSVFactory factory;
  MusicGameData::LoadPricing(prices->Text(), factory);

  constexpr int32_t kNotSold = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* song;
    int32_t price;
    int32_t sorting;
    bool owned;
  };
  const Case cases[] = {
      {"Tobiq01", kNotSold, 1, true},      {"QX01", kNotSold, 2, true},     {"Sapphine01", kNotSold, 3, true},
      {"Corvane01", kNotSold, 4, true},    {"Zun01", kNotSold, 5, true},    {"Muvo01", kNotSold, 6, true},
      {"Wenra01", kNotSold, 7, true},      {"Ilsary01", kNotSold, 8, true}, {"Tobiq06", 600, 9, false},
      {"Sapphine06", 700, 10, false},      {"Muvo06", 640, 11, false},      {"Ilsary06", 900, 12, false},
      {"Zun06", kNotSold, kNotSold, true},  // no row: not sold, so owned
  };
  Aerivale::GameSave save;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    EXPECT_EQ(MusicGameData::GetPrice(c.song), c.price);
    EXPECT_EQ(MusicGameData::GetDefaultSorting(c.song), c.sorting);
    EXPECT_EQ(MusicGameWindow::IsOwned(save, c.song), c.owned);
  }
  EXPECT_EQ(MusicGameData::musicPricing.at("Muvo06").requireDandelion, 800);

  save.UnlockMusic("Muvo06");
  EXPECT_TRUE(MusicGameWindow::IsOwned(save, "Muvo06"));
  EXPECT_FALSE(MusicGameWindow::IsOwned(save, "Ilsary06"));

  // A later table that gives a song a price cell of words takes it off sale.
  MusicGameData::LoadPricing("SongID,Price,Sorting,Discount\nIlsary06,Soon,12,\n", factory);
  EXPECT_TRUE(MusicGameWindow::IsOwned(save, "Ilsary06"));
}

}  // namespace

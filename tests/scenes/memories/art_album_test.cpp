// The art album with packages that are not as they should be: a damaged file on the device, and
// an album whose pages have no background picture of their own and whose thumbnails miss their
// pictures. The album shows what it can and the game goes on.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "home/main_ui.h"
#include "home/rock_storage.h"
#include "memories/art_album_window.h"
#include "memories/gallery_window.h"
#include "platform/archive/unpacker.h"
#include "support/game/game_harness.h"
#include "support/test_package.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ArtAlbumTest : public testing_support::GameHarness {
 protected:
  ArtAlbumTest() {
    StartOnIsland("ENG");
    if (HasFatalFailure()) return;
    Aerivale::GameSave::currentSave->tutorialCheckpoints = {"001",       "003",        "007",
                                                            "MemCount2", "MemCount3A", "030"};
  }

  ArtAlbumWindow& album() { return *MainUI::Instance()->albumWindow; }
  fs::path OnDevice() { return fs::path(GlobalManager::GetPersistenDataPath()) / "DLCs" / "album1"; }

  // Opens the album from the storehouse's album row, as a player does.
  void OpenAlbum() {
    auto& storage = *MainUI::Instance()->rockStorage;
    Tap(ScreenOfBox(*storage.controller->hitBox));
    ASSERT_TRUE(RunUntilReady(storage));
    TapWidget(*storage.artAlbumChoice->GetObject().Find("Button"));
    TapWidget(*storage.showAlbumButton);
    ASSERT_TRUE(RunUntilReady(album()));
  }

  // The baked album's package with its sprite manifest rewritten.
  void PutAlbum(const std::function<void(nlohmann::ordered_json&)>& change) {
    const auto zip = fs::path(engine::Assets::Instance().PackageFolder()) / "downloads" / "buckets" / "mvrq" /
                     "images" / "Android" / "Album1.zip";
    const fs::path unpacked = fs::path(DataFolder()) / "unpacked";
    ASSERT_TRUE(platform::UnpackArchiveFile(zip.string(), unpacked.string()));
    auto package = engine::AssetPackage::Open((unpacked / "album1").string());
    ASSERT_TRUE(package);
    std::vector<testing_support::PackageEntry> entries;
    for (const auto& entry : package->Entries()) {
      auto asset = package->LoadEntry(entry);
      ASSERT_TRUE(asset);
      std::string bytes(asset->bytes.begin(), asset->bytes.end());
      if (entry.path == "sprites.json") {
        auto manifest = nlohmann::ordered_json::parse(bytes);
        change(manifest);
        bytes = manifest.dump();
      }
      entries.push_back({entry.path, std::move(bytes)});
    }
    fs::create_directories(OnDevice().parent_path());
    fs::copy_file(testing_support::WriteTestPackage("album1", entries), OnDevice(),
                  fs::copy_options::overwrite_existing);
  }
};

TEST_F(ArtAlbumTest, ADamagedPackageOpensAnEmptyAlbumAndIsOfferedAgain) {
  fs::create_directories(OnDevice().parent_path());
  std::ofstream(OnDevice(), std::ios::binary) << "PK\x03\x04 not a whole archive";
  ASSERT_NO_FATAL_FAILURE(OpenAlbum());
  EXPECT_FALSE(album().bundle);
  EXPECT_EQ(album().PageCount(), 0);
  EXPECT_FALSE(album().loadingGroup->ActiveSelf());
  EXPECT_TRUE(album().damagedHint->ActiveInHierarchy());
  EXPECT_FALSE(album().lastPageButton->ActiveSelf());
  EXPECT_FALSE(album().nextPageButton->ActiveSelf());
  for (auto& button : album().albumButtons) EXPECT_FALSE(button->GetObject().ActiveSelf());
  Screenshot("art-album-damaged");
  album().CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !album().open && !album().animating; }, 2));

  // The damaged file is gone, so the album's row asks for the download again.
  EXPECT_FALSE(GlobalManager::CheckHasDLC("album1"));
  auto& storage = *MainUI::Instance()->rockStorage;
  TapWidget(*storage.showAlbumButton);
  ASSERT_TRUE(RunUntilReady(*MainUI::Instance()->confirmation));
  EXPECT_FALSE(album().open);
}

TEST_F(ArtAlbumTest, PagesWithoutABackgroundAndThumbnailsWithoutAPictureShowWhatThereIs) {
  // Only the first page keeps a background: the other numbered pictures lose their numbers,
  // and with them their thumbnails lose their pictures.
  ASSERT_NO_FATAL_FAILURE(PutAlbum([](nlohmann::ordered_json& manifest) {
    nlohmann::ordered_json changed;
    for (auto& [address, sprite] : manifest.items()) {
      std::string name = address;
      for (const char* number : {"Album_07_Planets", "Album_13_CloudCreatures", "Album_19_Journey"})
        if (name.ends_with(number)) name.replace(name.size() - std::string(number).size(), 9, "Album_");
      changed[name] = sprite;
    }
    manifest = changed;
  }));
  ASSERT_NO_FATAL_FAILURE(OpenAlbum());
  ASSERT_EQ(album().PageCount(), 2);
  ASSERT_EQ(album().randomHiRes.size(), 1u);
  EXPECT_TRUE(album().previewBackground->sprite);
  TapWidget(*album().nextPageButton);
  EXPECT_EQ(album().currentAlbumPageIndex, 1);
  EXPECT_FALSE(album().previewBackground->sprite) << "the second page has no background of its own";
  EXPECT_FALSE(album().previewBackground->GetObject().ActiveSelf());
  // Its first thumbnail (13) has no picture and does nothing; the second (15) opens its own.
  TapWidget(album().albumButtons[0]->GetObject());
  RunFor(0.5);
  EXPECT_FALSE(album().galleryWindow->open);
  TapWidget(album().albumButtons[1]->GetObject());
  ASSERT_TRUE(RunUntilReady(*album().galleryWindow));
  EXPECT_EQ(album().allAlbumPhotos[*album().galleryWindow->current].name, "Album_15_Dandelions");
  RunFor(0.3);
  Screenshot("art-album-no-background");
}

}  // namespace

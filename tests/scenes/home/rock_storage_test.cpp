// The storehouse in the running game: the building on the island and its lock, the window's tiles
// of what the player owns, the two guides from the window and from the HUD, and the first art
// album: asked for, downloaded from the bucket, opened, paged and looked at.
#include "home/rock_storage.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/item_data.h"
#include "data/records/souvenir_data.h"
#include "engine/assets/assets.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "journeys/preparation_pickers.h"
#include "memories/art_album_window.h"
#include "memories/gallery_window.h"
#include "platform/desktop/local_services.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "support/game/game_harness.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/download_window.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Aerivale::GameSave;
using Fault = platform::desktop::LocalServices::Fault;

std::string Text(const char* key) { return LocalizationManager::GetValue(key); }

// Past the guidance up to the storehouse's own step, so that its door is open.
const std::vector<std::string> kPastTheStorehouse = {"001", "003", "007", "MemCount2", "MemCount3A", "030"};

class RockStorageTest : public testing_support::GameHarness, public testing::WithParamInterface<const char*> {
 protected:
  RockStorageTest() {
    platform::desktop::LocalServicesSettings settings;
    settings.folder = DataFolder() + "/server";
    server = std::make_unique<platform::desktop::LocalServices>(settings);
    if (auto error = server->Start()) ADD_FAILURE() << *error;
    config.storagePublicAddress = server->PublicAddress("mvrq");
    StartOnIsland(GetParam());
    if (HasFatalFailure()) return;
    save().tutorialCheckpoints = kPastTheStorehouse;
  }

  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  RockStorage& storage() { return *hub().rockStorage; }
  std::string Shot(const std::string& name) { return Screenshot("storehouse-" + name + "-" + GetParam()); }

  void CloseStorehouse() {
    storage().CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty() && !storage().animating; }, 2));
  }
  void TapStorehouse() { Tap(ScreenOfBox(*storage().controller->hitBox)); }
  void OpenStorehouse() {
    TapStorehouse();
    ASSERT_TRUE(RunUntilReady(storage()));
  }
  // The tiles shown in the row, in their order.
  std::vector<engine::Object*> ShownTiles() {
    std::vector<engine::Object*> shown;
    for (const auto& child : storage().objectsParent->Children())
      if (child->ActiveSelf()) shown.push_back(child.get());
    return shown;
  }
  void TapTile(engine::Object& tile) {
    // A tile may lie beyond the row's view: the player scrolls it into view first.
    engine::Object& button = *tile.Find("Button");
    TapWidget(button);
    RunFor(0.1);
  }
  bool Shown(const engine::Weak<engine::Object>& object) { return object && object->ActiveInHierarchy(); }

  // The real album, as the bake puts it in the bucket, served at its address.
  void ServeAlbum() {
    const fs::path to =
        fs::path(DataFolder()) / "server" / "buckets" / "mvrq" / "images" / "Android" / "Album1.zip";
    fs::create_directories(to.parent_path());
    fs::copy_file(fs::path(engine::Assets::Instance().PackageFolder()) / "downloads" / "buckets" / "mvrq" /
                      "images" / "Android" / "Album1.zip",
                  to, fs::copy_options::overwrite_existing);
  }

  std::unique_ptr<platform::desktop::LocalServices> server;
};

INSTANTIATE_TEST_SUITE_P(Languages, RockStorageTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(RockStorageTest, TheStorehouseStandsOnTheIslandAndOpensOnlyOnceItsStepIsDone) {
  save().tutorialCheckpoints = {"001", "003", "007", "MemCount2", "MemCount3A"};
  RunFor(0.5);
  Shot("island");
  TapStorehouse();
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 2));
  ASSERT_TRUE(DialogControl::Instance()->currentDialog);
  EXPECT_EQ(DialogControl::Instance()->currentDialog->ID, "NOTICE_004");
  RunFor(1);
  Shot("locked");
  EXPECT_FALSE(storage().open);
  ASSERT_TRUE(ReadDialogueToItsEnd());

  save().tutorialCheckpoints = kPastTheStorehouse;
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  EXPECT_FALSE(DialogControl::Instance()->playing);
}

TEST_P(RockStorageTest, TheRowShowsWhatIsOwnedWithAmountsAndDescribesTheSelectedTile) {
  // A new player owns nothing: the three fixed rows alone, nothing selected, nothing described.
  save().ownSouvenirList.clear();
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  auto tiles = ShownTiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0], &storage().planetGuideChoice->GetObject());
  EXPECT_EQ(tiles[1], &storage().friendGuideChoice->GetObject());
  EXPECT_EQ(tiles[2], &storage().artAlbumChoice->GetObject());
  EXPECT_EQ(storage().descriptionText->text, "");
  EXPECT_FALSE(Shown(storage().showGuideButton));
  EXPECT_FALSE(Shown(storage().showAlbumButton));
  Shot("empty");
  ASSERT_NO_FATAL_FAILURE(CloseStorehouse());

  // Things obtained later appear on the next opening, souvenirs and crystals with amounts.
  const auto souvenir = Aerivale::SouvenirData::souvenirList.begin()->second;
  save().AddToSouvenirList(std::make_shared<Aerivale::Souvenir>(souvenir->souvenirID, 12));
  const auto crystal = Aerivale::CrystalData::crystalList.begin()->second;
  save().AddToItemList(std::make_shared<Aerivale::Item>(crystal->ID, 2));
  const auto equipment = Aerivale::EquipmentData::equipmentList.begin()->second;
  save().AddToItemList(std::make_shared<Aerivale::Item>(equipment->ID, 1));
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  tiles = ShownTiles();
  ASSERT_EQ(tiles.size(), 6u);
  auto& souvenirTile = *tiles[0]->Get<Aerivale::SouvenirChoice>();
  EXPECT_EQ(souvenirTile.data, souvenir);
  EXPECT_EQ(souvenirTile.ownAmountText->text, Text("Owned_Text") + " : 12");
  EXPECT_EQ(tiles[1]->Get<Aerivale::CrystalChoice>()->data, crystal);
  EXPECT_THAT(tiles[1]->Get<Aerivale::CrystalChoice>()->ownAmountText->text, testing::HasSubstr("2"));
  EXPECT_EQ(tiles[2]->Get<Aerivale::EquipmentChoice>()->data, equipment);

  TapTile(*tiles[0]);
  EXPECT_EQ(storage().descriptionText->text,
            Text(souvenir->name.c_str()) + "\n" + Text(souvenir->description.c_str()));
  EXPECT_EQ(souvenirTile.souvenirButton->GetObject().Get<engine::Image>()->sprite,
            souvenirTile.pressedSprite);
  // The album row shows its button; a tile chosen after it hides the button again.
  TapTile(storage().artAlbumChoice->GetObject());
  EXPECT_EQ(souvenirTile.souvenirButton->GetObject().Get<engine::Image>()->sprite, souvenirTile.normalSprite);
  EXPECT_EQ(storage().descriptionText->text, Text("ArtAlbum1_Name") + "\n" + Text("ArtAlbum1_Des"));
  EXPECT_TRUE(Shown(storage().showAlbumButton));
  EXPECT_FALSE(Shown(storage().showGuideButton));
  TapTile(*tiles[1]);
  EXPECT_FALSE(Shown(storage().showAlbumButton));
  EXPECT_EQ(storage().descriptionText->text,
            Text(crystal->name.c_str()) + "\n" + Text(crystal->description.c_str()));
  Shot("part-filled");
  ASSERT_NO_FATAL_FAILURE(CloseStorehouse());

  // Everything owned: every tile of the tables, then the three rows.
  for (const auto& [id, row] : Aerivale::SouvenirData::souvenirList)
    save().AddToSouvenirList(std::make_shared<Aerivale::Souvenir>(id, 3));
  for (const auto& [id, row] : Aerivale::ItemData::itemList)
    save().AddToItemList(std::make_shared<Aerivale::Item>(id, 1));
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  EXPECT_EQ(ShownTiles().size(),
            Aerivale::SouvenirData::souvenirList.size() + Aerivale::ItemData::itemList.size() + 3);
  EXPECT_EQ(storage().descriptionText->text, "") << "each opening starts with nothing described";
  TapTile(*ShownTiles()[0]);
  Shot("full");
}

TEST_P(RockStorageTest, TheGuidesOpenOnTheirPagesFromTheWindowAndFromTheHud) {
  auto& guide = *storage().guideWindow;
  auto& pager = *storage().guideScroll;
  auto onPage = [&](int page) {
    return RunUntil([&] { return Ready(guide) && !pager.pageLerp && pager.pageIndex == page; }, 3);
  };
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  TapTile(storage().friendGuideChoice->GetObject());
  EXPECT_EQ(storage().descriptionText->text, Text("FriendGuide_Name") + "\n" + Text("FriendGuide_Des"));
  ASSERT_TRUE(Shown(storage().showGuideButton));
  TapWidget(*storage().showGuideButton);
  ASSERT_TRUE(onPage(1)) << "the visitors are the second page";
  EXPECT_EQ(pager.TotalPages(), 2);
  EXPECT_EQ(pager.refPageDots->DotsCount(), 2);
  EXPECT_TRUE(pager.refPageDots->pageDotActiveImages[1]->GetObject().ActiveSelf());
  Shot("guide-visitors");
  // The first dot goes back to the planets.
  TapWidget(*pager.refPageDots->pageDots[0]);
  ASSERT_TRUE(onPage(0));
  Shot("guide-planets");
  // A finger drags the pages back to the visitors and on past the end, where they give way and
  // are pulled back.
  const glm::vec2 middle = CentreOf(pager.GetObject());
  Press(middle, 0);
  Drag(middle - glm::vec2(900, 0), 0, 6);
  Release(0);
  ASSERT_TRUE(onPage(1));
  // ... and back to the planets; the visitors' row then opens the guide on the visitors again.
  Press(middle, 0);
  Drag(middle + glm::vec2(900, 0), 0, 6);
  Release(0);
  ASSERT_TRUE(RunUntil([&] { return pager.pageIndex == 0 && pager.velocity == 0; }, 3));
  guide.CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !guide.open && !guide.animating; }, 2));
  TapTile(storage().friendGuideChoice->GetObject());
  TapWidget(*storage().showGuideButton);
  ASSERT_TRUE(onPage(1));
  guide.CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !guide.open && !guide.animating; }, 2));

  TapTile(storage().planetGuideChoice->GetObject());
  TapWidget(*storage().showGuideButton);
  ASSERT_TRUE(onPage(0));
  guide.CloseWindow();
  storage().CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty() && !guide.animating; }, 2));

  // The HUD's two buttons, there for every player, open the same guide on either page.
  ASSERT_TRUE(hub().visitorHintChina->GetObject().ActiveInHierarchy());
  ASSERT_TRUE(hub().planetHintChina->GetObject().ActiveInHierarchy());
  Shot("hud");
  TapWidget(hub().visitorHintChina->GetObject());
  ASSERT_TRUE(onPage(1));
  guide.CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !guide.open && !guide.animating; }, 2));
  TapWidget(hub().planetHintChina->GetObject());
  ASSERT_TRUE(onPage(0));
}

TEST_P(RockStorageTest, TheAlbumIsDownloadedOpenedPagedLookedAtAndStaysAfterARestart) {
  auto& dialog = *hub().confirmation;
  auto& window = *hub().downloadWindow;
  auto asking = [&] { return Ready(window) && window.controlGroup->ActiveInHierarchy(); };
  auto pressAlbum = [&] {
    TapTile(storage().artAlbumChoice->GetObject());
    TapWidget(*storage().showAlbumButton);
  };
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  pressAlbum();
  ASSERT_TRUE(RunUntilReady(dialog));
  EXPECT_EQ(dialog.content->text, Text("Download_Warning"));
  TapWidget(dialog.yesButton->GetObject());

  // The bucket fails twice, in two ways; each time the player is asked, and nothing is retried
  // without the player.
  server->SetFault(Fault::Status, 503);
  ASSERT_TRUE(RunUntil(asking, 10));
  EXPECT_EQ(window.content->text, Text("Redownload_Hint"));
  EXPECT_EQ(server->Requests(), 1);
  server->SetFault(Fault::Page);
  TapWidget(window.yesButton->GetObject());
  ASSERT_TRUE(RunUntil(asking, 10));
  EXPECT_EQ(window.content->text, Text("Redownload_Hint"));
  EXPECT_EQ(server->Requests(), 2);
  EXPECT_FALSE(GlobalManager::CheckHasDLC("album1"));

  server->SetFault(Fault::None);
  ServeAlbum();
  TapWidget(window.yesButton->GetObject());
  ASSERT_TRUE(RunUntil(asking, 20));
  EXPECT_EQ(window.content->text, Text("Put_In_RockStorage"));
  EXPECT_EQ(server->Requests(), 3);
  EXPECT_TRUE(GlobalManager::CheckHasDLC("album1"));
  Shot("album-downloaded");
  TapWidget(window.yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !window.open && !window.animating; }, 2));
  auto& album = *hub().albumWindow;
  EXPECT_FALSE(album.open) << "the album waits for the next press";

  // On disk now: the album opens without a question, on its first page of six.
  pressAlbum();
  ASSERT_TRUE(RunUntilReady(album));
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(server->Requests(), 3);
  EXPECT_EQ(album.albumName->text, Text("ArtAlbum1_Name"));
  EXPECT_EQ(album.loadedAlbumPreview.size(), 12u);
  EXPECT_EQ(album.PageCount(), 2);
  EXPECT_EQ(album.currentAlbumPageIndex, 0);
  EXPECT_TRUE(album.previewBackground->sprite);
  EXPECT_FALSE(album.lastPageButton->ActiveSelf());
  EXPECT_TRUE(album.nextPageButton->ActiveSelf());
  Shot("album");
  TapWidget(*album.nextPageButton);
  EXPECT_EQ(album.currentAlbumPageIndex, 1);
  EXPECT_TRUE(album.lastPageButton->ActiveSelf());
  EXPECT_FALSE(album.nextPageButton->ActiveSelf());
  EXPECT_EQ(album.albumPageButtons[1]->GetObject().Find("Look")->Get<engine::Image>()->sprite,
            album.albumPageActive);
  RunFor(0.3);
  Shot("album-page-2");

  // The page's first thumbnail opens its picture, with the controls hidden and the neighbours'
  // arrows ready for them.
  auto& gallery = *album.galleryWindow;
  TapWidget(album.albumButtons[0]->GetObject());
  ASSERT_TRUE(RunUntilReady(gallery));
  ASSERT_TRUE(gallery.current);
  EXPECT_EQ(album.allAlbumPhotos[*gallery.current].name, "Album_13_CloudCreatures");
  EXPECT_FALSE(gallery.uiShowing);
  EXPECT_EQ(gallery.controlGroup->alpha, 0);
  EXPECT_TRUE(gallery.next && gallery.last);
  auto& picture = gallery.mainImage->GetTransform();
  Shot("gallery");

  // A tap shows the controls; "next" steps to the following picture, the controls staying.
  const glm::vec2 middle = CentreOf(gallery.mainImage->GetObject());
  Tap(middle);
  ASSERT_TRUE(RunUntil([&] { return gallery.controlGroup->alpha >= 1; }, 2));
  EXPECT_TRUE(gallery.uiShowing);
  Shot("gallery-controls");
  TapWidget(gallery.nextButton->GetObject());
  EXPECT_EQ(album.allAlbumPhotos[*gallery.current].name, "Album_15_Dandelions");
  EXPECT_TRUE(gallery.uiShowing);

  // Two fingers spread: the picture grows, and held apart it goes on growing to five times.
  Press(middle - glm::vec2(40, 0), 0);
  Press(middle + glm::vec2(40, 0), 1);
  Drag(middle - glm::vec2(160, 0), 0, 2);
  Drag(middle + glm::vec2(160, 0), 1, 2);
  const float spread = picture.LocalScale().x;
  EXPECT_GT(spread, 1);
  for (int i = 0; i < 20; ++i) {
    Drag(middle - glm::vec2(160 + (i % 2), 0), 0, 1);
  }
  EXPECT_FLOAT_EQ(picture.LocalScale().x, GalleryImage::kMaxScale);
  Release(0);
  Release(1);
  RunFor(0.1);
  Shot("gallery-zoomed");

  // One finger pans the large picture up to its edge and no further.
  Press(middle, 0);
  Drag(middle + glm::vec2(3000, 0), 0, 6);
  Release(0);
  RunFor(0.1);
  const float edge = (picture.Size().x * picture.LocalScale().x - picture.Parent()->Size().x) / 2;
  EXPECT_NEAR(picture.AnchoredPosition().x, edge, 1);
  EXPECT_TRUE(gallery.uiShowing) << "a pan is no tap";
  Shot("gallery-panned");

  // The wheel zooms out, and below the picture's own size it stays at it, inside the view.
  engine::Input::MouseMove(middle);
  for (int i = 0; i < 8; ++i) {
    engine::Input::Scroll(-1);
    RunFor(0.05);
  }
  EXPECT_FLOAT_EQ(picture.LocalScale().x, GalleryImage::kMinScale);
  RunFor(0.1);
  EXPECT_NEAR(picture.AnchoredPosition().x, 0, 1);
  Tap(middle);
  ASSERT_TRUE(RunUntil([&] { return gallery.controlGroup->alpha <= 0; }, 2));
  EXPECT_FALSE(gallery.uiShowing);

  // The viewer and the album close; the next opening keeps the page last shown.
  gallery.CloseWindow();
  album.CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !album.open && !gallery.open && !album.animating; }, 2));
  EXPECT_FALSE(album.bundle) << "the package is let go with the album";
  pressAlbum();
  ASSERT_TRUE(RunUntilReady(album));
  EXPECT_EQ(album.currentAlbumPageIndex, 1);

  // After a restart the album is still on the device and opens at once.
  ASSERT_TRUE(GameSave::Save(save()));
  ASSERT_NO_FATAL_FAILURE(Restart(GetParam()));
  Shot("restarted");
  ASSERT_NO_FATAL_FAILURE(OpenStorehouse());
  pressAlbum();
  ASSERT_TRUE(RunUntilReady(*hub().albumWindow));
  EXPECT_FALSE(hub().confirmation->open);
  EXPECT_EQ(server->Requests(), 3);
  EXPECT_EQ(hub().albumWindow->PageCount(), 2);
}

}  // namespace

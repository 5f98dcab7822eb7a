// The song menu in the running game, played by taps: the twelve songs five to a page, a priced
// song unlocked for dandelions, a free song downloaded from the loopback store and opened in the
// detail panel, the speed and latency settings, and the start of a play; in both languages.
#include "rhythm/songs/music_game_window.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/desktop/local_services.h"
#include "platform/settings/settings_store.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/global_music_downloader.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Aerivale::GameSave;
using Aerivale::MusicGameHeader;

class MusicGameWindowTest : public testing_support::GameHarness {
 protected:
  MusicGameWindowTest() {
    // The store serves the packs the bake made, as the program's own local services do.
    platform::desktop::LocalServicesSettings settings;
    settings.folder = (fs::path(engine::Assets::DefaultPackageFolder()) / "downloads").string();
    settings.keyId = "LOCALTESTKEY000000000000";
    settings.keySecret = "local-test-secret-0123456789ab";
    store = std::make_unique<platform::desktop::LocalServices>(settings);
    EXPECT_FALSE(store->Start());
    config.storageEndpoint = store->StorageEndpoint();
    config.storageKeyId = settings.keyId;
    config.storageKeySecret = settings.keySecret;
  }
  ~MusicGameWindowTest() override {
    world().Shutdown();
    store.reset();
  }

  // On the island with the song list built as the bonsai builds it, the lesson of the menu
  // passed unless `lesson`.
  void StartWith(int32_t dandelions, const std::string& language = "ENG", bool lesson = false) {
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    save().ownDandelion = dandelions;
    if (!lesson) save().TutorialCheckpointDone("MemCount23");
    Manager().musicHeaderBundle = engine::Assets::Instance().Mount("sheet_header");
    ASSERT_NE(Manager().musicHeaderBundle, nullptr);
    headers = MusicGameHeader::LoadAllHeaders(*Manager().musicHeaderBundle);
    menu().headerList = [this] { return &headers; };
    ASSERT_TRUE(RunUntil([&] { return menu().ready; }));
  }
  void Open() {
    menu().OpenWindow();
    ASSERT_TRUE(RunUntilReady(menu()));
  }
  GameSave& save() { return *GameSave::currentSave; }
  MusicGameWindow& menu() { return *MusicGameWindow::Instance(); }
  MusicGameItem& entry(int i) { return *menu().items.at(static_cast<size_t>(i)); }
  bool Shown(const engine::Object& object) { return object.ActiveInHierarchy(); }
  template <class C>
  bool Shown(const engine::Weak<C>& widget) {
    return widget && widget->GetObject().ActiveInHierarchy();
  }
  bool Shown(const engine::Weak<engine::Object>& object) { return object && object->ActiveInHierarchy(); }
  std::vector<std::string> PageIds() {
    std::vector<std::string> ids;
    for (auto& item : menu().items)
      if (Shown(item->GetObject())) ids.push_back(item->header.projectName);
    return ids;
  }
  int EntryOf(const std::string& id) {
    for (int i = 0; i < static_cast<int>(menu().items.size()); ++i)
      if (Shown(entry(i).GetObject()) && entry(i).header.projectName == id) return i;
    return -1;
  }
  // A fresh island with the menu open, and `id`'s preview playing once the music has faded under it.
  void PlayPreviewOverFadedMusic(const std::string& id) {
    ASSERT_NO_FATAL_FAILURE(StartWith(300));
    ASSERT_NO_FATAL_FAILURE(Open());
    TapEntry(id);
    ASSERT_TRUE(RunUntil([&] { return menu().audioSource->IsPlaying(); }, 5));
    RunFor(1.5);
    ASSERT_EQ(Manager().bgmPlayer->Volume(), 0);
  }
  void TapEntry(const std::string& id) {
    const int i = EntryOf(id);
    ASSERT_GE(i, 0) << id << " is not on the page";
    TapWidget(entry(i).GetObject());
    Step();
  }
  void TapButton(const engine::Weak<engine::Button>& button) {
    ASSERT_TRUE(Shown(button));
    TapWidget(button->GetObject());
    Step();
  }

  std::unique_ptr<platform::desktop::LocalServices> store;
  std::vector<MusicGameHeader> headers;
};

TEST_F(MusicGameWindowTest, TwelveSongsFillThreePagesTurnedByTheArrowsAndDots) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300));
  ASSERT_NO_FATAL_FAILURE(Open());
  Screenshot("song-menu");
  ASSERT_EQ(menu().puzzlePageButtons.size(), 3u);
  EXPECT_EQ(PageIds().size(), 5u);
  EXPECT_FALSE(Shown(menu().lastPageButton));
  EXPECT_TRUE(Shown(menu().nextPageButton));
  EXPECT_EQ(menu().sortingText->text, "By composer");
  EXPECT_EQ(menu().difficultyText->text, "Easy");

  TapButton(menu().nextPageButton);
  TapButton(menu().nextPageButton);
  EXPECT_EQ(MusicGameWindow::currentPage, 2);
  EXPECT_EQ(PageIds().size(), 2u);
  EXPECT_FALSE(Shown(menu().nextPageButton));
  TapWidget(menu().puzzlePageButtons[0]->GetObject());
  Step();
  EXPECT_EQ(MusicGameWindow::currentPage, 0);

  // By composer: Corvane, Ilsary, Ilsary, Muvo, Muvo on the first page, in the package's order
  // within one composer.
  EXPECT_EQ(PageIds(), (std::vector<std::string>{"Corvane01", "Ilsary01", "Ilsary06", "Muvo01", "Muvo06"}));
  // The order switch turns the list round and goes back to the first page.
  TapButton(menu().nextPageButton);
  TapWidget(*menu().orderUpImage);
  Step();
  EXPECT_EQ(MusicGameWindow::currentPage, 0);
  EXPECT_EQ(PageIds().front(), "Zun01");
  EXPECT_EQ(platform::SettingsStore::Instance().GetInt("DefaultOrderingMusic"), 1);
}

// A broken install whose song list cannot be read: the island still comes up, and the menu opens
// with no entry, no page dot and no arrow.
TEST_F(MusicGameWindowTest, WithoutItsSongListTheMenuOpensEmpty) {
  const fs::path real = engine::Assets::DefaultPackageFolder();
  const fs::path folder = fs::path(OutputFolder()) / "packages-without-song-list";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& file : fs::directory_iterator(real)) {
    if (file.path().filename() != "sheet_header.zip")
      fs::create_symlink(file.path(), folder / file.path().filename());
  }
  engine::Assets::Instance().SetPackageFolder(folder.string());
  struct Restore {
    fs::path real, folder;
    ~Restore() {
      engine::Assets::Instance().SetPackageFolder(real.string());
      fs::remove_all(folder);
    }
  } restore{real, folder};

  ASSERT_NO_FATAL_FAILURE(StartOnIsland());
  EXPECT_EQ(Manager().musicHeaderBundle, nullptr);
  ASSERT_TRUE(RunUntil([&] { return menu().ready; }));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(PageIds().empty());
  EXPECT_TRUE(menu().puzzlePageButtons.empty());
  EXPECT_FALSE(Shown(menu().nextPageButton));
  EXPECT_FALSE(Shown(menu().lastPageButton));
  EXPECT_EQ(GlobalMusicDownloader::Instance()->GetMusicUnlockProgress(), "0 / 0");
  Screenshot("song-menu-without-songs");
}

TEST_F(MusicGameWindowTest, BeforeItsLessonTheFreeSongIsFirst) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300, "ENG", true));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(PageIds().front(), "Tobiq01");
}

TEST_F(MusicGameWindowTest, APricedSongIsUnlockedForItsDandelionsOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWith(1000));
  ASSERT_NO_FATAL_FAILURE(Open());
  TapButton(menu().nextPageButton);  // QX, Sapphine and Tobiq on the second page
  ASSERT_GE(EntryOf("Tobiq06"), 0);
  auto& item = entry(EntryOf("Tobiq06"));
  EXPECT_TRUE(Shown(item.lockedImage));
  EXPECT_TRUE(Shown(item.requireDandelion));
  const int32_t price = Aerivale::MusicGameData::GetPrice("Tobiq06");
  ASSERT_LT(price, 1000);
  EXPECT_EQ(item.requireDandelion->text, std::to_string(price));

  TapEntry("Tobiq06");
  EXPECT_TRUE(Shown(item.playIcon));
  EXPECT_EQ(item.unlockOrDownloadButtonText->text, "Unlock");
  TapButton(item.unlockOrDownloadButton);
  auto& dialog = *MainUI::Instance()->confirmation;
  ASSERT_TRUE(RunUntilReady(dialog));
  Screenshot("song-menu-unlock");
  const size_t logs = save().travelLogs.size();
  TapButton(dialog.yesButton);
  RunFor(0.5);
  EXPECT_TRUE(save().MusicPurchased("Tobiq06"));
  EXPECT_EQ(save().ownDandelion, 1000 - price);
  ASSERT_EQ(save().travelLogs.size(), logs + 1);
  EXPECT_EQ(save().travelLogs.front().musicID, "Tobiq06");
  EXPECT_EQ(save().travelLogs.front().totalDandelionCount, 1000 - price);
  auto written = GameSave::Load(GameSave::SaveFile());
  ASSERT_NE(written, nullptr);
  EXPECT_TRUE(written->MusicPurchased("Tobiq06"));
  // Now owned: no lock, and never played, so new.
  auto& unlocked = entry(EntryOf("Tobiq06"));
  EXPECT_FALSE(Shown(unlocked.lockedImage));
  EXPECT_TRUE(Shown(unlocked.newTag));
}

TEST_F(MusicGameWindowTest, TooFewDandelionsSpendNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWith(3));
  ASSERT_NO_FATAL_FAILURE(Open());
  TapButton(menu().nextPageButton);
  TapEntry("Tobiq06");
  TapButton(entry(EntryOf("Tobiq06")).unlockOrDownloadButton);
  auto& dialog = *MainUI::Instance()->confirmation;
  ASSERT_TRUE(RunUntilReady(dialog));
  EXPECT_FALSE(Shown(dialog.noButton));
  TapButton(dialog.yesButton);
  RunFor(0.5);
  EXPECT_FALSE(save().MusicPurchased("Tobiq06"));
  EXPECT_EQ(save().ownDandelion, 3);
}

// A free song: downloaded from the store, then opened in the detail panel, its settings moved,
// and started.
TEST_F(MusicGameWindowTest, AFreeSongIsDownloadedOpenedAndStarted) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300));
  ASSERT_NO_FATAL_FAILURE(Open());
  TapEntry("Corvane01");
  auto& item = entry(EntryOf("Corvane01"));
  EXPECT_EQ(item.unlockOrDownloadButtonText->text, "Download");
  TapButton(item.unlockOrDownloadButton);
  EXPECT_TRUE(Shown(item.downloadingTxt));
  EXPECT_EQ(item.downloadingTxt->text, "Downloading…");
  Screenshot("song-menu-downloading");
  auto& downloader = *GlobalMusicDownloader::Instance();
  ASSERT_TRUE(RunUntil([&] { return !downloader.downloadInProgress; }, 30));
  EXPECT_FALSE(downloader.currentDownloading->failed);
  EXPECT_TRUE(MusicGameWindow::IsOfficialProjectDownloaded("Corvane01"));
  EXPECT_FALSE(Shown(item.downloadingTxt));
  EXPECT_TRUE(Shown(item.completeRate));
  EXPECT_EQ(item.completeRate->text, "0.0 %");

  TapEntry("Corvane01");
  ASSERT_TRUE(Shown(menu().detailObject));
  EXPECT_EQ(menu().baseTransform->alpha, 0);
  EXPECT_EQ(menu().detailTitle->text, "Maple Letters");
  EXPECT_EQ(menu().detailCompleteRate->text, "0.00 %");
  EXPECT_EQ(menu().detailSpeedMulText->text, "1x");
  RunFor(1);  // the big picture arrives from the song's package
  Screenshot("song-menu-detail");

  // The speed slider's far end is the fastest level; the latency slider's middle is stored.
  const auto& speed = *menu().detailSpeedSlider;
  menu().detailSpeedSlider->SetValue(5);
  EXPECT_EQ(menu().currentSpeedMultiplier, 8);
  EXPECT_EQ(platform::SettingsStore::Instance().GetInt("SpeedMul"), 8);
  EXPECT_EQ(speed.Value(), 5);
  menu().detailLatencySlider->SetValue(-12.5f);
  EXPECT_EQ(menu().detailLatencyText->text, "-12.5 ms");
  menu().SetZeroLatency();
  EXPECT_EQ(menu().detailLatencyText->text, "+0.0 ms");

  TapButton(menu().detailStartButton);
  EXPECT_TRUE(downloader.loading);
  ASSERT_TRUE(RunUntil([&] { return !downloader.loading; }, 5));
  using Tavrin::Rhythm::RGPlayer;
  EXPECT_EQ(RGPlayer::loadedProjectName, "Corvane01");
  EXPECT_EQ(RGPlayer::speedMultiplier, 8);
  EXPECT_EQ(RGPlayer::latency, 0);
  EXPECT_NE(GlobalMusicDownloader::FindLoadedBundle("Corvane01"), nullptr);
  // The downloaded song plays.
  ASSERT_TRUE(RunUntil([] { return RGPlayer::Instance() && RGPlayer::Instance()->Playing(); }, 30));
  EXPECT_TRUE(RGPlayer::Instance()->failure.empty());
  RunFor(3);
  Screenshot("song-menu-downloaded-song-plays");
}

TEST_F(MusicGameWindowTest, TheMenuReadsInChinese) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300, "SC"));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(menu().sortingText->text, "按作曲者");
  Screenshot("song-menu-sc");
  TapButton(menu().nextPageButton);
  TapEntry("Tobiq01");  // built in: no download
  ASSERT_TRUE(Shown(menu().detailObject));
  RunFor(1);
  Screenshot("song-menu-detail-sc");
}

// A song played through to 100 % offers its full listen instead of its rate.
TEST_F(MusicGameWindowTest, ARateOfOneOffersTheFullListenAndJustBelowItShowsTheRate) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300));
  for (const char* id : {"Corvane01", "Ilsary01"})
    fs::create_directories(fs::path(MusicGameWindow::GetOfficialProjectPath()) / id);
  save().AddMusicGameRecord("Corvane01", 1.0f);
  save().AddMusicGameRecord("Ilsary01", 0.999f);
  save().AddMusicGameRecord("Tobiq01", 1.0f);
  ASSERT_NO_FATAL_FAILURE(Open());
  auto& perfect = entry(EntryOf("Corvane01"));
  EXPECT_TRUE(Shown(perfect.playButton));
  EXPECT_FALSE(Shown(perfect.completeRate));
  EXPECT_FALSE(Shown(perfect.newTag));
  auto& almost = entry(EntryOf("Ilsary01"));
  EXPECT_FALSE(Shown(almost.playButton));
  ASSERT_TRUE(Shown(almost.completeRate));
  EXPECT_EQ(almost.completeRate->text, "99.9 %");
  // Owned and never played: new, on an entry and on its page's dot.
  EXPECT_TRUE(Shown(entry(EntryOf("Muvo01")).newTag));
  EXPECT_EQ(menu().puzzlePageButtons[1]->GetObject().Get<engine::Image>()->sprite, menu().puzzlePageNew);
  // The full listen plays the song's own music, named by its easy chart.
  TapButton(menu().nextPageButton);
  auto& builtIn = entry(EntryOf("Tobiq01"));
  TapButton(builtIn.playButton);
  ASSERT_TRUE(RunUntil([&] { return menu().audioSource->IsPlaying(); }, 10));
  EXPECT_EQ(menu().audioSource->Clip()->Name(), "music");
  EXPECT_TRUE(Shown(builtIn.playIcon));
}

// The preview of a selected song plays over a faded background music, a second tap does not
// restart it, and turning the page fades it out and brings the music back.
TEST_F(MusicGameWindowTest, APreviewPlaysOnceAndGivesTheMusicBackWhenStopped) {
  ASSERT_NO_FATAL_FAILURE(PlayPreviewOverFadedMusic("Muvo01"));
  auto& preview = *menu().audioSource;
  auto& music = *Manager().bgmPlayer;
  EXPECT_EQ(menu().playingMusic, "Muvo01");
  const auto clip = preview.Clip();
  TapEntry("Muvo01");
  RunFor(0.2);
  EXPECT_EQ(preview.Clip(), clip);
  EXPECT_TRUE(preview.IsPlaying());

  TapButton(menu().nextPageButton);
  EXPECT_FALSE(menu().playing);
  ASSERT_TRUE(RunUntil([&] { return !preview.IsPlaying() && music.Volume() > 0; }, 5));
  EXPECT_FALSE(menu().canceled);
}

// The menu closed while a preview is fading out: the preview still stops, the island's music
// comes back, and a later preview stops as usual.
TEST_F(MusicGameWindowTest, ClosingDuringAPreviewsFadeStillGivesTheMusicBack) {
  ASSERT_NO_FATAL_FAILURE(PlayPreviewOverFadedMusic("Muvo01"));
  auto& preview = *menu().audioSource;
  auto& music = *Manager().bgmPlayer;
  TapButton(menu().nextPageButton);
  ASSERT_TRUE(menu().canceled);
  menu().CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !menu().open && !menu().animating; }, 5));
  EXPECT_FALSE(preview.IsPlaying());
  EXPECT_FALSE(menu().canceled);
  ASSERT_TRUE(RunUntil([&] { return music.Volume() > 0; }, 5));

  ASSERT_NO_FATAL_FAILURE(Open());
  TapEntry("Corvane01");
  ASSERT_TRUE(RunUntil([&] { return preview.IsPlaying(); }, 5));
  TapButton(menu().nextPageButton);
  ASSERT_TRUE(RunUntil([&] { return !preview.IsPlaying() && !menu().canceled; }, 5));
}

// With the store failing, the download ends without a song folder and the entry offers it again.
TEST_F(MusicGameWindowTest, AFailedDownloadOffersTheDownloadAgain) {
  ASSERT_NO_FATAL_FAILURE(StartWith(300));
  ASSERT_NO_FATAL_FAILURE(Open());
  store->SetFault(platform::desktop::LocalServices::Fault::Cut);
  TapEntry("Corvane01");
  TapButton(entry(EntryOf("Corvane01")).unlockOrDownloadButton);
  auto& downloader = *GlobalMusicDownloader::Instance();
  ASSERT_TRUE(RunUntil([&] { return !downloader.downloadInProgress; }, 30));
  EXPECT_TRUE(downloader.currentDownloading->failed);
  EXPECT_FALSE(MusicGameWindow::IsOfficialProjectDownloaded("Corvane01"));
  auto& item = entry(EntryOf("Corvane01"));
  EXPECT_FALSE(Shown(item.downloadingTxt));
  store->SetFault(platform::desktop::LocalServices::Fault::None);
  TapEntry("Corvane01");
  ASSERT_TRUE(Shown(item.unlockOrDownloadButton));
  EXPECT_EQ(item.unlockOrDownloadButtonText->text, "Download");
  TapButton(item.unlockOrDownloadButton);
  ASSERT_TRUE(RunUntil([&] { return !downloader.downloadInProgress; }, 30));
  EXPECT_TRUE(MusicGameWindow::IsOfficialProjectDownloaded("Corvane01"));
}

}  // namespace

// The settings window in the running game: opened from the gear at the top right of the island,
// played through its own buttons, and read back after the game has been quit and started again.
#include "home/settings_window.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/accelerometer_control.h"
#include "home/main_ui.h"
#include "platform/desktop/local_services.h"
#include "platform/device/game_services.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"
#include "support/test_package.h"
#include "ui/controls/ui_state_button.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/download_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using platform::SettingsStore;

// Drives the settings window by taps alone, then checks three places: the state each button shows,
// the live game objects, and the strings in the settings store. The helpers that assert return
// void, and a failed ASSERT leaves just the helper, so a test wraps the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class SettingsWindowTest : public testing_support::GameHarness {
 protected:
  // Looks the instance up at every call, so a test can go on using it after Restart. A reference
  // taken before Restart belongs to the game that was shut down and must not be used afterwards.
  // The game has to be started before the first call.
  SettingsWindow& Window() { return *SettingsWindow::Instance(); }
  // The gear is reached as the parent of its new mark, so the mark has to stay a direct child of
  // the gear. Hiding the mark does not matter here: later openings still go through it.
  engine::Object& Gear() { return *Window().settingButtonNewDot->Parent(); }
  // The fallback "(none)" tells a key that was never written from one that holds a value, and it
  // shows up plainly in a failed comparison.
  static std::string Stored(const char* key) { return SettingsStore::Instance().GetString(key, "(none)"); }

  void Open() {
    TapWidget(Gear());
    ASSERT_TRUE(RunUntilReady(Window())) << "the gear opens the settings";
  }
  void Close() {
    TapWidget(*Window().windowFrame->GetObject().Find("Close"));
    // Closed once its animation has ended, which is when the music and effect flags are stored.
    ASSERT_TRUE(RunUntil([&] { return !Window().GetObject().ActiveSelf(); }));
  }
  void TapState(const engine::Weak<UIStateButton>& button) { TapWidget(button->GetObject()); }
  // Switches answer with "ON" or "OFF", the language buttons with "active" or "inactive".
  static std::string State(const engine::Weak<UIStateButton>& button) { return button->GetCurrentState(); }

  // Quits the game and starts it again over the same folder, the store read back from its file.
  void Restart() {
    // The order matters: the old game is shut down first, then the store is emptied and opened
    // again, and only then does the new game start. Starting before the store is open would let
    // the game read its settings from an empty store.
    world().Shutdown();
    auto& store = SettingsStore::Instance();
    store.Reset();
    store.Open(platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
    // No language is passed here, unlike in StartOnIsland, so a test can see whether the stored
    // language comes back by itself.
    Start();
    ASSERT_TRUE(RunUntil([&] { return TitleReady(); }));
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntilIsland());
  }
};

TEST_F(SettingsWindowTest, TheFirstOpeningShowsTheDefaultsAndTakesTheNewMarksAway) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  Screenshot("settings-hud");
  EXPECT_TRUE(Window().settingButtonNewDot->ActiveSelf()) << "the gear is marked before the first opening";

  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Window().settingButtonNewDot->ActiveSelf());
  EXPECT_TRUE(Window().cvDownloadNewDot->ActiveSelf()) << "the voice button keeps its mark for this opening";
  // The stored flag is already cleared while the mark still shows. The mark is therefore hidden by
  // the next opening, which the end of this test checks.
  EXPECT_EQ(Stored("NEW_CV"), "0");

  EXPECT_EQ(State(Window().bgmButton), "ON");
  EXPECT_EQ(State(Window().seButton), "ON");
  // A pair is two separate buttons in opposite states, each saying whether its own choice is lit.
  // Here the ON button reads "OFF" and the OFF button reads "ON", which together mean that
  // notifications are off.
  EXPECT_EQ(State(Window().notificationONButton), "OFF");
  EXPECT_EQ(State(Window().notificationOFFButton), "ON");
  EXPECT_EQ(State(Window().accelorometerOn), "ON");
  EXPECT_EQ(State(Window().accelorometerOff), "OFF");
  EXPECT_EQ(State(Window().loadingThemeWhiteButton), "ON");
  EXPECT_EQ(State(Window().loadingThemeBlackButton), "OFF");
  EXPECT_EQ(State(Window().teleportEffectFlashingButton), "ON");
  EXPECT_EQ(State(Window().teleportEffectDarkeningButton), "OFF");
  // "active" follows from the "ENG" the island was started with; exactly one of the three language
  // buttons is lit.
  EXPECT_EQ(State(Window().engButton), "active");
  EXPECT_EQ(State(Window().tcButton), "inactive");
  EXPECT_EQ(State(Window().etcButton), "inactive");
  // No voice pack on the device: the line that says so stands where the switch would.
  EXPECT_FALSE(Window().cvButton->GetObject().ActiveSelf());
  EXPECT_TRUE(Window().cvUndownloadedState->GetObject().ActiveSelf());
  // Nobody is signed in to the game services.
  EXPECT_FALSE(Window().userName->GetObject().ActiveSelf());
  EXPECT_EQ(Window().versionText->text, Manager().versionCode);

  Close();
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Window().cvDownloadNewDot->ActiveSelf()) << "both marks are gone after the first opening";
}

TEST_F(SettingsWindowTest, EverySettingChangedByTapsSurvivesARestart) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  ASSERT_NO_FATAL_FAILURE(Open());
  // Music and effects have one button each, and a tap flips it, so from the default "ON" this tap
  // gives "OFF". The settings below have a button for each choice, and the tap goes to the choice
  // wanted.
  TapState(Window().bgmButton);
  TapState(Window().seButton);
  TapState(Window().notificationONButton);
  TapState(Window().accelorometerOff);
  TapState(Window().loadingThemeBlackButton);
  TapState(Window().teleportEffectDarkeningButton);
  // Each pair shows its new choice at once.
  EXPECT_EQ(State(Window().notificationONButton), "ON");
  EXPECT_EQ(State(Window().notificationOFFButton), "OFF");
  EXPECT_EQ(State(Window().accelorometerOn), "OFF");
  EXPECT_EQ(State(Window().accelorometerOff), "ON");
  EXPECT_EQ(State(Window().loadingThemeWhiteButton), "OFF");
  EXPECT_EQ(State(Window().loadingThemeBlackButton), "ON");
  // The volumes drop with the tap itself, while the window is still open; only the storing of the
  // two flags waits for the close.
  EXPECT_EQ(Manager().bgmPlayer->Volume(), 0);
  EXPECT_EQ(Manager().sePlayer->Volume(), 0);
  // Switching the accelerometer off has to set both flags, and switching it on again at the end of
  // the test has to clear both.
  EXPECT_TRUE(AccelerometerControl::Instance()->disabled);
  EXPECT_TRUE(AccelerometerControl::Instance()->paused);
  // The teleport effect is held as an enum value, but the loading theme as the fade colour itself,
  // so choosing "Black" is seen in the live game as darkLoadingThemeColor.
  EXPECT_EQ(Manager().effect, GlobalManager::TeleportEffect::Darkening);
  EXPECT_EQ(Manager().colorToFade, GlobalManager::darkLoadingThemeColor);
  Screenshot("settings-window-changed");
  // The music and effect flags are stored as the window closes.
  ASSERT_NO_FATAL_FAILURE(Close());

  ASSERT_NO_FATAL_FAILURE(Restart());
  // Keys and values are written out as literals because they are the saved format: a change to
  // either in the game fails here. The formats differ, with "n" for music and effects switched off
  // but "ON" and "OFF" for notifications and the accelerometer.
  EXPECT_EQ(Stored("BGM_ON"), "n");
  EXPECT_EQ(Stored("SFX_ON"), "n");
  EXPECT_EQ(Stored("NOTIFICATION"), "ON");
  EXPECT_EQ(Stored("ACCEC"), "OFF");
  EXPECT_EQ(Stored("Loading Theme"), "Black");
  EXPECT_EQ(Stored("Teleport Effect"), "Darkening");
  // These are read before the settings window is opened again, so the start of the game has to
  // apply the stored choices without help from the window.
  EXPECT_EQ(Manager().bgmPlayer->Volume(), 0);
  EXPECT_EQ(Manager().effect, GlobalManager::TeleportEffect::Darkening);
  EXPECT_EQ(Manager().colorToFade, GlobalManager::darkLoadingThemeColor);
  EXPECT_TRUE(AccelerometerControl::Instance()->disabled);

  // Opening now checks the other direction: the buttons must take their states from the restored
  // settings and not from the defaults seen on a first opening.
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(State(Window().bgmButton), "OFF");
  EXPECT_EQ(State(Window().seButton), "OFF");
  EXPECT_EQ(State(Window().notificationONButton), "ON");
  EXPECT_EQ(State(Window().notificationOFFButton), "OFF");
  EXPECT_EQ(State(Window().accelorometerOn), "OFF");
  EXPECT_EQ(State(Window().accelorometerOff), "ON");
  EXPECT_EQ(State(Window().loadingThemeBlackButton), "ON");
  EXPECT_EQ(State(Window().teleportEffectFlashingButton), "OFF");
  EXPECT_EQ(State(Window().teleportEffectDarkeningButton), "ON");

  // And back: switching notifications off again cancels what was scheduled and lights the pair.
  TapState(Window().notificationOFFButton);
  TapState(Window().accelorometerOn);
  // Read while the window is still open: the notification choice is stored at the tap, not at the
  // close as the music and effect flags are.
  EXPECT_EQ(Stored("NOTIFICATION"), "OFF");
  EXPECT_EQ(State(Window().notificationONButton), "OFF");
  EXPECT_FALSE(AccelerometerControl::Instance()->disabled);
  EXPECT_FALSE(AccelerometerControl::Instance()->paused);
}

TEST_F(SettingsWindowTest, ALanguageChangeTakesEffectAtOnceAndStays) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  // One memory owned, so that the island shows its memory bar with its caption.
  Aerivale::GameSave::currentSave->AddToMemoryList("Memory_001");
  // The memory was put straight into the save, so the island's progress bar is refreshed by hand
  // before its caption is read.
  MainUI::Instance()->RefreshMemoryProgress();
  ASSERT_NO_FATAL_FAILURE(Open());
  // This pointer is used across both language changes, so the test relies on the same text widget
  // being given new words in place. Its last use comes before Restart, which ends the game it
  // belongs to.
  auto* title = Window().windowFrame->GetObject().Find("Title")->Get<engine::Text>();
  EXPECT_EQ(title->text, "Settings");
  auto* memoryTitle = MainUI::Instance()->memorySeedProgressTitle.Get();
  // A copy of the words, not a reference, since the widget's own text is about to change and the
  // two are compared later.
  const std::string hudBefore = memoryTitle->text;
  const std::string privacyBefore =
      Window().privacyPolicyParent->Children().front()->Get<engine::Text>()->text;

  // Unlike the other two language buttons, this one changes nothing by itself: it opens a further
  // window, and the language changes when an entry there is tapped.
  TapState(Window().etcButton);
  ASSERT_TRUE(RunUntilReady(*Window().moreLanguageWindow));
  Screenshot("settings-more-languages-eng");
  TapWidget(*Window().moreLanguageWindow->GetObject().Find("Frame/Languages/SC"));
  // Choosing a language closes the list without a tap on its close button; the second visit below
  // leaves through "Frame/Close" instead.
  ASSERT_TRUE(RunUntil([&] { return !Window().moreLanguageWindow->GetObject().ActiveSelf(); }));
  RunFor(0.3);

  EXPECT_EQ(Manager().currentLanguage, "SC");
  EXPECT_EQ(Stored("Language"), "SC");
  EXPECT_EQ(title->text, "设置") << "the window's own texts change at once";
  EXPECT_NE(memoryTitle->text, hudBefore) << "so do the island's";
  EXPECT_NE(Window().privacyPolicyParent->Children().front()->Get<engine::Text>()->text, privacyBefore);
  // Neither traditional Chinese nor English: only the "other" button lights.
  EXPECT_EQ(State(Window().etcButton), "active");
  EXPECT_EQ(State(Window().tcButton), "inactive");
  EXPECT_EQ(State(Window().engButton), "inactive");
  TapState(Window().etcButton);
  ASSERT_TRUE(RunUntilReady(*Window().moreLanguageWindow));
  Screenshot("settings-more-languages-sc");
  TapWidget(*Window().moreLanguageWindow->GetObject().Find("Frame/Close"));
  ASSERT_TRUE(RunUntil([&] { return !Window().moreLanguageWindow->GetObject().ActiveSelf(); }));

  // Coming from "SC", this also shows that a direct button takes the light away from the "other"
  // button. The checks follow the tap without a further wait.
  TapState(Window().tcButton);
  EXPECT_EQ(Manager().currentLanguage, "TC");
  EXPECT_EQ(State(Window().tcButton), "active");
  EXPECT_EQ(State(Window().etcButton), "inactive");
  EXPECT_EQ(title->text, "設定");
  ASSERT_NO_FATAL_FAILURE(Close());

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Manager().currentLanguage, "TC");
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(State(Window().tcButton), "active");
}

// Each line of the text is one paragraph, the blank lines between its sections included.
TEST_F(SettingsWindowTest, ThePrivacyPolicyIsOneParagraphPerLine) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  // The paragraphs are read before the window is opened, so they have to be in place once the
  // island is up.
  auto& paragraphs = Window().privacyPolicyParent->Children();
  // An assertion and not an expectation, because the lines below index the children directly; too
  // short a list has to end the test here.
  ASSERT_GT(paragraphs.size(), 3u);
  EXPECT_NE(paragraphs[0]->Get<engine::Text>()->text, "");
  // The text is split at each line break and empty pieces are kept: "A", a blank line and "B" give
  // three children, "A", "" and "B". Dropping the empty one would move every later paragraph up by
  // one.
  EXPECT_EQ(paragraphs[1]->Get<engine::Text>()->text, "") << "the blank line after the opening";
  EXPECT_NE(paragraphs[2]->Get<engine::Text>()->text, "");
  ASSERT_NO_FATAL_FAILURE(Open());
  TapWidget(*Window().windowFrame->GetObject().Find("General/Texts/Privacy Policy"));
  // The reading window is found by walking up from the paragraphs' parent, so it does not need a
  // field of its own in the settings window.
  auto* reading = Window().privacyPolicyParent->GetInParent<UIWindow>();
  ASSERT_NE(reading, nullptr);
  ASSERT_TRUE(RunUntilReady(*reading));
  Screenshot("settings-privacy-eng");
}

// A pack on the device: the voice switch shows, and the voice window chooses among the packs.
TEST_F(SettingsWindowTest, TheVoiceWindowChoosesAmongThePacksOnTheDevice) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  const auto jp = std::filesystem::path(GlobalManager::GetPersistenDataPath()) / "DLCs" / "jp";
  std::filesystem::create_directories(jp);
  // A pack counts as present when its folder holds a file named "cv". It is written after the
  // island has started, so the window cannot rely on a search made at startup.
  std::ofstream(jp / "cv") << "pack";
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(Window().cvButton->GetObject().ActiveSelf());
  EXPECT_FALSE(Window().cvUndownloadedState->GetObject().ActiveSelf());
  EXPECT_EQ(State(Window().cvButton), "ON");
  TapState(Window().cvButton);
  EXPECT_EQ(Stored("CV"), "OFF");

  TapWidget(Window().cvDownloadButton->GetObject());
  ASSERT_TRUE(RunUntilReady(*Window().cvDownloadWindow));
  // The label tells what a tap will do: "设定" (set) for the pack on the device, "下载" (download) for
  // the missing one. After the choice it reads "已设定" (already set). The labels are Chinese even
  // though the game runs in "ENG".
  EXPECT_EQ(Window().cvDownloadJPText->text, "设定");
  EXPECT_EQ(Window().cvDownloadSCText->text, "下载");
  // With the pack already present, the tap makes it the voice at once, with no download and no
  // question.
  TapWidget(Window().cvDownloadJPButton->GetObject());
  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), "jp");
  EXPECT_EQ(Window().cvDownloadJPText->text, "已设定");
  EXPECT_EQ(Window().cvDownloadJPButton->GetObject().Get<engine::Image>()->sprite, Window().settingOn);
  RunFor(0.2);
  Screenshot("settings-voice-pack-chosen");
}

// The two cloud buttons run the cloud copy's own flows; the sign-in they need shows in the
// account line at once.
TEST_F(SettingsWindowTest, TheCloudButtonsAskAboutTheCloudCopyAndTheSignInShows) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  ASSERT_NO_FATAL_FAILURE(Open());
  // The precondition of the test: were the player signed in already, the account line appearing
  // later would prove nothing.
  ASSERT_FALSE(platform::GameServices::Instance().SignedIn());
  EXPECT_FALSE(Window().userName->GetObject().ActiveSelf());
  auto& dialog = *MainUI::Instance()->confirmation;
  TapWidget(*Window().windowFrame->GetObject().Find("General/Cloud Save/Back Up"));
  // The confirmation window is shared by different questions, so the wait looks at the words as
  // well as at whether the window is ready.
  ASSERT_TRUE(RunUntil(
      [&] { return Ready(dialog) && dialog.content->text == "Keep a copy of this island in the cloud?"; }));
  EXPECT_TRUE(Window().userName->GetObject().ActiveSelf()) << "signed in on the way";
  EXPECT_EQ(Window().userName->text, platform::GameServices::Instance().LocalPlayerName());
  EXPECT_TRUE(Window().logOutButton->GetObject().ActiveSelf());
  // Declining the copy does not undo the sign-in: the log-out button is still there to be tapped
  // below.
  TapWidget(dialog.noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !dialog.GetObject().ActiveSelf(); }));
  Screenshot("settings-window-signed-in");

  // This logout acts at once, while the one in the China edition asks first.
  TapWidget(Window().logOutButton->GetObject());
  EXPECT_FALSE(platform::GameServices::Instance().SignedIn());
  EXPECT_FALSE(Window().userName->GetObject().ActiveSelf());
}

// Only the pages whose address is configured are offered, and a tap opens the page in the browser.
class SettingsPagesTest : public SettingsWindowTest {
 protected:
  SettingsPagesTest() {
    bin_ = std::filesystem::path(DataFolder()) / "bin";
    std::filesystem::create_directories(bin_);
    // The script writes to "opened.tmp" and then renames it, so once "opened" exists it holds the
    // whole address. Writing straight to "opened" could let the test read an empty or half-written
    // file. The printf adds no line break, which keeps the exact comparison in the test valid.
    std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (bin_ / "opened.tmp").string()
                                     << "' && mv '" << (bin_ / "opened.tmp").string() << "' '"
                                     << (bin_ / "opened").string() << "'\n";
    // A new file is not executable by default, and the search along the PATH would pass it over.
    std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string, since a later setenv may invalidate what getenv returned and the
    // destructor still needs the old value.
    oldPath_ = std::getenv("PATH");
    // The old folders stay behind the new one because the script itself needs "mv" from them.
    setenv("PATH", (bin_.string() + ":" + oldPath_).c_str(), 1);
  }
  // The environment belongs to the whole process, so without this the tests that run later would
  // still find the script.
  ~SettingsPagesTest() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::string Opened() {
    const auto file = bin_ / "opened";
    // The result of the wait is not checked: if no page is opened in time, the file cannot be
    // read, the returned string is empty, and the caller's comparison fails.
    RunUntil([&] { return std::filesystem::exists(file); }, 5);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path bin_;
  std::string oldPath_;
};

TEST_F(SettingsPagesTest, OnlyConfiguredPagesAreOfferedAndATapOpensOne) {
  // The addresses are set before the game starts, because the row of pages is already decided when
  // the island is up, as the next test shows.
  config.linkBlog = "https://blog.aerivale.example/";
  config.linkMicroblog = "https://micro.aerivale.example/aerivale";
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* pages = Window().windowFrame->GetObject().Find("General/Pages");
  ASSERT_NE(pages, nullptr);
  // A page without an address has no button object at all, rather than a hidden one, so the check
  // is for null and not for an inactive object.
  EXPECT_EQ(pages->Find("settings-video"), nullptr);
  EXPECT_EQ(pages->Find("settings-chat"), nullptr);
  ASSERT_NE(pages->Find("settings-blog"), nullptr);
  ASSERT_NE(pages->Find("settings-microblog"), nullptr);
  Screenshot("settings-window-pages");
  TapWidget(*pages->Find("settings-microblog"));
  EXPECT_EQ(Opened(), "https://micro.aerivale.example/aerivale");
}

TEST_F(SettingsWindowTest, WithoutAnyPageConfiguredThePagesLineIsLeftOut) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  EXPECT_EQ(Window().windowFrame->GetObject().Find("General/Pages"), nullptr);
}

// The China edition's account is the publisher's: the real-name status, and a logout that asks
// first and closes the game.
TEST_F(SettingsWindowTest, TheChinaEditionShowsThePublishersAccountAndAsksBeforeTheLogout) {
  // The edition has to be chosen before the game is started.
  config.forChina = true;
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ZENDO"));
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* publisherRow = Window().windowFrame->GetObject().Find("General/Publisher Account");
  ASSERT_NE(publisherRow, nullptr);
  EXPECT_TRUE(publisherRow->ActiveSelf());
  EXPECT_FALSE(Window().userName->GetObject().ActiveSelf()) << "no game-services line in this edition";
  EXPECT_TRUE(Window().zendoUserRealNameStatus->GetObject().ActiveSelf());
  // The expected words are worked out from the SDK's own flags, so the test holds for whichever
  // account state the SDK reports. Unverified gives "ZENDO_NotRealName" whatever isAdult says;
  // verified and adult gives "ZENDO_RealNameAdult".
  EXPECT_EQ(
      Window().zendoUserRealNameStatus->text,
      LocalizationManager::GetValue(
          ZendoSDKInterface::Instance()->realNameVerified
              ? (ZendoSDKInterface::Instance()->isAdult ? "ZENDO_RealNameAdult" : "ZENDO_RealNameNotAdult")
              : "ZENDO_NotRealName"));
  EXPECT_FALSE(Window().zendoUserName->GetObject().ActiveSelf());
  EXPECT_FALSE(Window().zendoUserGameTimeLeft->GetObject().ActiveSelf());
  // The edition reads the texts in simplified Chinese, whatever its language code.
  EXPECT_EQ(
      Window().privacyPolicyParent->Children().front()->Get<engine::Text>()->text.rfind("《Aerivale》", 0),
      0u);
  Screenshot("settings-window-china");

  auto& dialog = *MainUI::Instance()->confirmation;
  TapWidget(Window().zendoLgOutButton->GetObject());
  ASSERT_TRUE(RunUntilReady(dialog));
  EXPECT_EQ(dialog.content->text, LocalizationManager::GetValue("ZENDO_Logout"));
  // With the close button hidden, the player has to answer with yes or no.
  EXPECT_FALSE(dialog.closeButton->GetObject().ActiveSelf());
  TapWidget(dialog.noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !dialog.GetObject().ActiveSelf(); }));
  EXPECT_FALSE(engine::World::Instance().QuitRequested());

  // Asked a second time to show that a "no" leaves the logout usable and that only the "yes"
  // requests the quit.
  TapWidget(Window().zendoLgOutButton->GetObject());
  ASSERT_TRUE(RunUntilReady(dialog));
  TapWidget(dialog.yesButton->GetObject());
  EXPECT_TRUE(engine::World::Instance().QuitRequested());
}

// The voice window downloads a missing pack through the game's one download flow: the pack
// downloaded and confirmed becomes the voice, and a failed one changes nothing.
class SettingsVoiceDownloadTest : public SettingsWindowTest {
 protected:
  // Sets up a local server holding the Japanese pack and points the game's storage address at it.
  // All of this happens before a test starts the game, so the configuration is in place by then.
  SettingsVoiceDownloadTest() {
    platform::desktop::LocalServicesSettings settings;
    settings.folder = DataFolder() + "/server";
    server = std::make_unique<platform::desktop::LocalServices>(settings);
    // The ASSERT macros return from the function and so cannot be used in a constructor;
    // ADD_FAILURE records the error without returning.
    if (auto error = server->Start()) ADD_FAILURE() << *error;
    // The name "mvrq" has to match the folder under "buckets" below, or the server would look for
    // the archive in another place.
    config.storagePublicAddress = server->PublicAddress("mvrq");
    // The archive holds the pack as the game keeps it: one file "cv".
    const auto archive = testing_support::WriteTestPackage("cv-archive", {{"cv", "voice pack"}});
    // The key ends in "cv/Android/jp/cv.zip", and no archive is stored for another language, so
    // "jp" is the one voice these tests can download.
    const auto key =
        std::filesystem::path(DataFolder()) / "server" / "buckets" / "mvrq" / "cv/Android/jp/cv.zip";
    // copy_file does not create missing folders, so the parents are made first.
    std::filesystem::create_directories(key.parent_path());
    std::filesystem::copy_file(archive, key);
  }
  DownloadWindow& Download() { return *Manager().downloadWindow; }
  // The window can be up while the download still runs, without its buttons. Waiting for the
  // control group as well makes sure that there is a question to answer before a test reads the
  // text or taps yes or no.
  bool Asking() { return Ready(Download()) && Download().controlGroup->ActiveInHierarchy(); }
  void OpenVoices() {
    ASSERT_NO_FATAL_FAILURE(Open());
    TapWidget(Window().cvDownloadButton->GetObject());
    ASSERT_TRUE(RunUntilReady(*Window().cvDownloadWindow));
  }

  // Owned by the fixture, so the server answers for the whole test. As a member of the derived
  // class it is destroyed before the harness.
  std::unique_ptr<platform::desktop::LocalServices> server;
};

TEST_F(SettingsVoiceDownloadTest, ADownloadedPackConfirmedBecomesTheVoice) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  // The Chinese pack is on the device already.
  const auto sc = std::filesystem::path(GlobalManager::GetPersistenDataPath()) / "DLCs" / "sc";
  std::filesystem::create_directories(sc);
  std::ofstream(sc / "cv") << "pack";
  ASSERT_NO_FATAL_FAILURE(OpenVoices());
  EXPECT_EQ(Window().cvDownloadJPText->text, "下载");

  TapWidget(Window().cvDownloadJPButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  EXPECT_EQ(Download().content->text, LocalizationManager::GetValue("Download_Succeed"));
  // The pack is on the device before the player answers; the "yes" below decides only whether it
  // becomes the voice.
  EXPECT_TRUE(GlobalManager::HasCV("jp"));
  TapWidget(Download().yesButton->GetObject());
  // Both flags are awaited, so that the checks run after the closing animation has ended.
  ASSERT_TRUE(RunUntil([&] { return !Download().open && !Download().animating; }));

  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), "jp");
  EXPECT_EQ(Window().cvDownloadJPText->text, "已设定");
  // The pack that was there from the start is offered but not chosen, which shows that only the
  // confirmed one is marked as set.
  EXPECT_EQ(Window().cvDownloadSCText->text, "设定");
  EXPECT_EQ(Window().cvDownloadJPButton->GetObject().Get<engine::Image>()->sprite, Window().settingOn);
  RunFor(0.3);
  Screenshot("settings-voice-downloaded");
}

TEST_F(SettingsVoiceDownloadTest, AFailedDownloadOffersToTryAgainAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  // Kept as a copy from before the attempt, so the test does not depend on which voice a new save
  // starts with.
  const std::string voiceBefore = Aerivale::GameSave::currentSave->cvLang();
  ASSERT_NO_FATAL_FAILURE(OpenVoices());
  // From here on the server answers with HTTP status 503. The archive itself is in place, so the
  // failure comes from the answer and not from a missing file.
  server->SetFault(platform::desktop::LocalServices::Fault::Status, 503);
  TapWidget(Window().cvDownloadJPButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  EXPECT_EQ(Download().content->text, LocalizationManager::GetValue("Redownload_Hint2"));
  // Declining the new attempt has to leave everything as it was: no pack on the device, the same
  // voice in the save, and the label still offering the download.
  TapWidget(Download().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Download().open && !Download().animating; }));
  EXPECT_FALSE(GlobalManager::HasCV("jp"));
  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), voiceBefore);
  EXPECT_EQ(Window().cvDownloadJPText->text, "下载");
  EXPECT_TRUE(Window().cvUndownloadedState->GetObject().ActiveSelf());
}

// The windows at the shapes the layout is made for, in both written languages: each panel lies
// whole on the screen, and the pictures are kept to be looked at.
struct Shape {
  // Goes into both the picture names and the test names. It repeats for each language, so it
  // identifies a case only together with the language.
  const char* name;
  int width, height;
  const char* language;
};

class SettingsWindowLookTest : public testing_support::GameHarness,
                               public testing::WithParamInterface<Shape> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so the screen size can already
  // be passed to the harness here.
  SettingsWindowLookTest() : GameHarness(GetParam().width, GetParam().height) {}

  void ExpectOnScreen(const UIWindow& window) {
    auto* canvas = engine::Canvas::Of(window.GetObject());
    // The frame is measured in screen coordinates, the same ones as the shape's width and height.
    // On the 1024 by 768 shape a frame at x 100 and 824 wide ends at 924 and passes; one 950 wide
    // ends at 1050 and fails. Touching an edge is allowed.
    const engine::Rect frame = canvas->ScreenRect(*window.windowFrame);
    // Expectations and not assertions, so one run reports every side that sticks out, with the
    // window's name.
    EXPECT_GE(frame.x, 0) << window.GetObject().name;
    EXPECT_GE(frame.y, 0) << window.GetObject().name;
    EXPECT_LE(frame.x + frame.width, GetParam().width) << window.GetObject().name;
    EXPECT_LE(frame.y + frame.height, GetParam().height) << window.GetObject().name;
  }
  void Shoot(const UIWindow& window, const std::string& what) {
    // The frame is measured only once the window is ready; during the opening animation its place
    // and size need not be the final ones.
    ASSERT_TRUE(RunUntilReady(window));
    RunFor(0.3);
    ExpectOnScreen(window);
    // The name joins window, language and shape, as in "settings-voice-SC-4x3", so the six runs do
    // not overwrite each other's pictures.
    Screenshot(std::string("settings-") + what + "-" + GetParam().language + "-" + GetParam().name);
  }
  void CloseBy(UIWindow& window) {
    TapWidget(*window.windowFrame->GetObject().Find("Close"));
    ASSERT_TRUE(RunUntil([&] { return !window.GetObject().ActiveSelf(); }));
  }
};

TEST_P(SettingsWindowLookTest, EachWindowLiesWholeOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland(GetParam().language));
  auto& settings = *SettingsWindow::Instance();
  TapWidget(*settings.settingButtonNewDot->Parent());
  ASSERT_NO_FATAL_FAILURE(Shoot(settings, "window"));

  TapWidget(settings.cvDownloadButton->GetObject());
  ASSERT_NO_FATAL_FAILURE(Shoot(*settings.cvDownloadWindow, "voice"));
  // Closed before the next step, because the next tap goes to a button of the settings window,
  // which stays open underneath throughout.
  ASSERT_NO_FATAL_FAILURE(CloseBy(*settings.cvDownloadWindow));

  TapWidget(settings.etcButton->GetObject());
  ASSERT_NO_FATAL_FAILURE(Shoot(*settings.moreLanguageWindow, "languages"));
  ASSERT_NO_FATAL_FAILURE(CloseBy(*settings.moreLanguageWindow));

  TapWidget(*settings.windowFrame->GetObject().Find("General/Texts/User Agreement"));
  // The agreement comes last and is left open, as nothing else has to be tapped after it.
  ASSERT_NO_FATAL_FAILURE(Shoot(*settings.userAgreementParent->GetInParent<UIWindow>(), "agreement"));
}

// Three shapes in two languages make six runs of the one test.
INSTANTIATE_TEST_SUITE_P(Shapes, SettingsWindowLookTest,
                         testing::Values(Shape{"16x9", 1280, 720, "ENG"}, Shape{"4x3", 1024, 768, "ENG"},
                                         Shape{"21x9", 1680, 720, "ENG"}, Shape{"16x9", 1280, 720, "SC"},
                                         Shape{"4x3", 1024, 768, "SC"}, Shape{"21x9", 1680, 720, "SC"}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, hence "ENG_16x9" with an underscore where the picture
                           // names have a hyphen. The shape alone would give each name twice.
                           return std::string(info.param.language) + "_" + info.param.name;
                         });

}  // namespace

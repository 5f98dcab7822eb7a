// From a cold start to the island, as a player goes through it: the splash, the language choice,
// the title page, the loading, and the error dialog when the tables or the save are broken.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "support/canvas_harness.h"
#include "support/game/game_harness.h"
#include "support/test_package.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class StartUpTest : public testing_support::GameHarness {
 protected:
  platform::SettingsStore& Settings() { return platform::SettingsStore::Instance(); }
  bool Shown(const engine::Weak<engine::Object>& object) { return object && object->ActiveInHierarchy(); }
  bool ChooserReady() {
    return Shown(Manager().chooseLanguage) && Manager().chooseLanguageCanvas->interactable;
  }
  engine::Object& LanguageButton(const std::string& code) {
    for (auto& [button, language] : Manager().languageButtons)
      if (language == code) return button->GetObject();
    throw std::runtime_error("no button for " + code);
  }
  bool TitleShown() {
    return Shown(Manager().titlePage) && Manager().fullScreenCoverCG->alpha <= 0 && !Manager().fading;
  }
};

TEST_F(StartUpTest, ANewPlayerChoosesALanguageAndReachesTheIsland) {
  Start();
  RunFor(1);
  EXPECT_TRUE(Shown(Manager().splashScreen));
  EXPECT_FALSE(Shown(Manager().chooseLanguage));
  Screenshot("start-splash");

  ASSERT_TRUE(RunUntil([&] { return ChooserReady(); }));
  Screenshot("start-language");
  TapWidget(LanguageButton("ENG"));
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  EXPECT_FALSE(Shown(Manager().chooseLanguage));
  EXPECT_EQ(Settings().GetString("Language"), "ENG");
  EXPECT_EQ(Manager().currentLanguage, "ENG");
  platform::SettingsStore onDisk;  // the choice is kept even if the game never quits cleanly
  onDisk.Open(Settings().Path());
  EXPECT_EQ(onDisk.GetString("Language"), "ENG");
  Screenshot("start-title");
  // No empty dandelion counter over the title: it comes with the island's count.
  EXPECT_FALSE(MainUI::Instance()->dandelionCounter->ActiveInHierarchy());

  TapWidget(*Manager().titlePage);
  ASSERT_TRUE(RunUntilIsland());
  Screenshot("start-island");
  EXPECT_TRUE(MainUI::Instance()->dandelionCounter->ActiveInHierarchy());
  EXPECT_EQ(MainUI::Instance()->ownDandelionText->text, "0");
  ASSERT_TRUE(Aerivale::GameSave::currentSave);
  EXPECT_TRUE(fs::exists(fs::path(DataFolder()) / "files" / "Saves" / "Game.sav"));
  EXPECT_FALSE(Shown(Manager().titlePage));
  EXPECT_THAT(Manager().errorReport, HasSubstr("Save Path: " + Aerivale::GameSave::savePath));
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The island's sky stands behind the choice at every shape of screen, with no edge of it in view.
class LanguageChooserShapeTest : public testing_support::GameHarness,
                                 public testing::WithParamInterface<testing_support::ScreenShape> {
 protected:
  LanguageChooserShapeTest() : GameHarness(GetParam().width, GetParam().height) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, LanguageChooserShapeTest, testing_support::ScreenShapes(),
                         testing_support::ScreenShapeName);

TEST_P(LanguageChooserShapeTest, TheSkyFillsTheScreen) {
  Start();
  auto& manager = Manager();
  ASSERT_TRUE(RunUntil([&] {
    return manager.chooseLanguage && manager.chooseLanguage->ActiveInHierarchy() &&
           manager.chooseLanguageCanvas->interactable;
  }));
  auto corners = [](const engine::Transform& at) {
    const engine::Rect rect = at.LocalRect();
    return std::pair{glm::vec2(at.TransformPoint(glm::vec3(rect.Min(), 0))),
                     glm::vec2(at.TransformPoint(glm::vec3(rect.Max(), 0)))};
  };
  engine::Object* sky = manager.chooseLanguage->Find("Sky");
  ASSERT_TRUE(sky);
  const auto [screenLow, screenHigh] = corners(manager.chooseLanguage->transform);
  const auto [skyLow, skyHigh] = corners(sky->transform);
  EXPECT_LE(skyLow.x, screenLow.x + 0.01f);
  EXPECT_LE(skyLow.y, screenLow.y + 0.01f);
  EXPECT_GE(skyHigh.x, screenHigh.x - 0.01f);
  EXPECT_GE(skyHigh.y, screenHigh.y - 0.01f);
  Screenshot(std::string("start-language-") + GetParam().name);
}

// The splash shows at once: the island behind it, whose pictures are decoded when first drawn,
// is drawn only once the logo is in and still.
TEST_F(StartUpTest, TheSplashIsDrawnAloneUntilItsLogoIsIn) {
  ASSERT_TRUE(HasDisplay());
  Start();
  RunFor(0.5);
  ASSERT_TRUE(Shown(Manager().splashScreen));
  const int alone = display().LastFrameStats().renderables;
  RunFor(1);
  EXPECT_TRUE(Shown(Manager().splashScreen));
  EXPECT_GT(display().LastFrameStats().renderables, alone + 10);
  EXPECT_LE(alone, 2);
}

TEST_F(StartUpTest, AStoredLanguageSkipsTheChooserAndOldCodesAreMended) {
  Settings().SetString("Language", "PT");
  Start();
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  EXPECT_FALSE(Shown(Manager().chooseLanguage));
  EXPECT_EQ(Manager().currentLanguage, "PTBRAZIL");
  EXPECT_EQ(Settings().GetString("Language"), "PTBRAZIL");
}

// The title's invitation breathes slowly, and at its faintest its letters still stand well apart
// from their pill.
TEST_F(StartUpTest, TheInvitationReadsOnItsPillThroughItsBreath) {
  Settings().SetString("Language", "ENG");
  Start();
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  const engine::Object* caption = Manager().titlePage->Find("Tap To Begin/Caption");
  ASSERT_NE(caption, nullptr);
  const engine::Rect area = engine::Canvas::Of(*caption)->ScreenRect(caption->transform);
  int faintest = 255;
  for (int look = 0; look < 16; ++look) {  // over a whole breath and more
    RunFor(0.2);
    int darkest = 255, lightest = 0;
    for (float y = area.y + area.height * 0.3f; y < area.y + area.height * 0.7f; y += 1)
      for (float x = area.x + area.width * 0.2f; x < area.x + area.width * 0.8f; x += 1) {
        const engine::Color32 c = Pixel(static_cast<int>(x), static_cast<int>(y));
        const int luma = (c.r * 3 + c.g * 6 + c.b) / 10;
        darkest = std::min(darkest, luma);
        lightest = std::max(lightest, luma);
      }
    faintest = std::min(faintest, lightest - darkest);
  }
  EXPECT_GE(faintest, 140) << "the letters against the pill at the breath's faintest";
}

// The tap selects the title's button, so the Return and Space keys would press it again while the
// title fades: the tables and the save are loaded once all the same.
TEST_F(StartUpTest, TheTitleLoadsTheIslandOnceHoweverOftenItIsPressed) {
  Settings().SetString("Language", "ENG");
  Start();
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  TapWidget(*Manager().titlePage);
  Key(engine::Key::Return);
  Key(engine::Key::Space);
  TapWidget(*Manager().titlePage);
  ASSERT_TRUE(RunUntilIsland());
  int loadings = 0;
  for (const auto& line : log.Lines()) {
    loadings += line.text.find("The title was tapped") != std::string::npos;
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  }
  EXPECT_EQ(loadings, 1);
}

// A main theme that cannot be decoded leaves the game silent: the start-up still goes on to the
// publisher's login, and the failure is logged once.
TEST_F(StartUpTest, AThemeThatFailsToDecodeLetsTheStartUpGoOnWithoutMusic) {
  config.forChina = true;
  // Mounted before the game's own packages, so its theme is the one found.
  const std::string broken =
      testing_support::WriteTestPackage("brokentheme", {{"MainBGM.ogg", "OggS, and then nothing"}});
  engine::Assets::Instance().Mount(engine::AssetPackage::Open(broken));
  Start();
  const bool loggedIn = RunUntil([&] { return Publisher().LoggedIn(); }, 20);
  engine::Assets::Instance().Unmount("brokentheme");
  ASSERT_TRUE(loggedIn) << "the start-up waits for a theme that never comes";
  EXPECT_TRUE(Publisher().AccountChangeClosed());
  EXPECT_FALSE(Manager().mainBGM);
  EXPECT_FALSE(Manager().bgmPlayer->Clip());
  int errors = 0;
  for (const auto& line : log.Lines())
    errors += line.level == engine::LogLevel::Error && line.text.find("MainBGM") != std::string::npos;
  EXPECT_EQ(errors, 1);
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  TapWidget(*Manager().titlePage);
  EXPECT_TRUE(RunUntilIsland());
}

// The save is copied from the older folder once: the mark of the copy is on disk before the player
// plays, so a game killed before any other write does not copy the old save over the new again.
TEST_F(StartUpTest, AMigratedSaveIsMarkedOnDiskAtOnce) {
  StartOnIsland();
  const fs::path oldFolder = fs::path(DataFolder()) / "Saves";
  fs::create_directories(oldFolder);
  fs::copy_file(fs::path(DataFolder()) / "files" / "Saves" / "Game.sav", oldFolder / "Game.sav");
  Restart();
  EXPECT_EQ(Settings().GetString("Save Migrated"), "YES");
  platform::SettingsStore onDisk;
  onDisk.Open(Settings().Path());
  EXPECT_EQ(onDisk.GetString("Save Migrated"), "YES");
}

class EditionStartUpTest : public StartUpTest, public testing::WithParamInterface<bool> {};

// The splash lasts 3 s in the store edition; the China edition shows the publisher's logo and
// the health notice first, 8.5 s in all, and never asks for a language.
TEST_P(EditionStartUpTest, TheSplashLastsAsLongAsItsEditionAsks) {
  const bool china = GetParam();
  config.forChina = china;
  if (!china) Settings().SetString("Language", "SC");
  Start();
  const double started = engine::Time::Now();
  if (china) {
    RunFor(2);
    Screenshot("start-china-publisher");
    RunFor(2.75);
    Screenshot("start-china-health-notice");
  }
  ASSERT_TRUE(RunUntil([&] { return !Shown(Manager().splashScreen); }));
  // The splash picture fades for its last second; the routine then waits one second more.
  EXPECT_NEAR(engine::Time::Now() - started, china ? 8.5 : 3.0, 0.1);
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  EXPECT_FALSE(Shown(Manager().chooseLanguage));
  if (china) {
    EXPECT_EQ(Settings().GetString("Language"), "ZENDO");
    Screenshot("start-title-china");
  }
}

// The China edition's play-time limits count the time played on the island, in total and today;
// the store edition counts none.
TEST_P(EditionStartUpTest, OnlyTheChinaEditionCountsTheTimePlayed) {
  const bool china = GetParam();
  config.forChina = china;
  StartOnIsland("SC");
  auto save = Aerivale::GameSave::currentSave;
  ASSERT_TRUE(save);
  const float total = save->accumulateLoginSeconds, today = save->accumulateDailyLoginSeconds;
  RunFor(10);
  EXPECT_NEAR(save->accumulateLoginSeconds - total, china ? 10 : 0, 0.1);
  EXPECT_NEAR(save->accumulateDailyLoginSeconds - today, china ? 10 : 0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionStartUpTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "China" : "Store"; });

// The opener the game runs for a mail link, replaced by a script that writes down its address.
class MailLinkTest : public StartUpTest {
 protected:
  MailLinkTest() {
    fs::path bin = fs::path(DataFolder()) / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (bin / "opened").string()
                                    << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    oldPath_ = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    config.makerMail = "letters@aerivale.example";
  }
  ~MailLinkTest() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::string Opened() {
    fs::path file = fs::path(DataFolder()) / "bin" / "opened";
    RunUntil([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 5);
    return platform::ReadWholeFile(file.string()).value_or("");
  }
  ConfirmationWindow& Dialog() { return *MainUI::Instance()->confirmation; }

 private:
  std::string oldPath_;
};

TEST_F(MailLinkTest, ABrokenTableEndsInTheErrorDialogWhoseMailCarriesTheReport) {
  Settings().SetString("Language", "ENG");
  Start();
  // A table that lacks the columns its loader defines.
  Manager().tables["planets"] = "ID,Name\nPlanet_01,Fluffwood\n";
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  TapWidget(*Manager().titlePage);
  ASSERT_TRUE(RunUntilReady(Dialog()));
  Screenshot("start-error-dialog");
  EXPECT_FALSE(Manager().loadCompleted);
  EXPECT_EQ(Dialog().content->text, LocalizationManager::GetValue("SomeShitHappened"));
  EXPECT_EQ(Dialog().yesName->text, "Send the report by mail");

  TapWidget(Dialog().yesButton->GetObject());
  const std::string link = Opened();
  EXPECT_THAT(link, HasSubstr("mailto:letters@aerivale.example?subject=Error%20Report%20from%20"));
  EXPECT_THAT(link, HasSubstr("&body=Save%20Path%3A%20"));
  EXPECT_THAT(link, testing::Not(HasSubstr("+")));
  EXPECT_TRUE(Ready(Dialog())) << "the dialog stays, so the report can be sent again";
}

TEST_F(MailLinkTest, ASaveThatCannotBeReadIsReportedAndKept) {
  Settings().SetString("Language", "ENG");
  const fs::path saves = fs::path(DataFolder()) / "files" / "Saves";
  fs::create_directories(saves);
  // The first bytes of a stream, cut off.
  const char bytes[] = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x0c\x02\x00";
  const std::string cut(bytes, sizeof bytes - 1);
  std::ofstream(saves / "Game.sav", std::ios::binary) << cut;
  Start();
  ASSERT_TRUE(RunUntil([&] { return TitleShown(); }));
  TapWidget(*Manager().titlePage);
  ASSERT_TRUE(RunUntilReady(Dialog()));
  EXPECT_FALSE(Manager().loadCompleted);
  const auto& report = Manager().errorReport;
  ASSERT_THAT(report, HasSubstr("Save Path: "));
  EXPECT_LT(report.find("Save Path: "), report.find("The save file could not be read."));
  EXPECT_EQ(platform::ReadWholeFile((saves / "Game.sav").string()).value_or(""), cut)
      << "an unreadable save is never overwritten";
}

}  // namespace

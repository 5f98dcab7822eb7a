// What the shell gives every scene once the island is up: input blocking, the full-screen cover
// and its fades, scene loads that wait for the new scene, the music themes and the effects, and
// the writes and notifications at pause and quit.
#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/assets/asset_package_manager.h"
#include "home/achievement_page.h"
#include "home/main_ui.h"
#include "platform/device/local_notifications.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Every test begins on the running English island, since the constructor starts it, and then calls
// the global manager directly and steps simulated time to watch the effects. Checks made straight
// after a call, with no frame between, pin down what happens at once; those after RunFor pin down
// what a routine does over time. The tests share the manager's cover, its input block, its music
// player and its pending save, as well as the save file and settings store that the later ones
// read back.
class ShellServicesTest : public testing_support::GameHarness {
 protected:
  ShellServicesTest() { StartOnIsland("ENG"); }
  GlobalManager& gm() { return Manager(); }
  bool Shown(engine::Component* component) { return component && component->GetObject().ActiveSelf(); }
  fs::path SaveFile() const { return fs::path(DataFolder()) / "files" / "Saves" / "Game.sav"; }
  std::vector<std::string> ScheduledTexts() {
    std::vector<std::string> texts;
    for (const auto& scheduled : platform::LocalNotifications::Instance().Scheduled())
      texts.push_back(scheduled.notification.text);
    return texts;
  }
};

TEST_F(ShellServicesTest, TheIslandWithANoticeShowing) {
  Aerivale::NotificationController::Instance()->AddNotification(
      Aerivale::Notification("TravelBack", LocalizationManager::GetValue("Back_Desc"), 1));
  // Long enough for the banner to have come in and short enough that its one second of rest is
  // still being counted.
  RunFor(0.6);
  Screenshot("shell-island-notice");
  EXPECT_TRUE(Aerivale::NotificationController::Instance()->startCountTime);
}

TEST_F(ShellServicesTest, APackageAskedForByAddressGoesThroughTheGamesHttpClient) {
  auto* packages = Tavrin::AssetPackageManager::Instance();
  ASSERT_NE(packages, nullptr) << "the shell keeps no asset-package manager";
  bool loaded = false;
  std::string failure;
  // The ftp scheme is refused by the client itself, so the failure arrives through the callback
  // without any network.
  packages->StartRoutine(packages->LoadAssetPackageFromURI(
      "ftp://packages.invalid/sheet_header", [&](std::shared_ptr<engine::AssetPackage>) { loaded = true; },
      [&](const std::string& text) { failure = text; }));
  RunFor(0.5);
  EXPECT_FALSE(loaded);
  EXPECT_THAT(failure, testing::HasSubstr("not an http or https address")) << "the client's own words";
}

TEST_F(ShellServicesTest, AFadeRequestedWhileAnotherRunsIsDroppedWithItsCallback) {
  int first = 0, second = 0;
  gm().ScreenFadeInColor(gm().colorToFade, 1, [&] { ++first; }, true);
  // The second request differs in both colour and callback, so either one showing up later would
  // reveal that it had been queued or had replaced the first.
  gm().ScreenFadeInColor(engine::Color::Black(), 1, [&] { ++second; }, false);
  EXPECT_TRUE(gm().InputIsBlocked()) << "an animated fade blocks input";
  RunFor(0.5);
  Screenshot("shell-fade-with-loading");
  // With the half second before, this makes 1.2 s, past the end of the one-second fade.
  RunFor(0.7);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(gm().InputIsBlocked());
  EXPECT_FLOAT_EQ(gm().fullScreenCoverCG->alpha, 1);
  EXPECT_EQ(gm().fullScreenCover->color, engine::Color::White()) << "the theme's colour, white";
}

TEST_F(ShellServicesTest, AnInstantFadeShowsTheLoadingDisplayAndCallsBackAtOnce) {
  int called = 0;
  gm().ScreenFadeInColor(gm().colorToFade, 0, [&] { ++called; }, true);
  // No frame has run since the call, so the callback came from inside it.
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Shown(gm().loadIcon.Get()));
  EXPECT_TRUE(Shown(gm().loadText.Get()));
  EXPECT_FALSE(gm().InputIsBlocked()) << "an instant fade does not block input";

  // Going out animated, the caller's work comes first and the display goes afterwards.
  bool displayDuringCallback = false;
  // The callback records whether the loading icon is still up at the moment it runs; the checks
  // afterwards show it hidden, which fixes the order of the two.
  gm().ScreenFadeOutColor(
      gm().colorToFade, 1, [&] { displayDuringCallback = Shown(gm().loadIcon.Get()); }, true);
  RunFor(1.2);
  EXPECT_TRUE(displayDuringCallback);
  EXPECT_FALSE(Shown(gm().loadIcon.Get()));
  EXPECT_FALSE(Shown(gm().loadText.Get()));
  EXPECT_FLOAT_EQ(gm().fullScreenCoverCG->alpha, 0);
}

TEST_F(ShellServicesTest, InputBlockingIsOneFlagNotACount) {
  gm().BlockInput();
  gm().BlockInput();
  EXPECT_TRUE(gm().uiBlock->ActiveSelf());
  // A single unblock undoes both blocks. Callers that overlap cannot rely on nesting: the first to
  // unblock frees input for all of them.
  gm().UnblockInput();
  EXPECT_FALSE(gm().InputIsBlocked());
  EXPECT_FALSE(gm().uiBlock->ActiveSelf());
  EXPECT_FALSE(gm().raycastBlock->ActiveSelf());
}

// A tapped button keeps the selection, and the Return and Space keys press the selected button:
// while input is blocked they press none.
TEST_F(ShellServicesTest, WhileInputIsBlockedTheKeysPressNoButton) {
  auto* hub = MainUI::Instance();
  auto* events = engine::EventSystem::Current();
  ASSERT_TRUE(hub && hub->achievementButton && hub->achievementPage && events);
  UIWindow& page = *hub->achievementPage;
  engine::Object& medal = hub->achievementButton->GetObject();
  auto closePage = [&] {
    // Closing is animated, so the helper waits for the animation to end before the next key is
    // tried.
    page.CloseWindow();
    return RunUntil([&] { return !page.animating; }, 2);
  };
  events->SetSelectedGameObject(&medal);  // as the tap on it left it
  Key(engine::Key::Return);
  ASSERT_TRUE(RunUntil([&] { return page.open && !page.animating; }, 2)) << "unblocked, the key presses it";
  ASSERT_TRUE(closePage());

  // Selected again so that the blocked keys have a button they could press; without a selection
  // the check below would pass for the wrong reason.
  events->SetSelectedGameObject(&medal);
  gm().BlockInput();
  Key(engine::Key::Return);
  Key(engine::Key::Space);
  EXPECT_FALSE(page.open);
  gm().UnblockInput();
  // Blocking cleared the selection, so Return finds nothing to press even now. Had it only been
  // held back, this key would open the page.
  Key(engine::Key::Return);
  EXPECT_FALSE(page.open) << "the selection is gone, not held back";
}

TEST_F(ShellServicesTest, LoadingThemesChangeTheNextFadeAndUnknownThemesNothing) {
  gm().SetLoadingTheme("Black");
  EXPECT_EQ(gm().colorToFade, GlobalManager::darkLoadingThemeColor);
  EXPECT_EQ(gm().textColorToFade, GlobalManager::darkLoadingTextColor);
  // An unknown name leaves the last valid theme in place rather than falling back to the default.
  gm().SetLoadingTheme("Purple");
  EXPECT_EQ(gm().colorToFade, GlobalManager::darkLoadingThemeColor);
  gm().ScreenFadeInColor(gm().colorToFade, 1, nullptr, true);
  RunFor(1.1);
  Screenshot("shell-cover-black-theme");
  EXPECT_EQ(gm().loadText->color, GlobalManager::darkLoadingTextColor);
  gm().SetTeleportEffect("Darkening");
  gm().SetTeleportEffect("Sparkles");
  EXPECT_EQ(gm().effect, GlobalManager::TeleportEffect::Darkening);
}

// A scene whose set-up takes 30 seconds before it declares itself ready.
class SlowScene : public engine::Component {
 protected:
  void Start() override {
    // The flag is what the manager's load waits on, so the load cannot complete until this delay
    // has run out.
    Invoke("Ready", 30, [] { GlobalManager::Instance()->sceneInitialized = true; });
  }
};

TEST_F(ShellServicesTest, ASceneLoadWaitsForTheNewSceneAndHintsWhenItTakesLong) {
  world().RegisterScene("SlowScene", [](engine::Scene& scene) { scene.AddRoot("Slow").Add<SlowScene>(); });
  std::vector<float> progress;
  int completed = 0, dropped = 0;
  gm().LoadScene("SlowScene", [&](float p) { progress.push_back(p); }, [&] { ++completed; });
  // Asked for while the first load is under way, this one is dropped along with its callback; it
  // is not queued.
  gm().LoadScene("MainScene", [](float) {}, [&] { ++dropped; });
  EXPECT_TRUE(gm().InputIsBlocked());
  // Cleared so that only hints logged during this wait are counted.
  log.Clear();
  const char* hint = "You may forget to change the sceneInitialized variable after chaning a scene";
  std::vector<double> hints;
  RunUntil(
      [&] {
        // The condition doubles as a probe. Clearing the log after each sighting lets the next
        // hint be seen as a new one, and its time is noted in simulated seconds.
        if (log.Contains(hint, engine::LogLevel::Info)) {
          hints.push_back(engine::Time::Now());
          log.Clear();
        }
        return completed > 0;
      },
      40);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_FALSE(progress.empty());
  EXPECT_FALSE(gm().InputIsBlocked());
  // Hints come 24 s apart, so a third would fall 48 s after the first, beyond the 40 s limit of
  // the wait.
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_NEAR(hints[1] - hints[0], 24, 0.1) << "the hint repeats every 24 s";
  EXPECT_TRUE(GlobalManager::Instance()) << "the manager is kept across scenes";
}

// ---- sound ---------------------------------------------------------------------------------------

double Loudness(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  // The root mean square of the samples. The lower bound of 1 on the count makes an empty buffer
  // come out as 0 instead of dividing by zero.
  return std::sqrt(sum / std::max<size_t>(1, samples.size()));
}

TEST_F(ShellServicesTest, EffectsPlayAtTheEffectVolumeAndStillFaintlyWhenOff) {
  ASSERT_TRUE(gm().soundEffectsLibraryNative.count("CommonButton"));
  gm().ChangeBGMVolume(0);
  // Pulled and thrown away, so that the buffer measured next holds the effect alone.
  PullAudio(48000 * 6);  // what already played: the island's welcome chime
  gm().ChangeSEVolume(0.5f);
  gm().PlayAudio("CommonButton");
  const double on = Loudness(PullAudio(4800));
  // Drains the rest of the first effect; its tail would otherwise be counted in the quieter
  // measurement.
  PullAudio(48000 * 6);
  gm().ChangeSEVolume(0);
  gm().PlayAudio("CommonButton");
  const double off = Loudness(PullAudio(4800));
  EXPECT_GT(off, 0) << "volume 0.01 is still heard";
  // The played volume is the setting plus a floor of 0.01: (0.5 + 0.01) / 0.01 = 51.
  EXPECT_NEAR(on / off, 51, 3);
  gm().PlayAudio("NoSuchEffect");  // nothing, and no log line
}

TEST_F(ShellServicesTest, AMusicFadeOutStartsFromTheOnVolume) {
  ASSERT_TRUE(gm().mainBGM);
  gm().ChangeBGMVolume(0.2f);
  bool ended = false;
  gm().StartRoutine(gm().FadeOutBGM([&] { ended = true; }));
  // The fade sets its first value as the routine starts, before any frame, and it is 0.5 whatever
  // the volume was; here it had been 0.2.
  EXPECT_FLOAT_EQ(gm().bgmPlayer->Volume(), 0.5f);
  RunFor(1.1);
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(gm().bgmPlayer->Volume(), 0);
}

TEST_F(ShellServicesTest, AThemeChangeStopsEarlierFadesAndFadesTheOtherThemeIn) {
  // The main theme is not there at once after the start, so the test waits for it before comparing
  // clips.
  ASSERT_TRUE(RunUntil([&] { return gm().mainBGM != nullptr; }));
  EXPECT_FALSE(gm().darkBGM) << "the dark theme is decoded only when it is asked for";
  gm().FadeInMain();  // the main theme plays: nothing at all
  EXPECT_EQ(gm().bgmPlayer->Clip(), gm().mainBGM);

  bool earlierEnded = false;
  // This fade is still running when the dark theme is asked for. Its callback must never come,
  // which is checked once the whole change is over.
  gm().StartRoutine(gm().FadeInBGM([&] { earlierEnded = true; }));
  RunFor(0.3);
  gm().FadeInDark();
  EXPECT_FLOAT_EQ(gm().bgmPlayer->Volume(), 0.5f) << "the fade-out starts at once";
  const auto decoded = [](const std::shared_ptr<engine::AudioClip>& theme) {
    return theme && theme->SampleData();
  };
  // Half way through the fade-out of about a second: the old theme is still heard, and the next is
  // not yet held decoded.
  RunFor(0.5);
  EXPECT_FALSE(decoded(gm().darkBGM)) << "the next theme is decoded once the one going has gone";
  RunFor(0.6);
  // The worker decodes in real time, which stepping simulated time does not wait for. The frame
  // after it lets the manager act on the finished decode.
  engine::AudioClip::WaitForDecodes();  // on a worker, as the dark theme fades in
  Step();
  ASSERT_TRUE(gm().darkBGM);
  EXPECT_EQ(gm().bgmPlayer->Clip(), gm().darkBGM) << "after about a second down";
  EXPECT_TRUE(decoded(gm().darkBGM));
  EXPECT_FALSE(decoded(gm().mainBGM)) << "only the theme that plays is held decoded";
  RunFor(1.1);
  EXPECT_FALSE(earlierEnded);
  EXPECT_FLOAT_EQ(gm().bgmPlayer->Volume(), 0.5f);

  // The theme asked for last is the one a change under way brings in.
  gm().FadeInMain();
  // Asked for while the change to the main theme is under way. The dark theme wins, and the main
  // one must not be left decoded.
  gm().FadeInDark();
  engine::AudioClip::WaitForDecodes();
  RunFor(1.1);
  EXPECT_EQ(gm().bgmPlayer->Clip(), gm().darkBGM);
  EXPECT_FALSE(decoded(gm().mainBGM));
  RunFor(1.1);
  EXPECT_TRUE(gm().bgmPlayer->IsPlaying());

  // With this setting there is nothing to fade, so two frames after the decode are enough for the
  // swap, where it took over a second before. The volume stays at 0.
  platform::SettingsStore::Instance().SetString("BGM_ON", "n");
  gm().FadeInMain();
  engine::AudioClip::WaitForDecodes();
  Step();
  Step();
  ASSERT_TRUE(decoded(gm().mainBGM));
  EXPECT_EQ(gm().bgmPlayer->Clip(), gm().mainBGM) << "with music off the swap is at once";
  EXPECT_FALSE(decoded(gm().darkBGM));
  EXPECT_FLOAT_EQ(gm().bgmPlayer->Volume(), 0);
}

// ---- saving and notifications --------------------------------------------------------------------

TEST_F(ShellServicesTest, ABurstOfDebouncedSavesWritesOnceAfterTheLast) {
  auto save = Aerivale::GameSave::currentSave;
  int writes = 0;
  // Writes are counted by watching the file's time after each frame, so this first stamp must be
  // taken before any request.
  auto stamp = fs::last_write_time(SaveFile());
  double lastWrite = 0, lastRequest = 0;
  for (int i = 0; i < 10; ++i) {
    save->ownDandelion = i + 1;
    gm().AsyncSave(save);
    lastRequest = engine::Time::Now();
    // Requests come every half second, less than the save's delay of one second, so each restarts
    // the wait. Ten of them span about five seconds without a write.
    for (double t = 0; t < 0.5; t += 1.0 / 60) {
      Step();
      if (auto now = fs::last_write_time(SaveFile()); now != stamp) {
        stamp = now;
        ++writes;
        lastWrite = engine::Time::Now();
      }
    }
  }
  // Half a second has already passed since the last request; this waits out the rest. The file is
  // checked before the routine's state, so a write made in the routine's last frame is still
  // counted.
  RunUntil([&] {
    if (auto now = fs::last_write_time(SaveFile()); now != stamp) {
      stamp = now;
      ++writes;
      lastWrite = engine::Time::Now();
    }
    return !gm().asyncSave.Running();
  });
  EXPECT_EQ(writes, 1);
  // The tolerance of 0.05 s is three frames at 60 a second.
  EXPECT_NEAR(lastWrite - lastRequest, 1, 0.05);
  EXPECT_EQ(Aerivale::GameSave::Load()->ownDandelion, 10);
}

TEST_F(ShellServicesTest, ADebouncedSaveOfASaveNoLongerCurrentIsNotWritten) {
  auto old = Aerivale::GameSave::currentSave;
  old->ownDandelion = 777;
  gm().AsyncSave(old);
  auto replacement = Aerivale::GameSave::New();
  replacement->ownDandelion = 5;
  // The current save is replaced while the old one's write is still pending. When the delay ends,
  // that write must see it is out of date and leave the file alone, or 777 would overwrite the 5.
  Aerivale::GameSave::SetCurrent(replacement);
  Aerivale::GameSave::Save(*replacement);
  // Past the one-second delay, so the pending write has had its chance.
  RunFor(1.5);
  EXPECT_EQ(Aerivale::GameSave::Load()->ownDandelion, 5) << "the old state never comes back";
}

TEST_F(ShellServicesTest, APauseWritesTheSaveAndLeavesTheNotificationsTheSettingAsksFor) {
  auto& settings = platform::SettingsStore::Instance();
  Aerivale::GameSave::currentSave->ownDandelion = 42;
  world().paused.Invoke(true);
  // No frame runs between the pause and this read: the save is on disk by the time the event
  // returns, since a paused game may get no further frame.
  EXPECT_EQ(Aerivale::GameSave::Load()->ownDandelion, 42);
  EXPECT_TRUE(ScheduledTexts().empty()) << "notifications are off by default";

  settings.SetString("NOTIFICATION", "ON");
  world().paused.Invoke(true);
  EXPECT_THAT(ScheduledTexts(), testing::ElementsAre(LocalizationManager::GetValue("Push_3_Text")))
      << "without a journey only the reminder";
  world().paused.Invoke(false);
  EXPECT_TRUE(ScheduledTexts().empty()) << "a resume cancels every notification";

  world().paused.Invoke(true);
  settings.SetString("NOTIFICATION", "OFF");
  // The pause before it, with the setting on, left a reminder scheduled. This one has to cancel
  // that even though it schedules nothing itself.
  world().paused.Invoke(true);
  EXPECT_TRUE(ScheduledTexts().empty()) << "turned off, a pause cancels what an earlier one left";
}

}  // namespace

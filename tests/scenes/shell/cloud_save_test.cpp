// The cloud save in the running game: the settings window's two buttons (called here as the
// buttons will call them) back the island up and restore it, to the desktop's saved games in the
// store edition and to the local publisher's archive in the China edition, and every question
// and notice is answered by taps on the shared dialog. The failures come from the desktop game
// services' fault switch and the local publisher's failures; none of them may lose either copy or
// leave the loading window up. The China edition's start-up offers a new player the archive's
// copy.
#include "app/cloud/cloud_save_manager.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/shell/global_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/desktop/desktop_game_services.h"
#include "platform/device/game_services.h"
#include "platform/files/durable_file.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using Aerivale::CloudSaveManager;
using Aerivale::GameSave;
using platform::desktop::DesktopGameServices;
using Fault = DesktopGameServices::Operation;

// 14 March 2026, 09:26 UTC, on a clock eight hours ahead: 17:26 on the player's screen.
const engine::DateTime kMorning(2026, 3, 14, 9, 26, 0, engine::DateTimeKind::Utc);
constexpr int64_t kEightHours = 8 * engine::TimeSpan::kTicksPerHour;

class CloudSaveTest : public testing_support::GameHarness {
 protected:
  void StartIn(const std::string& language, bool china = false) {
    config.forChina = china;
    StartOnIsland(language);
    if (HasFatalFailure()) return;
    wallClock.Set(kMorning.Ticks());
    wallClock.SetOffset(kEightHours);
    ASSERT_NE(CloudSaveManager::Instance(), nullptr);
  }

  GameSave& save() { return *GameSave::currentSave; }
  CloudSaveManager& cloud() { return *CloudSaveManager::Instance(); }
  ConfirmationWindow& dialog() { return *MainUI::Instance()->confirmation; }
  UIWindow& loading() { return *Manager().loadingWindow; }
  DesktopGameServices& services() {
    return dynamic_cast<DesktopGameServices&>(platform::GameServices::Instance());
  }

  static std::string Shown(engine::Text* text) {
    return text && text->GetObject().ActiveSelf() ? text->text : std::string();
  }
  std::string Title() { return Shown(dialog().title.Get()); }
  std::string Content() { return Shown(dialog().content.Get()); }
  bool Showing(engine::Button* button) { return button && button->GetObject().ActiveSelf(); }

  // The dialog has opened with this content and stands still; the loading window is down.
  bool RunUntilAsked(const std::string& content, double limit = 5) {
    const bool asked = RunUntil(
        [&] { return Content() == content && Ready(dialog()) && !loading().open && !loading().animating; },
        limit);
    if (!asked) ADD_FAILURE() << "the dialog shows \"" << Content() << "\", not \"" << content << "\"";
    return asked;
  }
  void TapYes() { TapWidget(dialog().yesButton->GetObject()); }
  void TapNo() { TapWidget(dialog().noButton->GetObject()); }
  bool RunUntilClosed() {
    return RunUntil([&] { return !dialog().open && !dialog().animating && !loading().open; }, 5);
  }
  // A time of the save as the player's clock shows it, to the minute.
  static std::string Local(platform::StreamDateTime time) {
    return Aerivale::ToDateTime(time).ToLocal().ToString("dd/MM/yyyy HH:mm").value_or("");
  }
  // The dialog as the player sees it once its motion has settled.
  void Look(const std::string& name) {
    RunFor(0.4);
    Screenshot(name);
  }
  void Later(double hours) { wallClock.AdvanceSeconds(hours * 3600); }

  // Backs the island up through both questions; its upload time is the clock's now.
  void Upload(const std::string& question, const std::string& done = "Your island is safe in the cloud.") {
    cloud().UploadSave();
    ASSERT_TRUE(RunUntilAsked(question));
    TapYes();
    ASSERT_TRUE(RunUntilAsked(done));
    TapYes();
    ASSERT_TRUE(RunUntilClosed());
  }
  // The restore question's content for a copy saved at that local time.
  static std::string SavedOn(const std::string& localTime) {
    return "The copy in the cloud was saved on " + localTime + ".";
  }
  // The save on disk.
  std::shared_ptr<GameSave> Written() { return GameSave::Load(GameSave::SaveFile()); }
};

TEST_F(CloudSaveTest, AnIslandIsBackedUpChangedAndRestoredFromTheCloud) {
  StartIn("ENG");
  save().ownDandelion = 111;

  cloud().UploadSave();
  EXPECT_TRUE(loading().open) << "the wait for the cloud copy is covered";
  ASSERT_TRUE(RunUntilAsked("Keep a copy of this island in the cloud?"));
  EXPECT_EQ(Title(), "There is no copy in the cloud yet.");
  EXPECT_TRUE(Showing(dialog().closeButton.Get()));
  EXPECT_EQ(dialog().yesName->text, "OK");
  EXPECT_EQ(dialog().noName->text, "Cancel");
  Look("cloud-upload-first-eng");
  TapYes();
  ASSERT_TRUE(RunUntilAsked("Your island is safe in the cloud."));
  EXPECT_EQ(Title(), "");
  EXPECT_FALSE(Showing(dialog().noButton.Get()));
  EXPECT_FALSE(Showing(dialog().closeButton.Get()));
  Look("cloud-uploaded-eng");
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(Local(save().lastUploadTime), "14/03/2026 17:26");

  // An hour on, the island has changed; the cloud copy brings the morning's island back.
  Later(1);
  save().ownDandelion = 5;
  GameSave::Save(save());
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked(SavedOn("14/03/2026 17:26")));
  EXPECT_EQ(Title(), "Replace this island with the cloud copy?");
  EXPECT_FALSE(Showing(dialog().closeButton.Get()));
  Look("cloud-restore-question-eng");
  const auto before = GameSave::currentSave;
  TapYes();
  ASSERT_TRUE(RunUntil([&] { return GameSave::currentSave != before; }, 3)) << "the screen is covered first";
  ASSERT_TRUE(RunUntilIsland(15)) << "the island is loaded again and the cover lifts";
  EXPECT_EQ(save().ownDandelion, 111);
  EXPECT_EQ(Local(save().lastDownloadTime), "14/03/2026 18:26");
  ASSERT_NE(CloudSaveManager::Instance(), nullptr) << "the reloaded island brings its own";
  EXPECT_FALSE(dialog().open);
  EXPECT_FALSE(loading().open);
  auto written = Written();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->ownDandelion, 111);
  EXPECT_EQ(written->lastDownloadTime.ticks, save().lastDownloadTime.ticks);

  // The restore waits a day: the notice says since when and for how long, and fetches nothing.
  Later(0.5);
  cloud().DownloadSave();
  EXPECT_FALSE(loading().open);
  ASSERT_TRUE(RunUntilAsked("Last restored:\n14/03/2026 18:26\nYou can restore again in 23 hours."));
  EXPECT_EQ(Title(), "One restore a day");
  EXPECT_FALSE(Showing(dialog().yesButton.Get()));
  EXPECT_EQ(dialog().noName->text, "Back");
  EXPECT_TRUE(Showing(dialog().closeButton.Get()));
  Look("cloud-restore-limit-eng");
  TapNo();
  ASSERT_TRUE(RunUntilClosed());

  // With a copy there, the upload question says when it was made.
  cloud().UploadSave();
  ASSERT_TRUE(RunUntilAsked(SavedOn("14/03/2026 17:26")));
  EXPECT_EQ(Title(), "Keep a copy of this island in the cloud?");
  TapWidget(dialog().closeButton->GetObject());
  ASSERT_TRUE(RunUntilClosed()) << "the close button answers as Cancel does";
}

TEST_F(CloudSaveTest, TheLimitCountsWholeHoursLeftAndOnlyADayAfterTheLastRestore) {
  StartIn("ENG");
  save().lastDownloadTime = Aerivale::ToStreamTime(kMorning.AddHours(-23.5));
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("Last restored:\n13/03/2026 17:56\nYou can restore again in 0 hours."));
  TapNo();
  ASSERT_TRUE(RunUntilClosed());

  Later(0.5);
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("There is no copy in the cloud yet.")) << "a day on, the cloud is asked";
  EXPECT_EQ(Title(), "");
  EXPECT_FALSE(Showing(dialog().noButton.Get()));
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
}

TEST_F(CloudSaveTest, CancellingTheRestoreKeepsAndWritesTheIslandAsItIs) {
  StartIn("ENG");
  save().ownDandelion = 111;
  Upload("Keep a copy of this island in the cloud?");
  save().ownDandelion = 5;  // not written yet
  const auto before = GameSave::currentSave;

  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked(SavedOn("14/03/2026 17:26")));
  TapNo();
  ASSERT_TRUE(RunUntilClosed());
  RunFor(1.5);
  EXPECT_EQ(GameSave::currentSave, before);
  EXPECT_EQ(save().ownDandelion, 5);
  EXPECT_EQ(Written()->ownDandelion, 5) << "the refusal writes the island";
  EXPECT_TRUE(save().CanDownloadSave()) << "nothing was restored, so nothing waits a day";
}

TEST_F(CloudSaveTest, AFailedSignInTellsThePlayerAndRunsNothing) {
  StartIn("ENG");
  services().SetFault(Fault::SignIn, "no account");
  for (auto flow : {&CloudSaveManager::UploadSave, &CloudSaveManager::DownloadSave}) {
    (cloud().*flow)();
    EXPECT_TRUE(loading().open);
    ASSERT_TRUE(RunUntilAsked("Signing in did not work. Please try again in a moment."));
    EXPECT_FALSE(Showing(dialog().closeButton.Get()));
    TapYes();
    ASSERT_TRUE(RunUntilClosed());
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(services().Folder()) / "game.sav"));

  // Signed in later by the player's own doing, nothing that waited runs unasked.
  services().SetFault(Fault::SignIn, "");
  services().SignIn();
  RunFor(1);
  EXPECT_FALSE(dialog().open);
  EXPECT_FALSE(loading().open);
}

TEST_F(CloudSaveTest, AFailedWriteKeepsBothCopiesAndTheEarlierUploadTime) {
  StartIn("ENG");
  save().ownDandelion = 111;
  Upload("Keep a copy of this island in the cloud?");

  Later(2);
  save().ownDandelion = 5;
  services().SetFault(Fault::Write, "the disk is full");
  cloud().UploadSave();
  ASSERT_TRUE(RunUntilAsked(SavedOn("14/03/2026 17:26")));
  TapYes();
  ASSERT_TRUE(RunUntilAsked(
      "The copy did not reach the cloud. Your island is as it was, so try again a little later."));
  Look("cloud-upload-failed-eng");
  EXPECT_EQ(Local(save().lastUploadTime), "14/03/2026 17:26") << "the earlier time is put back";
  EXPECT_EQ(save().ownDandelion, 5);
  TapYes();
  ASSERT_TRUE(RunUntilClosed());

  // The next question still shows the morning's copy, which is whole.
  services().SetFault(Fault::Write, "");
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked(SavedOn("14/03/2026 17:26")));
  TapYes();
  ASSERT_TRUE(RunUntilIsland(15));
  EXPECT_EQ(save().ownDandelion, 111);
}

TEST_F(CloudSaveTest, ACloudThatCannotBeOpenedOrReadCountsAsNoCopy) {
  StartIn("ENG");
  save().ownDandelion = 111;
  Upload("Keep a copy of this island in the cloud?");
  save().ownDandelion = 5;
  GameSave::Save(save());

  for (Fault fault : {Fault::Open, Fault::Read}) {
    services().SetFault(fault, "the storage is away");
    cloud().DownloadSave();
    ASSERT_TRUE(RunUntilAsked("There is no copy in the cloud yet.")) << static_cast<int>(fault);
    TapYes();
    ASSERT_TRUE(RunUntilClosed());
    services().SetFault(fault, "");
  }
  EXPECT_EQ(save().ownDandelion, 5);
  EXPECT_EQ(Written()->ownDandelion, 5);

  // Bytes that are no save: none as well, and the question offers to replace them.
  const std::string file = (std::filesystem::path(services().Folder()) / "game.sav").string();
  platform::SavedGame game{"game.sav", {}, 9};
  ASSERT_TRUE(platform::ReplaceFile(file, DesktopGameServices::Encode(game, "not a save")));
  cloud().UploadSave();
  ASSERT_TRUE(RunUntilAsked("Keep a copy of this island in the cloud?"));
  EXPECT_EQ(Title(), "There is no copy in the cloud yet.");
  TapNo();
  ASSERT_TRUE(RunUntilClosed());
}

TEST_F(CloudSaveTest, TheQuestionsInChinese) {
  StartIn("SC");
  cloud().UploadSave();
  ASSERT_TRUE(RunUntilAsked("要把这座小岛备份到云端吗？"));
  Look("cloud-upload-first-sc");
  TapYes();
  ASSERT_TRUE(RunUntilAsked("小岛已经安心存进云端啦。"));
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  Later(1);
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("云端的存档保存于 14/03/2026 17:26。"));
  EXPECT_EQ(Title(), "要用云端存档替换现在的小岛吗？");
  Look("cloud-restore-question-sc");
  TapNo();
  ASSERT_TRUE(RunUntilClosed());
  save().lastDownloadTime = Aerivale::ToStreamTime(kMorning);
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("上次恢复：\n14/03/2026 17:26\n22 小时后可以再次恢复。"));
  Look("cloud-restore-limit-sc");
}

// ---- the China edition: the publisher's archive ----------------------------------------------

class ChinaCloudSaveTest : public CloudSaveTest {
 protected:
  ChinaCloudSaveTest() { StartIn("ZENDO", true); }
  platform::LocalPublisherHost& host() { return Publisher(); }
  std::string Archive() { return host().ArchivePath(host().UserId()); }
  void Fail(const std::string& method) { host().Settings().failures[method] = "the publisher is away"; }
  void Mend(const std::string& method) { host().Settings().failures.erase(method); }
};

TEST_F(ChinaCloudSaveTest, AnIslandGoesToTheArchiveAndComesBackWithoutADailyLimit) {
  ASSERT_TRUE(ZendoSDKInterface::Instance() && ZendoSDKInterface::Instance()->loggedIn)
      << "the start-up logged in";
  save().ownDandelion = 111;
  cloud().UploadSave();
  EXPECT_TRUE(loading().open);
  ASSERT_TRUE(RunUntilAsked("要把这座小岛备份到云端吗？"));
  EXPECT_EQ(Title(), "云端还没有存档。");
  TapYes();
  ASSERT_TRUE(RunUntilAsked("小岛已经安心存进云端啦。"));
  Look("cloud-uploaded-china");
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  auto archived = GameSave::Load(Archive());
  ASSERT_TRUE(archived);
  EXPECT_EQ(archived->ownDandelion, 111);

  Later(1);
  save().ownDandelion = 5;
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("云端的存档保存于 14/03/2026 17:26。"));
  Look("cloud-restore-question-china");
  TapYes();
  ASSERT_TRUE(RunUntil([&] { return save().ownDandelion == 111; }, 3));
  ASSERT_TRUE(RunUntilIsland(15));
  EXPECT_EQ(Written()->ownDandelion, 111);
  EXPECT_EQ(Local(save().lastDownloadTime), "14/03/2026 18:26") << "stamped all the same";

  // No limit in this edition: the question comes again at once.
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("云端的存档保存于 14/03/2026 17:26。"));
  TapNo();
  ASSERT_TRUE(RunUntilClosed());
}

TEST_F(ChinaCloudSaveTest, LoggedOutTheFlowsLogInFirstAndAFailedLoginStopsThem) {
  ZendoSDKInterface::Instance()->Logout();
  ASSERT_TRUE(RunUntil([] { return !ZendoSDKInterface::Instance()->loggedIn; }, 2));

  Fail("requestSdkLogin");
  cloud().UploadSave();
  EXPECT_TRUE(loading().open) << "the login is waited for under the loading window";
  ASSERT_TRUE(RunUntilAsked("登录没有成功，请稍后再试。"));
  Look("cloud-login-failed-china");
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_FALSE(std::filesystem::exists(Archive()));

  // A login that succeeds carries the flow on to its question.
  Mend("requestSdkLogin");
  cloud().DownloadSave();
  EXPECT_TRUE(loading().open);
  ASSERT_TRUE(RunUntilAsked("云端还没有存档。"));
  EXPECT_TRUE(ZendoSDKInterface::Instance()->loggedIn);
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
}

TEST_F(ChinaCloudSaveTest, FailedTransfersKeepBothCopies) {
  save().ownDandelion = 111;
  Upload("要把这座小岛备份到云端吗？", "小岛已经安心存进云端啦。");
  const auto morning = save().lastUploadTime;

  Later(2);
  save().ownDandelion = 5;
  Fail("requestSdkUploadArchivesFile");
  cloud().UploadSave();
  ASSERT_TRUE(RunUntilAsked("云端的存档保存于 14/03/2026 17:26。"));
  TapYes();
  ASSERT_TRUE(RunUntilAsked("备份没能送达云端，小岛一切如旧，稍后再试试吧。"));
  EXPECT_EQ(save().lastUploadTime.ticks, morning.ticks) << "the earlier time is put back";
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(GameSave::Load(Archive())->ownDandelion, 111);
  Mend("requestSdkUploadArchivesFile");

  Fail("requestSdkDownloadArchivesFile");
  cloud().DownloadSave();
  ASSERT_TRUE(RunUntilAsked("云端还没有存档。"));
  TapYes();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(save().ownDandelion, 5);
  EXPECT_EQ(GameSave::Load(Archive())->ownDandelion, 111);
}

// A new player of the China edition whose account has an archive is offered it at start-up.
class StartupCloudSaveTest : public testing_support::GameHarness {
 protected:
  StartupCloudSaveTest() {
    config.forChina = true;
    // An island of this account, kept by the publisher from another device.
    auto island = std::make_shared<GameSave>();
    island->ownDandelion = 222;
    island->tutorialCheckpoints = {"001"};
    auto bytes = island->ToBytes();
    EXPECT_TRUE(bytes);
    auto archive = Publisher().ArchivePath(Publisher().UserId());
    std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
    EXPECT_TRUE(platform::ReplaceFile(archive, std::string(bytes.Value().begin(), bytes.Value().end())));
  }
  engine::Object& Offer() { return *Manager().startupCloudSave; }
  void RunUntilOffered() {
    StartOnTitle("ZENDO");
    ASSERT_FALSE(HasFatalFailure());
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntil(
        [&] {
          // The sound effects decode on a worker that the test's frames would outrun.
          engine::AudioClip::WaitForDecodes();
          return Offer().ActiveSelf();
        },
        15));
    EXPECT_FALSE(Manager().loadCompleted) << "the start-up waits for the answer";
  }
};

TEST_F(StartupCloudSaveTest, TakingTheOfferCarriesOnFromTheArchivedIsland) {
  RunUntilOffered();
  RunFor(0.5);
  Screenshot("cloud-startup-offer-china");
  TapWidget(Manager().startupCloudSaveYes->GetObject());
  bool voicesOffered = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::AudioClip::WaitForDecodes();
        voicesOffered |= VoiceOfferShown();
        return Manager().loadCompleted;
      },
      15));
  EXPECT_FALSE(voicesOffered) << "the restored island has made its first steps";
  ASSERT_TRUE(RunUntilIsland(20));
  EXPECT_FALSE(Offer().ActiveSelf());
  EXPECT_EQ(GameSave::currentSave->ownDandelion, 222);
  auto written = GameSave::Load(GameSave::SaveFile());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->ownDandelion, 222) << "written at once";
}

TEST_F(StartupCloudSaveTest, DecliningStartsANewIslandAndLeavesTheArchive) {
  RunUntilOffered();
  TapWidget(Manager().startupCloudSaveNo->GetObject());
  EXPECT_TRUE(RunUntil([&] { return VoiceOfferShown(); }, 5)) << "a new island is offered the voices";
  ASSERT_TRUE(RunUntilIsland(20));
  EXPECT_FALSE(Offer().ActiveSelf());
  EXPECT_EQ(GameSave::currentSave->ownDandelion, 0);
  EXPECT_EQ(GameSave::Load(Publisher().ArchivePath(Publisher().UserId()))->ownDandelion, 222);
}

TEST_F(StartupCloudSaveTest, APlayerWithProgressIsNotAsked) {
  auto own = std::make_shared<GameSave>();
  own->tutorialCheckpoints = {"001"};
  own->ownDandelion = 7;
  GameSave::savePath.clear();
  ASSERT_TRUE(GameSave::Save(*own));
  StartOnIsland("ZENDO");
  EXPECT_FALSE(Offer().ActiveSelf());
  EXPECT_EQ(GameSave::currentSave->ownDandelion, 7);
}

}  // namespace

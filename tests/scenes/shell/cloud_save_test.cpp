// The cloud save in the running game, store edition: the settings window's two buttons (called
// here as the buttons will call them) back the island up to the desktop's saved games and
// restore it, and every question and notice is answered by taps on the shared dialog. The
// failures come from the desktop game services' fault switch; none of them may lose either copy
// or leave the loading window up.
#include "app/cloud/cloud_save_manager.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/shell/global_manager.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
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
  void StartIn(const std::string& language) {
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
  void Upload(const std::string& question) {
    cloud().UploadSave();
    ASSERT_TRUE(RunUntilAsked(question));
    TapYes();
    ASSERT_TRUE(RunUntilAsked("Your island is safe in the cloud."));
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

}  // namespace

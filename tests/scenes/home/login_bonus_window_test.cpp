// The weekly login bonus of the China edition in the running game, against the publisher's time
// service on a loopback port whose clock the test moves: the calendar button on the HUD, the
// waiting veil, the seven days with their states, collecting a day, the week's end, and the
// prompts when the service cannot be reached or the week changed while the window was open.
#include "home/login_bonus_window.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "platform/desktop/local_services.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace {

using Aerivale::GameSave;
using Fault = platform::desktop::LocalServices::Fault;

double Stamp(int year, int month, int day, int hour) {
  return (engine::DateTime(year, month, day, hour, 0, 0) - engine::DateTime(1970, 1, 1)).TotalSeconds();
}

// Server days of the week of Monday 2024-03-04 (UTC + 8), and the Monday after.
const double kMonday = Stamp(2024, 3, 4, 2), kThursday = Stamp(2024, 3, 7, 2),
             kSunday = Stamp(2024, 3, 10, 2);
const double kNextMonday = Stamp(2024, 3, 10, 16);  // Sunday 16:00 UTC is Monday at the server

class LoginBonusWindowTest : public testing_support::GameHarness {
 protected:
  // The China edition, its publisher's time service on this machine at the server time `now`.
  void StartInChina(double now, const std::string& language = "ZENDO") {
    serverNow = now;
    platform::desktop::LocalServicesSettings settings;
    settings.folder = DataFolder() + "/services";
    std::filesystem::create_directories(settings.folder);
    settings.now = [this] { return serverNow.load(); };
    services = std::make_unique<platform::desktop::LocalServices>(settings);
    auto error = services->Start();
    ASSERT_FALSE(error) << *error;
    config.forChina = true;
    config.publisherAddress = services->Address();
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    // A save that is past the guidance, so that nothing else opens over the island.
    save().tutorialCheckpoints = {"001", "003", "007", "MemCount2", "MemCount3A"};
  }

  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  LoginBonusWindow& window() { return *hub().loginBonusWindow; }
  ConfirmationWindow& dialog() { return *hub().confirmation; }
  engine::Object& Button() { return *hub().uiCanvas->GetObject().Find("Corner Group/Login Bonus Button"); }
  engine::Button& Collect(int day) { return *window().bonusCollectBtns[static_cast<size_t>(day - 1)]; }
  engine::Text& State(int day) { return *window().bonusCollecteds[static_cast<size_t>(day - 1)]; }
  engine::Text& Amount(int day) { return *window().bonusAmounts[static_cast<size_t>(day - 1)]; }
  bool Days() { return window().completeWaitingGroup->ActiveSelf(); }
  bool Waiting() { return window().waitingForTimeGroup->ActiveSelf(); }
  bool Dot() { return hub().loginBonusDot->GetObject().ActiveSelf(); }

  // The calendar button, until the days are shown.
  void OpenTheWindow() {
    TapWidget(Button());
    ASSERT_TRUE(RunUntilReady(window()));
    ASSERT_TRUE(RunUntil([&] { return Days() && !Waiting(); })) << "the server's time came";
  }
  // The state of a day as the player reads it: "collected", "collect" or nothing.
  enum class Shown { Collected, Receivable, Locked };
  Shown StateOf(int day) {
    if (!State(day).GetObject().ActiveSelf()) return Shown::Locked;
    return Collect(day).GetObject().ActiveSelf() ? Shown::Receivable : Shown::Collected;
  }
  // Takes every gain of the reveal that a collection opened.
  void TakeTheReveal() {
    auto& reveal = *hub().gainItemWindow;
    ASSERT_TRUE(RunUntil([&] { return Ready(reveal); }));
    for (auto& button : reveal.receiveButtons)
      if (button && button->GetObject().ActiveInHierarchy()) {
        ASSERT_TRUE(RunUntil([&] { return button->interactable; }));
        TapWidget(button->GetObject());
        break;
      }
    ASSERT_TRUE(RunUntil([&] { return !reveal.open; }));
  }
  std::string Text(const char* key) { return LocalizationManager::GetValue(key); }

  std::atomic<double> serverNow{0};
  std::unique_ptr<platform::desktop::LocalServices> services;
};

TEST_F(LoginBonusWindowTest, ADayIsCollectedAgainOnceTheServersWeekHasTurned) {
  ASSERT_NO_FATAL_FAILURE(StartInChina(kMonday));
  // The island's start-up counts Monday, and the calendar's dot tells of a gift.
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 1 && Dot(); }));
  EXPECT_EQ(services->Requests(), 1);
  const int32_t before = save().ownDandelion;

  TapWidget(Button());
  ASSERT_TRUE(RunUntil([&] { return window().open; }, 1));
  EXPECT_TRUE(Waiting());
  EXPECT_FALSE(Days());
  ASSERT_TRUE(RunUntil([&] { return Days() && !Waiting(); }));
  RunFor(0.5);
  Screenshot("login-bonus-monday");
  EXPECT_EQ(StateOf(1), Shown::Receivable);
  EXPECT_EQ(State(1).text, Text("Receivable"));
  for (int day = 2; day <= 7; ++day) EXPECT_EQ(StateOf(day), Shown::Locked) << day;

  // A second tap while the date is asked lands on the veil, not on the button again.
  TapWidget(Collect(1).GetObject());
  TapWidget(Collect(1).GetObject());
  ASSERT_TRUE(RunUntil([&] { return Ready(*hub().gainItemWindow); }));
  RunFor(0.3);
  Screenshot("login-bonus-reveal");
  ASSERT_NO_FATAL_FAILURE(TakeTheReveal());
  RunFor(0.5);
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(save().ownDandelion, before + 50);
  EXPECT_TRUE(save().receivedDay1);
  EXPECT_EQ(StateOf(1), Shown::Collected);
  EXPECT_EQ(State(1).text, Text("Received"));
  EXPECT_FALSE(Dot());
  EXPECT_EQ(hub().ownDandelionText->text, std::to_string(before + 50));

  // Thursday and Sunday of the same week: three days, the first still collected.
  for (double day : {kThursday, kSunday}) {
    window().CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return !window().open && UIWindow::allWindowInstances.empty(); }));
    serverNow = day;
    ASSERT_NO_FATAL_FAILURE(OpenTheWindow());
  }
  EXPECT_EQ(save().accumlativeLoginDays, 3);
  EXPECT_EQ(StateOf(1), Shown::Collected);
  EXPECT_EQ(StateOf(2), Shown::Receivable);
  EXPECT_EQ(StateOf(3), Shown::Receivable);
  EXPECT_EQ(StateOf(4), Shown::Locked);
  EXPECT_TRUE(Dot());
  RunFor(0.5);
  Screenshot("login-bonus-sunday");
  // Day 3 is a crystal: its picture, and no amount.
  EXPECT_TRUE(Amount(1).GetObject().ActiveSelf());
  EXPECT_EQ(Amount(1).text, "x50");
  EXPECT_FALSE(Amount(3).GetObject().ActiveSelf());
  EXPECT_NE(window().bonusImages[2]->sprite, window().dandelionSprite);
  EXPECT_EQ(window().bonusImages[0]->sprite, window().dandelionSprite);

  // Monday of the next week, at 16:00 UTC on the Sunday: the week begins again and day 1 with it.
  window().CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));
  serverNow = kNextMonday;
  ASSERT_NO_FATAL_FAILURE(OpenTheWindow());
  EXPECT_EQ(save().accumlativeLoginDays, 1);
  EXPECT_FALSE(save().receivedDay1);
  EXPECT_EQ(StateOf(1), Shown::Receivable);
  EXPECT_EQ(StateOf(2), Shown::Locked);
  TapWidget(Collect(1).GetObject());
  ASSERT_NO_FATAL_FAILURE(TakeTheReveal());
  EXPECT_EQ(save().ownDandelion, before + 100);
  EXPECT_EQ(StateOf(1), Shown::Collected);
  auto written = GameSave::Load();
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->receivedDay1);
  EXPECT_EQ(written->accumlativeLoginDays, 1);
  EXPECT_EQ(written->ownDandelion, before + 100);
}

TEST_F(LoginBonusWindowTest, ADayOfAWeekThatEndedWhileTheWindowWasOpenIsNotPaid) {
  ASSERT_NO_FATAL_FAILURE(StartInChina(kSunday, "ZENDO"));
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 1; }));
  // Four days of this week counted before today.
  save().accumlativeLoginDays = 4;
  ASSERT_NO_FATAL_FAILURE(OpenTheWindow());
  ASSERT_EQ(StateOf(4), Shown::Receivable);
  const int32_t before = save().ownDandelion;

  serverNow = kNextMonday;
  TapWidget(Collect(4).GetObject());
  EXPECT_TRUE(Waiting()) << "the veil covers the days while the date is asked";
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog()); }));
  EXPECT_EQ(dialog().content->text, Text("LoginDataError"));
  EXPECT_FALSE(dialog().yesButton->GetObject().ActiveSelf());
  EXPECT_TRUE(dialog().closeButton->GetObject().ActiveSelf());
  EXPECT_EQ(save().accumlativeLoginDays, 1);
  EXPECT_FALSE(save().receivedDay4);
  EXPECT_EQ(save().ownDandelion, before);
  EXPECT_EQ(StateOf(4), Shown::Locked) << "the days follow the new week at once";
  EXPECT_FALSE(hub().gainItemWindow->open);
  RunFor(0.3);
  Screenshot("login-bonus-data-error");

  // Cancel closes the dialog, and the window once the dialog has gone.
  TapWidget(dialog().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !dialog().open; }));
  ASSERT_TRUE(RunUntil([&] { return !window().open; }));
  EXPECT_EQ(save().ownDandelion, before);
}

TEST_F(LoginBonusWindowTest, WithoutTheTimeServiceNothingIsCountedAndThePromptSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartInChina(kMonday, "ZENDO"));
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 1; }));

  // A service that never answers: the veil stays until the window is closed.
  services->SetFault(Fault::Stall);
  TapWidget(Button());
  ASSERT_TRUE(RunUntilReady(window()));
  RunFor(1);
  EXPECT_TRUE(Waiting());
  EXPECT_FALSE(Days());
  EXPECT_FALSE(dialog().open);
  Screenshot("login-bonus-waiting");
  TapWidget(*window().windowFrame->GetObject().Find("Close"));
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));

  // At opening: the prompt's Cancel closes the window too.
  services->SetFault(Fault::Status, 503);
  TapWidget(Button());
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog()); }));
  EXPECT_EQ(dialog().content->text, Text("UnableToConnect"));
  EXPECT_TRUE(window().open);
  RunFor(0.3);
  Screenshot("login-bonus-unable-to-connect");
  TapWidget(dialog().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));

  // A cut connection at opening: the dialog's close button answers as Cancel does.
  services->SetFault(Fault::Cut);
  TapWidget(Button());
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog()); }));
  TapWidget(dialog().closeButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));

  // A web page in place of the service's reply (a network that wants a sign-in first) is a
  // failure too, and no day is counted from it.
  services->SetFault(Fault::Page);
  TapWidget(Button());
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog()); }));
  EXPECT_EQ(dialog().content->text, Text("UnableToConnect"));
  EXPECT_EQ(save().accumlativeLoginDays, 1);
  TapWidget(dialog().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));

  // At collecting: only the prompt closes, and the day stays to be collected.
  services->SetFault(Fault::None);
  ASSERT_NO_FATAL_FAILURE(OpenTheWindow());
  services->SetFault(Fault::Status, 500);
  TapWidget(Collect(1).GetObject());
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog()); }));
  EXPECT_FALSE(Waiting());
  TapWidget(dialog().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !dialog().open; }));
  RunFor(0.5);
  EXPECT_TRUE(window().open);
  EXPECT_FALSE(save().receivedDay1);
  EXPECT_EQ(StateOf(1), Shown::Receivable);
  EXPECT_EQ(save().accumlativeLoginDays, 1);
}

TEST_F(LoginBonusWindowTest, AJourneysReturnCountsTheServersNewDay) {
  ASSERT_NO_FATAL_FAILURE(StartInChina(kMonday));
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 1; }));
  for (const char* id : {"Memory_001", "Memory_002", "Memory_003"}) save().AddToMemoryList(id);
  save().ownDandelion = 500;
  hub().portalController->RequireTutorial();
  SetOffThroughThePortal();
  const double hours = save().currentTravel->EstimatedTimeNeeded().TotalHours();

  // She comes back on the server's Thursday: the return's own check counts it.
  serverNow = kThursday;
  const int asked = services->Requests();
  wallClock.AdvanceSeconds(hours * 3600 + 30);
  ASSERT_TRUE(RunUntil([&] { return hub().gainItemWindow->open; }, 20));
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 2; }));
  EXPECT_EQ(services->Requests(), asked + 1);
  EXPECT_TRUE(Dot());
  EXPECT_FALSE(window().open);
}

TEST_F(LoginBonusWindowTest, TheDaysInEnglish) {
  // The window's look in the other written language, with days of every state.
  ASSERT_NO_FATAL_FAILURE(StartInChina(kMonday, "ENG"));
  ASSERT_TRUE(RunUntil([&] { return save().accumlativeLoginDays == 1; }));
  auto& localization = *LocalizationManager::Instance();
  localization.SetLang("ENG");
  localization.LoadLanguages("TEXT_ENG");
  save().accumlativeLoginDays = 3;
  save().receivedDay1 = true;
  ASSERT_NO_FATAL_FAILURE(OpenTheWindow());
  EXPECT_EQ(State(1).text, "Collected");
  EXPECT_EQ(State(2).text, "Collect");
  RunFor(0.5);
  Screenshot("login-bonus-eng");
}

}  // namespace

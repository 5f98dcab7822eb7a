// The home hub in the running game: a due journey held back by an open window, the weekly cloud
// reminder, the interface hidden after 30 s without a touch, and the memory-count hint after a
// journey's reveal.
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/settings_window.h"
#include "journeys/light_speed_window.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

class HubChecksTest : public testing_support::GameHarness {
 protected:
  HubChecksTest() {
    StartOnIsland("ENG");
    if (HasFatalFailure()) return;
    // Past the first journey's guidance, with the cloud reminder seen a moment ago.
    save().tutorialCheckpoints = {"001", "003", "007", "MemCount2", "MemCount3A"};
    save().lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(engine::DateTime::Now());
    Own(3);
    save().ownDandelion = 500;
    // No hourly home memory comes in between unless a test asks for one.
    save().lastTimeReceiveHomeMemory = Aerivale::ToStreamTime(engine::DateTime::UtcNow());
    hub().portalController->RequireTutorial();
  }
  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  ConfirmationWindow& dialog() { return *hub().confirmation; }
  void Own(int memories) {
    for (int i = 1; i <= memories; ++i) save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  }
  // Receives every gain as a player does: the button that can be used, and a memory's photo.
  void ReceiveEverything() {
    auto& reveal = *hub().gainItemWindow;
    auto usable = [&]() -> engine::Object* {
      if (reveal.showPhoto && reveal.showPhoto->interactable) return &reveal.showPhoto->GetObject();
      for (auto& button : reveal.receiveButtons)
        if (button && button->GetObject().ActiveInHierarchy() && button->interactable)
          return &button->GetObject();
      return nullptr;
    };
    for (int guard = 0; guard < 20 && reveal.open; ++guard) {
      if (!RunUntil([&] { return !reveal.open || (Ready(reveal) && usable()); })) return;
      if (auto* target = reveal.open ? usable() : nullptr) TapWidget(*target);
      RunFor(1.2);
    }
  }
};

TEST_F(HubChecksTest, AJourneyDueUnderAnOpenWindowIsAnnouncedOnceAndReturnsWhenItCloses) {
  SetOffThroughThePortal();
  ASSERT_TRUE(save().IsTravelling());
  hub().settingsWindow->OpenWindow();
  ASSERT_TRUE(RunUntilReady(*hub().settingsWindow));
  wallClock.AdvanceSeconds(save().currentTravel->EstimatedTimeNeeded().TotalSeconds() + 5);
  ASSERT_TRUE(RunUntil([&] { return Manager().travelBackReminded; }, 2)) << "told within a second";
  RunFor(5);
  EXPECT_TRUE(save().IsTravelling()) << "the open window holds the return back";
  EXPECT_TRUE(Manager().travelBackReminded);
  hub().settingsWindow->CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !save().IsTravelling(); }, 3)) << "back at the next free second";
  EXPECT_FALSE(Manager().travelBackReminded) << "the next journey is announced again";
  ASSERT_TRUE(RunUntil([&] { return hub().gainItemWindow->open; }, 6));
}

TEST_F(HubChecksTest, TheCloudReminderComesAfterTheCloudLessonThenOnlyWhenAWeekIsOver) {
  save().ownMemoryList.clear();  // no hourly home memory comes in between
  save().tutorialCheckpoints.push_back("023");
  save().lastShowWeeklyReminderWeek = platform::StreamDateTime{};  // a save that never showed it
  ASSERT_TRUE(RunUntil([&] { return dialog().open; }, 2)) << "the first check after the lesson shows it";
  EXPECT_THAT(dialog().content->text, testing::HasSubstr("cloud"));
  const engine::DateTime shown = Aerivale::ToDateTime(save().lastShowWeeklyReminderWeek);
  EXPECT_LT((engine::DateTime::Now() - shown).TotalSeconds(), 2);
  Screenshot("weekly-cloud-reminder");
  dialog().Close();  // its close button
  ASSERT_TRUE(RunUntil([&] { return !dialog().open && UIWindow::allWindowInstances.empty(); }));

  wallClock.AdvanceSeconds(6 * 24 * 3600 - 60);
  RunFor(3);
  EXPECT_FALSE(dialog().open) << "six days later it waits";
  wallClock.AdvanceSeconds(120);
  EXPECT_TRUE(RunUntil([&] { return dialog().open; }, 2)) << "more than six days later it comes";
}

TEST_F(HubChecksTest, ThirtySecondsWithoutATouchHideTheInterfaceAndATouchBringsItBack) {
  auto& groups = hub().dialogHidingGroups;
  ASSERT_GE(groups.size(), 2u);
  Press({5, 5});
  Release();
  RunFor(29);
  EXPECT_EQ(groups[0]->alpha, 1);
  RunFor(1.5);
  EXPECT_EQ(groups[0]->alpha, 0);
  EXPECT_EQ(groups[1]->alpha, 0);
  EXPECT_FALSE(groups[1]->interactable);
  Press({5, 5});
  Release();
  EXPECT_EQ(groups[0]->alpha, 1);
  EXPECT_EQ(groups[1]->alpha, 1);
  EXPECT_TRUE(groups[1]->interactable);
}

TEST_F(HubChecksTest, TheMemoryCountHintFollowsTheFivesAndTheLastThreeBeforeFiftyFive) {
  struct Case {
    int before, after;
    bool home;         // the hourly home memory's reveal, which counts no fives
    const char* left;  // the number in the hint, or none
  };
  // clang-format off
  const std::vector<Case> cases = {
      {46, 48, false, nullptr},  // the same five, far from the end
      {49, 51, false, "4"},      // a five passed
      {51, 53, false, "2"},      // within three of the end
      {50, 52, false, "3"},
      {54, 56, false, nullptr},  // past the end nothing is counted down
      {51, 52, true, "3"},
      {49, 50, true, nullptr},
  };
  // clang-format on
  auto& content = *hub().memoryUnlockContent;
  for (const auto& [before, after, home, left] : cases) {
    SCOPED_TRACE(fmt::format("{} to {}{}", before, after, home ? " at home" : ""));
    save().ownMemoryList.clear();
    content.text.clear();
    content.GetObject().SetActive(false);
    if (home) {
      Own(before);
      save().lastTimeReceiveHomeMemory = {};
      ASSERT_TRUE(hub().CheckHomeMemoryBonus());
      ASSERT_EQ(save().TotalMemoryCount(), after);
    } else {
      Own(after);
      hub().lastTimeMemoryCount = before;
      hub().gainItemWindow->AddGainItemToQueue({Aerivale::ReceiveItem::GainType::Dandelion, "", 1});
      hub().AfterBackResult();
    }
    ASSERT_TRUE(RunUntil([&] { return hub().gainItemWindow->open; }, 3));
    ReceiveEverything();
    RunFor(0.5);
    if (left) {
      EXPECT_TRUE(content.GetObject().ActiveSelf());
      EXPECT_THAT(content.text, testing::HasSubstr(std::string(left) + " more memories"));
      RunFor(6);  // fully in
      Screenshot(fmt::format("memory-count-hint-{}", after));
    } else {
      EXPECT_FALSE(content.GetObject().ActiveSelf()) << content.text;
    }
    RunFor(14);  // the caption has faded away
  }
}

}  // namespace

// The achievements in the running game: the HUD's medal button opens the list, a stage reached
// lights the button's dot and is claimed by a tap, which pays its dandelions, notes them in the
// travel log, writes the save and sends a dandelion to the counter; the claims outlast a restart.
// The credits window is filled as the ending fills it.
#include "home/achievement_page.h"
#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/achievement_data.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "home/achievement_block.h"
#include "home/credit_window.h"
#include "home/main_ui.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace {

using Aerivale::AchievementBlock;
using Aerivale::AchievementData;
using Aerivale::GameSave;
using testing::HasSubstr;

class AchievementPageTest : public testing_support::GameHarness {
 protected:
  GameSave& Save() { return *GameSave::currentSave; }
  MainUI& Hub() { return *MainUI::Instance(); }
  AchievementPage& Page() { return *Hub().achievementPage; }
  AchievementBlock& Block(size_t i) { return *Page().allBlocks.at(i); }
  bool DotShown() { return Page().notifyDot->GetObject().ActiveInHierarchy(); }
  static const AchievementData& Row(const char* id) { return *AchievementData::achievementList.at(id); }

  void Open() {
    TapWidget(Hub().achievementButton->GetObject());
    ASSERT_TRUE(RunUntilReady(Page()));
  }
  void Close() {
    TapWidget(*Page().windowFrame->GetObject().Find("Close"));
    ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));
  }
  void Claim(size_t i) {
    auto& button = *Block(i).rewardButton;
    ASSERT_TRUE(button.GetObject().ActiveInHierarchy());
    ASSERT_TRUE(button.interactable);
    TapWidget(button.GetObject());
  }
  // Which stage marks show the cleared picture.
  std::vector<bool> Cleared(size_t i) {
    std::vector<bool> cleared;
    for (auto& image : Block(i).stageImages) cleared.push_back(image->sprite == Block(i).stageCleared);
    return cleared;
  }

  // The notices' banners have left, and the buttons show their states: a screen to look at.
  void Settle() {
    auto* notices = Aerivale::NotificationController::Instance();
    ASSERT_TRUE(RunUntil(
        [&] {
          return !notices->achievementShowing && notices->achievementNotificationQueue.empty() &&
                 !notices->showing && notices->notificationQueue.empty();
        },
        60));
    RunFor(0.5);
  }

  // Quits the game and starts it again over the same folder, the settings read back from their file.
  void Restart() {
    auto& store = platform::SettingsStore::Instance();
    ASSERT_TRUE(store.Save());
    world().Shutdown();
    store.Reset();
    store.Open(platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
    Start();
    ASSERT_TRUE(RunUntil([&] { return TitleReady(); }));
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntilIsland());
  }
};

TEST_F(AchievementPageTest, AJourneyAchievementIsClaimedThroughItsFourStagesAndOutlastsARestart) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  const AchievementData& journeys = Row("Achievement_01");
  ASSERT_EQ(Page().allBlocks.size(), AchievementData::achievementList.size());
  EXPECT_FALSE(DotShown()) << "a new island has nothing to claim";

  int32_t dandelions = Save().ownDandelion;
  for (int stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE(stage);
    const auto& detail = journeys.Stage(stage);
    // Veyla has made the journeys the stage asks for; the save tells the notices.
    Save().TotalTravelCount(detail.requireAmount);
    GameSave::Save(Save());
    ASSERT_TRUE(RunUntil([&] { return DotShown(); }, 15)) << "the notice's medal lands and lights the dot";
    if (stage == 1) {
      const glm::vec3 medal =
          Aerivale::NotificationController::Instance()->achievementIcon->GetTransform().Position();
      const glm::vec3 button = Hub().achievementIconGo->transform.Position();
      EXPECT_NEAR(medal.x, button.x, 0.05f) << "it landed on the button";
      EXPECT_NEAR(medal.y, button.y, 0.05f);
    }

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Block(0).description->text, detail.description + " (" + std::to_string(detail.requireAmount) +
                                              "/" + std::to_string(detail.requireAmount) + ")");
    EXPECT_EQ(Block(0).nextRewardAmount->text, std::to_string(detail.rewardAmount));
    ASSERT_NO_FATAL_FAILURE(Claim(0));

    dandelions += detail.rewardAmount;
    EXPECT_EQ(Save().FindAchievement("Achievement_01").stagePassed, stage);
    EXPECT_EQ(Save().ownDandelion, dandelions);
    EXPECT_EQ(Hub().ownDandelionText->text, std::to_string(dandelions));
    ASSERT_FALSE(Save().travelLogs.empty());
    EXPECT_EQ(Save().travelLogs.front().keyForLog, "GainDandelionAchievement_Log");
    EXPECT_EQ(Save().travelLogs.front().dandelionCount, detail.rewardAmount);
    EXPECT_EQ(Save().travelLogs.front().totalDandelionCount, dandelions);
    EXPECT_EQ(GameSave::Load()->FindAchievement("Achievement_01").stagePassed, stage) << "written at once";
    EXPECT_FALSE(DotShown()) << "nothing is left to claim";
    std::vector<bool> cleared(4, false);
    for (int k = 0; k < stage; ++k) cleared[k] = true;
    EXPECT_EQ(Cleared(0), cleared);
    if (stage < 4) {
      // The block now asks for the next stage, which is not reached yet.
      const auto& next = journeys.Stage(stage + 1);
      EXPECT_THAT(Block(0).description->text, HasSubstr(next.description));
      EXPECT_THAT(Block(0).description->text, HasSubstr("(" + std::to_string(detail.requireAmount) + "/" +
                                                        std::to_string(next.requireAmount)));
      EXPECT_FALSE(Block(0).rewardButton->interactable);
    }
    if (stage == 2) {
      // The paid dandelion is on its way from the button to the counter, and back in its pool after.
      auto pool = Tavrin::ObjectPoolManager::Instance()->GetObjectPool("UI Dandelions", true);
      auto busy = [&] { return std::count(pool->busyPool.begin(), pool->busyPool.end(), true); };
      EXPECT_EQ(busy(), 1);
      RunFor(1.1);
      EXPECT_EQ(busy(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(Close());
  }

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Save().FindAchievement("Achievement_01").stagePassed, 4);
  EXPECT_EQ(Save().ownDandelion, dandelions);
  EXPECT_FALSE(DotShown());
  ASSERT_NO_FATAL_FAILURE(Open());
  // The tables are read again by the new start.
  EXPECT_EQ(Block(0).description->text,
            LocalizationManager::GetValue(Row("Achievement_01").completeAchievementDescription));
  EXPECT_EQ(Block(0).totalCount->text, LocalizationManager::FormatValues("Total_Collected", 400));
  EXPECT_EQ(Cleared(0), std::vector<bool>(4, true));
  EXPECT_FALSE(Block(0).rewardButton->GetObject().ActiveSelf())
      << "a finished achievement has nothing to claim";
}

// The list opens at the first achievement with a stage to claim, as far as it scrolls.
TEST_F(AchievementPageTest, TheListOpensAtTheFirstClaimableAchievement) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  auto& scroll = *Page().scrollRect;
  struct Case {
    std::function<void()> raise;
    float position;
  };
  const float rows = static_cast<float>(AchievementData::achievementList.size());
  const Case cases[] = {
      {[] {}, 1},                                                      // nothing to claim: the top
      {[&] { Save().TotalSouvenirCount(5); }, 1 - 3 / (rows - 4.5f)},  // the fourth row
      {[&] { Save().TotalTravelCount(5); }, 1},                        // the first row, before the fourth
  };
  for (const auto& c : cases) {
    c.raise();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.position, 0.01f);
    ASSERT_NO_FATAL_FAILURE(Close());
  }
  // Only the last row: the list shows its end, and the row's button is in view.
  Save().TotalTravelCount(0);
  Save().TotalSouvenirCount(0);
  for (auto& record : Save().achievements) record.stagePassed = 4;
  Save().FindAchievement("Achievement_11").stagePassed = 0;
  GameSave::unlockAllMemories = true;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 0.01f);
  ASSERT_NO_FATAL_FAILURE(Claim(AchievementData::achievementList.size() - 1));
  EXPECT_EQ(Save().FindAchievement("Achievement_11").stagePassed, 1);
}

// A save that lacks the record of an achievement (its row is newer than the save's last repair)
// shows it at its first stage and keeps a record for it, instead of ending the game.
TEST_F(AchievementPageTest, AnAchievementMissingFromTheSaveStartsAtItsFirstStage) {
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  auto& records = Save().achievements;
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const auto& record) { return record.id == "Achievement_05"; }),
                records.end());
  Save().VisitorsCame(1);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_NE(&Save().FindAchievement("Achievement_05"), &Aerivale::Achievement::Empty());
  EXPECT_EQ(Cleared(4), std::vector<bool>(4, false));
  ASSERT_NO_FATAL_FAILURE(Claim(4));
  EXPECT_EQ(Save().FindAchievement("Achievement_05").stagePassed, 1);
}

class AchievementLooksTest : public AchievementPageTest, public testing::WithParamInterface<const char*> {};

// The page with nothing to claim, part claimed with stages waiting, and all claimed.
TEST_P(AchievementLooksTest, ThePageEmptyPartFilledAndFull) {
  const std::string language = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
  Screenshot("achievements-hud-" + language);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Settle());
  Screenshot("achievements-empty-" + language);
  ASSERT_NO_FATAL_FAILURE(Close());

  Save().TotalTravelCount(40);
  Save().DandelionsHarvested(300);
  Save().FindAchievement("Achievement_01").stagePassed = 1;
  Save().FindAchievement("Achievement_03").stagePassed = 2;
  Save().DandelionsConsumed(5000);
  ASSERT_TRUE(RunUntil([&] { return DotShown(); }, 15));
  ASSERT_NO_FATAL_FAILURE(Settle());
  Screenshot("achievements-dot-" + language);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Settle());
  Screenshot("achievements-part-" + language);
  ASSERT_NO_FATAL_FAILURE(Claim(0));
  RunFor(0.5);
  Screenshot("achievements-claimed-" + language);
  ASSERT_NO_FATAL_FAILURE(Close());

  for (auto& record : Save().achievements) record.stagePassed = 4;
  Page().ShowDotIfYes();
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Settle());
  Screenshot("achievements-full-" + language);
  EXPECT_FALSE(DotShown());
}

INSTANTIATE_TEST_SUITE_P(Languages, AchievementLooksTest, testing::Values("ENG", "SC"));

class CreditWindowTest : public AchievementPageTest, public testing::WithParamInterface<const char*> {};

// The ending opens the credits with their first group, then adds the second.
TEST_P(CreditWindowTest, TheEndingFillsTheCredits) {
  const std::string language = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
  const bool english = language == "ENG";
  auto& window = *Hub().creditWindow;
  Hub().ShowCreditWindow("Aerivale", english ? "Made by" : "制作", "",
                         english ? "The Aerivale team\\nand friends" : "Aerivale 团队\\n和朋友们", "");
  ASSERT_TRUE(RunUntilReady(window));
  EXPECT_EQ(window.bigTitle->text, "Aerivale");
  EXPECT_THAT(window.name1->text, HasSubstr("\n")) << "a written-out line break breaks the line";
  EXPECT_THAT(window.name1->text, testing::Not(HasSubstr("\\n")));
  EXPECT_FALSE(window.title2->GetObject().ActiveSelf()) << "an empty text is hidden";
  EXPECT_FALSE(window.name2->GetObject().ActiveSelf());
  EXPECT_FALSE(window.titleGroup2->ActiveSelf());
  EXPECT_FALSE(window.nameGroup2->ActiveSelf());
  ASSERT_NO_FATAL_FAILURE(Settle());
  Screenshot("credits-first-" + language);

  window.SetSecondGroup(english ? "Typeface" : "字体", english ? "Sound" : "声音", "Quicksand",
                        english ? "FluidSynth\\nand its sound font" : "FluidSynth\\n及其音色库");
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_TRUE(window.titleGroup2->ActiveSelf());
  EXPECT_TRUE(window.nameGroup2->ActiveSelf());
  EXPECT_EQ(window.name3->text, "Quicksand");
  EXPECT_EQ(std::count(window.name4->text.begin(), window.name4->text.end(), '\n'), 1);
  Screenshot("credits-both-" + language);

  // Filled again, the second group goes.
  Hub().ShowCreditWindow("Aerivale", "", "", "", "");
  EXPECT_FALSE(window.titleGroup2->ActiveSelf());
  EXPECT_FALSE(window.title1->GetObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, CreditWindowTest, testing::Values("ENG", "SC"));

}  // namespace

// The bonsai in the running game: the tree on the island opens its window from twelve memories,
// the base page keeps the songs covered below 23, the puzzle page lists unfinished puzzles first
// sixteen to a page with its page buttons and dots, and the play charges come back an hour after
// the first of them was spent.
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/widgets/image.h"
#include "scenes/memories/bonsai_fixture.h"
#include "story/dialog_control.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::PuzzleRecord;

class BonsaiTest : public testing_support::BonsaiFixture {
 protected:
  int ShownEntries() {
    int shown = 0;
    for (auto& entry : bonsai().puzzleSeeds) shown += Shown(entry.Get()) ? 1 : 0;
    return shown;
  }
  int ShownDots() {
    int shown = 0;
    for (auto& dot : bonsai().puzzlePageButtons) shown += Shown(dot.Get()) ? 1 : 0;
    return shown;
  }
  void Finish(const std::string& id) {
    PuzzleRecord record;
    record.id = id;
    record.bestTime = 20;
    save().SetPuzzleRecord(record);
  }
};

// The milestone at 12 memories teaches the puzzle inside the bonsai, so the tree opens from 12.
TEST_F(BonsaiTest, TheTreeOpensFromTwelveMemoriesAndKeepsTheSongsCoveredUntil23) {
  ASSERT_NO_FATAL_FAILURE(StartWith(11));
  TapTree();
  Step();
  auto& dialogue = *DialogControl::Instance();
  ASSERT_TRUE(dialogue.playing);
  ASSERT_TRUE(dialogue.currentDialog);
  EXPECT_EQ(dialogue.currentDialog->ID, "NOTICE_004");
  EXPECT_FALSE(bonsai().open);
  ASSERT_TRUE(ReadDialogueToItsEnd());

  save().AddToMemoryList("Memory_012");
  TapTree();
  ASSERT_TRUE(RunUntilReady(bonsai()));
  EXPECT_FALSE(dialogue.playing);
  EXPECT_TRUE(Shown(bonsai().baseSelect.Get()));
  EXPECT_FALSE(Shown(bonsai().puzzlePage.Get()));
  EXPECT_TRUE(Shown(bonsai().musicGameBlock.Get())) << "the songs stay covered below 23 memories";
  EXPECT_EQ(TextOf(bonsai().progressText), "0/12");
  Shots("bonsai-base");

  // The back key closes the window from its base page.
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 2));
  for (int i = 13; i <= 23; ++i) save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  TapTree();
  ASSERT_TRUE(RunUntilReady(bonsai()));
  EXPECT_FALSE(Shown(bonsai().musicGameBlock.Get()));
  EXPECT_TRUE(Shown(bonsai().musicGameButton.Get()));
}

// 40 memories, 5 finished: 35 unfinished first, then the finished ones, over 3 pages.
TEST_F(BonsaiTest, ThePuzzlePageListsUnfinishedPuzzlesFirstSixteenToAPage) {
  ASSERT_NO_FATAL_FAILURE(StartWith(40));
  for (int i : {2, 7, 11, 30, 38}) Finish(fmt::format("Memory_{:03}", i));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
  auto& window = bonsai();
  ASSERT_EQ(window.puzzleContent.size(), 40u);
  EXPECT_EQ(window.puzzleContent[0], "Memory_001");
  EXPECT_EQ(window.puzzleContent[1], "Memory_003");
  EXPECT_EQ(window.puzzleContent[34], "Memory_040");
  EXPECT_THAT(std::vector<std::string>(window.puzzleContent.begin() + 35, window.puzzleContent.end()),
              testing::ElementsAre("Memory_002", "Memory_007", "Memory_011", "Memory_030", "Memory_038"));
  EXPECT_EQ(window.PageCount(), 3);
  EXPECT_EQ(ShownDots(), 3);
  EXPECT_EQ(ShownEntries(), 16);
  EXPECT_FALSE(Shown(window.lastPageButton.Get()));
  EXPECT_TRUE(Shown(window.nextPageButton.Get()));
  EXPECT_EQ(TextOf(window.progressTextPuzzle), "5/40");
  Shots("bonsai-puzzles-many");

  ASSERT_NO_FATAL_FAILURE(TapButton(window.nextPageButton));
  ASSERT_NO_FATAL_FAILURE(TapButton(window.nextPageButton));
  EXPECT_EQ(window.currentPuzzlePageIndex, 2);
  EXPECT_EQ(ShownEntries(), 8);
  EXPECT_TRUE(Shown(window.lastPageButton.Get()));
  EXPECT_FALSE(Shown(window.nextPageButton.Get()));
  ASSERT_NE(Entry("Memory_038"), nullptr);
  EXPECT_TRUE(Shown(Entry("Memory_038")->finishedGO.Get()));
  EXPECT_FLOAT_EQ(Entry("Memory_038")->canvasGroup->alpha, 0.75f);
  EXPECT_EQ(TextOf(Entry("Memory_038")->memoryIDText), "038");
  Shots("bonsai-puzzles-last-page");

  // A dot shows its page; the page is kept when the window closes and opens again.
  ASSERT_NO_FATAL_FAILURE(TapButton(window.puzzlePageButtons[1]));
  EXPECT_EQ(window.currentPuzzlePageIndex, 1);
  EXPECT_EQ(window.puzzlePageButtons[1]->GetObject().Get<engine::Image>()->sprite, window.puzzlePageActive);
  Key(engine::Key::Escape);
  Step();
  EXPECT_TRUE(Shown(window.baseSelect.Get())) << "the back key goes back to the base page first";
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 2));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
  EXPECT_EQ(window.currentPuzzlePageIndex, 1);
}

TEST_F(BonsaiTest, SixteenMemoriesMakeOnePageWithoutPaging) {
  ASSERT_NO_FATAL_FAILURE(StartWith(16, "SC"));
  TapTree();
  ASSERT_TRUE(RunUntilReady(bonsai()));
  Shots("bonsai-base-sc");
  ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
  EXPECT_EQ(bonsai().PageCount(), 1);
  EXPECT_EQ(ShownEntries(), 16);
  EXPECT_FALSE(Shown(bonsai().lastPageButton.Get()));
  EXPECT_FALSE(Shown(bonsai().nextPageButton.Get()));
  Shots("bonsai-puzzles-few-sc");
}

// The charges come back all at once an hour after the first was spent, on the guarded clock.
TEST_F(BonsaiTest, TheChargesComeBackAnHourAfterTheFirstWasSpent) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  save().puzzleGameCharges = 0;
  save().lastPuzzleResetTime = Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC());
  ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
  save().lastPuzzleResetTime =
      Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC() - engine::TimeSpan::FromMinutes(59));
  Step();
  EXPECT_EQ(TextOf(bonsai().puzzleGameChargesText), "Puzzles to play: 0");
  // A frame after the 59th minute: the seconds left are shown whole, as a clock does.
  EXPECT_EQ(TextOf(bonsai().puzzleGameResetTimeText), "More in 00:59");
  wallClock.AdvanceSeconds(30);
  Step();
  EXPECT_EQ(TextOf(bonsai().puzzleGameResetTimeText), "More in 00:29");
  EXPECT_EQ(save().puzzleGameCharges, 0);
  wallClock.AdvanceSeconds(30);
  Step();
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME);
  EXPECT_EQ(TextOf(bonsai().puzzleGameChargesText), "Puzzles to play: 4");
  EXPECT_EQ(TextOf(bonsai().puzzleGameResetTimeText), "");
}

// A device clock set back before the stamp waits until it is an hour past the stamp again.
TEST_F(BonsaiTest, AClockSetBackDoesNotRefillTheCharges) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  save().puzzleGameCharges = 1;
  save().lastPuzzleResetTime =
      Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC() + engine::TimeSpan::FromMinutes(30));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
  wallClock.AdvanceSeconds(80 * 60);
  Step();
  EXPECT_EQ(save().puzzleGameCharges, 1) << "the hour counts from the stamp";
  wallClock.AdvanceSeconds(11 * 60);
  Step();
  EXPECT_EQ(save().puzzleGameCharges, 4);
}

TEST_F(BonsaiTest, TheTreePlaysOneLivelierIdleEveryTwelveSeconds) {
  ASSERT_NO_FATAL_FAILURE(StartWith(1));
  auto& tree = *bonsai().controller;
  auto* state = tree.bonsaiSpine->State();
  ASSERT_NE(state, nullptr);
  tree.animTime = 0;
  EXPECT_EQ(state->CurrentName(0), "Idle");
  RunFor(11.9);
  EXPECT_EQ(state->CurrentName(0), "Idle");
  RunFor(0.2);
  const std::string variant = state->CurrentName(0);
  EXPECT_THAT(variant, testing::AnyOf("Idle2", "Idle3"));
  RunFor(4.5);
  EXPECT_EQ(state->CurrentName(0), "Idle") << "the variant goes back to the sway";
  Screenshot("bonsai-island");
}

}  // namespace

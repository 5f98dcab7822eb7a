// The memory puzzle in the running game, played by taps from the bonsai: a puzzle of each rarity
// is dealt in swapped pairs and won, its reward revealed and its record kept; a lost game opens
// the lose panel, where a watched video gives more time and turns and the skip item finishes
// it; pause stops the clock; the charges run out and a paid reset brings them back.
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/videos/ad_manager.h"
#include "data/records/memory_puzzle_data.h"
#include "engine/graphics/texture.h"
#include "engine/widgets/canvas_group.h"
#include "home/gain_item_window.h"
#include "platform/desktop/video_overlay.h"
#include "scenes/memories/bonsai_fixture.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::MemoryData;
using Aerivale::MemoryPuzzleData;
using Aerivale::PuzzleRecord;

class MemoryPuzzleTest : public testing_support::BonsaiFixture {
 protected:
  int TilesAtHome() {
    int home = 0;
    for (auto& piece : puzzle().puzzlePieces) home += piece && piece->Finished() ? 1 : 0;
    return home;
  }
  const MemoryPuzzleData& Settings() { return *puzzle().puzzleData; }
  // Taps the reward reveal on until it has closed.
  void ReceiveAll() {
    auto& reveal = *hub().gainItemWindow;
    ASSERT_TRUE(RunUntil([&] { return reveal.open; }, 8)) << "no reveal came";
    ASSERT_TRUE(RunUntil(
        [&] {
          if (!reveal.open) return true;
          for (auto& button : reveal.receiveButtons) {
            if (Ready(reveal) && button && Shown(button.Get()) && button->interactable) {
              TapWidget(button->GetObject());
              break;
            }
          }
          RunFor(0.2);
          return false;
        },
        20));
  }
  // The window is back on the bonsai's puzzle page.
  bool BackAtTheBonsai() {
    return RunUntil([&] { return !puzzle().open && Ready(bonsai()) && Shown(bonsai().puzzlePage.Get()); }, 8);
  }
  // Lets the clock run out.
  void LoseOnTime() {
    RunFor(Settings().seconds + 0.5, 0.1);
    ASSERT_FALSE(puzzle().start);
    ASSERT_TRUE(Shown(puzzle().failedText.Get()));
  }
  bool LosePanelOpen() { return Shown(puzzle().loseGroup.Get()) && puzzle().loseGroup->interactable; }
  size_t PuzzleLogs() {
    size_t count = 0;
    for (auto& log : save().travelLogs) count += log.keyForLog == "CompletePuzzle_Log" ? 1 : 0;
    return count;
  }
};

struct Rarity {
  const char* memory;
  MemoryData::Rarity rarity;
  int size;
  int reward;
};

// Every rarity's board, dealt and put right by taps; the charges are the four games of the hour,
// and a fifth start asks for the reset.
TEST_F(MemoryPuzzleTest, APuzzleOfEachRarityIsWonAndTheFifthStartAsksForTheReset) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  save().AddToMemoryList("Memory_160");
  const Rarity rarities[] = {{"Memory_001", MemoryData::Rarity::N, 3, 20},
                             {"Memory_005", MemoryData::Rarity::R, 4, 40},
                             {"Memory_003", MemoryData::Rarity::SR, 5, 90},
                             {"Memory_160", MemoryData::Rarity::SSR, 6, 200}};
  const auto firstStart = Aerivale::TimeManager::DeviceNowUTC();
  for (const auto& [memory, rarity, size, reward] : rarities) {
    SCOPED_TRACE(memory);
    ASSERT_NO_FATAL_FAILURE(OpenPuzzle(memory));
    ASSERT_EQ(puzzle().data->rarity, rarity);
    EXPECT_EQ(puzzle().size, size);
    EXPECT_TRUE(Shown(puzzle().rewardGO.Get())) << "a new puzzle shows its first reward";
    EXPECT_FALSE(Shown(puzzle().bestRecordGO.Get()));
    EXPECT_EQ(TextOf(puzzle().infoRewardAmount), fmt::format("x{}", reward));
    if (rarity == MemoryData::Rarity::N) Shots("puzzle-info-new");
    const int charges = save().puzzleGameCharges;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(save().puzzleGameCharges, charges - 1);
    ASSERT_EQ(puzzle().puzzlePieces.size(), static_cast<size_t>(size * size));
    // Paired swaps: an odd board keeps exactly one tile at home, an even board none.
    EXPECT_EQ(TilesAtHome(), size % 2);
    if (rarity == MemoryData::Rarity::N) {
      Shots("puzzle-running");
      auto& first = *puzzle().puzzlePieces[0];
      ASSERT_FALSE(first.Finished());
      TapTile(first);
      RunFor(0.3);
      EXPECT_TRUE(Shown(first.borderObject.Get()));
      Shots("puzzle-tile-selected");
      TapTile(first);
      EXPECT_FALSE(Shown(first.borderObject.Get()));
      EXPECT_EQ(puzzle().currentTurn, Settings().turn) << "letting a tile go uses no turn";
    }
    const int32_t dandelions = save().ownDandelion;
    Solve();
    ASSERT_FALSE(puzzle().start);
    EXPECT_EQ(Settings().turn - puzzle().currentTurn, size * size / 2) << "each swap put a pair right";
    const float left = puzzle().currentTime;
    if (rarity == MemoryData::Rarity::N) {
      RunFor(0.8);
      Shots("puzzle-won");
    }
    const auto& record = save().FindPuzzleRecord(memory);
    ASSERT_NE(&record, &PuzzleRecord::Empty());
    EXPECT_NEAR(record.bestTime, Settings().seconds - left, 1e-3);
    EXPECT_EQ(record.bestStep, size * size / 2);
    EXPECT_FALSE(record.skipped);
    EXPECT_FALSE(record.extended);
    EXPECT_EQ(save().ownDandelion, dandelions + reward);
    ASSERT_NO_FATAL_FAILURE(ReceiveAll());
    ASSERT_TRUE(BackAtTheBonsai());
    // The win is on disk.
    auto written = GameSave::Load();
    ASSERT_TRUE(written);
    EXPECT_NE(&written->FindPuzzleRecord(memory), &PuzzleRecord::Empty());
  }
  EXPECT_EQ(PuzzleLogs(), 4u);
  EXPECT_EQ(save().puzzleGameCharges, 0);
  // The hour counts from the first start of the four, and the later starts did not move it.
  const auto stamp = Aerivale::ToDateTime(save().lastPuzzleResetTime);
  EXPECT_LT((stamp - firstStart).TotalSeconds(), 5);
  EXPECT_GE((stamp - firstStart).TotalSeconds(), 0);

  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_002"));
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().startButton));
  ASSERT_TRUE(RunUntilReady(dialog()));
  EXPECT_FALSE(puzzle().start) << "nothing starts without a charge";
  Step();
  const auto left = engine::TimeSpan::FromMinutes(60) - (Aerivale::TimeManager::DeviceNowUTC() - stamp);
  EXPECT_EQ(
      TextOf(dialog().content),
      "The bonsai needs a rest before the next puzzle. Watch a short video to play again now?\n\nMore in " +
          left.ToString("mm\\:ss").value_or(""));
  Shots("puzzle-reset-prompt");
  // The countdown runs while the prompt is open.
  wallClock.AdvanceSeconds(60);
  Step();
  const auto later = engine::TimeSpan::FromMinutes(60) - (Aerivale::TimeManager::DeviceNowUTC() - stamp);
  EXPECT_THAT(TextOf(dialog().content), testing::EndsWith(later.ToString("mm\\:ss").value_or("")));
  ASSERT_NO_FATAL_FAILURE(TapButton(dialog().noButton));
  ASSERT_TRUE(RunUntil([&] { return !dialog().open; }, 2));
  EXPECT_FALSE(puzzle().resetPopupOpened);

  // An hour after the first start, the bonsai has its four charges again.
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.size() == 1; }, 2));
  Key(engine::Key::Escape);
  ASSERT_TRUE(BackAtTheBonsai());
  wallClock.AdvanceSeconds(left.TotalSeconds() - 60);
  Step();
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME);
  EXPECT_EQ(TextOf(bonsai().puzzleGameChargesText), "Puzzles to play: 4");
}

// A lost game: the failed result, then the lose panel; a watched video gives the table's
// seconds and swaps and the game goes on, and a win after it is kept as extended.
TEST_F(MemoryPuzzleTest, AWatchedVideoContinuesALostGame) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(LoseOnTime());
  EXPECT_TRUE(Shown(puzzle().completeGO.Get()));
  EXPECT_FALSE(Shown(puzzle().completeBorder.Get()));
  RunFor(0.8);
  Shots("puzzle-failed");
  ASSERT_TRUE(RunUntil([&] { return LosePanelOpen(); }, 3)) << "the lose panel follows the result";
  RunFor(0.5);
  EXPECT_EQ(TextOf(puzzle().recoverText), "Watch a short video for 20 more seconds and 5 more swaps.");
  EXPECT_TRUE(Shown(puzzle().loseWindowNonFinishedGroup.Get())) << "a puzzle never completed offers the skip";
  EXPECT_EQ(TextOf(puzzle().recoverUseSkipItemOwn), "0/1");
  Shots("puzzle-lose-panel");

  // A video skipped pays nothing, and the panel stays.
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().watchAdRecover));
  ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3));
  RunFor(0.5);
  auto* overlay = Videos().Overlay();
  ASSERT_TRUE(overlay && overlay->skipButton);
  TapWidget(overlay->skipButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 3));
  RunFor(0.5);
  EXPECT_TRUE(LosePanelOpen());
  EXPECT_FALSE(puzzle().start);
  EXPECT_FALSE(puzzle().everExtended);

  const int turns = puzzle().currentTurn;
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().watchAdRecover));
  ASSERT_NO_FATAL_FAILURE(WatchVideo());
  ASSERT_TRUE(RunUntil([&] { return puzzle().start; }, 2)) << "the game goes on after the video";
  EXPECT_FALSE(LosePanelOpen());
  EXPECT_FALSE(Shown(puzzle().completeGO.Get()));
  EXPECT_TRUE(puzzle().everExtended);
  EXPECT_EQ(puzzle().currentTurn, turns + 5);
  EXPECT_GT(puzzle().currentTime, 18);
  EXPECT_EQ(TextOf(puzzle().playTurnText), fmt::format("{:02}", turns + 5));

  Solve();
  ASSERT_FALSE(puzzle().start);
  EXPECT_TRUE(save().FindPuzzleRecord("Memory_001").extended);
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  ASSERT_TRUE(BackAtTheBonsai());
  // With a record the info panel shows it and asks to play again; no reward, no skip.
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  EXPECT_TRUE(Shown(puzzle().bestRecordGO.Get()));
  EXPECT_TRUE(Shown(puzzle().previewFinishedGO.Get()));
  EXPECT_FALSE(Shown(puzzle().rewardGO.Get()));
  EXPECT_FALSE(Shown(puzzle().skipGO.Get()));
  EXPECT_EQ(TextOf(puzzle().bestRecord), "over time");
  EXPECT_EQ(TextOf(puzzle().startButtonText), "Play again");
  Shots("puzzle-info-record");
}

// A continue video that ends after its puzzle window has gone leaves the window's freed memory
// alone (it used to write into it, and the heap was found broken when the program ended).
TEST_F(MemoryPuzzleTest, AContinueVideoEndingAfterItsWindowHasGoneTouchesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(LoseOnTime());
  ASSERT_TRUE(RunUntil([&] { return LosePanelOpen(); }, 3));
  RunFor(0.5);
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().watchAdRecover));
  ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3));
  engine::DestroyNow(&puzzle().GetObject());
  RunFor(0.1);
  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 12));
  RunFor(0.5);
  EXPECT_TRUE(hub().GetObject().ActiveInHierarchy());
}

// A repeat win adds a travel-log entry but no reward, and closes by itself after 4.5 s; the
// info panel then shows the best time to the hundredth.
TEST_F(MemoryPuzzleTest, ARepeatWinKeepsTheBetterRecordAndGivesNoReward) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12, "SC"));
  PuzzleRecord slow;
  slow.id = "Memory_001";
  slow.bestTime = 50;
  slow.bestStep = 9;
  save().SetPuzzleRecord(slow);
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  EXPECT_EQ(TextOf(puzzle().bestRecord), "00:50.00");
  Shots("puzzle-info-record-sc");
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Shots("puzzle-running-sc");
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().pauseButton));
  Shots("puzzle-paused-sc");
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().resumeButton));
  const int32_t dandelions = save().ownDandelion;
  const size_t logs = PuzzleLogs();
  Solve();
  ASSERT_FALSE(puzzle().start);
  RunFor(0.8);
  Shots("puzzle-won-sc");
  const float best = Settings().seconds - puzzle().currentTime;
  EXPECT_EQ(PuzzleLogs(), logs + 1);
  RunFor(4.5 - 0.8 - 0.5 - 0.1);  // less the shots' half second
  EXPECT_TRUE(puzzle().open) << "the result stays 4.5 s";
  ASSERT_TRUE(BackAtTheBonsai());
  EXPECT_FALSE(hub().gainItemWindow->open) << "a repeat gives no reward";
  EXPECT_EQ(save().ownDandelion, dandelions);
  EXPECT_NEAR(save().FindPuzzleRecord("Memory_001").bestTime, best, 1e-3);
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  const auto shown = engine::TimeSpan::FromSeconds(best).ToString("mm\\:ss\\.ff").value_or("");
  EXPECT_EQ(TextOf(puzzle().bestRecord), shown);
}

// The skip item finishes a lost puzzle never completed; without enough of it the shared dialog
// says so and the panel stays.
TEST_F(MemoryPuzzleTest, TheSkipItemFinishesALostPuzzle) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_005"));  // R: two amber crystals
  auto crystal = std::make_shared<Aerivale::Item>();
  crystal->id = "Item_07";
  crystal->amount = 1;
  save().AddToItemList(crystal);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(LoseOnTime());
  ASSERT_TRUE(RunUntil([&] { return LosePanelOpen(); }, 3));
  RunFor(0.5);
  EXPECT_EQ(TextOf(puzzle().recoverUseSkipItemOwn), "1/2");
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().useSkipItem));
  ASSERT_TRUE(RunUntilReady(dialog()));
  EXPECT_EQ(TextOf(dialog().content), "You don't have enough of this yet.");
  EXPECT_FALSE(Shown(dialog().yesButton.Get()));
  Shots("puzzle-not-enough-item");
  ASSERT_NO_FATAL_FAILURE(TapButton(dialog().noButton));
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.size() == 1; }, 2));
  EXPECT_TRUE(LosePanelOpen());
  EXPECT_EQ(save().FindItem("Item_07")->amount, 1);

  save().FindItem("Item_07")->amount = 3;
  const int32_t dandelions = save().ownDandelion;
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().useSkipItem));
  ASSERT_TRUE(RunUntil([&] { return !Shown(puzzle().loseGroup.Get()); }, 2));
  EXPECT_EQ(save().FindItem("Item_07")->amount, 1);
  const auto& record = save().FindPuzzleRecord("Memory_005");
  ASSERT_NE(&record, &PuzzleRecord::Empty());
  EXPECT_TRUE(record.skipped);
  EXPECT_EQ(save().ownDandelion, dandelions + 40);
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  ASSERT_TRUE(BackAtTheBonsai());
}

// The info panel's skip finishes a new puzzle without a game: no charge is spent, the record
// says skipped, the first reward is revealed, and the window goes back to the bonsai.
TEST_F(MemoryPuzzleTest, TheInfoPanelsSkipFinishesANewPuzzleUnplayed) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  auto crystal = std::make_shared<Aerivale::Item>();
  crystal->id = "Item_07";
  crystal->amount = 1;
  save().AddToItemList(crystal);
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  EXPECT_EQ(TextOf(puzzle().infoSkipAmount), "1/1");
  const int32_t dandelions = save().ownDandelion;
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().skipButton));
  EXPECT_TRUE(Shown(puzzle().completeGO.Get())) << "a skip shows the result at once";
  EXPECT_FALSE(puzzle().start);
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME);
  EXPECT_EQ(save().FindItem("Item_07")->amount, 0);
  const auto& record = save().FindPuzzleRecord("Memory_001");
  ASSERT_NE(&record, &PuzzleRecord::Empty());
  EXPECT_TRUE(record.skipped);
  EXPECT_EQ(save().ownDandelion, dandelions + 20);
  EXPECT_EQ(PuzzleLogs(), 1u);
  RunFor(1);
  Shots("puzzle-skipped");
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  ASSERT_TRUE(BackAtTheBonsai());
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  EXPECT_EQ(TextOf(puzzle().bestRecord), "skipped");
}

// Pausing hides the board and stops the clock; the back key toggles it; giving up closes the
// window back to the bonsai with the charge spent.
TEST_F(MemoryPuzzleTest, PauseStopsTheClockAndGivingUpKeepsTheChargeSpent) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().pauseButton));
  EXPECT_FALSE(puzzle().start);
  EXPECT_TRUE(Shown(puzzle().pauseGO.Get()));
  EXPECT_FLOAT_EQ(puzzle().puzzleGroup->alpha, 0);
  const float left = puzzle().currentTime;
  RunFor(3);
  EXPECT_FLOAT_EQ(puzzle().currentTime, left);
  Shots("puzzle-paused");
  Key(engine::Key::Escape);
  Step();
  EXPECT_TRUE(puzzle().start) << "the back key resumes";
  EXPECT_FALSE(Shown(puzzle().pauseGO.Get()));
  RunFor(1);
  EXPECT_LT(puzzle().currentTime, left);
  Key(engine::Key::Escape);
  Step();
  EXPECT_FALSE(puzzle().start) << "and pauses again";
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().giveUpButton));
  ASSERT_TRUE(BackAtTheBonsai());
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME - 1);
  EXPECT_EQ(&save().FindPuzzleRecord("Memory_001"), &PuzzleRecord::Empty());
}

// Holding the peek button fades the whole photo in over the board; letting go fades it out.
TEST_F(MemoryPuzzleTest, HoldingThePeekButtonShowsThePhoto) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  auto& photo = *puzzle().preview;
  EXPECT_FALSE(Shown(&photo));
  Press(CentreOf(puzzle().previewButton->GetObject()));
  RunFor(0.25);
  EXPECT_TRUE(Shown(&photo));
  EXPECT_NEAR(photo.color.a, 0.5f, 0.05f);
  RunFor(0.5);
  Shots("puzzle-peek");
  Release();
  RunFor(0.6);
  EXPECT_FALSE(Shown(&photo));
  EXPECT_FLOAT_EQ(photo.color.a, 0);
}

// Out of charges: the reset prompt's video, skipped, gives nothing and says nothing; watched, it
// refills the charges and only then tells the player so.
TEST_F(MemoryPuzzleTest, OnlyAPaidResetVideoSaysTheChargesAreBack) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  save().puzzleGameCharges = 0;
  save().lastPuzzleResetTime = Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC());
  auto ask = [&] {
    ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().startButton));
    ASSERT_TRUE(RunUntilReady(dialog()));
    ASSERT_NO_FATAL_FAILURE(TapButton(dialog().yesButton));
    ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3));
  };
  ASSERT_NO_FATAL_FAILURE(ask());
  RunFor(0.5);
  TapWidget(Videos().Overlay()->skipButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 3));
  RunFor(1);
  EXPECT_FALSE(dialog().open) << "a video that did not pay says nothing";
  EXPECT_EQ(save().puzzleGameCharges, 0);

  ASSERT_NO_FATAL_FAILURE(ask());
  ASSERT_NO_FATAL_FAILURE(WatchVideo());
  ASSERT_TRUE(RunUntilReady(dialog()));
  EXPECT_EQ(TextOf(dialog().content), "The bonsai is rested. Four more puzzles are ready.");
  EXPECT_FALSE(Shown(dialog().noButton.Get()));
  EXPECT_FALSE(Shown(dialog().closeButton.Get()));
  Shots("puzzle-reset-already");
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME);
  ASSERT_NO_FATAL_FAILURE(TapButton(dialog().yesButton));
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.size() == 1 && Ready(puzzle()); }, 2));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME - 1);
}

// The hour running out while the info panel is open brings the charges back as well: the start
// plays, instead of offering a video for charges already due.
TEST_F(MemoryPuzzleTest, AnHourEndingOnTheInfoPanelRefillsTheChargesForTheStart) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  save().puzzleGameCharges = 0;
  save().lastPuzzleResetTime =
      Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC() - engine::TimeSpan::FromMinutes(59));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  EXPECT_EQ(save().puzzleGameCharges, 0);
  wallClock.AdvanceSeconds(90);
  Step();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(save().puzzleGameCharges, GameSave::MAX_CHARGES_PUZZLE_GAME - 1);
}

// The first puzzle before the lesson's checkpoint: its lines are not written yet, so the window
// goes on without them, marks the checkpoint and takes the reward or the lose panel as after them.
TEST_F(MemoryPuzzleTest, TheFirstPuzzleMarksTheLessonOnWinOrLoss) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12, "ENG", false));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(LoseOnTime());
  ASSERT_TRUE(RunUntil([&] { return save().RequireTutorial("MemCount12B"); }, 3));
  EXPECT_FALSE(LosePanelOpen()) << "the panel waits half a second after the lesson";
  RunFor(0.6);
  EXPECT_TRUE(LosePanelOpen());

  save().tutorialCheckpoints.clear();
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().giveUpRecover));
  ASSERT_TRUE(BackAtTheBonsai());
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Solve();
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  EXPECT_TRUE(save().RequireTutorial("MemCount12B"));
  auto written = GameSave::Load();
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->RequireTutorial("MemCount12B"));
  ASSERT_TRUE(BackAtTheBonsai());
}

// Boards are 2 to 7 a side, whatever a caller asks, and a board's tile pictures go with it.
TEST_F(MemoryPuzzleTest, BoardsStayWithinThePoolAndFreeTheirPictures) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  std::weak_ptr<engine::Texture> picture = puzzle().puzzlePieces[0]->sprite->texture;
  ASSERT_FALSE(picture.expired());
  for (auto [asked, made] : {std::pair{9, 7}, std::pair{7, 7}, std::pair{1, 2}, std::pair{-3, 3}}) {
    puzzle().SetWithMemory("Memory_001", 0, asked, 0, false);
    EXPECT_EQ(puzzle().size, made) << "asked for " << asked;
    EXPECT_EQ(puzzle().puzzlePieces.size(), static_cast<size_t>(made * made));
    for (auto& piece : puzzle().puzzlePieces) EXPECT_TRUE(piece) << "every cell has a tile";
  }
  EXPECT_TRUE(picture.expired()) << "the first board's tiles let go of their pictures";
}

// The tutorial's hint: the tile lying on a tile's home cell, unless that cell is beside it.
TEST_F(MemoryPuzzleTest, TheHintNamesTheTileOnAFarHomeCell) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_005"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  int far = 0;
  for (auto& piece : puzzle().puzzlePieces) {
    auto& tile = *piece;
    auto& onHome = TileAt(tile.supposedPosition);
    const glm::ivec2 apart = tile.supposedPosition - tile.currentPosition;
    const bool side = std::abs(apart.x) + std::abs(apart.y) == 1;
    auto* hint = puzzle().FindNonCompleteNonNeighbourPuzzle(tile);
    if (side) {
      EXPECT_EQ(hint, nullptr);
    } else {
      EXPECT_EQ(hint, &onHome);
      ++far;
    }
  }
  EXPECT_GT(far, 0);
}

// The info panel, the failed result, the lose panel and the reset prompt in Chinese.
TEST_F(MemoryPuzzleTest, TheLosePanelAndTheResetPromptReadInChinese) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12, "SC"));
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  Shots("puzzle-info-new-sc");
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(LoseOnTime());
  RunFor(0.8);
  Shots("puzzle-failed-sc");
  ASSERT_TRUE(RunUntil([&] { return LosePanelOpen(); }, 3));
  RunFor(0.5);
  EXPECT_EQ(TextOf(puzzle().recoverText), "看一段短视频，多得 20 秒和 5 次交换。");
  Shots("puzzle-lose-panel-sc");
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().giveUpRecover));
  ASSERT_TRUE(BackAtTheBonsai());
  save().puzzleGameCharges = 0;
  save().lastPuzzleResetTime = Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC());
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().startButton));
  ASSERT_TRUE(RunUntilReady(dialog()));
  Step();
  EXPECT_THAT(TextOf(dialog().content), testing::StartsWith("盆景要休息一下"));
  Shots("puzzle-reset-prompt-sc");
  ASSERT_NO_FATAL_FAILURE(TapButton(dialog().yesButton));
  ASSERT_NO_FATAL_FAILURE(WatchVideo());
  ASSERT_TRUE(RunUntilReady(dialog()));
  EXPECT_EQ(TextOf(dialog().content), "盆景休息好了，又可以玩四局了。");
  Shots("puzzle-reset-already-sc");
}

// A first-completion reward that is not dandelions grants nothing, and with nothing to reveal
// the window still goes back to the bonsai instead of waiting for a reveal that never comes.
TEST_F(MemoryPuzzleTest, ARewardOfNoDandelionsGrantsNothingAndStillCloses) {
  ASSERT_NO_FATAL_FAILURE(StartWith(12));
  auto& rows = MemoryPuzzleData::puzzleSettings;
  const auto kept = rows.at(MemoryData::Rarity::N);
  auto other = std::make_shared<MemoryPuzzleData>(*kept);
  other->reward = "Item_07:1";
  rows[MemoryData::Rarity::N] = other;
  ASSERT_NO_FATAL_FAILURE(OpenPuzzle("Memory_001"));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const int32_t dandelions = save().ownDandelion;
  Solve();
  ASSERT_FALSE(puzzle().start);
  ASSERT_TRUE(BackAtTheBonsai());
  rows[MemoryData::Rarity::N] = kept;
  EXPECT_EQ(save().ownDandelion, dandelions);
  EXPECT_EQ(save().FindItem("Item_07"), Aerivale::Item::Empty());
  EXPECT_NE(&save().FindPuzzleRecord("Memory_001"), &PuzzleRecord::Empty());
}

}  // namespace

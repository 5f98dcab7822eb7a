// The bonsai and its memory puzzle in the running game, reached as a player reaches them: the
// tree on the island, the puzzle page, an entry, the start button and the tiles, all by taps.
#pragma once

#include "app/save/game_save.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "platform/desktop/desktop_videos.h"
#include "platform/device/rewarded_videos.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

class BonsaiFixture : public GameHarness {
 protected:
  using GameSave = Aerivale::GameSave;

  // A player past the puzzle's first lesson with the first `memories` rows of the memory table.
  void StartWith(int memories, const std::string& language = "ENG", bool taught = true) {
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    for (int i = 1; i <= memories; ++i) save().AddToMemoryList(fmt::format("Memory_{:03}", i));
    if (taught) save().tutorialCheckpoints.push_back("MemCount12B");
    save().puzzleGameCharges = GameSave::MAX_CHARGES_PUZZLE_GAME;
    ASSERT_TRUE(GameSave::Save(save()));
  }
  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  Bonsai& bonsai() { return *hub().bonsai; }
  MemoryPuzzleWindow& puzzle() { return *MemoryPuzzleWindow::Instance(); }
  ConfirmationWindow& dialog() { return *hub().confirmation; }
  static bool Shown(const engine::Component* widget) {
    return widget && widget->GetObject().ActiveInHierarchy();
  }
  static bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
  static std::string TextOf(const engine::Weak<engine::Text>& text) { return text ? text->text : ""; }

  void TapTree() { Tap(ScreenOfBox(*bonsai().controller->hitBox)); }
  void TapButton(const engine::Weak<engine::Button>& button) {
    ASSERT_TRUE(button && Shown(button.Get())) << "the button is not on screen";
    TapWidget(button->GetObject());
    Step();
  }
  // The tree, then the puzzle entry of the base page; nothing when the page is up already.
  void OpenPuzzlePage() {
    if (Ready(bonsai()) && Shown(bonsai().puzzlePage.Get())) return;
    TapTree();
    ASSERT_TRUE(RunUntilReady(bonsai()));
    ASSERT_NO_FATAL_FAILURE(TapButton(bonsai().memoryPuzzleGameButton));
    ASSERT_TRUE(Shown(bonsai().puzzlePage.Get()));
  }
  MemoryPuzzleSeed* Entry(const std::string& id) {
    for (auto& entry : bonsai().puzzleSeeds)
      if (entry && Shown(entry.Get()) && entry->data && entry->data->memoryID == id) return entry.Get();
    return nullptr;
  }
  // From the island to the puzzle's info panel on that memory, which must be on the first page.
  void OpenPuzzle(const std::string& id) {
    ASSERT_NO_FATAL_FAILURE(OpenPuzzlePage());
    auto* entry = Entry(id);
    ASSERT_NE(entry, nullptr) << id << " is not on the page";
    TapWidget(entry->button->GetObject());
    ASSERT_TRUE(RunUntilReady(puzzle()));
    RunFor(0.4);
  }
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(TapButton(puzzle().startButton));
    ASSERT_TRUE(RunUntil([&] { return puzzle().start; }, 3));
    RunFor(0.6);  // the tiles grow back
  }
  PuzzlePieceController& TileAt(glm::ivec2 cell) {
    for (auto& piece : puzzle().puzzlePieces)
      if (piece && piece->currentPosition == cell) return *piece;
    throw std::runtime_error("no tile on that cell");
  }
  void TapTile(PuzzlePieceController& tile) {
    TapWidget(tile.GetObject());
    Step();
  }
  // One swap that brings an out-of-place tile home, by two taps.
  void SwapOneHome() {
    for (auto& piece : puzzle().puzzlePieces) {
      if (!piece || piece->Finished()) continue;
      auto& other = TileAt(piece->supposedPosition);
      TapTile(*piece);
      TapTile(other);
      return;
    }
  }
  // Reads the board through its tiles and puts it right, a swap at a time.
  void Solve() {
    for (int swaps = 0; swaps < 49 && puzzle().start; ++swaps) SwapOneHome();
  }
  platform::desktop::DesktopRewardedVideos& Videos() {
    return dynamic_cast<platform::desktop::DesktopRewardedVideos&>(platform::RewardedVideos::Instance());
  }
  // A rewarded video played to its end.
  void WatchVideo() {
    ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3)) << "no video was shown";
    ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 12));
    RunFor(0.5);
  }
  // Shots at 16:9 and 4:3. The 4:3 screen keeps the height: the offscreen surface does not grow
  // taller than it opened, and rows above it would read back as noise.
  void Shots(const std::string& name) {
    RunFor(0.1);
    Screenshot(name + "-16x9");
    Resize(960, 720);
    RunFor(0.2);
    Screenshot(name + "-4x3");
    Resize(1280, 720);
    RunFor(0.2);
  }
};

}  // namespace testing_support

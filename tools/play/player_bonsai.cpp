// What the autoplayer does at the bonsai: once it may, it visits the tree between journeys,
// opens the memory puzzle, plays the first unfinished puzzle while charges are left, solves it
// by tapping tiles (it reads the board through the tiles to choose them) and leaves when the
// charges have run out. A lost game is given up; a paused one goes on.
#include "player.h"

#include "app/save/game_save.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "ui/windows/ui_window.h"

namespace play {
namespace {

using Aerivale::GameSave;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
bool Ready(const UIWindow* window) { return window && window->open && !window->animating; }
bool Usable(const engine::Button* button) {
  return button && button->GetObject().ActiveInHierarchy() && button->interactable;
}

// A tile out of place, and the tile lying on its home cell: tapping both puts the first right.
std::pair<PuzzlePieceController*, PuzzlePieceController*> NextSwap(const MemoryPuzzleWindow& puzzle) {
  for (const auto& piece : puzzle.puzzlePieces) {
    if (!piece || piece->Finished()) continue;
    for (const auto& other : puzzle.puzzlePieces)
      if (other && other->currentPosition == piece->supposedPosition) return {piece.Get(), other.Get()};
  }
  return {nullptr, nullptr};
}

}  // namespace

// The island is wider than the screen: a point off it is brought in by dragging the island the
// other way, half a screen at a time.
bool Player::PanTowards(glm::vec2 screen) {
  const float width = static_cast<float>(options_.width), height = static_cast<float>(options_.height);
  // A lesson may leave the camera close on something (a visitor, the stall): a player pinches the
  // island out again before looking for what to tap, where a drag could land on the dandelions
  // and a tap on a button of the interface over the enlarged island.
  auto* zoom = ZoomControl::Instance();
  auto* camera = engine::Camera::Main();
  if (zoom && camera && camera->orthographicSize < zoom->maxCameraSize * 0.6f) {
    waitingFor_ = "the island to zoom out";
    const glm::vec2 centre{width / 2, height / 2}, along{width * 0.3f, 0};
    engine::Input::PointerDown(0, centre - along);
    engine::Input::PointerDown(1, centre + along);
    Step();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const glm::vec2 reach = along * (1 - 0.9f * static_cast<float>(i) / kSteps);
      engine::Input::PointerMove(0, centre - reach);
      engine::Input::PointerMove(1, centre + reach);
      Step();
    }
    engine::Input::PointerUp(0, centre - along * 0.1f);
    engine::Input::PointerUp(1, centre + along * 0.1f);
    Step();
    return true;
  }
  const float margin = width * 0.1f;
  if (screen.x >= margin && screen.x <= width - margin) return false;
  const float reach = (screen.x > width - margin ? -1.0f : 1.0f) * width * 0.4f;
  waitingFor_ = "the island to scroll";
  Swipe({{width / 2 - reach / 2, height * 0.55f}, {width / 2 + reach / 2, height * 0.55f}});
  return true;
}

bool Player::VisitBonsai() {
  auto* hub = MainUI::Instance();
  const auto save = GameSave::currentSave;
  Bonsai* window = hub ? hub->bonsai.Get() : nullptr;
  BonsaiController* tree = window ? window->controller.Get() : nullptr;
  if (!save || !tree || !tree->hitBox || save->TotalMemoryCount() < BonsaiController::kRequiredMemories)
    return false;
  if (bonsaiVisit_ == save->TotalTravelCount()) return false;
  if (PanTowards(ScreenOfBox(*tree->hitBox))) return true;
  bonsaiVisit_ = save->TotalTravelCount();
  puzzlePlayed_ = false;
  waitingFor_ = "the bonsai to open its window";
  Tap(ScreenOfBox(*tree->hitBox));
  return true;
}

Player::Outcome Player::ActOnBonsai() {
  auto* hub = MainUI::Instance();
  Bonsai* window = hub ? hub->bonsai.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the bonsai's window to open");
  const auto save = GameSave::currentSave;
  if (Shown(window->baseSelect.Get())) {
    SeeScreen("bonsai");
    if (PlayingSongs() && NextChart() && Usable(window->musicGameButton.Get())) {
      waitingFor_ = "the song menu to open";
      TapWidget(window->musicGameButton->GetObject());
      return Outcome::Acted;
    }
    waitingFor_ = "the bonsai's puzzle page";
    if (puzzlePlayed_ || !Usable(window->memoryPuzzleGameButton.Get())) {
      PressBack();
    } else {
      TapWidget(window->memoryPuzzleGameButton->GetObject());
    }
    return Outcome::Acted;
  }
  SeeScreen("bonsai-puzzles");
  // One game a visit, while a charge is left; without one the player closes the bonsai until its next visit.
  MemoryPuzzleSeed* first = nullptr;
  for (auto& entry : window->puzzleSeeds)
    if (!first && entry && Shown(&entry->GetObject()) && Usable(entry->button.Get())) first = entry.Get();
  if (puzzlePlayed_ || !save || save->puzzleGameCharges <= 0 || !first) {
    if (save && save->puzzleGameCharges <= 0) SeeScreen("bonsai-no-charges");
    waitingFor_ = "the bonsai to close";
    PressBack();
    return Outcome::Acted;
  }
  waitingFor_ = "a puzzle to open";
  TapWidget(first->button->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnPuzzle() {
  MemoryPuzzleWindow* puzzle = MemoryPuzzleWindow::Instance();
  if (!puzzle || !puzzle->open) return Outcome::NotMine;
  if (!Ready(puzzle)) return Wait("the puzzle to open");
  // The lose panel: a player who has had enough gives up.
  if (Shown(&puzzle->loseGroup->GetObject()) && puzzle->loseGroup->interactable) {
    SeeScreen("puzzle-lost");
    if (!Usable(puzzle->giveUpRecover.Get())) return Wait("the lose panel to open");
    waitingFor_ = "the lose panel to take its answer";
    TapWidget(puzzle->giveUpRecover->GetObject());
    return Outcome::Acted;
  }
  if (Shown(puzzle->pauseGO.Get())) {
    if (!Usable(puzzle->resumeButton.Get())) return Wait("the pause to take a tap");
    TapWidget(puzzle->resumeButton->GetObject());
    return Outcome::Acted;
  }
  if (puzzle->start) {
    const auto [piece, home] = NextSwap(*puzzle);
    if (!piece || !home) return Wait("the board to be dealt");
    // The tiles grow back after the deal; a tap waits until they stand whole.
    if (piece->GetTransform().LocalScale().x < 0.99f || home->GetTransform().LocalScale().x < 0.99f)
      return Wait("the tiles to grow back");
    SeeScreen("puzzle-running");
    waitingFor_ = "the board to take a swap";
    // A tile the player chose already is the first of the pair; else choose the first.
    if (puzzle->select1.Get() == piece) {
      TapWidget(home->GetObject());
    } else if (puzzle->select1) {
      TapWidget(puzzle->select1->GetObject());  // let go of a stray choice
    } else {
      TapWidget(piece->GetObject());
    }
    return Outcome::Acted;
  }
  if (Shown(puzzle->completeGO.Get())) return Wait("the puzzle's result");
  if (puzzlePlayed_ || !Usable(puzzle->startButton.Get()) || puzzle->infoGroup->alpha < 1)
    return Wait("the puzzle's info panel");
  SeeScreen("puzzle-info");
  puzzlePlayed_ = true;
  waitingFor_ = "the puzzle to start";
  TapWidget(puzzle->startButton->GetObject());
  return Outcome::Acted;
}

}  // namespace play

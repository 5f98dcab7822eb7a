// The memory-count milestones: as the collection grows the game stops at fixed counts to show
// something new. The milestones are one table; most rows are one of three patterns (a novelty
// of the trade square, a larger dandelion slot of the journey, the way to the memory tree), and a
// few have a lesson of their own (the storehouse, the dark world, Bun, the bonsai's puzzle, the first
// song). Each is marked
// by "MemCount" and its count, so it plays once; the lite edition's end and the one-time rating prompt live
// here too.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "home/achievement_page.h"
#include "home/friend_controller.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/rock_storage.h"
#include "home/trade_square.h"
#include "home/veyla_ai_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/memory_tree.h"
#include "memories/puzzle_piece_controller.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <array>

using Aerivale::GameSave;

namespace {

// The first dark memory, which the fourth fixed journey brings.
constexpr const char* kDarkMemory = "Memory_515";

enum class Pattern { Trade, Slot, Tree, Storehouse, DarkWorld, SpecialVisitor, MemoryPuzzle, FirstSong };

struct MilestoneRow {
  int count;               // the memories it waits for
  const char* checkpoint;  // "MemCount" and the count
  // Another milestone that must be done first, and whether more than `count` is needed.
  const char* after = nullptr;
  bool beyond = false;
  const char* first = nullptr;  // none starts the lesson at once
  Pattern pattern = Pattern::Trade;
  std::vector<std::string> items = {};  // trade: the novelties, put first; slot: the tile
  const char* second = nullptr;
  // The lesson marks the checkpoint itself (an achievement, a tree step).
  bool marksLater = false;
  // A memory the lesson is about, which must be owned first.
  const char* needs = nullptr;
};

const std::vector<MilestoneRow>& Milestones() {
  static const std::vector<MilestoneRow> rows = {
      {1, "MemCount2", nullptr, true, "T055_D_01", Pattern::Storehouse, {}, "T056_D_01"},
      // The dark world is the first dark memory's: a third memory drawn by an ordinary journey
      // (the crystal's lesson cut short) leaves it for the next journey, which brings that one.
      {2, "MemCount3A", "MemCount2", true, "T010_D_01", Pattern::DarkWorld, {}, nullptr, false, kDarkMemory},
      {2, "MemCount3B", "MemCount3A", true, "T011_D_01", Pattern::Tree, {}, nullptr, true},
      {4, "MemCount4", "MemCount3B", false, "T014_D_01", Pattern::Trade, {"Item_07", "Item_09"}, "T015_D_01"},
      {5, "MemCount5", nullptr, false, "T016_D_01", Pattern::Trade, {"Item_23"}, "T017_D_01", true},
      {7, "MemCount7", nullptr, false, "T009_D_01", Pattern::Slot, {"1"}},
      {12, "MemCount12", nullptr, false, "T076_D_01", Pattern::MemoryPuzzle},
      {15, "MemCount15", nullptr, false, "T019_D_01", Pattern::Slot, {"2"}, "T020_D_01"},
      {17, "MemCount25", nullptr, true, nullptr, Pattern::SpecialVisitor, {}, "T075_D_01"},
      {20, "MemCount20", nullptr, false, "T069_D_01", Pattern::Trade, {"Item_08", "Item_10"}, "T070_D_01"},
      // Marked by the song's start, which plays it with the rhythm game's lesson.
      {22, "MemCount23", nullptr, true, "T084_D_01", Pattern::FirstSong, {}, "T085_D_01", true},
      {30, "MemCount30", nullptr, false, "T023_D_01", Pattern::Slot, {"3"}, "T024_D_01"},
      {31,
       "MemCount31",
       nullptr,
       false,
       "T025_D_01",
       Pattern::Trade,
       {"Item_17", "Item_18", "Item_19"},
       "T026_D_01"},
      {32, "MemCount32", nullptr, false, "T027_D_01", Pattern::Trade, {"Item_21"}, "T028_D_01"},
      {40,
       "MemCount40",
       nullptr,
       false,
       "T029_D_01",
       Pattern::Trade,
       {"Item_11", "Item_12", "Item_13"},
       "T030_D_01",
       true},
      {50, "MemCount50", nullptr, false, "T032_D_01", Pattern::Slot, {"4"}, "T033_D_01"},
      {51, "MemCount51", nullptr, false, "T034_D_01", Pattern::Trade, {"Item_24", "Item_26"}, "T035_D_01"},
      {55, "MemCount55", nullptr, false, "T036_D_01", Pattern::Tree, {}, nullptr, true},
      {60, "MemCount60", nullptr, false, "T038_D_01", Pattern::Trade, {"Item_20"}, "T039_D_01"},
      {70, "MemCount70", nullptr, false, "T040_D_01", Pattern::Trade, {"Item_14", "Item_15"}, "T040B_D_01"},
      {80, "MemCount80", nullptr, false, "T041_D_01", Pattern::Slot, {"5"}},
      {81, "MemCount81", nullptr, false, "T042_D_01", Pattern::Trade, {"Item_16"}, "T042B_D_01"},
      {82, "MemCount82", nullptr, false, "T043_D_01", Pattern::Trade, {"Item_22"}, "T043B_D_01"},
      {90, "MemCount90", nullptr, false, "T044_D_01", Pattern::Trade, {"Item_27"}, "T044B_D_01"},
      {100,
       "MemCount100",
       nullptr,
       false,
       "T021_D_01",
       Pattern::Trade,
       {"Item_01", "Item_02", "Item_03", "Item_04"},
       "T022_D_01"},
      {120, "MemCount120", nullptr, false, "T047_D_01", Pattern::Trade, {"Item_25"}, "T048_D_01"},
      {140, "MemCount140", nullptr, false, "T049_D_01", Pattern::Trade, {"Item_28"}, "T050_D_01"},
      {150, "MemCount150", nullptr, false, "T045_D_01", Pattern::Trade, {"Item_05", "Item_06"}, "T046_D_01"},
      {250, "MemCount250", nullptr, false, "T051_D_01", Pattern::Trade, {"Item_29"}, "T052_D_01"},
  };
  return rows;
}

// The rating prompt comes between these two rows.
constexpr const char* kRatingAfter = "MemCount55";
constexpr const char* kRatingBefore = "MemCount60";

constexpr glm::vec2 kStallCloseUp{-5.77f, -3};
constexpr glm::vec2 kTreeCloseUp{-8.23f, -2.12f};

bool Done(const std::string& checkpoint) {
  return GameSave::currentSave && GameSave::currentSave->RequireTutorial(checkpoint);
}
void Mark(const std::string& checkpoint) {
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(checkpoint);
}

bool Owns(const char* memory) {
  return GameSave::currentSave && GameSave::currentSave->FindMemory(memory) != Aerivale::Memory::Empty();
}

bool Due(const MilestoneRow& row, int memories) {
  if (Done(row.checkpoint)) return false;
  if (row.after && !Done(row.after)) return false;
  if (row.needs && !Owns(row.needs)) return false;
  return row.beyond ? memories > row.count : memories >= row.count;
}

void Press(const engine::Weak<engine::Button>& button) {
  if (button) button->Press();
}

engine::Weak<engine::Collider2D> Collider(engine::Collider2D* collider) {
  return engine::Weak<engine::Collider2D>(collider);
}

}  // namespace

bool TutorialTrigger::TriggerByMemoryCount() {
  if (stepRunning_) return false;
  const auto save = GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  if (!save || !manager) return false;
  const int memories = save->TotalMemoryCount();
  if (memories > 249 && manager->liteVersion) return LiteEndPrompt();
  if (save->IsTravelling()) return false;
  // A dark world played without the dark memory (before it waited for that memory) would send
  // the player to a tree with no seed to show, again at every start: it is played once more
  // when the memory has come.
  if (Done("MemCount3A") && !Done("MemCount3B") && !Owns(kDarkMemory))
    std::erase(save->tutorialCheckpoints, std::string("MemCount3A"));
  const auto& rows = Milestones();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    if (row.checkpoint == std::string_view(kRatingBefore) && Done(kRatingAfter) && !Done("AskForRating") &&
        !manager->forChina)
      return RatingPrompt();
    if (!Due(row, memories)) continue;
    StartStep(row.checkpoint, Milestone(i));
    return true;
  }
  return false;
}

engine::Routine TutorialTrigger::Milestone(size_t index) {
  const auto& row = Milestones()[index];
  switch (row.pattern) {
    case Pattern::Storehouse: co_await StorehouseAndVeyla(); co_return;
    case Pattern::DarkWorld: co_await DarkWorldEnds(); co_return;
    case Pattern::SpecialVisitor: co_await SpecialVisitor(); co_return;
    case Pattern::MemoryPuzzle: co_await MemoryPuzzle(); co_return;
    case Pattern::FirstSong: co_await FirstSong(); co_return;
    default: break;
  }
  if (row.pattern == Pattern::Tree) HoldIsland();
  if (row.first) co_await Say(row.first);
  switch (row.pattern) {
    case Pattern::Trade:
      co_await TradePattern(row.items, row.second ? row.second : "", row.marksLater ? "" : row.checkpoint);
      if (row.checkpoint == std::string_view("MemCount5")) co_await Achievements();
      if (row.checkpoint == std::string_view("MemCount40")) {
        auto* hub = MainUI::Instance();
        ClearTheTree();
        co_await Camera(kCloseUpSize, 2, kTreeCloseUp, 1);
        if (hub && hub->tradeSquare) co_await UntilClosed(engine::Weak<UIWindow>(hub->tradeSquare.Get()));
        co_await TreePattern();
      }
      break;
    case Pattern::Slot:
      co_await SlotPattern(std::stoi(row.items.front()), row.second ? row.second : "", row.checkpoint);
      break;
    case Pattern::Tree:
      ClearTheTree();
      co_await Camera(kCloseUpSize, 2, kTreeCloseUp, 1);
      co_await TreePattern();
      break;
    default: break;
  }
}

// A novelty of the trade square: the stall, the square opened with the novelties first.
engine::Routine TutorialTrigger::TradePattern(std::vector<std::string> items, std::string second,
                                              std::string checkpoint) {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->tradeSquare || !hub->tradeSquare->controller) throw StepEnded{};
  engine::Weak<TradeSquare> square(hub->tradeSquare.Get());
  co_await Camera(kCloseUpSize, 2, kStallCloseUp, 2);
  co_await TapOn(Collider(square->controller->hitBox.Get()));
  square->controller->ToTradeSquare();
  co_await UntilOpen(engine::Weak<UIWindow>(square.Get()));
  square->SetItemSortFirst(items);
  if (!checkpoint.empty()) Mark(checkpoint);
  if (!second.empty()) co_await Say(second);
}

// A larger dandelion slot for the journeys: the portal, the slot, its picker at the new tile.
engine::Routine TutorialTrigger::SlotPattern(int tile, std::string second, std::string checkpoint) {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->portalController || !hub->preparationWindow) throw StepEnded{};
  co_await TapOn(Collider(hub->portalController->hitBox.Get()));
  hub->portalController->ShowPortal();
  engine::Weak<PreparationWindow> window(hub->preparationWindow.Get());
  co_await UntilOpen(engine::Weak<UIWindow>(window.Get()));
  co_await TapOn(window->chooseDandelionButton);
  Press(window->chooseDandelionButton);
  engine::Weak<ChooseDandelionWindow> picker(window->chooseDandelionWindow.Get());
  co_await UntilOpen(engine::Weak<UIWindow>(picker.Get()));
  if (tile >= 3 && picker->dandelionScrollRect) picker->dandelionScrollRect->SetNormalizedPosition({1, 1});
  if (tile >= static_cast<int>(picker->dandelionChoices.size()) || !picker->dandelionChoices[tile])
    throw StepEnded{};
  auto button = picker->dandelionChoices[tile]->dandelionButton;
  co_await TapOn(button);
  if (button && button->interactable) Press(button);
  Mark(checkpoint);
  if (!second.empty()) co_await Say(second);
}

// The way to the memory tree; the tree's scene goes on from there.
engine::Routine TutorialTrigger::TreePattern() {
  auto* hub = MainUI::Instance();
  engine::Weak<MemoryTree> tree(hub ? hub->memoryTree.Get() : nullptr);
  if (!tree || !tree->hitBox) throw StepEnded{};
  co_await TapOn(Collider(tree->hitBox.Get()));
  if (tree) tree->ToTree();
}

// Two memories: the storehouse keeps what Veyla brings, and Veyla herself has things to say.
engine::Routine TutorialTrigger::StorehouseAndVeyla() {
  co_await Say("T055_D_01");
  auto* hub = MainUI::Instance();
  if (!hub || !hub->rockStorage || !hub->rockStorage->controller) throw StepEnded{};
  engine::Weak<RockStorage> storage(hub->rockStorage.Get());
  co_await Camera(kCloseUpSize, 2, kStallCloseUp, 2);
  co_await TapOn(Collider(storage->controller->hitBox.Get()));
  storage->controller->ToRockStorage();
  co_await UntilOpen(engine::Weak<UIWindow>(storage.Get()));
  co_await Say("T056_D_01");
  co_await UntilClosed(engine::Weak<UIWindow>(storage.Get()));
  auto* veyla = VEYLAAIController::Instance();
  if (!veyla) throw StepEnded{};
  engine::Weak<VEYLAAIController> her(veyla);
  veyla->StopMovement();
  co_await CameraOnto(veyla->GetTransform());
  if (!her) throw StepEnded{};
  co_await TapOn(Collider(her->GetObject().Get<engine::BoxCollider2D>()));
  her->StartRandomDialogs();
  Mark("MemCount2");
  co_await UntilDialogueEnds();
  if (her) her->NextBehaviour();
  if (auto* manager = GlobalManager::Instance()) co_await Camera(manager->originalCameraSize, 1, {0, 0}, 1);
}

// The first dark memory: the island dims while it is read, then the light comes back.
engine::Routine TutorialTrigger::DarkWorldEnds() {
  auto* manager = GlobalManager::Instance();
  if (manager) manager->FadeInDark();
  co_await Say("T010_D_01");
  co_await Fade(true, engine::Color::Black(), 1.5f);
  if (auto* hub = MainUI::Instance()) {
    if (hub->gainItemWindow && hub->gainItemWindow->open) hub->gainItemWindow->CloseWindow();
    hub->DarkWorldToggle(false);
  }
  if (auto* again = GlobalManager::Instance()) again->FadeInMain();
  co_await Fade(false, engine::Color::Black(), 1.5f);
  Mark("MemCount3A");
  // The next row, the tree's, follows at once.
  Invoke("MemCount3B", 0, [this] { TriggerByMemoryCount(); });
}

// Five memories: after the trade square, the achievements.
engine::Routine TutorialTrigger::Achievements() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->achievementButton) throw StepEnded{};
  if (hub->tradeSquare) co_await UntilClosed(engine::Weak<UIWindow>(hub->tradeSquare.Get()));
  co_await TapOn(hub->achievementButton, {1.5f, 1.5f});
  Press(hub->achievementButton);
  co_await UntilOpen(engine::Weak<UIWindow>(hub->achievementPage.Get()));
  co_await Say("T018_D_01");
  Mark("MemCount5");
}

// Bun the bearcat comes by for the first time.
engine::Routine TutorialTrigger::SpecialVisitor() {
  auto* hub = MainUI::Instance();
  const auto save = GameSave::currentSave;
  if (!hub || !save) co_return;
  auto* bun = FriendController::FindControllerByID("F9");
  if (!bun) {
    save->timeSinceADFDGone = platform::StreamDateTime{};
    hub->CreateFriendObjectsIfNotExistYet();
    bun = FriendController::FindControllerByID("F9");
  }
  if (!bun) throw StepEnded{};
  engine::Weak<FriendController> figure(bun);
  co_await CameraOnto(bun->GetTransform());
  if (!figure) throw StepEnded{};
  co_await TapOn(Collider(figure->GetObject().Get<engine::BoxCollider2D>()));
  co_await Say("T075_D_01");
  Mark("MemCount25");
}

// Twelve memories: the bonsai, and the memory puzzle inside it, played for the first two tiles.
engine::Routine TutorialTrigger::MemoryPuzzle() {
  co_await Say("T076_D_01");
  auto* hub = MainUI::Instance();
  if (!hub || !hub->bonsai || !hub->bonsai->controller) throw StepEnded{};
  engine::Weak<Bonsai> bonsai(hub->bonsai.Get());
  co_await TapOn(Collider(bonsai->controller->hitBox.Get()));
  bonsai->controller->ToBonsai();
  co_await UntilOpen(engine::Weak<UIWindow>(bonsai.Get()));
  co_await Say("T077_D_01");
  co_await TapOn(bonsai->memoryPuzzleGameButton);
  Press(bonsai->memoryPuzzleGameButton);
  co_await Say("T078_D_01");
  if (bonsai->puzzleSeeds.empty() || !bonsai->puzzleSeeds.front()) throw StepEnded{};
  auto seed = bonsai->puzzleSeeds.front()->button;
  co_await TapOn(seed);
  Press(seed);
  engine::Weak<MemoryPuzzleWindow> puzzle(MemoryPuzzleWindow::Instance());
  co_await UntilOpen(engine::Weak<UIWindow>(puzzle.Get()));
  co_await Say("T079_D_01");
  co_await TapOn(puzzle->startButton);
  Press(puzzle->startButton);
  Mark("MemCount12");
  co_await Say("T080_D_01");
  if (!puzzle) throw StepEnded{};
  // The first piece that has a partner to swap with, and that partner; a board without one goes
  // straight on to the closing words.
  engine::Weak<PuzzlePieceController> a, b;
  for (const auto& piece : puzzle->puzzlePieces) {
    if (!piece) continue;
    if (auto* partner = puzzle->FindNonCompleteNonNeighbourPuzzle(*piece)) {
      a = piece.Get();
      b = partner;
      break;
    }
  }
  if (a && b) {
    auto first = a->button, second = b->button;
    co_await TapOn(first);
    Press(first);
    co_await TapOn(second);
    Press(second);
  }
  co_await Say("T083_D_01");
  if (!puzzle || !puzzle->previewButton) co_return;
  co_await TapOn(engine::Weak<engine::Object>(&puzzle->previewButton->GetObject()));
}

// Twenty-three memories: the bonsai's other game. The finger leads to the song menu and starts
// its first entry, the free song; the start marks the milestone and plays the song with its
// lesson, so a lesson left before the start plays again from the first line.
engine::Routine TutorialTrigger::FirstSong() {
  co_await Say("T084_D_01");
  auto* hub = MainUI::Instance();
  if (!hub || !hub->bonsai || !hub->bonsai->controller) throw StepEnded{};
  engine::Weak<Bonsai> bonsai(hub->bonsai.Get());
  co_await TapOn(Collider(bonsai->controller->hitBox.Get()));
  bonsai->controller->ToBonsai();
  co_await UntilOpen(engine::Weak<UIWindow>(bonsai.Get()));
  co_await Say("T085_D_01");
  if (!bonsai) throw StepEnded{};
  co_await TapOn(bonsai->musicGameButton);
  Press(bonsai->musicGameButton);
  engine::Weak<MusicGameWindow> menu(MusicGameWindow::Instance());
  co_await UntilOpen(engine::Weak<UIWindow>(menu.Get()));
  if (!menu || menu->items.empty() || !menu->items.front()) throw StepEnded{};
  auto entry = menu->items.front()->openMusicButton;
  co_await TapOn(entry);
  Press(entry);
  if (!menu) throw StepEnded{};
  auto start = menu->detailStartButton;
  co_await TapOn(start);
  Press(start);
}

bool TutorialTrigger::RatingPrompt() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->lightSpeedWindow || !hub->lightSpeedWindow->confirmation) return false;
  engine::Weak<ConfirmationWindow> dialog(hub->lightSpeedWindow->confirmation.Get());
  dialog->SetCloseButton(true);
  dialog->SetButtonName(LocalizationManager::GetValue("Alright"), LocalizationManager::GetValue("NextTime"));
  dialog->SetConfirmation(
      "", nullptr, LocalizationManager::GetValue("AskForRating"),
      [dialog] {
        if (auto* manager = GlobalManager::Instance()) manager->OpenRatingURL();
        if (dialog) dialog->CloseWindow();
      },
      [dialog] {
        if (dialog) dialog->CloseWindow();
      });
  dialog->OpenWindow();
  Mark("AskForRating");
  return true;
}

bool TutorialTrigger::LiteEndPrompt() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->lightSpeedWindow || !hub->lightSpeedWindow->confirmation) return false;
  engine::Weak<ConfirmationWindow> dialog(hub->lightSpeedWindow->confirmation.Get());
  dialog->SetCloseButton(false);
  dialog->SetButtonName(LocalizationManager::GetValue("RestartGame"),
                        LocalizationManager::GetValue("EnterMemoryTree"));
  dialog->SetConfirmation(
      "", nullptr, LocalizationManager::GetValue("LiteEnding"),
      [this, dialog] {
        if (dialog) dialog->CloseWindow();
        GameSave::Remove();
        if (auto* island = MainUI::Instance()) island->UpdateDandelion();
        Trigger();
      },
      [] {
        if (auto* island = MainUI::Instance(); island && island->memoryTree) island->memoryTree->ToTree();
      });
  dialog->OpenWindow();
  return true;
}

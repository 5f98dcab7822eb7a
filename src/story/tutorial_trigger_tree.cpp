// The lessons of the memory tree scene (its first visit with the first memory's photo, the dark
// branch, the way to a memory's home planet, the replay of an Earth memory), the restart of the
// first dark memory's reveal, and the first journeys' fixed rewards, which keep the early story
// on one path: Mossa's forest, her souvenirs, the dark planet, then Fluffwood's own memories.
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree.h"
#include "memories/memory_tree_scene.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/controls/scroll_pages.h"

#include <algorithm>
#include <array>
#include <memory>

using Aerivale::GameSave;
using Aerivale::MemoryData;
using Aerivale::ReceiveItem;
using Gain = Aerivale::ReceiveItem::GainType;

namespace {

// The first memory, the first memory of the storehouse's lesson, and the first dark memory.
constexpr const char* kFirstMemory = "Memory_034";
constexpr const char* kStorehouseMemory = "Memory_049";
constexpr const char* kDarkMemory = "Memory_515";
// The memory whose photo shows the way to its home planet.
constexpr const char* kPlanetMemory = "Memory_031";
constexpr const char* kHomePlanet = "Planet_01";
constexpr const char* kDarkPlanet = "Planet_07";
constexpr float kPagesFade = 1;
constexpr float kWhiteFade = 0.75f;

bool Done(const char* checkpoint) {
  return GameSave::currentSave && GameSave::currentSave->RequireTutorial(checkpoint);
}
void Mark(const char* checkpoint) {
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(checkpoint);
}
int Memories() { return GameSave::currentSave ? GameSave::currentSave->TotalMemoryCount() : 0; }
bool Owns(const std::string& memory) {
  return GameSave::currentSave && GameSave::currentSave->FindMemory(memory) != Aerivale::Memory::Empty();
}
void Press(const engine::Weak<engine::Button>& button) {
  if (button) button->Press();
}
void BlockInput(bool blocked) {
  if (auto* manager = GlobalManager::Instance()) blocked ? manager->BlockInput() : manager->UnblockInput();
}

// The grid's page scroller, which the first visit hides until the photo step shows it.
engine::CanvasGroup* PagesGroup() {
  auto* grid = MemoryGridUI::Instance();
  auto* pages = grid ? grid->memoryScrollPages.Get() : nullptr;
  return pages ? pages->GetObject().Get<engine::CanvasGroup>() : nullptr;
}

MemoryTreeScene* TreeScene() {
  auto* grid = MemoryGridUI::Instance();
  return grid && grid->sceneManager ? grid->sceneManager.Get() : MemoryTreeScene::Instance();
}

void GoToPageOf(const std::string& memory) {
  auto* grid = MemoryGridUI::Instance();
  if (!grid || !grid->memoryScrollPages) return;
  if (const int page = grid->GetPageOfSeedID(memory); page >= 0) grid->memoryScrollPages->GoPage(page);
}

engine::Weak<engine::Button> SeedOf(const std::string& memory) {
  auto* grid = MemoryGridUI::Instance();
  auto* seed = grid ? grid->FindSeedUIByID(memory) : nullptr;
  return seed ? seed->seedButton : engine::Weak<engine::Button>{};
}

MemoryPhotoUI* Viewer() {
  auto* grid = MemoryGridUI::Instance();
  return grid ? grid->photoUI.Get() : nullptr;
}

// A memory of Fluffwood's origin branch not owned yet, drawn evenly; none when all are owned.
std::string UnownedHomeMemory() {
  const auto rows = MemoryData::GetNonOwnedMemoryDataByTypeAndPlanet(MemoryData::Type::Origin, kHomePlanet);
  if (rows.empty()) return {};
  return rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))]->memoryID;
}

}  // namespace

// ---- the first journeys' fixed rewards ------------------------------------------------------------

bool TutorialTrigger::ForceTravelReward(std::vector<ReceiveItem>& reward, std::string& targetPlanet) {
  if (!GameSave::currentSave) return false;
  const int memories = Memories();
  auto replace = [&](std::vector<ReceiveItem> gains, const char* planet) {
    reward = std::move(gains);
    targetPlanet = planet;
    return true;
  };
  // R1: the first journey brings the first memory home from Mossa's forest.
  if (Done("007") && !Done("012")) {
    Mark("012");
    if (auto* hub = MainUI::Instance(); hub && hub->memoryTree) hub->memoryTree->RequireTutorial();
    return replace({{Gain::MemorySeed, kFirstMemory, 1}}, kHomePlanet);
  }
  // R2: the second brings Mossa herself, and the two souvenirs she will ask for.
  if (!Done("018")) {
    Mark("018");
    return replace(
        {{Gain::Souvenir, "Souvenirs_06", 1}, {Gain::Souvenir, "Souvenirs_10", 1}, {Gain::Friend, "F1", 1}},
        kHomePlanet);
  }
  // R3: the journey with a crystal brings the second memory, which opens the storehouse.
  if (Done("029") && !Done("030")) {
    Mark("030");
    return replace({{Gain::MemorySeed, kStorehouseMemory, 1}, {Gain::Souvenir, "Souvenirs_06", 1}},
                   kHomePlanet);
  }
  // R4: at two memories, the first dark memory.
  if (memories >= 2 && Done("MemCount2") && !Done("MemCount3A"))
    return replace({{Gain::MemorySeed, kDarkMemory, 1}}, kDarkPlanet);
  // R5, R6: the next two bring a memory of the home forest each. With every one of them owned
  // the journey draws as any other.
  const bool fifth = memories >= 3 && Done("MemCount3B") && !Done("MemCount4");
  const bool sixth = memories >= 4 && Done("MemCount4") && !Done("MemCount5");
  if (fifth || sixth) {
    const bool hasSeed =
        std::ranges::any_of(reward, [](const ReceiveItem& gain) { return gain.type == Gain::MemorySeed; });
    if (!hasSeed) {
      const std::string memory = UnownedHomeMemory();
      if (memory.empty()) return false;
      reward.emplace_back(Gain::MemorySeed, memory, 1);
    }
    targetPlanet = kDarkPlanet;
    return true;
  }
  return false;
}

// ---- the restart of the first dark memory ---------------------------------------------------------

bool TutorialTrigger::RestoreDarkMemoryTutorial() {
  auto* hub = MainUI::Instance();
  auto* manager = GlobalManager::Instance();
  if (!hub || !manager || !hub->gainItemWindow) return false;
  if (Memories() <= 2 || !Done("MemCount2") || Done("MemCount3A") || !Owns(kDarkMemory)) return false;
  manager->FadeInDark();
  hub->DarkWorldToggle(true);
  hub->gainItemWindow->AddGainItemToQueue(ReceiveItem(Gain::MemorySeed, kDarkMemory, 1));
  hub->gainItemWindow->StartShowingItemViews();
  return true;
}

// ---- the tree's arrival ---------------------------------------------------------------------------

bool TutorialTrigger::Force016() {
  if (stepRunning_ || !MemoryGridUI::Instance() || !Done("012") || Done("016")) return false;
  StartStep("the first memory's photo", PhotoStep());
  return true;
}

bool TutorialTrigger::Force037() {
  if (Memories() < 6 || !Done("037-1") || Done("037")) return false;
  // No lesson follows this hook: the arrival's hold on input is given back here.
  BlockInput(false);
  return true;
}

bool TutorialTrigger::TreeChain() {
  if (stepRunning_ || !MemoryGridUI::Instance() || !TreeScene()) return false;
  const int memories = Memories();
  if (Done("012") && !Done("016")) {
    if (auto* pages = PagesGroup()) pages->alpha = 0;
    return true;
  }
  if (memories >= 3 && Done("MemCount3A") && !Done("MemCount3B")) {
    StartStep("the dark branch", DarkMemoryStep());
    return true;
  }
  if (memories >= 40 && !Done("MemCount40")) {
    StartStep("a memory's home planet", PhotoViewerStep());
    return true;
  }
  if (memories >= 55 && !Done("MemCount55")) {
    StartStep("an Earth memory's replay", MemoryReplayStep());
    return true;
  }
  return false;
}

// The first visit: the crystal speaks over the hidden grid, the pages come in, and the first
// memory's photo opens in white.
engine::Routine TutorialTrigger::PhotoStep() {
  co_await Say("T003_D_01");
  if (auto* pages = PagesGroup()) {
    engine::Weak<engine::CanvasGroup> group(pages);
    auto shown = std::make_shared<bool>(false);
    engine::Tweens::Value(*this, pages->alpha, 1, kPagesFade, [group](float alpha) {
      if (group) group->alpha = alpha;
    })->OnComplete([shown] { *shown = true; });
    const double until = engine::Time::Now() + kPagesFade + 1;
    co_await engine::Until([shown, until] { return *shown || engine::Time::Now() > until; });
    if (group) {
      group->alpha = 1;
      group->blocksRaycasts = true;
    }
  }
  co_await Say("T004_D_01");
  co_await Fade(true, engine::Color::White(), kWhiteFade);
  if (auto* viewer = Viewer()) {
    auto* grid = MemoryGridUI::Instance();
    auto* seed = grid ? grid->FindSeedUIByID(kFirstMemory) : nullptr;
    std::shared_ptr<MemoryPhotoUI::MemoryPhoto> link = seed ? seed->attachedMemoryData : nullptr;
    // A grid on another branch has no seed of it: the photo opens on its own.
    MemoryData::Ref data;
    if ((!link || !link->data) && MemoryData::TryGetMemoryData(kFirstMemory, data) && data)
      link = std::make_shared<MemoryPhotoUI::MemoryPhoto>(data, nullptr, nullptr);
    if (link && link->data) viewer->ShowPhotoUI(link, true);
  }
  co_await Fade(false, engine::Color::White(), kWhiteFade);
  BlockInput(true);
  co_await Say("T005_D_01");
  BlockInput(false);
  if (auto* viewer = Viewer()) viewer->ShowUIAfterDialog(nullptr);
  Mark("016");
}

engine::Routine TutorialTrigger::ToTreeTab(int tab) {
  auto* scene = TreeScene();
  if (!scene) throw StepEnded{};
  const auto button = scene->switchButtons[static_cast<size_t>(tab)];
  co_await TapOn(button);
  Press(button);
  UnleashControl();
  const auto type = static_cast<MemoryData::Type>(tab);
  const std::array<engine::Weak<engine::CanvasGroup>, MemoryTreeScene::kTabs> panels = {
      scene->originalMemoryUI, scene->darkMemoryUI, scene->earthMemoryUI};
  const auto panel = panels[static_cast<size_t>(tab)];
  // The branch's seeds stand and its panel's cross-fade, which holds input, is over.
  const double until = engine::Time::Now() + kWindowPatience;
  co_await engine::Until([type, panel, until] {
    auto* grid = MemoryGridUI::Instance();
    auto* tree = TreeScene();
    const bool faded = !tree || !panel || tree->currentUI.Get() == panel.Get();
    return !grid || (grid->currentType == type && grid->SeedsPlaced() && faded) ||
           engine::Time::Now() > until;
  });
  auto* grid = MemoryGridUI::Instance();
  if (!grid || grid->currentType != type) throw StepEnded{};
}

// Three memories: the dark branch's tab, and the cold seed brought home.
engine::Routine TutorialTrigger::DarkMemoryStep() {
  co_await ToTreeTab(static_cast<int>(MemoryData::Type::Dark));
  GoToPageOf(kDarkMemory);
  co_await Say("T012_D_01");
  const auto seed = SeedOf(kDarkMemory);
  co_await TapOn(seed);
  Press(seed);
  co_await Say("T013_D_01");
  Mark("MemCount3B");
}

// Forty memories: a photo's planet tells where the memory was found.
engine::Routine TutorialTrigger::PhotoViewerStep() {
  BlockInput(true);
  auto* scene = TreeScene();
  if (scene && scene->currentType != MemoryData::Type::Origin)
    co_await ToTreeTab(static_cast<int>(MemoryData::Type::Origin));
  GoToPageOf(kPlanetMemory);
  const auto seed = SeedOf(kPlanetMemory);
  co_await TapOn(seed);
  Press(seed);
  auto* viewer = Viewer();
  if (!viewer) throw StepEnded{};
  const auto home = viewer->homeButton;
  co_await TapOn(home);
  Press(home);
  UnleashControl();
  // The planet's notice is read first, then the crystal explains it.
  if (auto* player = DialogControl::Instance(); player && player->playing) co_await UntilDialogueEnds();
  co_await Say("T031_D_01");
  BlockInput(false);
  Mark("MemCount40");
}

// Fifty-five memories: an Earth memory's story played again from its photo.
engine::Routine TutorialTrigger::MemoryReplayStep() {
  Mark("MemCount55");
  BlockInput(true);
  // The first Earth memory owned, in table order; without one there is nothing to replay, and
  // the Earth tab would not open either.
  std::string memory;
  for (const auto& row : MemoryData::GetMemoryDataByType(MemoryData::Type::Earth))
    if (row && Owns(row->memoryID)) {
      memory = row->memoryID;
      break;
    }
  if (memory.empty()) {
    UnleashControl();
    BlockInput(false);
    co_return;
  }
  auto* scene = TreeScene();
  if (scene && scene->currentType != MemoryData::Type::Earth)
    co_await ToTreeTab(static_cast<int>(MemoryData::Type::Earth));
  GoToPageOf(memory);
  const auto seed = SeedOf(memory);
  co_await TapOn(seed);
  Press(seed);
  auto* viewer = Viewer();
  if (!viewer) throw StepEnded{};
  engine::Weak<MemoryPhotoUI> weak(viewer);
  const auto replay = viewer->replayDialogButton;
  co_await TapOn(replay);
  Press(replay);
  // The replay's own end is taken over: the controls come back, then the lesson's words.
  co_await UntilDialogueEnds();
  if (weak) weak->ShowUIAfterDialog(nullptr);
  co_await Say("T037_D_01");
  BlockInput(false);
}

// The autoplayer at the memory tree: it walks over when the tree has something new, pages through
// every open tab, reads the memories that are new (their story, and an Earth memory's replay),
// dispels a key memory whose crystals it owns, and walks back, all through touches.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree.h"
#include "memories/memory_tree_scene.h"
#include "player.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <algorithm>

namespace play {

using Aerivale::GameSave;
using Aerivale::MemoryData;

namespace {

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
bool Ready(const UIWindow* window) { return window && window->open && !window->animating; }
bool Usable(const engine::Button* button) {
  return button && button->interactable && button->GetObject().ActiveInHierarchy();
}

const std::shared_ptr<Aerivale::Memory>* Record(const GameSave& save, const MemoryData& data) {
  const auto& memory = save.FindMemory(data.memoryID);
  return memory == Aerivale::Memory::Empty() ? nullptr : &memory;
}

// A key memory waiting whose crystals the player has.
bool CanDispel(const GameSave& save, const MemoryData& data) {
  if (!data.IsKeyAndNotDispeled() || !data.UnlockedForDrawn()) return false;
  const auto& item = save.FindItem(data.keyUnlockRequirements.resourceID);
  return item && item->amount >= data.keyUnlockRequirements.requireAmount;
}

bool Unread(const GameSave& save, const MemoryData& data) {
  if (!data.IsUnlocked()) return false;
  const auto* record = Record(save, data);
  if (record && (*record)->newTag && !data.startingDialogID.empty()) return true;
  return data.type == MemoryData::Type::Earth && !data.replayDialogID.empty() &&
         std::ranges::find(save.readEarthList, data.memoryID) == save.readEarthList.end();
}

bool Waiting(const GameSave& save, const MemoryData& data) {
  return CanDispel(save, data) || (Record(save, data) && Unread(save, data));
}

// What the tree has for the player now: something to read or to dispel.
bool TreeHasSomething(const GameSave& save) {
  return std::ranges::any_of(MemoryData::memoryList,
                             [&](const auto& entry) { return Waiting(save, *entry.second); });
}

// Something to read or to dispel on one tab of the tree.
bool TabHasSomething(const GameSave& save, int tab) {
  return std::ranges::any_of(MemoryData::memoryList, [&](const auto& entry) {
    return static_cast<int>(entry.second->type) == tab && Waiting(save, *entry.second);
  });
}

}  // namespace

bool Player::VisitTree(bool leaving) {
  auto* hub = MainUI::Instance();
  const auto save = GameSave::currentSave;
  MemoryTree* tree = hub ? hub->memoryTree.Get() : nullptr;
  if (!save || !tree || !tree->active || !tree->hitBox || !save->RequireTutorial("012")) return false;
  // Whenever a key can be faced: once the crystals it asks for have been bought, it is faced
  // before the next journey takes one of them, though nothing new has come (nothing does while
  // the key holds the memories behind it back). The new memories are read once a day, on the
  // last visit before the player leaves the island, however many journeys the day brought home.
  const int owned = save->TotalMemoryCount();
  const bool keyReady =
      std::ranges::any_of(MemoryData::memoryList,
                          [&](const auto& entry) { return CanDispel(*save, *entry.second); }) &&
      treeKeyVisit_ != save->TotalTravelCount();
  const bool grown = leaving && LastVisitOfTheDay() && owned != treeVisitAt_;
  // The finale is asked for at the tree, for as long as it has not been watched.
  if (((!grown && !keyReady) || !TreeHasSomething(*save)) && !WantsEnding()) return false;
  if (PanTowards(ScreenOfBox(*tree->hitBox))) return true;
  treeVisitAt_ = owned;
  if (keyReady) treeKeyVisit_ = save->TotalTravelCount();
  treeTabsVisited_.clear();
  treeTabsPaged_.clear();
  waitingFor_ = "the memory tree to open its scene";
  Tap(ScreenOfBox(*tree->hitBox));
  return true;
}

Player::Outcome Player::ActOnTree() {
  auto* tree = MemoryTreeScene::Instance();
  if (!tree) return Outcome::NotMine;
  auto* grid = MemoryGridUI::Instance();
  auto* manager = GlobalManager::Instance();
  const auto save = GameSave::currentSave;
  if (!grid || !save || !grid->memoryScrollPages || !manager) return Wait("the tree's grid");
  if (manager->blockInput) return Wait("the tree's panels to cross-fade");
  SeeScreen("tree");

  // The scene's own dialog: notices are answered, and the ending's prompt is taken when the
  // ending is the goal (else left for later).
  if (auto* dialog = tree->confirmationWindow.Get(); dialog && dialog->open) {
    if (!Ready(dialog)) return Wait("the tree's dialog to open");
    SeeScreen("tree-dialog");
    const bool ending =
        dialog->content && dialog->content->text == LocalizationManager::GetValue("PromptWatchEnding");
    if (ending) SeeScreen("tree-ending-prompt");
    if (ending && options_.until.kind == Goal::Kind::Ending && Usable(dialog->yesButton.Get())) {
      waitingFor_ = "the finale to start on the island";
      TapWidget(dialog->yesButton->GetObject());
    } else if (ending && Usable(dialog->closeButton.Get()))
      TapWidget(dialog->closeButton->GetObject());
    else if (Usable(dialog->yesButton.Get()))
      TapWidget(dialog->yesButton->GetObject());
    else
      return Wait("the tree's dialog to take an answer");
    return Outcome::Acted;
  }
  if (auto* result = tree->dispelResultWindow.Get(); result && result->open) {
    if (!Ready(result)) return Wait("the dispel's result to open");
    SeeScreen("tree-dispelled");
    if (auto* ok = result->GetObject().Find("Frame/OK")) TapWidget(*ok);
    return Outcome::Acted;
  }

  // The photo viewer: dispel, read, replay, then back to the grid.
  auto* viewer = grid->photoUI.Get();
  if (viewer && Shown(&viewer->GetObject())) {
    if (!viewer->setMemory || !viewer->setMemory->data) return Wait("the viewer's memory");
    SeeScreen("tree-photo");
    const MemoryData& data = *viewer->setMemory->data;
    const auto* record = Record(*save, data);
    if (CanDispel(*save, data) && Usable(viewer->dispelButton.Get())) {
      TapWidget(viewer->dispelButton->GetObject());
      return Outcome::Acted;
    }
    if (record && (*record)->newTag && !data.startingDialogID.empty() &&
        Usable(viewer->startDialogButton.Get())) {
      TapWidget(viewer->startDialogButton->GetObject());
      return Outcome::Acted;
    }
    const bool endingHere = WantsEnding() && data.memoryID == "Memory_829";
    if (((viewer->unreadEarthDot && Shown(viewer->unreadEarthDot.Get())) || endingHere) &&
        Usable(viewer->replayDialogButton.Get())) {
      TapWidget(viewer->replayDialogButton->GetObject());
      return Outcome::Acted;
    }
    for (auto* back :
         {viewer->originalBackButton.Get(), viewer->darkBackButton.Get(), viewer->earthBackButton.Get()}) {
      if (Usable(back)) {
        TapWidget(back->GetObject());
        return Outcome::Acted;
      }
    }
    return Wait("the viewer's back button");
  }

  // The grid: page through the tab shown once, then open what waits on it.
  auto& pages = *grid->memoryScrollPages;
  auto* dots = pages.refPageDots.Get();
  if (!pages.isReady || !dots || pages.pageLerp) return Wait("the grid to settle");
  const int tab = static_cast<int>(tree->currentType);
  treeTabsVisited_.insert(tab);
  treeTabsSeen_.insert(tab);
  if (!treeTabsPaged_.count(tab)) {
    // One dot further each step, to the last page.
    const int next = pages.pageIndex + 1;
    if (next < dots->DotsCount() && dots->pageDots[static_cast<size_t>(next)]) {
      SeeScreen("tree-page");
      TapWidget(*dots->pageDots[static_cast<size_t>(next)]);
      return Outcome::Acted;
    }
    treeTabsPaged_.insert(tab);
  }
  for (const auto& weak : grid->memorySeedUIs) {
    auto* seed = weak.Get();
    if (!seed || !seed->attachedMemoryData->data) continue;
    const MemoryData& data = *seed->attachedMemoryData->data;
    const bool endingSeed = WantsEnding() && data.memoryID == "Memory_829";
    if (!endingSeed && !CanDispel(*save, data) && !(Record(*save, data) && Unread(*save, data))) continue;
    // Its page first, so that the seed is in view; the last page shows the end of the grid.
    const int page = std::min(grid->GetPageOfSeedID(data.memoryID), pages.TotalPages() - 1);
    if (page != pages.pageIndex && page >= 0 && page < dots->DotsCount()) {
      TapWidget(*dots->pageDots[static_cast<size_t>(page)]);
      return Outcome::Acted;
    }
    if (!Usable(seed->seedButton.Get())) continue;
    TapWidget(seed->seedButton->GetObject());
    return Outcome::Acted;
  }
  // For the finale, the Earth tab, where the last memory is.
  if (WantsEnding() && tree->currentType != MemoryData::Type::Earth) {
    auto* earth = tree->switchButtons[static_cast<size_t>(MemoryData::Type::Earth)].Get();
    if (Usable(earth)) {
      TapWidget(earth->GetObject());
      return Outcome::Acted;
    }
  }
  // Another tab when something waits on it, and each tab on the first visit of a run: a player
  // aiming at the ending opens the tabs that have news and no others.
  for (int other = 0; other < MemoryTreeScene::kTabs; ++other) {
    auto* button = tree->switchButtons[static_cast<size_t>(other)].Get();
    if (treeTabsVisited_.count(other) || !Usable(button)) continue;
    if (treeTabsSeen_.count(other) && !TabHasSomething(*save, other)) continue;
    TapWidget(button->GetObject());
    return Outcome::Acted;
  }
  // All seen: back to the island.
  auto* scene = tree->GetObject().GetScene();
  auto* back = scene ? scene->Find("Tree Canvas/Top Panel/Back") : nullptr;
  if (!back) return Wait("the tree's back button");
  waitingFor_ = "the island to come back from the tree";
  TapWidget(*back);
  return Outcome::Acted;
}

}  // namespace play

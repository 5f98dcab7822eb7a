/*
 * Runs the tree's scene from entry to exit around one shared seed grid. StartUp waits for the
 * grid, opens the tab and page the save remembers, and only then marks the scene as initialized.
 * Each tab change goes through ToTab, which starts the panel's cross-fade, the grid's load and the
 * music, and sets a target that Update glides the highlighter towards. The result window and the
 * ending prompt both lead out through OnBackClicked, which covers the screen, frees the pooled
 * seeds and loads the island.
 */
#include "memories/memory_tree_scene.h"

#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "story/dialog_control.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using Aerivale::GameSave;
using Aerivale::MemoryData;

namespace {

constexpr float kCrossFade = 1;
// The step is taken per frame and not scaled by time. From 100 away the marker stands at 70, 49
// and 34.3 after three frames.
constexpr float kHighlighterStep = 0.3f;  // of the remaining way, each frame
// Distance in local units at which the marker snaps home. Steps that are a share of the rest keep
// shrinking, so without this limit the glide would have no clear end.
constexpr float kHighlighterArrival = 5;
constexpr const char* kTravelCheck = "CheckReturnOfTravel";
constexpr const char* kIsland = "MainScene";

std::string Text(std::string_view key) { return LocalizationManager::GetValue(key); }

int Index(MemoryData::Type type) { return static_cast<int>(type); }

}  // namespace

void MemoryTreeScene::OnCreate() { instance_ = this; }

void MemoryTreeScene::OnDestroy() {
  // The handle is cleared only while it still names this object, so a successor that has already
  // registered itself is not wiped out.
  if (instance_.Get() == this) instance_.Reset();
}

void MemoryTreeScene::Start() { StartRoutine(StartUp()); }

engine::Routine MemoryTreeScene::StartUp() {
  // Everything below reads or fills the grid, so nothing starts before its seed view is ready.
  co_await engine::Until([this] { return originalGridUI && originalGridUI->seedViewReady; });
  // One finger at a time among the seeds: a second one would drag the grid against the first.
  engine::Input::SetMultiTouch(false);
  // On the first visit the pages wait for the photo step of the guidance to bring them in.
  auto save = GameSave::currentSave;
  // This holds between two checkpoints: "012" is done and "016" is not yet.
  if (save && save->RequireTutorial("012") && !save->RequireTutorial("016"))
    if (auto* pages = originalGridUI->memoryScrollPages.Get())
      if (auto* group = pages->GetObject().Get<engine::CanvasGroup>()) {
        group->alpha = 0;
        // Alpha alone would leave the invisible pages catching touches.
        group->blocksRaycasts = false;
      }
  // The check may run before this routine ends. It holds itself back until sceneInitialized is
  // set, which is the last thing done here.
  InvokeRepeating(kTravelCheck, 0, 1, [this] { CheckReturnOfTravel(); });
  // Set before a tab is chosen, because ToTab compares the wanted panel with it: opening on Origin
  // then needs no cross-fade, while Dark and Earth fade in over the original panel.
  currentUI = originalMemoryUI;

  const auto saved = save ? save->lastSavedMemoryType : MemoryData::Type::Origin;
  switch (saved) {
    case MemoryData::Type::Earth: ToEarthMemories(); break;
    case MemoryData::Type::Dark: ToDarkMemories(); break;
    case MemoryData::Type::Origin: ToOriginalMemories(); break;
  }
  // ToTab has just set the marker gliding. Placing it straight at its tab makes Update find no
  // distance left, so the scene does not open with the marker sliding across. The clamp keeps the
  // saved type within the arrays.
  const int tab = std::clamp(Index(saved), 0, kTabs - 1);
  if (auto* marker = switchHighlighter.Get(); marker && positionToSwitch[static_cast<size_t>(tab)]) {
    glm::vec3 at = marker->GetTransform().LocalPosition();
    at.x = positionToSwitch[static_cast<size_t>(tab)]->LocalPosition().x;
    marker->GetTransform().SetLocalPosition(at);
  }

  auto* grid = originalGridUI.Get();
  auto* pages = grid ? grid->memoryScrollPages.Get() : nullptr;
  if (grid && pages) {
    // Pages with something new come first, then the page the save remembers, then the pager's own
    // reset. A negative saved page counts as none. The two lists are needed for the call but are
    // not read here.
    std::vector<int> oldPages, completePages;
    const auto newPages = grid->GetNewPages(oldPages, completePages);
    if (!newPages.empty())
      pages->GoPage(newPages.front());
    else if (save && save->lastSavedMemoryPage >= 0)
      pages->GoPage(save->lastSavedMemoryPage);
    else
      pages->Reset();
  }
  SetCounters();
  if (auto* manager = GlobalManager::Instance()) manager->sceneInitialized = true;
}

// Shows owned/total for each branch, with owned worked out from what is missing: 12 memories with
// 5 missing give "7/12".
void MemoryTreeScene::SetCounters() {
  const std::pair<engine::Weak<engine::Text>*, MemoryData::Type> counters[] = {
      {&originalCount, MemoryData::Type::Origin},
      {&darkCount, MemoryData::Type::Dark},
      {&earthCount, MemoryData::Type::Earth}};
  for (auto [counter, type] : counters) {
    auto* text = counter->Get();
    if (!text) continue;
    const size_t total = MemoryData::GetMemoryDataByType(type).size();
    const size_t missing = MemoryData::GetNonOwnedMemoryDataByType(type).size();
    // The counts are unsigned, so without the min a missing count above the total would wrap to a
    // huge number; with it the counter stops at 0.
    text->text = fmt::format("{}/{}", total - std::min(missing, total), total);
  }
}

// ---- the tabs -----------------------------------------------------------------------------------

void MemoryTreeScene::ToOriginalMemories() { ToTab(MemoryData::Type::Origin); }
void MemoryTreeScene::ToDarkMemories() { ToTab(MemoryData::Type::Dark); }
void MemoryTreeScene::ToEarthMemories() { ToTab(MemoryData::Type::Earth); }

engine::CanvasGroup* MemoryTreeScene::PanelOf(MemoryData::Type type) const {
  switch (type) {
    case MemoryData::Type::Dark: return darkMemoryUI.Get();
    case MemoryData::Type::Earth: return earthMemoryUI.Get();
    // Origin leaves the switch for the shared return, which also serves as the fallback for a
    // value outside the three cases.
    case MemoryData::Type::Origin: break;
  }
  return originalMemoryUI.Get();
}

void MemoryTreeScene::ToTab(MemoryData::Type type) {
  auto* panel = PanelOf(type);
  // currentUI changes only when a cross-fade completes, so this compares with the last panel that
  // fully arrived. Choosing the tab already shown skips the fade but still reloads the grid.
  if (currentUI.Get() != panel) ChangeBackground(currentUI.Get(), panel);
  currentType = type;
  if (auto* grid = originalGridUI.Get()) grid->StartRoutine(grid->Load(type));
  if (auto* manager = GlobalManager::Instance()) {
    if (type == MemoryData::Type::Dark)
      manager->FadeInDark();
    else
      manager->FadeInMain();
  }
  const size_t i = static_cast<size_t>(Index(type));
  // A tab without a position keeps the previous target, and the marker simply settles there.
  if (positionToSwitch[i]) lerpPosForSwitchHighlighter = positionToSwitch[i]->LocalPosition().x;
  lerpingSwitch = true;
  SetSwitchedView(Index(type));
}

// Paints the whole strip in the chosen tab's colours and opens only the tabs whose kind of memory
// the player owns. Without a save no kind counts as owned, so all three read as unknown and cannot
// be pressed.
void MemoryTreeScene::SetSwitchedView(int index) {
  const size_t chosen = static_cast<size_t>(std::clamp(index, 0, kTabs - 1));
  auto save = GameSave::currentSave;
  for (auto* counter : {&originalCount, &darkCount, &earthCount})
    if (auto* text = counter->Get()) text->color = switchTextColor[chosen];
  const char* names[] = {"Original_Memory", "Dark_Memory", "Earth_Memory"};
  for (size_t kind = 0; kind < kTabs; ++kind) {
    // The cast ties the loop to the values of MemoryData::Type: names, switchTexts and
    // switchButtons must keep the same order as that enum.
    const bool owned = save && save->OwnTypeOfMemory(static_cast<MemoryData::Type>(kind));
    if (auto* caption = switchTexts[kind].Get()) {
      caption->color = owned ? switchTextColor[chosen] : disableTextColor;
      caption->text = Text(owned ? names[kind] : "Unknown_Memory");
    }
    if (auto* button = switchButtons[kind].Get()) button->interactable = owned;
  }
  if (auto* strip = switchBG.Get()) strip->sprite = switchBGSprites[chosen];
  if (auto* marker = switchHighlighter.Get()) marker->color = highlighterColor[chosen];
}

void MemoryTreeScene::ChangeBackground(engine::CanvasGroup* from, engine::CanvasGroup* to) {
  // Returning before BlockInput matters, since the matching UnblockInput is called only when the
  // tween completes.
  if (!to) return;
  auto* manager = GlobalManager::Instance();
  if (manager) manager->BlockInput();
  // The new panel becomes the last sibling so that it is drawn over the old one, which stays
  // visible beneath until the fade is done. Alpha goes to 0 in the same call, before the tween has
  // run.
  to->GetObject().SetAsLastSibling();
  to->GetObject().SetActive(true);
  to->alpha = 0;
  // The tween's callbacks run later, when either panel or the scene may be gone, so each is held
  // weakly and tested on use.
  engine::Weak<engine::CanvasGroup> weakFrom(from), weakTo(to);
  engine::Weak<MemoryTreeScene> self(this);
  engine::Tweens::Value(*this, 0, 1, kCrossFade, [weakTo](float alpha) {
    if (weakTo) weakTo->alpha = alpha;
  })->OnComplete([self, weakFrom, weakTo] {
    // When both handles name the same panel it must stay active, or the panel just shown would be
    // hidden.
    if (auto* old = weakFrom.Get(); old && old != weakTo.Get()) old->GetObject().SetActive(false);
    if (auto* m = GlobalManager::Instance()) m->UnblockInput();
    if (auto* scene = self.Get()) scene->currentUI = weakTo;
  });
}

void MemoryTreeScene::Update() {
  if (lerpingSwitch) {
    if (auto* marker = switchHighlighter.Get()) {
      auto& transform = marker->GetTransform();
      glm::vec3 at = transform.LocalPosition();
      // Only x differs from the present position, so the marker keeps its height and depth.
      // Starting 100 away, nine frames bring it to about 4; the tenth finds it within
      // kHighlighterArrival and sets the exact target.
      const glm::vec3 target{lerpPosForSwitchHighlighter, at.y, at.z};
      if (std::abs(at.x - target.x) > kHighlighterArrival) {
        transform.SetLocalPosition(at + (target - at) * kHighlighterStep);
      } else {
        transform.SetLocalPosition(target);
        lerpingSwitch = false;
      }
    } else {
      lerpingSwitch = false;
    }
  }

  auto* manager = GlobalManager::Instance();
  // The back key counts only when nothing else could want it: input is free, no dialog plays, no
  // photo is being viewed and no window is open.
  const bool blocked = manager && manager->blockInput;
  const bool talking = DialogControl::Instance() && DialogControl::Instance()->playing;
  auto* grid = originalGridUI.Get();
  const bool viewing = grid && grid->photoUI && grid->photoUI->GetObject().ActiveSelf();
  if (!blocked && !talking && !viewing && UIWindow::allWindowInstances.empty() &&
      engine::Input::KeyPressed(engine::Key::Escape))
    OnBackClicked();
}

// ---- leaving --------------------------------------------------------------------------------------

void MemoryTreeScene::OnBackClicked() {
  auto* manager = GlobalManager::Instance();
  // Once on the way out, a second press (the back key with the button) changes nothing.
  if (!manager || leaving_) return;
  // Set only after the manager has been found, so that a press without one does not use up the way
  // out.
  leaving_ = true;
  // The dark tab may have changed the music, so the main theme is brought back before the scene is
  // left.
  manager->FadeInMain();
  if (auto* text = manager->loadText.Get()) text->text = Text("GoingWorld");
  engine::Weak<GlobalManager> weak(manager);
  manager->ScreenFadeInColor(
      manager->colorToFade, 1,
      [weak] {
        auto* m = weak.Get();
        if (!m) return;
        // The seeds are handed back from within the fade's callback and ahead of LoadScene, so
        // they do not vanish before the player's eyes.
        auto* pools = Tavrin::ObjectPoolManager::Instance();
        if (auto pool = pools ? pools->GetObjectPool(ScrollPages::kSeedPool, true) : nullptr)
          pool->FreeAllObjects();
        m->LoadScene(
            kIsland, [](float progress) { engine::Log::Infof("Loading the island: {}", progress); },
            [weak] {
              auto* again = weak.Get();
              if (!again) return;
              again->ScreenFadeOutColor(again->colorToFade, 1, nullptr, true);
              // The guidance is triggered as soon as the island has loaded, without waiting for
              // the cover to fade out.
              if (GuidanceLink::current) GuidanceLink::current->Trigger();
            });
      },
      true);
}

void MemoryTreeScene::CheckReturnOfTravel() {
  auto save = GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  // IsTravelling is asked before currentTravel is followed; the order of these tests matters.
  if (!save || !manager || !save->IsTravelling() || !save->currentTravel->ShouldReturn()) return;
  // The reminder flag lives on the manager and not on this scene, so coming back to the tree does
  // not repeat the notice.
  if (!manager->sceneInitialized || manager->travelBackReminded) return;
  if (auto* notices = Aerivale::NotificationController::Instance())
    notices->AddNotification(Aerivale::Notification("TravelBack", Text("Back_Desc"), 1));
  manager->travelBackReminded = true;
}

// ---- what the photo viewer asks for ---------------------------------------------------------------

void MemoryTreeScene::ShowDispelResult(const std::string& content) {
  auto* window = dispelResultWindow.Get();
  if (!window) return;
  if (auto* text = dispelResultText.Get()) text->text = content;
  engine::Weak<MemoryTreeScene> self(this);
  // However it closes, the island is next: the dispelled key's scene plays there.
  window->onWindowClosed = [self] {
    // The way back goes through the grid's own scene link when there is one, and through this
    // scene otherwise. Both are looked up at closing time, not when the window opens.
    auto* grid = MemoryGridUI::Instance();
    auto* scene = grid && grid->sceneManager ? grid->sceneManager.Get() : self.Get();
    if (scene) scene->OnBackClicked();
  };
  window->OpenWindow();
}

// Asks whether to watch the ending. The confirm handler first decides what should follow, stores
// that in onWindowClosed and then closes the dialog, so the next step begins only once the dialog
// is out of the way.
void MemoryTreeScene::ShowEndingPrompt() {
  auto* dialog = confirmationWindow.Get();
  if (!dialog) return;
  engine::Weak<ConfirmationWindow> weakDialog(dialog);
  engine::Weak<MemoryTreeScene> self(this);
  dialog->SetCloseButton(true);
  dialog->SetButtonName(Text("Watch"), "");
  dialog->SetConfirmation(
      "", nullptr, Text("PromptWatchEnding"),
      [weakDialog, self] {
        auto* d = weakDialog.Get();
        if (!d) return;
        auto save = GameSave::currentSave;
        // A journey under way rules the ending out: StartEndingFlow is not called and the same
        // dialog is filled with the refusal text.
        if (save && save->currentTravel) {
          // Not while Veyla is away: the dialog explains once it has closed.
          d->onWindowClosed = [weakDialog] {
            auto* again = weakDialog.Get();
            if (!again) return;
            auto close = [weakDialog] {
              if (weakDialog) weakDialog->CloseWindow();
            };
            again->SetButtonName(Text("OK"), "");
            again->SetConfirmation("", nullptr, Text("WatchEndingError"), close, close);
            again->OpenWindow();
          };
        } else {
          // The ending flow is started before the dialog closes; leaving for the island waits for
          // the close.
          if (auto* manager = GlobalManager::Instance()) manager->StartEndingFlow();
          d->onWindowClosed = [self] {
            if (auto* scene = self.Get()) scene->OnBackClicked();
          };
        }
        // This must come after onWindowClosed is set in either branch, since the close is what
        // sets it off.
        d->CloseWindow();
      },
      [weakDialog] {
        if (weakDialog) weakDialog->CloseWindow();
      });
  dialog->OpenWindow();
}

/*
 * Keeps the tree's look in step with the dispelled keys in the current save and turns a tap into a
 * trip to the tree's scene. SetUp holds taps back until the global load has completed, then picks
 * the look once. A tap passes through OnTapped, which applies the input rules, to ToTree, which
 * checks the save and chains fade, load and fade back. The callbacks of that chain hold only a
 * weak handle to the manager and look it up again at every stage.
 */
#include "memories/memory_tree.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "home/island_input.h"
#include "memories/memory_tree_scene.h"
#include "ui/localisation/localization_manager.h"

#include <algorithm>

using Aerivale::GameSave;

namespace {

// The tree opens once the tutorial has led the player to it.
constexpr const char* kTreeCheckpoint = "012";

bool Dispelled(const GameSave& save, const char* key) {
  return std::ranges::find(save.dispeledKeyMemories, key) != save.dispeledKeyMemories.end();
}

}  // namespace

void MemoryTree::OnCreate() { StartRoutine(SetUp()); }

void MemoryTree::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
}

engine::Routine MemoryTree::SetUp() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  active = true;
  RequireTutorial();
}

void MemoryTree::RequireTutorial() {
  // The shining key wins over the healing one, so exactly one of the three flags comes out true.
  // Without a save both tests fail and the dying tree shows.
  auto save = GameSave::currentSave;
  const bool shining = save && Dispelled(*save, kShiningKey);
  const bool healthy = !shining && save && Dispelled(*save, kHealingKey);
  if (auto* tree = shiningTree.Get()) tree->SetActive(shining);
  if (auto* tree = normalTree.Get()) tree->SetActive(healthy);
  if (auto* tree = dyingTree.Get()) tree->SetActive(!shining && !healthy);
}

void MemoryTree::OnTapped() {
  auto* manager = GlobalManager::Instance();
  // A missing manager does not stop the tap here; ToTree refuses it instead.
  if (!active || (manager && manager->blockInput) || !IslandTapAllowed()) return;
  ToTree();
}

void MemoryTree::ToTree() {
  auto save = GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  if (!save || !manager || !save->RequireTutorial(kTreeCheckpoint)) return;
  if (auto* text = manager->loadText.Get()) text->text = LocalizationManager::GetValue("GoingTree");
  engine::Weak<GlobalManager> weak(manager);
  manager->ScreenFadeInColor(
      manager->colorToFade, 1,
      [weak] {
        auto* m = weak.Get();
        if (!m) return;
        m->LoadScene(MemoryTreeScene::kSceneName, nullptr, [weak] {
          auto* again = weak.Get();
          if (!again) return;
          // Once the cover has gone the guidance may take over; otherwise input is free.
          again->ScreenFadeOutColor(
              again->colorToFade, 1,
              [weak] {
                auto* arrived = weak.Get();
                if (!arrived) return;
                // Input is blocked before the guidance is asked, so no tap slips in between. The
                // || chain stops at the first step that starts, and the block is then left in
                // place for it.
                arrived->BlockInput();
                auto* guidance = GuidanceLink::current;
                const bool started =
                    guidance && (guidance->Force016() || guidance->Force037() || guidance->Trigger());
                if (!started) arrived->UnblockInput();
              },
              true);
        });
      },
      true);
}

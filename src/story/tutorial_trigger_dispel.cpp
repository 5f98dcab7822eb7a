// Two short scenes outside the checkpoint chain. A key memory faced in the photo viewer changes a
// corner of the island: the next time the island asks for guidance the camera flies there and a
// story dialogue plays, once per key memory. And once Puff's collar ("Item_23") is owned, a lesson
// leads through putting it on for the next journey and then to Puff, who comes along.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "home/accelerometer_control.h"
#include "home/friend_controller.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/zoom_control.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"

#include <algorithm>
#include <array>

using Aerivale::GameSave;

namespace {

// One key memory's scene: the memory, the checkpoint its scene marks, the dialogue, and where
// the camera shows the corner of the island it changed.
struct KeyMemoryScene {
  const char* memory;
  const char* checkpoint;
  const char* dialogue;
  float size;
  glm::vec2 position;
};

// In the order in which they are searched: the first dispelled one not yet shown plays.
constexpr std::array<KeyMemoryScene, 12> kKeyMemoryScenes{{
    {"Memory_214", "214Dispel", "T060_D_01", 4.46f, {-8.23f, 0}},
    {"Memory_515", "515Dispel", "T057_D_01", 4.46f, {-8.23f, 0}},
    {"Memory_659", "659Dispel", "T068_D_01", 1.85f, {-12.83f, -4.13f}},
    {"Memory_545", "545Dispel", "T061_D_01", 1.85f, {-11.41f, -1.8f}},
    {"Memory_641", "641Dispel", "T067_D_01", 1.85f, {-15.19f, -3.16f}},
    {"Memory_627", "627Dispel", "T066_D_01", 1.85f, {3.85f, -0.61f}},
    {"Memory_608", "608Dispel", "T065_D_01", 1.85f, {11.81f, -1.18f}},
    {"Memory_585", "585Dispel", "T063_D_01", 1.85f, {7.11f, -0.79f}},
    {"Memory_202", "202Dispel", "T059_D_01", 2.21f, {14.41f, -3.75f}},
    {"Memory_192", "192Dispel", "T058_D_01", 4.77f, {6.63f, 5.57f}},
    {"Memory_597", "597Dispel", "T064_D_01", 1.85f, {-8.94f, -5.6f}},
    {"Memory_566", "566Dispel", "T062_D_01", 3.36f, {12.99f, -4.44f}},
}};

// The last scene flies in with input held, and its dialogue waits for the arrival.
constexpr const char* kHeldArrival = "566Dispel";

constexpr const char* kCollar = "Item_23";
constexpr const char* kCollarLesson = "Purchase_Item_23";
constexpr const char* kPuff = "F10";

bool Done(const std::string& checkpoint) {
  return GameSave::currentSave && GameSave::currentSave->RequireTutorial(checkpoint);
}
void Mark(const std::string& checkpoint) {
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(checkpoint);
}
void Press(const engine::Weak<engine::Button>& button) {
  if (button) button->Press();
}
bool Equipped(const GameSave& save, std::string_view id) {
  return std::any_of(save.equipment.begin(), save.equipment.end(),
                     [id](const auto& entry) { return entry && *entry == id; });
}

// The slot the collar goes in: the first empty one whose button shows, else the first.
size_t CollarSlot(const GameSave& save, const PreparationWindow& preparation) {
  for (size_t i = 0; i < save.equipment.size() && i < preparation.chooseEquipmentButton.size(); ++i) {
    const auto& button = preparation.chooseEquipmentButton[i];
    if (!save.equipment[i] && button && button->GetObject().ActiveInHierarchy()) return i;
  }
  return 0;
}

}  // namespace

// ---- the key memories ------------------------------------------------------------------------------

bool TutorialTrigger::TriggerByDispelUnlock() {
  if (stepRunning_) return false;
  const auto save = GameSave::currentSave;
  if (!save || !MainUI::Instance()) return false;
  const auto& faced = save->dispeledKeyMemories;
  for (const auto& scene : kKeyMemoryScenes) {
    if (std::find(faced.begin(), faced.end(), scene.memory) == faced.end() || Done(scene.checkpoint))
      continue;
    StartStep(scene.checkpoint,
              KeyMemoryArrival(scene.checkpoint, scene.dialogue, scene.size, scene.position));
    return true;
  }
  return false;
}

engine::Routine TutorialTrigger::KeyMemoryArrival(std::string checkpoint, std::string dialogue, float size,
                                                  glm::vec2 position) {
  auto* manager = GlobalManager::Instance();
  if (auto* tilt = AccelerometerControl::Instance()) tilt->PauseControl();
  const bool held = checkpoint == kHeldArrival;
  // The corners lie all over the island; the bar hanging under the tree would cover some of them.
  ClearTheTree();
  // While the story is told the island's talk bubbles keep out of it: at a close-up they would
  // stand over the dialogue box or under the counter. They come back with the scene's end.
  storyTold_ = true;
  if (held) {
    if (manager) manager->BlockInput();
    co_await Camera(size, 2, position, 2);
  } else if (manager) {
    manager->LerpCameraSize(size, 2, nullptr);
    manager->LerpCameraPosition(glm::vec3(position, kCameraZ), 1, nullptr);
  }
  // Marked as the dialogue starts, so quitting during the scene does not repeat it.
  auto* player = DialogControl::Instance();
  const bool known =
      DialogData::dialogList.contains(dialogue) || DialogData::tutorialDialogs.contains(dialogue);
  if (player && known) player->StartDialog(dialogue);
  Mark(checkpoint);
  if (player && known) co_await UntilDialogueEnds();
  if (auto* tilt = AccelerometerControl::Instance()) tilt->ResumeControl();
  if (held && (manager = GlobalManager::Instance())) manager->UnblockInput();
  if (auto* zoom = ZoomControl::Instance()) zoom->LerpResetCamera();
}

// ---- Puff's collar ---------------------------------------------------------------------------------

bool TutorialTrigger::TriggerByPurchase() {
  if (stepRunning_) return false;
  const auto save = GameSave::currentSave;
  if (!save || !MainUI::Instance()) return false;
  if (save->currentTravel || save->FindItem(kCollar) == Aerivale::Item::Empty() || Done(kCollarLesson))
    return false;
  StartStep(kCollarLesson, CollarLesson(Equipped(*save, kCollar)));
  return true;
}

engine::Routine TutorialTrigger::CollarLesson(bool alreadyEquipped) {
  if (!alreadyEquipped) {
    co_await Say("T072_D_01");
    auto* hub = MainUI::Instance();
    const auto save = GameSave::currentSave;
    if (!hub || !save || !hub->portalController || !hub->preparationWindow) throw StepEnded{};
    engine::Weak<PreparationWindow> preparation(hub->preparationWindow.Get());
    engine::Weak<PortalController> portal(hub->portalController.Get());
    co_await TapOn(engine::Weak<engine::Collider2D>(portal->hitBox.Get()));
    if (!portal) throw StepEnded{};
    portal->ShowPortal();
    co_await UntilOpen(engine::Weak<UIWindow>(preparation.Get()));
    const auto slot = preparation->chooseEquipmentButton[CollarSlot(*save, *preparation)];
    co_await TapOn(slot);
    Press(slot);
    engine::Weak<ChooseEquipmentWindow> picker(preparation ? preparation->chooseEquipmentWindow.Get()
                                                           : nullptr);
    co_await UntilOpen(engine::Weak<UIWindow>(picker.Get()));
    co_await Say("T073_D_01");
    if (!picker) throw StepEnded{};
    // The animals' shelf scrolled into view, and the collar's tile on it.
    auto mark = picker->bookmarks.find(Aerivale::ItemData::Type::AnimalEquipment);
    auto* scroll = picker->equipmentChoicesParent.Get();
    if (mark != picker->bookmarks.end() && mark->second && scroll && scroll->content) {
      auto& shelf = mark->second->GetTransform();
      auto& content = scroll->content->transform;
      content.SetAnchoredPosition(
          {shelf.Size().x / 2 - shelf.AnchoredPosition().x, content.AnchoredPosition().y});
      scroll->StopMovement();
    }
    engine::Weak<engine::Button> collar;
    for (const auto& tile : picker->equipmentChoices)
      if (tile && tile->data && tile->data->ID == kCollar) collar = tile->equipmentButton;
    co_await TapOn(collar);
    Press(collar);
    co_await TapOn(picker->confirmButton, {1, 1});
    Press(picker->confirmButton);
    co_await UntilClosed(engine::Weak<UIWindow>(picker.Get()));
    if (!preparation) throw StepEnded{};
    co_await TapOn(preparation->backButton);
    Press(preparation->backButton);
  }
  co_await Say("L009_RD_01");
  co_await PuffComesAlong();
}

// Puff on the island: a tap on it opens its window, and Puff says hello.
engine::Routine TutorialTrigger::PuffComesAlong() {
  auto* puff = FriendController::FindControllerByID(kPuff);
  if (!puff) throw StepEnded{};
  engine::Weak<FriendController> figure(puff);
  co_await TapOn(engine::Weak<engine::Collider2D>(puff->GetObject().Get<engine::BoxCollider2D>()));
  // As a player's tap: nothing opens over a dialogue.
  auto* player = DialogControl::Instance();
  if (figure && !(player && player->playing)) figure->SimulateButton();
  co_await Say("T074_D_01");
  Mark(kCollarLesson);
}

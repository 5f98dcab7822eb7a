/*
 * Fills the journey's slots, starts the journey from them and plays the departure. The current
 * choice lives in usingDandelion, usingCrystal and usingEquipment; ResetPreparation reloads it
 * from the save, UpdateView draws it and StartTravel turns it into a Travel. A started journey
 * closes the window, and the closing callback leads through Departure and Channel to the timed
 * OnTeleported. Input stays blocked from StartTravel until OnTeleported, so a change to any step
 * between them must still reach that end.
 */
#include "journeys/preparation_window.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "data/records/random_dialog.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/settings_window.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "journeys/preparation_pickers.h"
#include "platform/settings/settings_store.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

using Aerivale::CrystalData;
using Aerivale::EquipmentData;
using Aerivale::GameSave;
using Aerivale::PreparationData;

namespace {

void PlayDialogue(const std::string& id) {
  if (auto* dialogue = DialogControl::Instance()) dialogue->StartDialog(id);
}

constexpr const char* kFirstJourney = "007";
constexpr const char* kCrystalSlot = "023";
constexpr const char* kJumpTime = "JumpTime";
// From Veyla's arrival at the portal to her leaving through it, and to the guided first return.
constexpr double kTeleportDelay = 3.6;
constexpr double kForce007Delay = 4.5;

// An unknown id gives null instead of failing. UpdateView then hides the button of a crystal or
// equipment slot whose row is null.
PreparationData::Ref Row(const std::string& id) {
  auto it = PreparationData::preparationList.find(id);
  return it == PreparationData::preparationList.end() ? nullptr : it->second;
}

// Both overloads ignore a null target, so callers can pass scene references without checking them.
// The component overload switches the whole object that carries the component.
void SetShown(const engine::Weak<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

// The first option, when the first journey has been made and it is affordable.
PreparationData::Ref FirstAffordable(const GameSave& save) {
  const auto options = PreparationData::GetAllDandelionOptions();
  // The empty check must come first, because front() on an empty list is undefined. Before the
  // first journey the result is null however many dandelions are owned. Afterwards, with a first
  // option that takes 10, owning 10 selects it and owning 9 gives null.
  if (options.empty() || !save.RequireTutorial(kFirstJourney)) return nullptr;
  return save.ownDandelion >= options.front()->requireAmount ? options.front() : nullptr;
}

// Looks up the enum member's name by its value; UpdateView uses that name as the localisation key.
// A value outside the enum yields an empty key.
std::string DistanceKey(Aerivale::PlanetData::Distance distance) {
  for (const auto& [name, value] : Tabra::CSVEnum<Aerivale::PlanetData::Distance>::members) {
    if (value == static_cast<int>(distance)) return std::string(name);
  }
  return "";
}

engine::SpriteRef ItemSprite(const std::string& id) {
  return engine::AssetCache::LoadResourceSprite("Sprites/Items/" + id);
}

}  // namespace

engine::Routine PreparationWindow::OnStart() {
  // The slot rows and the save are read only after loading is reported complete; earlier lookups
  // could find no rows and leave the slots null for good, as they are fetched just once here.
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  crystalPreparationData = Row("CrystalSlot_01");
  equipmentPreparationData = {Row("EquipmentSlot_01"), Row("EquipmentSlot_02"), Row("EquipmentSlot_03")};
  usingDandelion = GameSave::currentSave ? FirstAffordable(*GameSave::currentSave) : nullptr;
  usingCrystal = nullptr;
  usingEquipment = {};

  if (auto* button = chooseDandelionButton.Get()) {
    button->onClick.Add(*this, [this] {
      if (auto* picker = chooseDandelionWindow.Get()) picker->OpenWithSetDandelionSlot(nullptr);
    });
  }
  if (auto* button = chooseCrystalButton.Get()) {
    button->onClick.Add(*this, [this] {
      if (auto* picker = chooseCrystalWindow.Get()) picker->OpenWithSetCrystal(usingCrystal);
    });
  }
  for (int i = 0; i < kEquipmentSlots; ++i) {
    if (auto* button = chooseEquipmentButton[static_cast<size_t>(i)].Get()) {
      // The index is captured by value because the loop variable is gone by the time of a click,
      // while the slot's equipment is read through this and so is the choice at that moment.
      button->onClick.Add(*this, [this, i] {
        if (auto* picker = chooseEquipmentWindow.Get())
          picker->OpenWithSetEquipment(usingEquipment[static_cast<size_t>(i)], i);
      });
    }
  }
  if (auto* button = doneButton.Get()) button->onClick.Add(*this, [this] { StartTravel(); });
  UpdateView();
  // Assigned last, so OnOpen runs only for openings that come after the rows are loaded and the
  // buttons are wired.
  onWindowOpenAlways = [this] { OnOpen(); };
}

void PreparationWindow::OnOpen() {
  const auto save = GameSave::currentSave;
  // A lesson that opened the window holds every touch but its own target, so the hint's line
  // could never be tapped on: the hint waits for an opening of the player's own.
  const TutorialTrigger* guide = TutorialTrigger::Instance();
  const bool lessonRunning = guide && guide->StepRunning();
  if (save && !lessonRunning && CheckDandelionPreparationHintActive()) {
    // Clearing the streak means it must climb above 4 again before the next hint, and the higher
    // hint count ends the hints after the third. Both changes are made before the save is written.
    save->consecutiveDandelionPreparation = 0;
    save->consecutiveDandelionHintCount += 1;
    if (auto* manager = GlobalManager::Instance()) manager->AsyncSave(save);
    PlayDialogue("NOTICE_018");
    SetShown(dandelionPointer, true);
    if (auto* dialogue = DialogControl::Instance()) {
      // The handler holds its own weak pointer rather than this, so it can run after the window is
      // gone; it checks the pointer before use.
      dialogue->onAllDialogFinished = [pointer = dandelionPointer] {
        if (pointer) pointer->SetActive(false);
      };
    }
  } else {
    SetShown(dandelionPointer, false);
  }
  const auto tips = Aerivale::RandomDialog::RetrieveRandomDialogList("TravenTip");
  if (auto* tip = tipText.Get()) {
    tip->text =
        tips.empty()
            ? ""
            : LocalizationManager::GetValue(
                  tips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))]->id);
  }
}

bool PreparationWindow::CheckDandelionPreparationHintActive() const {
  const auto& save = GameSave::currentSave;
  if (!save) return false;
  const int32_t memories = save->TotalMemoryCount();
  // The limits are exclusive: 15 to 119 memories qualify, 14 and 120 do not. The streak must be at
  // least 5, and the hint must have been shown at most twice.
  return memories > 14 && memories < 120 && save->consecutiveDandelionPreparation > 4 &&
         save->consecutiveDandelionHintCount < 3;
}

void PreparationWindow::ResetPreparation() {
  const auto save = GameSave::currentSave;
  if (!save) return;
  PreparationData::Ref candidate = save->preparedDandelion ? Row(*save->preparedDandelion) : nullptr;
  // The recorded option is kept only if its row exists, it can be paid for and the first journey
  // is done. If it takes 50 and 30 are owned, the choice drops to the first option when that takes
  // 30 or less, otherwise to none.
  if (!candidate || save->ownDandelion < candidate->requireAmount || !save->RequireTutorial(kFirstJourney))
    candidate = FirstAffordable(*save);
  usingDandelion = candidate;

  usingCrystal = nullptr;
  // The slot was emptied above, so a crystal that has run out or has no table row leaves it empty.
  if (save->preparedCrystal && !save->preparedCrystal->empty() &&
      save->FindItem(*save->preparedCrystal)->amount > 0) {
    if (auto it = CrystalData::crystalList.find(*save->preparedCrystal); it != CrystalData::crystalList.end())
      usingCrystal = it->second;
  }

  usingEquipment = {};
  // Each saved entry keeps its slot: entries A, none, B fill the first and third slots and leave
  // the second empty. Both bounds are needed because the saved list can differ in length from the
  // slots.
  for (size_t i = 0; i < save->equipment.size() && i < usingEquipment.size(); ++i) {
    const auto& id = save->equipment[i];
    if (!id || id->empty()) continue;
    if (auto it = EquipmentData::equipmentList.find(*id); it != EquipmentData::equipmentList.end())
      usingEquipment[i] = it->second;
  }
  UpdateView();
}

// Redraws everything from the using fields and checks the slot unlocks again. Code that changes
// those fields must call this afterwards, as nothing else here brings the pictures and captions
// into line.
void PreparationWindow::UpdateView() {
  const auto save = GameSave::currentSave;
  if (auto* image = dandelionChooseImage.Get())
    image->sprite = usingDandelion ? dandelionSprite : emptyDandelionSprite;
  SetShown(dandelionText, !usingDandelion);
  if (auto* amount = dandelionAmountText.Get()) {
    SetShown(amount, usingDandelion != nullptr);
    if (usingDandelion) amount->text = "x" + std::to_string(usingDandelion->requireAmount);
  }
  if (auto* distance = distanceText.Get())
    distance->text =
        usingDandelion ? LocalizationManager::GetValue(DistanceKey(usingDandelion->distance)) : "";

  const bool crystalOpen = crystalPreparationData &&
                           crystalPreparationData->unlockRequirement.CheckRequirement() && save &&
                           save->RequireTutorial(kCrystalSlot);
  SetShown(chooseCrystalButton.Get(), crystalOpen);
  if (auto* image = crystalChooseImage.Get()) {
    engine::SpriteRef sprite = usingCrystal ? ItemSprite(usingCrystal->ID) : nullptr;
    // An item whose picture cannot be loaded shows the empty-slot sprite, but its caption stays
    // hidden because that depends on the choice, not on the picture.
    image->sprite = sprite ? sprite : emptyCrystalSprite;
  }
  SetShown(crystalText, !usingCrystal);

  for (size_t i = 0; i < chooseEquipmentButton.size(); ++i) {
    const auto& slot = i < equipmentPreparationData.size() ? equipmentPreparationData[i] : nullptr;
    SetShown(chooseEquipmentButton[i].Get(), slot && slot->unlockRequirement.CheckRequirement());
    SetShown(equipmentText[i], !usingEquipment[i]);
    if (auto* image = equipmentChooseImage[i].Get()) {
      engine::SpriteRef sprite = usingEquipment[i] ? ItemSprite(usingEquipment[i]->ID) : nullptr;
      image->sprite = sprite ? sprite : emptyEquipmentSprite;
    }
  }
  SetShown(endingHint,
           save && save->TotalMemoryCount() >= static_cast<int32_t>(Aerivale::MemoryData::memoryList.size()));
}

void PreparationWindow::StartTravel() {
  const auto save = GameSave::currentSave;
  // A press while a journey is under way does nothing, so a second one cannot replace or pay on
  // top of it.
  if (!save || save->IsTravelling()) return;
  Aerivale::Travel travel(usingDandelion ? usingDandelion->ID : "");
  if (usingCrystal) travel.crystalUsed = usingCrystal->ID;
  for (const auto& equipment : usingEquipment) {
    if (equipment) travel.AddEquipment(equipment->ID);
  }
  if (!travel.CanStart()) {
    PlayDialogue("NOTICE_006");
    return;
  }
  // Chosen while affordable, no longer owned: the slots fall back to what can be paid for.
  if (!travel.Affordable()) {
    ResetPreparation();
    PlayDialogue("NOTICE_006");
    return;
  }
  // A journey that cannot be drawn has spent nothing and leaves the window open.
  if (!travel.StartTravel()) return;
  if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();

  auto* manager = GlobalManager::Instance();
  // Paired with UnblockInput in OnTeleported, which comes only after the walk and the delay. The
  // refusals above return before this point, so they leave input usable.
  if (manager) manager->BlockInput();
  // Must be read before the next line marks the checkpoint as done; read afterwards, it would be
  // false on the first journey too, and the guided return would not be scheduled.
  const bool willCall007 = !save->RequireTutorial(kFirstJourney);
  save->TutorialCheckpointDone(kFirstJourney);
  // Set before closing, so that an instant closing departs too.
  onWindowClosed = [this, willCall007] { Departure(willCall007); };
  CloseWindow();
}

// Veyla runs to the portal with the camera following, channels there while the camera closes in
// on her, and 3.6 s later she is gone through it.
void PreparationWindow::Departure(bool willCall007) {
  // Without Veyla in the scene the callback runs at once, so the timed calls are still set and
  // input is released.
  auto arrived = [this, willCall007] { Channel(willCall007); };
  if (auto* veyla = VEYLAAIController::Instance())
    veyla->WalkToPortal(std::move(arrived));
  else
    arrived();
}

void PreparationWindow::Channel(bool willCall007) {
  if (auto* hub = MainUI::Instance()) hub->ChannelAtThePortal();
  Invoke("OnTeleported", kTeleportDelay, [this] { OnTeleported(); });
  // Both delays count from this moment, so the guided return is due 0.9 s after OnTeleported (4.5
  // less 3.6).
  if (willCall007) Invoke("DelayForce007", kForce007Delay, [this] { DelayForce007(); });
}

// Each scene object is checked on its own, with no early return before UnblockInput, so a scene
// without the hub or Veyla still gets its input back.
void PreparationWindow::OnTeleported() {
  auto* hub = MainUI::Instance();
  auto* manager = GlobalManager::Instance();
  if (hub) {
    if (auto* point = hub->animationPoint.Get()) point->SetActive(false);
    if (hub->portalController && hub->portalController->portalAnimation)
      hub->portalController->portalAnimation->ShowTeleported();
    hub->SetTravelPlanetView();
    hub->ShowText();
  }
  // With the journey under way, she is not on the island.
  if (auto* veyla = VEYLAAIController::Instance()) veyla->MissingOrExist(false);
  if (manager) manager->UnblockInput();
  // The portal crystal's lines change once Veyla is away.
  if (auto* crystal = PortalCrystalController::Instance()) crystal->SetRandomDialogs();
  if (auto* zoom = ZoomControl::Instance()) zoom->ResetCamera();
  if (hub) hub->PlayAudio("LightColumn");

  const auto save = GameSave::currentSave;
  if (!save) return;
  const int32_t memories = save->TotalMemoryCount();
  // A setting that was never stored counts as OFF. The question is asked on departures made with
  // exactly one memory, for as long as the setting is not ON.
  if (memories == 1 && platform::SettingsStore::Instance().GetString("NOTIFICATION", "OFF") != "ON") {
    if (!hub || !hub->confirmation) return;
    ConfirmationWindow& dialog = *hub->confirmation;
    // With the close button off, the dialog is answered through one of its two buttons. Cancel
    // changes no setting, so the question can return on another departure with one memory.
    dialog.SetCloseButton(false);
    dialog.SetButtonName(LocalizationManager::GetValue("Confirm"), LocalizationManager::GetValue("Cancel"));
    dialog.SetConfirmation(
        "", nullptr, LocalizationManager::GetValue("FirstTimeAskForNotification"),
        [&dialog] {
          SettingsWindow::ChangePushNotification("ON");
          dialog.CloseWindow();
        },
        [&dialog] { dialog.CloseWindow(); });
    dialog.OpenWindow();
  } else if (memories > 30 && !save->RequireTutorial(kJumpTime)) {
    PlayDialogue("T071_D_01");
    // Marks the line as played, so it comes once, on the first departure with 31 or more memories.
    save->TutorialCheckpointDone(kJumpTime);
  }
}

// The guided first light-speed return belongs to the guidance, which starts it from here.
void PreparationWindow::DelayForce007() {
  if (auto* guide = TutorialTrigger::Instance()) guide->Force007();
}

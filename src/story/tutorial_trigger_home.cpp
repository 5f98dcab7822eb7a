// The island's first checkpoints: the opening, the portal, the first journey and its light-speed
// return, the way to the tree, the first visitor and the first journey with a crystal. Each
// lesson marks its checkpoint at its last action, so one cut short plays again from its start.
#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "home/accelerometer_control.h"
#include "home/friend_controller.h"
#include "home/friend_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/rock_storage.h"
#include "home/trade_square.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/memory_tree.h"
#include "story/tutorial_trigger.h"
#include "ui/windows/confirmation_window.h"

using Aerivale::GameSave;

namespace {

constexpr glm::vec2 kHarvestCloseUp{5.16f, -3.03f};
constexpr glm::vec2 kPortalCloseUp{-2.25f, -3};
constexpr glm::vec2 kTreeCloseUp{-8.23f, 0};

bool Done(const char* checkpoint) {
  return GameSave::currentSave && GameSave::currentSave->RequireTutorial(checkpoint);
}
void Mark(const char* checkpoint) {
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(checkpoint);
}

void PauseIsland() {
  if (auto* tilt = AccelerometerControl::Instance()) tilt->PauseControl();
  if (auto* zoom = ZoomControl::Instance()) zoom->PauseControl();
}
void ResumeIsland() {
  if (auto* tilt = AccelerometerControl::Instance()) tilt->ResumeControl();
  if (auto* zoom = ZoomControl::Instance()) zoom->ResumeControl();
}
void StopVeyla() {
  if (auto* veyla = VEYLAAIController::Instance()) veyla->StopMovement();
}
PortalController* Portal() {
  auto* hub = MainUI::Instance();
  return hub ? hub->portalController.Get() : nullptr;
}
engine::Weak<engine::Collider2D> PortalTarget() {
  auto* portal = Portal();
  return portal && portal->hitBox ? engine::Weak<engine::Collider2D>(portal->hitBox.Get())
                                  : engine::Weak<engine::Collider2D>{};
}
PreparationWindow* Preparation() {
  auto* hub = MainUI::Instance();
  return hub ? hub->preparationWindow.Get() : nullptr;
}
void Press(const engine::Weak<engine::Button>& button) {
  if (button) button->Press();
}
void CameraToCloseUp(glm::vec2 position) {
  if (auto* manager = GlobalManager::Instance()) {
    manager->LerpCameraSize(TutorialTrigger::kCloseUpSize, 2, nullptr);
    manager->LerpCameraPosition(glm::vec3(position, TutorialTrigger::kCameraZ), 2, nullptr);
  }
}
void ShowHarvestHint(bool shown) {
  if (auto* hub = MainUI::Instance(); hub && hub->tutoial001Group) hub->tutoial001Group->SetActive(shown);
}

}  // namespace

// ---- the interface that follows the checkpoints ---------------------------------------------------

void TutorialTrigger::PreTrigger() {
  auto* hub = MainUI::Instance();
  if (!hub) return;
  if (Done("001-1") && !Done("001")) {
    PauseIsland();
    StopVeyla();
    hub->backDisabled = true;
    CameraToCloseUp(kHarvestCloseUp);
    ShowHarvestHint(true);
  } else {
    ShowHarvestHint(false);
  }
  if (Done("003"))
    hub->ShowDialogHidingGroups({1});
  else
    hub->HideDialogHidingGroups({1});
  if (Done("007"))
    hub->ShowDialogHidingGroups({0});
  else
    hub->HideDialogHidingGroups({0});
  if (auto* portal = hub->portalController.Get()) portal->RequireTutorial();
  if (hub->rockStorage && hub->rockStorage->controller) hub->rockStorage->controller->RequireTutorial();
  if (hub->tradeSquare && hub->tradeSquare->controller) hub->tradeSquare->controller->RequireTutorial();
  if (auto* veyla = VEYLAAIController::Instance()) veyla->RequireTutorial();
  ResumeIsland();
  if (auto* tree = hub->memoryTree.Get()) tree->RequireTutorial();
}

void TutorialTrigger::HoldIsland() {
  PauseIsland();
  StopVeyla();
}

// ---- the chain -----------------------------------------------------------------------------------

bool TutorialTrigger::HomeChain() {
  const auto save = GameSave::currentSave;
  if (!Done("001-1")) {
    StartStep("opening", Opening());
    return true;
  }
  if (save->dandelionUnitHarvested > 2 && !Done("001")) {
    Mark("001");
    Trigger();
    return true;
  }
  if (Done("001") && !Done("003")) {
    StartStep("portal reveal", PortalReveal(), true);
    return true;
  }
  if (Done("003") && !Done("007-1")) {
    StartStep("first journey", FirstJourney());
    return true;
  }
  if (Done("007-1") && !Done("007")) {
    Force007();
    return true;
  }
  // A game closed while Veyla was away on her first journey, before its way back was shown,
  // shows it on the next start: the first memory is not home yet.
  if (Done("007") && !Done("012") && save->IsTravelling() && save->TotalTravelCount() == 0 &&
      save->TotalMemoryCount() == 0) {
    Force007();
    return true;
  }
  if (Done("012") && !Done("016")) {
    StartStep("to the tree", ToTheTree());
    return true;
  }
  if (Done("018") && !Done("023")) {
    StartStep("first visitor", FirstVisitor(), true);
    return true;
  }
  if (Done("023") && !Done("029")) {
    StartStep("crystal journey", CrystalJourney());
    return true;
  }
  return false;
}

// Veyla wakes with no past; the crystal shows her the dandelions.
engine::Routine TutorialTrigger::Opening() {
  co_await Say("T054_D_01");
  if (auto* hub = MainUI::Instance()) hub->backDisabled = true;
  HoldIsland();
  CameraToCloseUp(kHarvestCloseUp);
  ShowHarvestHint(true);
  Mark("001-1");
}

// The down she gathered lights the portal.
engine::Routine TutorialTrigger::PortalReveal() {
  auto* portal = Portal();
  if (auto* veyla = VEYLAAIController::Instance()) {
    if (portal) veyla->Look(portal->GetTransform());
    veyla->LookUpAndFreeze();
  }
  PauseIsland();
  if (auto* hub = MainUI::Instance()) hub->backDisabled = true;
  if (auto* manager = GlobalManager::Instance()) manager->BlockInput();
  ShowHarvestHint(false);
  if (portal && portal->portalAnimation && portal->portalAnimation->blinkParticle)
    portal->portalAnimation->blinkParticle->Play();
  co_await Camera(kCloseUpSize, 2, kPortalCloseUp, 2);
  co_await Say("T001_D_01");
  Mark("003");
  if (auto* hub = MainUI::Instance()) hub->backDisabled = false;
  auto* manager = GlobalManager::Instance();
  co_await Camera(manager ? manager->originalCameraSize : kCloseUpSize, 1, {0, -2.6f}, 1);
}

// The portal, a dandelion slot, its picker, "Set off".
engine::Routine TutorialTrigger::FirstJourney() {
  StopVeyla();
  co_await TapOn(PortalTarget());
  if (auto* portal = Portal()) portal->ShowPortal();
  auto* window = Preparation();
  if (!window) throw StepEnded{};
  engine::Weak<PreparationWindow> weak(window);
  co_await UntilOpen(engine::Weak<UIWindow>(window));
  co_await TapOn(weak->chooseDandelionButton);
  Press(weak->chooseDandelionButton);
  engine::Weak<UIWindow> picker(weak->chooseDandelionWindow.Get());
  co_await UntilOpen(picker);
  co_await TapOn(weak->chooseDandelionWindow->confirmButton);
  Press(weak->chooseDandelionWindow->confirmButton);
  co_await TapOn(weak->doneButton);
  // The window starts the journey, marks "007" and, once Veyla has left, asks for the light-speed
  // lesson.
  Press(weak->doneButton);
  Mark("007-1");
  if (auto save = GameSave::currentSave) save->tutorialCheckpoints.push_back("007");
  UnleashControl();
  // Input waits for the departure; a journey the window refused leaves it free.
  if (auto save = GameSave::currentSave; save && save->IsTravelling())
    if (auto* manager = GlobalManager::Instance()) manager->BlockInput();
}

void TutorialTrigger::Force007() {
  if (stepRunning_) return;
  StartStep("first light-speed return", FirstLightSpeed());
}

// While Veyla is away the portal offers the way back at light speed.
engine::Routine TutorialTrigger::FirstLightSpeed() {
  const auto save = GameSave::currentSave;
  // A journey that has already ended (or never began) has no way back to show.
  if (!save || !save->IsTravelling()) co_return;
  co_await TapOn(PortalTarget());
  if (auto* portal = Portal()) portal->ShowPortal();
  auto* hub = MainUI::Instance();
  engine::Weak<LightSpeedWindow> window(hub ? hub->lightSpeedWindow.Get() : nullptr);
  co_await UntilOpen(engine::Weak<UIWindow>(window.Get()));
  PreTrigger();
  co_await Say("T053_D_01");
  if (!window || !window->open) throw StepEnded{};
  co_await TapOn(window->returnButton);
  Press(window->returnButton);
  // A way back that cannot be paid shows a notice instead of the question.
  engine::Weak<UIWindow> question(window->confirmation.Get());
  co_await UntilOpen(question);
  co_await TapOn(window->confirmation->yesButton);
  Press(window->confirmation->yesButton);
}

// The first memory has come home: the tree can hold it.
engine::Routine TutorialTrigger::ToTheTree() {
  StopVeyla();
  co_await Say("T002_D_01");
  ClearTheTree();
  co_await Camera(kCloseUpSize, 2, kTreeCloseUp, 1);
  auto* hub = MainUI::Instance();
  engine::Weak<MemoryTree> tree(hub ? hub->memoryTree.Get() : nullptr);
  if (!tree || !tree->hitBox) throw StepEnded{};
  co_await TapOn(engine::Weak<engine::Collider2D>(tree->hitBox.Get()));
  if (tree) tree->ToTree();
}

// Mossa came home with Veyla and asks for two souvenirs.
engine::Routine TutorialTrigger::FirstVisitor() {
  StopVeyla();
  auto save = GameSave::currentSave;
  auto* hub = MainUI::Instance();
  if (!save || !hub) co_return;
  if (save->FindFriend("F1")->id.empty())
    save->FriendVisit(std::make_shared<Aerivale::Friend>("F1", Aerivale::TimeManager::NowUTC()));
  auto* visitor = FriendController::FindControllerByID("F1");
  if (!visitor) {
    hub->CreateFriendObjectsIfNotExistYet();
    visitor = FriendController::FindControllerByID("F1");
  }
  if (!visitor) throw StepEnded{};
  engine::Weak<FriendController> figure(visitor);
  co_await CameraOnto(visitor->GetTransform());
  if (!figure) throw StepEnded{};
  co_await TapOn(engine::Weak<engine::Collider2D>(figure->GetObject().Get<engine::BoxCollider2D>()));
  if (auto* veyla = VEYLAAIController::Instance())
    veyla->NextBehaviour(VEYLAAIController::VEYLABehaviour::Bow);
  co_await Say("T006_D_01");
  StopVeyla();
  if (!figure) throw StepEnded{};
  figure->SimulateButton();
  engine::Weak<FriendWindow> window(hub->friendWindow.Get());
  co_await UntilOpen(engine::Weak<UIWindow>(window.Get()));
  co_await TapOn(window->item1Button);
  Press(window->item1Button);
  co_await TapOn(window->item2Button);
  Press(window->item2Button);
  co_await TapOn(window->giveButton);
  Mark("023");
  auto received = std::make_shared<bool>(false);
  window->onReceiveFinishInvoke = [received] { *received = true; };
  Press(window->giveButton);
  co_await engine::Until([window, received] { return *received || !window || !window->open; });
  if (!window || !window->open) co_return;
  co_await TapOn(window->giveButton);
  Press(window->giveButton);
  // The next lesson follows once the window has closed.
  co_await UntilClosed(engine::Weak<UIWindow>(window.Get()));
}

// A crystal packed for the journey.
engine::Routine TutorialTrigger::CrystalJourney() {
  StopVeyla();
  if (auto* zoom = ZoomControl::Instance()) zoom->LerpResetCamera();
  co_await TapOn(PortalTarget());
  if (auto* portal = Portal()) portal->ShowPortal();
  engine::Weak<PreparationWindow> window(Preparation());
  co_await UntilOpen(engine::Weak<UIWindow>(window.Get()));
  co_await TapOn(window->chooseCrystalButton);
  Press(window->chooseCrystalButton);
  engine::Weak<ChooseCrystalWindow> picker(window->chooseCrystalWindow.Get());
  co_await UntilOpen(engine::Weak<UIWindow>(picker.Get()));
  if (picker->crystalChoices.empty() || !picker->crystalChoices.front()) throw StepEnded{};
  co_await TapOn(picker->crystalChoices.front()->crystalButton);
  Press(picker->crystalChoices.front()->crystalButton);
  co_await TapOn(picker->confirmButton);
  Press(picker->confirmButton);
  co_await TapOn(window->doneButton);
  Press(window->doneButton);
  Mark("029");
}

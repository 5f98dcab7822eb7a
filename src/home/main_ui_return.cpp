// The journey's return: the rewards drawn and stored, Veyla back through the portal, the flash,
// and the reveal of what she brought, followed by the memory-count hint.
#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "journeys/light_speed_window.h"
#include "memories/memory_tree.h"
#include "platform/device/local_notifications.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

// Brings a finished journey home in stages, each handing on to the next. CheckJourneyDue can be
// called again and again: it returns true when it has started the return, and false while nothing
// is due or a window, a dialogue, blocked input or a lesson stands in the way. OnTravelBack then
// settles the save and queues the rewards before the show begins, and schedules AfterBackResult.
// That covers the screen with a colour, changes the island behind it and lifts the colour again.
// The gain window's queue links the stages: filled in OnTravelBack, played in AfterBackResult.
bool MainUI::CheckJourneyDue() {
  auto save = Aerivale::GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  if (!save || !manager || !save->IsTravelling() || !save->currentTravel->ShouldReturn()) return false;
  if (lightSpeedWindow && lightSpeedWindow->open) lightSpeedWindow->CloseWindow();
  if (manager->sceneInitialized && !manager->travelBackReminded) {
    if (auto* notices = Aerivale::NotificationController::Instance())
      notices->AddNotification(
          Aerivale::Notification("TravelBack", LocalizationManager::GetValue("Back_Desc"), 1));
    // Stays set until OnTravelBack clears it, so a return held up by an open window does not
    // remind again on the next check.
    manager->travelBackReminded = true;
  }
  // A lesson running is not interrupted by the return either.
  if (!UIWindow::allWindowInstances.empty() || WindowGates::InputBlocked() ||
      WindowGates::DialoguePlaying() || (GuidanceLink::current && GuidanceLink::current->StepRunning()))
    return false;
  OnTravelBack();
  return true;
}

void MainUI::OnTravelBack() {
  auto save = Aerivale::GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  if (!save || !save->currentTravel || !manager) return;
  // Taken before TravelEndResult gets the rewards, so that it holds the count from before this
  // journey's memories.
  lastTimeMemoryCount = save->TotalMemoryCount();
  bool tutorial = false;
  std::vector<Aerivale::ReceiveItem> rewards = save->currentTravel->EndTravelReward(tutorial);
  // Copied out as a string, because TravelEndResult works on the same save that holds the current
  // journey.
  const std::string planet = save->currentTravel->targetPlanet;
  save->TravelEndResult(rewards, planet);
  if (gainItemWindow)
    for (const auto& gain : rewards) gainItemWindow->AddGainItemToQueue(gain);

  auto& settings = platform::SettingsStore::Instance();
  // "None" stands for no pending notification. The id is kept as text, so "42" cancels number 42;
  // resetting the entry keeps a later return from cancelling the same id again.
  if (const std::string id = settings.GetString("TravelID", "None"); id != "None") {
    platform::LocalNotifications::Instance().Cancel(std::atoi(id.c_str()));
    settings.SetString("TravelID", "None");
  }

  manager->BlockInput();
  if (portalController && portalController->portalAnimation)
    portalController->portalAnimation->ShowTeleported();
  if (auto* veyla = VEYLAAIController::Instance()) veyla->Back();
  if (auto* crystal = PortalCrystalController::Instance()) crystal->SetRandomDialogs();

  if (auto* zoom = ZoomControl::Instance(); zoom && engine::Camera::Main()) {
    auto* camera = engine::Camera::Main();
    // Starting from the camera's present position means that without Veyla the view stays where it
    // is, apart from the clamping, and just changes size.
    glm::vec3 target = camera->GetTransform().Position();
    if (auto* veyla = VEYLAAIController::Instance()) {
      const glm::vec3 at = veyla->GetTransform().Position();
      target = {at.x, at.y, ZoomControl::kCameraZ};
    }
    // Clamped for the size the camera will end at, not the one it has now, since position and size
    // change together.
    target = zoom->ClampCameraPosition(target, zoom->minCameraSize, camera->Aspect());
    manager->LerpCameraPosition(target, 1, nullptr);
    manager->LerpCameraSize(zoom->minCameraSize, 1, nullptr);
  }

  SetTravelPlanetView();
  manager->TryCancelTravelNotification();
  if (memoryTree) memoryTree->RequireTutorial();
  CancelInvoke("UpdateTimeText");
  CancelPlanetText();
  CancelTimeText();
  // Cleared for the next journey, whose reminder CheckJourneyDue would otherwise hold back.
  manager->travelBackReminded = false;
  PlayAudio("TravelBack");
  Invoke("AfterBackResult", 3.5, [this] { AfterBackResult(); });
}

void MainUI::AfterBackResult() {
  auto* manager = GlobalManager::Instance();
  if (!manager) return;
  if (auto* veyla = VEYLAAIController::Instance()) veyla->StopMovement();
  // The same setting picks the particles in PortalAnime::ShowTeleported, so the flash and the
  // portal match.
  const engine::Color flash = manager->effect == GlobalManager::TeleportEffect::Darkening
                                  ? engine::Color{0, 0, 0, 1}
                                  : engine::Color::White();
  // The shell outlives the island: a scene loaded while the flash runs takes this hub with it, and
  // then the flash only lifts again.
  engine::Weak<MainUI> weak(this);
  manager->ScreenFadeInColor(
      flash, 0.25f,
      [weak, flash] {
        if (auto* hub = weak.Get()) {
          if (auto* zoom = ZoomControl::Instance()) zoom->ResetCamera();
          auto save = Aerivale::GameSave::currentSave;
          // Needs at least three memories, with "MemCount2" done and "MemCount3A" still open; a
          // count of 2 fails the first test.
          if (save && save->TotalMemoryCount() > 2 && save->RequireTutorial("MemCount2") &&
              !save->RequireTutorial("MemCount3A"))
            hub->DarkWorldToggle(true);
          if (auto* reveal = hub->gainItemWindow.Get()) {
            reveal->StartShowingItemViews();
            // Waits for the reveal's windows to close. The hub is looked up afresh here, because
            // it may be gone by then.
            reveal->onAllGainWindowsClosed = [weak] {
              auto* again = weak.Get();
              if (!again) return;
              again->UpdateDandelion();
              if (auto* veyla = VEYLAAIController::Instance()) veyla->MissingOrExist(true);
              again->ShowMemoryHint(true);
            };
          }
        }
        // Stands outside the hub's check, so the colour lifts even when the hub is gone; inside
        // it, a change of scene would leave the screen covered.
        if (auto* gm = GlobalManager::Instance())
          gm->ScreenFadeOutColor(
              flash, 0.25f,
              [weak] {
                auto* after = weak.Get();
                if (!after) return;
                if (after->animationPoint) after->animationPoint->SetActive(true);
                // The companion who went along pops back in beside the portal.
                if (auto* state = after->currentAnimal ? after->currentAnimal->State() : nullptr) {
                  state->SetAnimation(0, "in", false);
                  // Queued behind "in" rather than set, so that the entrance plays to its end
                  // before the loop takes over.
                  state->AddAnimation(0, "loop", true);
                }
              },
              false);
      },
      false);
  if (manager->forChina) CheckForLoginBonus();
}

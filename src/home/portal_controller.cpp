/*
 * Turns taps on the portal and on the crystal into windows or talk lines, depending on whether a
 * journey is running. Both controllers start inactive, and their SetUp routines switch them on
 * once loading is complete; a tap must then pass the active flag and the island's input rule. The
 * crystal hands over to PortalController::ShowPortal when nobody is travelling. Otherwise it plays
 * a line, notes it in the save's read list and refreshes its bubble from that list.
 */
#include "home/portal_controller.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/core/log.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "home/island_input.h"
#include "home/main_ui.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"

#include <algorithm>

using Aerivale::GameSave;

namespace {

bool LoadCompleted() { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; }

bool Travelling() { return GameSave::currentSave && GameSave::currentSave->IsTravelling(); }

bool Read(const GameSave& save, const std::string& id) {
  return std::ranges::find(save.readRandomDialog, id) != save.readRandomDialog.end();
}

}  // namespace

// ---- the particles -------------------------------------------------------------------------------

void PortalAnime::ShowTeleported() {
  auto* manager = GlobalManager::Instance();
  const bool dark = manager && manager->effect == GlobalManager::TeleportEffect::Darkening;
  // Without a manager the bright effect is chosen; an empty link plays nothing.
  if (auto* effect = (dark ? teleportParticleDark : teleportParticle).Get()) effect->Play();
}

// ---- the portal ----------------------------------------------------------------------------------

void PortalController::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
  StartRoutine(SetUp());
}

engine::Routine PortalController::SetUp() {
  co_await engine::Until(LoadCompleted);
  // The tutorial's pre-trigger, later in the start-up, sets this from the checkpoints.
  active = true;
  if (auto* hub = MainUI::Instance()) {
    // A link set in the scene wins, and the hub just fills the gaps. Where both are empty,
    // ShowPortal logs a warning instead of opening a window.
    if (!travelPreparationWindow) travelPreparationWindow = hub->preparationWindow;
    if (!lightSpeedWindow) lightSpeedWindow = hub->lightSpeedWindow;
  }
}

void PortalController::RequireTutorial() {
  auto save = GameSave::currentSave;
  if (!save) return;
  // The look and the tap flag hang on different checkpoints: with "001" done and "003" still open,
  // the portal is lit but ignores taps.
  if (portalRenderer) portalRenderer->sprite = save->RequireTutorial("001") ? normalPortal : darkPortal;
  active = save->RequireTutorial("003");
}

void PortalController::OnTapped() {
  if (!active || !IslandTapAllowed()) return;
  ShowPortal();
}

// Tests neither the active flag nor the input rule, so the caller has to: OnTapped does it here,
// and the crystal does it before handing over.
void PortalController::ShowPortal() {
  auto* manager = GlobalManager::Instance();
  if (Travelling()) {
    if (auto* window = lightSpeedWindow.Get())
      window->OpenWindow();
    else
      engine::Log::Warning("The portal has no light-speed window to open.");
    if (manager) manager->PlayAudio("ClickPortal");
    return;
  }
  if (manager) manager->PlayAudio("ClickPortal");
  if (auto* window = travelPreparationWindow.Get()) {
    window->OpenWindow();
    window->ResetPreparation();
  } else
    engine::Log::Warning("The portal has no preparation window to open.");
}

// ---- the crystal ---------------------------------------------------------------------------------

void PortalCrystalController::OnCreate() {
  // The first crystal keeps the place and a second one removes its own object.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void PortalCrystalController::OnDestroy() {
  // A rejected duplicate also passes through here, and must not clear the reference to the crystal
  // that stays.
  if (instance_.Get() == this) instance_.Reset();
}

void PortalCrystalController::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
  StartRoutine(SetUp());
}

engine::Routine PortalCrystalController::SetUp() {
  co_await engine::Until(LoadCompleted);
  co_await engine::Until([] { return MainUI::Instance() && MainUI::Instance()->ready; });
  active = true;
  SetRandomDialogs();
}

void PortalCrystalController::SetRandomDialogs() {
  randomDialogs = Aerivale::RandomDialog::RetrieveRandomDialogList("Tree");
  auto save = GameSave::currentSave;
  // Without a save nothing counts as unread and the bubble is hidden. It needs a running journey
  // too, since a tap on the crystal plays a line only then.
  const bool unread =
      save && std::ranges::any_of(randomDialogs, [&](const auto& row) { return !Read(*save, row->id); });
  if (auto* bubble = randomDialogBubble.Get()) bubble->SetActive(unread && Travelling());
}

void PortalCrystalController::OnTapped() {
  if (!active || !IslandTapAllowed()) return;
  if (Travelling()) {
    StartRandomDialogs();
    return;
  }
  // The portal's own flag is tested as well, so the crystal does not open a portal that the
  // tutorial still keeps shut.
  if (auto* hub = MainUI::Instance())
    if (auto* portal = hub->portalController.Get(); portal && portal->active) portal->ShowPortal();
}

void PortalCrystalController::StartRandomDialogs() {
  auto save = GameSave::currentSave;
  if (randomDialogs.empty() || !save) return;
  // An empty list has been turned away above, because the chosen line is dereferenced without a
  // further test.
  const Aerivale::RandomDialog::Ref line = Aerivale::RandomDialog::NextLine(
      randomDialogs, randomDialogIndex, [&](const std::string& id) { return Read(*save, id); });
  if (auto* dialog = DialogControl::Instance()) dialog->StartDialog(line->id);
  // Added only when absent, so replaying read lines does not make the list grow. This comes before
  // SetRandomDialogs: with two of three lines read, playing the third leaves none unread, and the
  // bubble goes out at once.
  if (!Read(*save, line->id)) save->readRandomDialog.push_back(line->id);
  SetRandomDialogs();
  if (auto* manager = GlobalManager::Instance()) manager->AsyncSave(save);
}

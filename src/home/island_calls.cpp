#include "home/island_calls.h"

#include "engine/core/log.h"
#include "home/main_ui.h"

#if __has_include("journeys/preparation_window.h")
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
#define AERIVALE_HAS_JOURNEY_WINDOWS 1
#endif
#if __has_include("story/dialog_control.h")
#include "story/dialog_control.h"
#define AERIVALE_HAS_DIALOG_CONTROL 1
#endif

namespace island_calls {

void UpdateDandelionCounter() {
#ifdef AERIVALE_HAS_HUD
  if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
#else
  engine::Log::Warning("The dandelion counter is not part of this build.");
#endif
}

void OpenPreparation(PreparationWindow& window) {
#ifdef AERIVALE_HAS_JOURNEY_WINDOWS
  window.OpenWindow();
  window.ResetPreparation();
#else
  (void)window;
  engine::Log::Warning("The journey preparation window is not part of this build.");
#endif
}

void OpenLightSpeed(LightSpeedWindow& window) {
#ifdef AERIVALE_HAS_JOURNEY_WINDOWS
  window.OpenWindow();
#else
  (void)window;
  engine::Log::Warning("The light-speed window is not part of this build.");
#endif
}

void StartDialog(const std::string& id) {
#ifdef AERIVALE_HAS_DIALOG_CONTROL
  if (auto* dialog = DialogControl::Instance()) dialog->StartDialog(id);
#else
  engine::Log::Warning("The dialogue player is not part of this build: " + id);
#endif
}

}  // namespace island_calls

/*
 * Forwards each opening to its journey window when the build has the headers, and logs a warning
 * otherwise.
 */
#include "home/island_calls.h"

#include "engine/core/log.h"

#if __has_include("journeys/preparation_window.h")
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
// Finding preparation_window.h decides for both windows, so light_speed_window.h must come with it
// or the include above fails.
#define AERIVALE_HAS_JOURNEY_WINDOWS 1
#endif

namespace island_calls {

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

}  // namespace island_calls

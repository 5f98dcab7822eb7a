// The island's calls into the journey windows, which are built beside it: the portal opens the
// preparation or the light-speed window. While they are not in the build, an opening is logged.
#pragma once

class PreparationWindow;
class LightSpeedWindow;

namespace island_calls {

// Opens the preparation window and restores the saved preparation.
void OpenPreparation(PreparationWindow& window);
// Opens the light-speed window.
void OpenLightSpeed(LightSpeedWindow& window);

}  // namespace island_calls

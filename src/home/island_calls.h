// The island's calls into the hub's counter, the journey windows and the dialogue player, which
// are built beside it: a harvest shows the new count, the portal opens the preparation or the
// light-speed window, the crystal plays a line. Each part that is not in the build yet is logged
// instead.
#pragma once

#include <string>

class PreparationWindow;
class LightSpeedWindow;

namespace island_calls {

// Shows the owned dandelions on the hub's counter.
void UpdateDandelionCounter();
// Opens the preparation window and restores the saved preparation.
void OpenPreparation(PreparationWindow& window);
// Opens the light-speed window.
void OpenLightSpeed(LightSpeedWindow& window);
// Plays a dialogue chain by id.
void StartDialog(const std::string& id);

}  // namespace island_calls

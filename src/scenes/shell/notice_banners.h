// The in-game notices as they look: two paper pills below the HUD's corners, the general one
// sliding in from the left with a spark and the achievement one from the right with a medal that
// grows and then flies to the home screen's achievement button.
#pragma once

#include "scenes/kit/builder.h"

namespace Aerivale {
class NotificationController;
}

namespace scenes {

// Builds both banners and their controller under the shell's canvas, which lives across scenes,
// and returns the controller with its references filled.
Aerivale::NotificationController& BuildNoticeBanners(const Node& canvas);

}  // namespace scenes

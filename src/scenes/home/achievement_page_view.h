// The achievements window, a paper panel with the list of achievement blocks, and its round
// button in the HUD's top right corner, second from the right, with the dot that says a stage
// can be claimed.
#pragma once

#include "scenes/kit/builder.h"

class AchievementPage;
class MainUI;

namespace scenes {

AchievementPage& BuildAchievementPage(const Node& canvas, MainUI& hub);

}  // namespace scenes

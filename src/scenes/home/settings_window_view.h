// The settings window and the windows it opens (the voice packs, the further languages, the
// privacy policy and the user agreement), and the gear button at the top right of the home hud
// with its "new" mark.
#pragma once

#include "scenes/kit/builder.h"

class MainUI;
class SettingsWindow;

namespace scenes {

SettingsWindow& BuildSettingsWindow(const Node& canvas, MainUI& hub);

}  // namespace scenes

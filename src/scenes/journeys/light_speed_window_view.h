// The light-speed window as it looks: a paper panel with the countdown, the teal "Come back now"
// with its price in dandelions, and below it the quiet time-jump button with what a jump saves,
// the jumps left today and the time to the daily reset.
#pragma once

#include "scenes/kit/builder.h"

class LightSpeedWindow;
class MainUI;

namespace scenes {

// Builds the window, gives it the hub's shared yes/no dialog and sets it as the hub's.
LightSpeedWindow& BuildLightSpeedWindow(const Node& canvas, MainUI& hub);

}  // namespace scenes

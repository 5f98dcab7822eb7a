// The credits window: a paper panel with the big title, then one or two groups of two titles,
// each over its names.
#pragma once

#include "scenes/kit/builder.h"

class CreditWindow;
class MainUI;

namespace scenes {

// Also hands the window to the hub, which opens it for the ending.
CreditWindow& BuildCreditWindow(const Node& canvas, MainUI& hub);

}  // namespace scenes

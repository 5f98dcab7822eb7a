// The travel log as it looks: a tall paper panel with the title and a scrolling column of rows,
// each the entry's sentence on the left and its age, quieter, on the right; and the round button
// among the HUD's corner buttons that opens it.
#pragma once

#include "scenes/kit/builder.h"

class TravelLogPage;

namespace scenes {

TravelLogPage& BuildTravelLogPage(const Node& canvas);

}  // namespace scenes

// The travel log as it looks: a tall paper panel with the title and a scrolling column of rows,
// each the entry's sentence on the left and its age, quieter, on the right.
#pragma once

#include "scenes/kit/builder.h"

class TravelLogPage;

namespace scenes {

TravelLogPage& BuildTravelLogPage(const Node& canvas);

}  // namespace scenes

// The song menu's look: a wide panel with five song entries, the sorting, order and difficulty
// controls along its top and the page arrows and dots along its foot; the detail panel takes the
// same frame.
#pragma once

#include "scenes/kit/builder.h"

class MusicGameWindow;

namespace scenes {

MusicGameWindow& BuildMusicGameWindow(const Node& canvas);

}  // namespace scenes

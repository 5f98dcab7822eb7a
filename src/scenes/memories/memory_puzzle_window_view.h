// The memory puzzle's window: the board with its peek, the info panel, the play controls, the
// pause veil, the result and the lose panel, with the named animations the window restarts.
#pragma once

#include "scenes/kit/builder.h"

class MemoryPuzzleWindow;

namespace scenes {

MemoryPuzzleWindow& BuildMemoryPuzzleWindow(const Node& canvas);

}  // namespace scenes

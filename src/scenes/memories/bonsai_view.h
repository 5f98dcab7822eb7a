// The bonsai: its window with the base page and the puzzle page, and the tree on the island by
// the companion's spot.
#pragma once

#include "scenes/kit/builder.h"

class Bonsai;
class MainUI;
class MemoryPuzzleWindow;

namespace engine {
class Object;
}

namespace scenes {

// The puzzle window must be built first: the list's entries open it.
Bonsai& BuildBonsai(const Node& canvas, MainUI& hub, MemoryPuzzleWindow& puzzle);
// The tree on the island; the bonsai's window must be built first, as the tree opens it.
void BuildBonsaiTree(MainUI& hub, engine::Object& island);

}  // namespace scenes

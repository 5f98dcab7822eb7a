// The photo viewer of the memory tree scene: the photo on its card, the memory's number, rarity
// and home planet beside it, the buttons of its story, replay, dispel, save and share, and the
// previous and next arrows at the card's sides.
#pragma once

#include "scenes/kit/builder.h"

class MemoryGridUI;
class MemoryPhotoUI;

namespace scenes {

MemoryPhotoUI& BuildMemoryPhotoViewer(const Node& canvas, MemoryGridUI& grid);

}  // namespace scenes

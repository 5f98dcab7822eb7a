// The reward reveal as it looks: a paper card that shows one gain at a time (a picture, its name
// and what it is), or a memory seed in its rarity's frame that opens into the memory's photo.
#pragma once

#include "scenes/kit/builder.h"

class GainItemWindow;

namespace scenes {

GainItemWindow& BuildGainItemWindow(const Node& canvas);

}  // namespace scenes

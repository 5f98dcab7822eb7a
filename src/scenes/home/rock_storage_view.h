// The storehouse: its building on the island, its window with the tiles of what the player owns,
// the guide window with its two pages, and the HUD's two guide buttons.
#pragma once

#include "scenes/kit/builder.h"

class MainUI;
class RockStorage;

namespace scenes {

RockStorage& BuildRockStorage(const Node& canvas, MainUI& hub);
void BuildStorehouse(RockStorage& storage, engine::Object& island);

}  // namespace scenes

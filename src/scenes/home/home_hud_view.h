// The home screen's heads-up display and the hub's world captions: the dandelion counter (top
// left, as in the house look), the interface groups the idle timer and the tutorial hide, the
// memory bar under the memory tree, the memory-unlock caption with its hint, the planet and
// countdown captions by the portal, and the hub's anchors on the island.
#pragma once

#include "scenes/kit/builder.h"

class MainUI;

namespace engine {
class Scene;
}

namespace scenes {

void BuildHomeHud(engine::Scene& scene, const Node& canvas, MainUI& hub);

}  // namespace scenes

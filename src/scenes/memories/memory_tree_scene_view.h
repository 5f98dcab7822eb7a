// "MemoryTreeScene", the memory tree's own scene: the branch's backdrop, the tab strip with its
// counters, the seed grid with its page dots, the photo viewer, the dispel result, the scene's
// yes/no dialog and its dialogue box.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildMemoryTreeScene(engine::Scene& scene);

}  // namespace scenes

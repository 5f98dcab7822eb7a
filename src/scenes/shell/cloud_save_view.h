// The cloud save as the home scene brings it: its manager on an object of the scene, which goes
// with the scene and is made again with the reloaded one; and the China edition's start-up offer
// of a cloud save to a new player, on the shell's top canvas above the cover and the blockers.
#pragma once

namespace engine {
class Scene;
}
class GlobalManager;
namespace Aerivale {
class CloudSaveManager;
}

namespace scenes {

class Node;

Aerivale::CloudSaveManager& BuildCloudSave(engine::Scene& scene);
void BuildStartupCloudSave(GlobalManager& manager, const Node& canvas);

}  // namespace scenes

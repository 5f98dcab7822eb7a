// The cloud save as the home scene brings it: its manager on an object of the scene, which goes
// with the scene and is made again with the reloaded one.
#pragma once

namespace engine {
class Scene;
}
namespace Aerivale {
class CloudSaveManager;
}

namespace scenes {

Aerivale::CloudSaveManager& BuildCloudSave(engine::Scene& scene);

}  // namespace scenes

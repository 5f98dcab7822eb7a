// The island as the home scene shows it: the sky, the far islets, the moons, the island with its
// trees and portal, and the front layer of grass and clouds, each picture at its own place.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// Builds the camera and the island's layers into the scene.
void BuildIslandView(engine::Scene& scene);

}  // namespace scenes

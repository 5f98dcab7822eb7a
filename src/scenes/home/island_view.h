// The island as the home scene shows it: the sky, the far islets, the moons, the island with its
// trees, and the front layer of grass and clouds, each picture at its own place; the camera the
// player pans and zooms, and the tilt that moves the layers against each other.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace scenes {

// Builds the camera, the tilt and the island's layers into the scene; gives the island, under
// which the figures and props of the ground stand.
engine::Object& BuildIslandView(engine::Scene& scene);

}  // namespace scenes

// The island's figures as the home scene places them: Veyla with her ducking figure, her speech
// bubble and the spots she walks between, the grass balls with their spots and follower spots,
// and the three cloud creatures of the sky.
#pragma once

namespace engine {
class Object;
}

namespace scenes {

// Builds the figures as children of the island object.
void BuildIslandFigures(engine::Object& island);

}  // namespace scenes

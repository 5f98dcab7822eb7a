// "MainScene", the home island: the island's layers, the shell that comes with it on a cold start,
// and the home hub with its shared dialog and start effects.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildHomeScene(engine::Scene& scene);

}  // namespace scenes

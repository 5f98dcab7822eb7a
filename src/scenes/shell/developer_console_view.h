// The developer console as the game shows it: a panel over the top of the screen, above every
// other canvas, with the output in the kit's font and a field to type into. It is made only
// where the configuration switches the console on; otherwise nothing of it exists.
#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Config;
}

namespace scenes {

void BuildDeveloperConsole(engine::Scene& scene, const platform::Config& config);

}  // namespace scenes

// The developer panel as the home scene shows it: a round "GM" button in the lower left corner
// that opens and closes a paper panel of rows (dandelions, memories, souvenirs, items, friends,
// the guidance, the test puzzle and the rest), each a label, its fields and its commands, with
// the message line at the foot. It is made only where the configuration's developer switch is
// on; otherwise nothing of it exists.
#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Config;
}
namespace Aerivale {
class GmTool;
}

namespace scenes {

// The panel's component, or none when the switch is off.
Aerivale::GmTool* BuildGmTool(engine::Scene& scene, const platform::Config& config);

}  // namespace scenes

// The rewarded-video manager as the home scene brings it: one object under the shell's root with
// a child per placement, each placement's reward bound to its end. A copy that comes with a
// reloaded home scene destroys itself.
#pragma once

namespace engine {
class Object;
}
namespace Aerivale {
class ADManager;
}

namespace scenes {

Aerivale::ADManager& BuildRewardedVideos(engine::Object& root);

}  // namespace scenes

// The finale's stage on the home scene: the two people who were waiting, standing on the island
// out of sight until the finale shows them, the spot where Veyla stops beside them, and a canvas
// over the HUD (under the dialogue box) with the full-screen picture, the card of the days after
// and the thanks window with its logo card.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine
class MainUI;

namespace scenes {

void BuildEndingStage(engine::Object& root, engine::Object& island, MainUI& hub);

}  // namespace scenes

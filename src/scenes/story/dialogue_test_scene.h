// The dialogue test scene: the island's sky, a field for a dialogue id with a start button, a
// break button while the dialogue plays, a message line, and the game's own dialogue box, so that
// a writer can read any dialogue of the tables as the player will. It runs without the shell.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildDialogueTestScene(engine::Scene& scene);

}  // namespace scenes

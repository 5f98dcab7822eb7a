// The global manager's object as the home scene brings it: its managers (localisation, language
// package, pools, events), its music and effect players, and its two canvases: the splash, the
// language chooser, the title page, the full-screen cover with the loading display and the input
// blockers above every scene's interface, and the waiting window. A copy that comes with a
// reloaded home scene destroys itself.
#pragma once

class GlobalManager;

namespace engine {
class Scene;
}

namespace scenes {

// The languages the chooser offers: every language the game ships, by its table code.
struct ShippedLanguage {
  const char* code;
  const char* name;  // in its own language
};
extern const ShippedLanguage kShippedLanguages[3];

GlobalManager& BuildShell(engine::Scene& scene);

}  // namespace scenes

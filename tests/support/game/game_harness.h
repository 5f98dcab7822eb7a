// The game as a player meets it, without a window of its own: the home scene as the program
// builds it, over the baked packages, with every file of the game in a fresh folder, on the
// manual clock. Steps read like a player's: "tap the English button", "wait until the island".
//
//   class StartUpTest : public GameHarness {};
//   TEST_F(StartUpTest, ...) {
//     Start();
//     TapWidget(*LanguageButton("ENG"));
//   }
#pragma once

#include "platform/config/config.h"
#include "support/scene_harness.h"

#include <string>

class GlobalManager;

namespace testing_support {

class GameHarness : public SceneHarness {
 protected:
  explicit GameHarness(int width = 1280, int height = 720);
  ~GameHarness() override;

  // The folder that holds every file of this game: save, settings, downloads.
  const std::string& DataFolder() const { return folder_; }
  // The configuration the game starts with; change it before Start.
  platform::Config config;

  // Builds the home scene as the program does and runs its first frame.
  void Start();
  GlobalManager& Manager() const;

  // The screen point at the centre of a widget, through its canvas.
  glm::vec2 CentreOf(const engine::Object& widget);
  void TapWidget(const engine::Object& widget) { Tap(CentreOf(widget)); }

  // Runs frames until the start-up has handed the island over: loaded, the scene ready, the
  // cover gone and input free.
  bool RunUntilIsland(double limit = 30);

 private:
  std::string folder_;
};

}  // namespace testing_support

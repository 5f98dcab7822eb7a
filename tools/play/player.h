// The autoplayer: the real game with its shipped content, without a window of its own, on a
// virtual clock. It may look at the scene and the save to decide what to do, but acts only as a
// person can: touches at screen positions that go through the game's own hit testing, the back
// key, quitting, and letting time pass. Each screen it knows is one step of `Act`; later parts
// of the game teach it theirs.
#pragma once

#include "engine/core/clock.h"
#include "engine/graphics/display.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {
class Object;
}

namespace play {

struct Goal {
  enum class Kind { Home, Journeys, Memories, Ending } kind = Kind::Home;
  int count = 0;
};

struct PlayOptions {
  Goal until;
  uint64_t seed = 1;
  std::string edition = "store";
  std::string language = "ENG";
  std::string dataDir;
  int width = 1280, height = 720;
  std::string shotsDir;
};

struct PlayResult {
  bool reached = false;
  int memories = 0;
  int journeys = 0;
  double days = 0;
  int errors = 0;
  std::set<std::string> missingTexts;
  std::string waitingFor;  // when no progress was made
  std::string Json(const PlayOptions& options) const;
};

class Player {
 public:
  explicit Player(PlayOptions options);
  ~Player();

  // Plays until the goal is reached or nothing moves for too long.
  PlayResult Run();

 private:
  // One frame of the virtual clock.
  void Step(double seconds = 1.0 / 45);
  void Tap(glm::vec2 screen);
  // The screen point at the centre of a widget, through its canvas.
  glm::vec2 CentreOf(const engine::Object& widget) const;
  // One decision for this frame: true when it acted or the game is still busy on its own.
  bool Act();
  bool Reached() const;
  void StartGame();
  void Shoot(const std::string& name);
  // Takes a picture of a screen the first time it is seen.
  void SeeScreen(const std::string& name);

  PlayOptions options_;
  PlayResult result_;
  std::unique_ptr<engine::Display> display_;
  engine::ManualFrameClock frameClock_;
  engine::ManualWallClock wallClock_;
  std::set<std::string> seen_;
  int logSink_ = -1;
  double idleSeconds_ = 0;
  std::string waitingFor_;
};

}  // namespace play

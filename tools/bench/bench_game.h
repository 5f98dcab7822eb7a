// The game as the benchmarks run it: the home scene in a fresh folder on a manual clock, started
// as a player starts it and run until the island is handed over.
#pragma once

#include "engine/core/clock.h"

namespace bench {

constexpr double kFrame = 1.0 / 45;

struct HomeIsland {
  engine::ManualFrameClock clock;
  engine::ManualWallClock wall{639031572000000000};

  // False when the island is not handed over within two minutes of play.
  bool Start();
  void Step();
  ~HomeIsland();
};

}  // namespace bench

// The engine's uniform random source. One seeded generator serves the game; tests seed it.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Reseeds the shared source; without a call it is seeded from the system at start.
  static void Seed(uint64_t seed);
  // A float in [min, max], both ends included.
  static float Range(float min, float max);
  // An integer in [min, max); min itself when max <= min.
  static int Range(int min, int max);
  // A float in [0, 1], both ends included.
  static float Value();
  static uint64_t NextBits();
};

}  // namespace engine

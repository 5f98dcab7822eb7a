// What the rewarded videos ask of the memory puzzle that is being played: more time and turns
// after a continue video. The puzzle registers itself while it runs; with none registered a
// continue has no game to extend.
#pragma once

namespace Aerivale {

class RunningPuzzle {
 public:
  virtual ~RunningPuzzle() = default;
  // Adds the seconds and turns and marks the game as extended.
  virtual void AddTimeTurn(float time, int turn) = 0;

  static inline RunningPuzzle* current = nullptr;
};

}  // namespace Aerivale

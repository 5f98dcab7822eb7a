// The three cloud creatures of the home sky: a deer, a fish and a whale, each crossing once at
// fixed minutes of every hour of the guarded clock. A check every 1.5 s looks for the marks
// passed since the previous one; marks passed while the game was away are skipped.
#pragma once

#include "engine/core/date_time.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class SkeletonRenderer;
}

class CloudCreatureController final : public engine::Component {
 public:
  static constexpr double kFirstCheck = 2;  // seconds after the load
  static constexpr double kCheckEvery = 1.5;

  // ---- set in the scene ----
  // Minutes past the full hour at which each creature appears; 12.5 is 12 min 30 s.
  std::vector<float> dearTime, fishTime, whaleTime;
  // Each creature's skeleton also draws it.
  engine::Weak<engine::SkeletonRenderer> dearInstance, fishInstance, whaleInstance;
  engine::Weak<engine::SkeletonRenderer> dearRenderer, fishRenderer, whaleRenderer;

  // ---- state ----
  engine::DateTime lastTick;  // the guarded clock at the previous check

  // Summons each creature one of whose marks lies between the previous check and now.
  void CheckCloudCreatureTime();
  void SummonDear();
  void SummonFish();
  void SummonWhale();

  // Whether some mark t (minutes) falls in [from, to) of the hour, in whole seconds.
  static bool MarkBetween(const std::vector<float>& marks, int fromSecond, int toSecond);

 protected:
  void Start() override;

 private:
  engine::Routine SetUp();
  engine::Routine Summon(engine::Weak<engine::SkeletonRenderer> creature,
                         engine::Weak<engine::SkeletonRenderer> renderer, const char* clip);
};

// The test harness for scenes without a window: a manual frame clock and wall clock, a seeded
// random source, and steps that read like a player's waiting ("run for two seconds").
#pragma once

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testing_support {

class WorldFixture : public ::testing::Test {
 protected:
  // Set-up happens in the constructor, so that members of derived fixtures may build objects.
  WorldFixture();
  ~WorldFixture() override;

  engine::World& world() { return engine::World::Instance(); }
  engine::Scene& scene() { return world().ActiveScene(); }

  // One frame of `seconds` on the manual clock.
  void Step(double seconds = 1.0 / 60);
  // Frames of `frame` seconds until `seconds` have passed.
  void RunFor(double seconds, double frame = 1.0 / 60);
  // Frames until the condition holds; fails the test after `limit` seconds.
  bool RunUntil(const std::function<bool()>& condition, double limit = 10, double frame = 1.0 / 60);
  // The mixer has no device in tests: this mixes `frames` stereo frames by hand, as a sound card
  // would ask for them, and gives them back interleaved.
  std::vector<float> PullAudio(int frames);

  engine::ManualFrameClock frameClock;
  engine::ManualWallClock wallClock{638000000000000000};  // 2022-09-01 UTC
  engine::LogCapture log;
};

}  // namespace testing_support

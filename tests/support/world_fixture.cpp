#include "support/world_fixture.h"

#include "engine/audio/mixer.h"
#include "engine/graphics/driver_residency.h"

namespace testing_support {

WorldFixture::WorldFixture() {
  engine::KeepGraphicsDriversLoaded();
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  engine::Clocks::Install(&frameClock, &wallClock);
  engine::Random::Seed(1);
  world().Shutdown();
  engine::Mixer::Instance().OpenManual();
  Step(0);  // the first frame only starts the clock
}

WorldFixture::~WorldFixture() {
  world().Shutdown();
  engine::Clocks::Install(nullptr, nullptr);
}

void WorldFixture::Step(double seconds) {
  frameClock.Advance(seconds);
  wallClock.AdvanceSeconds(seconds);
  world().Frame();
}

void WorldFixture::RunFor(double seconds, double frame) {
  for (double t = 0; t < seconds - 1e-9; t += frame) Step(frame);
}

std::vector<float> WorldFixture::PullAudio(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  engine::Mixer::Instance().Pull(samples.data(), frames);
  return samples;
}

bool WorldFixture::RunUntil(const std::function<bool()>& condition, double limit, double frame) {
  for (double t = 0; t < limit; t += frame) {
    if (condition()) return true;
    Step(frame);
  }
  ADD_FAILURE() << "condition not reached within " << limit << " s";
  return false;
}

}  // namespace testing_support

#include "support/world_fixture.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/graphics/driver_residency.h"

#include <chrono>
#include <thread>

namespace testing_support {

namespace {
// Real milliseconds a frame gives to loads at work on their threads.
constexpr int kBackgroundPause = 15;
}  // namespace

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
  // Loads and decodes run on threads of their own, in real time, while these clocks are stepped
  // by hand and a frame costs next to nothing: a frame that finds them at work gives them a
  // moment, as a drawn frame would, so that a wait counted in frames does not run out before a
  // load had the time to finish.
  if (seconds > 0 && !engine::Assets::Instance().Worker().DrainFor(std::chrono::milliseconds(0)))
    engine::Assets::Instance().Worker().DrainFor(std::chrono::milliseconds(kBackgroundPause));
  if (seconds > 0 && engine::AudioClip::PendingDecodes() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(kBackgroundPause));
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

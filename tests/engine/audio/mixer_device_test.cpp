// The mixer on a real device thread (SDL's dummy driver, which runs at about real time). The
// only audio test that waits for a clock: it checks the hand-over between the threads.
#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using engine::Mixer;

class MixerDeviceTest : public audio_test::MixerTest {
 protected:
  // Spins until the condition holds; false after two seconds of real time.
  static bool Await(const std::function<bool()>& condition) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }
};

TEST_F(MixerDeviceTest, DestroyingASourceWhileTheDeviceRunsEndsItsFilterForGood) {
  // SDL always has its dummy driver, which runs a real device thread.
  ASSERT_EQ(mixer().Open({.bufferFrames = 512, .driver = "dummy"}), Mixer::Mode::Device);
  auto& source = scene().AddRoot("Music").Add<engine::AudioSource>();
  source.SetClip(RampClip(48000));
  source.SetLoop(true);
  std::atomic<int> calls{0};
  std::atomic<double> lastTime{-1};
  source.SetFilter([&](engine::AudioBuffer& buffer) {
    lastTime.store(buffer.time);
    calls.fetch_add(1);
  });
  source.Play();
  ASSERT_TRUE(Await([&] { return calls.load() >= 3; }));
  EXPECT_GT(mixer().Time(), 0);
  EXPECT_TRUE(source.IsPlaying());

  engine::DestroyNow(&source.GetObject());
  int after = calls.load();
  double stoppedAt = mixer().Time();
  ASSERT_TRUE(Await([&] { return mixer().Time() > stoppedAt + 4 * 512.0 / Mixer::kRate; }));
  EXPECT_EQ(calls.load(), after);
  Step();
  EXPECT_EQ(mixer().VoicesInUse(), 0);
  mixer().Close();
  EXPECT_EQ(mixer().CurrentMode(), Mixer::Mode::Closed);
  EXPECT_EQ(mixer().Time(), 0);
}

}  // namespace

// The play clock against the mixer pulled by hand: the music is scheduled on the audio clock and
// starts on its sample, and over a whole song with uneven frames, an audio clock a little fast or
// slow and a pause, the Timeline keeps within one buffer and one frame of the audio.
#include "rhythm/runtime/play_clock.h"

#include "engine/audio/mixer.h"
#include "engine/scene/scene.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <thread>

namespace {

using Tavrin::Rhythm::Metronome;
using Tavrin::Rhythm::PlayClock;
using Tavrin::Rhythm::PlayStepListener;
using Tavrin::Rhythm::Runtime::Timeline;

constexpr int kBuffer = 512;
constexpr double kRate = engine::Mixer::kRate;

struct CountingSteps final : PlayStepListener {
  int inputs = 0, checks = 0, noteViews = 0, timeInfo = 0, endings = 0, interrupts = 0;
  void ReadInputs() override { ++inputs; }
  void UpdateRebate() override {}
  void CheckHit() override { ++checks; }
  void UpdateTimeInfo() override { ++timeInfo; }
  void UpdateNoteControllers() override { ++noteViews; }
  void UpdateRings() override {}
  void ShowEnding() override { ++endings; }
  void InterruptKeysounds() override { ++interrupts; }
};

// Music whose every sample is heard, so the first one shows where it started.
std::shared_ptr<engine::AudioClip> Music(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate) * 2, 0.25f);
  return engine::AudioClip::FromSamples("song", samples, 2);
}

class PlayClockTest : public testing_support::WorldFixture {
 protected:
  void SetUpPlay(double songSeconds, float inLength = 4) {
    engine::Object& object = scene().AddRoot("Music");
    metronome = &object.Add<Metronome>();
    music = object.Get<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    music->SetClip(Music(songSeconds));
    clock = std::make_unique<PlayClock>(metronome, music, steps);
    timeline = std::make_shared<Timeline>(inLength, static_cast<float>(songSeconds), 2.0f);
    clock->SetTimeline(timeline);
  }

  ~PlayClockTest() override { clock.reset(); }

  // One frame: the sound card takes whole buffers at `audioRate` times real speed, then the game
  // steps. Gives the mixed samples.
  std::vector<float> Frame(double dt, double audioRate = 1) {
    owed_ += dt * kRate * audioRate;
    std::vector<float> out;
    while (owed_ >= kBuffer) {
      auto buffer = PullAudio(kBuffer);
      out.insert(out.end(), buffer.begin(), buffer.end());
      owed_ -= kBuffer;
    }
    Step(dt);
    clock->Step();
    return out;
  }

  // The song position the audio has reached: where the music started plus what has been mixed
  // since its start.
  double AudioSongTime() const {
    return metronome->timeOffset.load() +
           (engine::Mixer::Instance().Time() - metronome->startingDspTime.load());
  }

  Metronome* metronome = nullptr;
  engine::AudioSource* music = nullptr;
  std::unique_ptr<PlayClock> clock;
  std::shared_ptr<Timeline> timeline;
  CountingSteps steps;
  double owed_ = 0;
};

int64_t FirstSound(const std::vector<float>& out) {
  for (size_t i = 0; i < out.size(); i += 2) {
    if (out[i] != 0) return static_cast<int64_t>(i / 2);
  }
  return -1;
}

TEST_F(PlayClockTest, MusicStartsOnTheSampleWhereTheLeadInEnds) {
  SetUpPlay(10);
  // Some audio has gone by before the play starts, and not a whole number of buffers of it.
  PullAudio(1000);
  const int64_t before = engine::Mixer::Instance().TimeSamples();
  clock->TogglePlay();
  EXPECT_TRUE(music->IsPlaying()) << "scheduled";
  const int64_t expected = before + static_cast<int64_t>(4 * kRate);
  EXPECT_EQ(metronome->startingDspTime.load(), static_cast<double>(expected) / kRate);

  std::vector<float> out;
  for (int i = 0; i < 300; ++i) {
    auto mixed = Frame(1.0 / 60);
    out.insert(out.end(), mixed.begin(), mixed.end());
  }
  EXPECT_EQ(FirstSound(out) + before, expected);
  EXPECT_TRUE(metronome->startedPlay.load());
  EXPECT_TRUE(timeline->DuringSongTime());
  EXPECT_GT(steps.noteViews, 0) << "the song step runs once the audio has started";
}

TEST_F(PlayClockTest, PausingInTheLeadInStopsTheMusicAndResumingSchedulesTheRest) {
  SetUpPlay(10);
  clock->TogglePlay();
  for (int i = 0; i < 60; ++i) Frame(1.0 / 60);  // a second of the lead-in
  clock->TogglePlay();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(steps.interrupts, 1);
  const float pausedAt = timeline->CurrentTime();
  for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
  EXPECT_EQ(timeline->CurrentTime(), pausedAt) << "a paused lead-in stands still";

  const int64_t now = engine::Mixer::Instance().TimeSamples();
  clock->TogglePlay();
  const double remaining = timeline->inLength - pausedAt;
  EXPECT_NEAR(metronome->startingDspTime.load(), static_cast<double>(now) / kRate + remaining, 1e-6);
  std::vector<float> out;
  for (int i = 0; i < 240; ++i) {
    auto mixed = Frame(1.0 / 60);
    out.insert(out.end(), mixed.begin(), mixed.end());
  }
  EXPECT_EQ(FirstSound(out) + now,
            static_cast<int64_t>(std::llround(metronome->startingDspTime.load() * kRate)));
}

class WholeSong : public PlayClockTest, public testing::WithParamInterface<double> {};

TEST_P(WholeSong, TimelineKeepsWithinABufferAndAFrameOfTheAudio) {
  const double audioRate = GetParam();
  const double song = 150;
  SetUpPlay(song);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> frames(1.0 / 120, 1.0 / 30);
  const double longestFrame = 1.0 / 30;
  const double bound = kBuffer / kRate + longestFrame;

  clock->TogglePlay();
  double worst = 0;
  bool paused = false, resumed = false;
  int measured = 0;
  for (int i = 0; i < 200000 && steps.endings == 0; ++i) {
    Frame(frames(random), audioRate);
    if (!paused && timeline->GetCurrentSongTime() > 60) {
      clock->TogglePlay();
      paused = true;
      for (int j = 0; j < 90; ++j) Frame(frames(random), audioRate);
      EXPECT_FALSE(music->IsPlaying());
      clock->TogglePlay();
      resumed = true;
      continue;
    }
    if (timeline->DuringSongTime() && music->IsPlaying() && metronome->startedPlay.load()) {
      worst = std::max(worst, std::fabs(timeline->GetCurrentSongTime(true) - AudioSongTime()));
      ++measured;
    }
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(steps.endings, 1);
  EXPECT_TRUE(clock->ended);
  EXPECT_GT(measured, 5000);
  std::cout << "audio clock x" << audioRate << ": worst Timeline drift " << worst * 1000 << " ms (bound "
            << bound * 1000 << " ms)\n";
  RecordProperty("worst_drift_ms", std::to_string(worst * 1000));
  EXPECT_LE(worst, bound);
}

INSTANTIATE_TEST_SUITE_P(AudioClocks, WholeSong, testing::Values(1.0, 1.005, 0.995), [](const auto& info) {
  return info.param == 1.0 ? std::string("Exact")
         : info.param > 1  ? std::string("Fast")
                           : std::string("Slow");
});

// The mixer on a thread of its own, as the sound card runs it: it mixes whenever the game's time
// allows another buffer, while the game steps, pauses and resumes. For the thread sanitizer.
TEST_F(PlayClockTest, ASongPlaysThroughWithTheMixerOnItsOwnThread) {
  SetUpPlay(20);
  std::atomic<int64_t> allowed{0};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> buffer(kBuffer * 2);
    engine::Mixer& mixer = engine::Mixer::Instance();
    while (!stop.load()) {
      if (mixer.TimeSamples() + kBuffer <= allowed.load()) {
        mixer.Pull(buffer.data(), kBuffer);
      } else {
        std::this_thread::yield();
      }
    }
  });
  std::mt19937 random(3);
  std::uniform_real_distribution<double> frames(1.0 / 120, 1.0 / 30);
  double audioTime = 0;
  clock->TogglePlay();
  bool paused = false;
  for (int i = 0; i < 20000 && steps.endings == 0; ++i) {
    const double dt = frames(random);
    audioTime += dt;
    allowed.store(static_cast<int64_t>(audioTime * kRate));
    // As a sound card does, the mixer keeps pace with the game's time, within a few buffers.
    while (engine::Mixer::Instance().TimeSamples() + 3 * kBuffer < allowed.load()) std::this_thread::yield();
    Step(dt);
    clock->Step();
    if (!paused && timeline->GetCurrentSongTime() > 8) {
      clock->TogglePlay();
      clock->TogglePlay();
      paused = true;
    }
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(paused);
  EXPECT_EQ(steps.endings, 1) << "at " << timeline->CurrentTime() << ", music playing " << music->IsPlaying()
                              << ", audio started " << metronome->startedPlay.load() << ", mixed "
                              << engine::Mixer::Instance().Time() << " of " << audioTime;
  EXPECT_GT(steps.noteViews, 0);
}

TEST_F(PlayClockTest, PausingNearTheEndNeverStopsTheTimeline) {
  SetUpPlay(6);
  clock->TogglePlay();
  while (timeline->GetCurrentSongTime() < 5.7f) Frame(1.0 / 60);
  clock->TogglePlay();
  EXPECT_FALSE(clock->playing);
  for (int i = 0; i < 600 && steps.endings == 0; ++i) Frame(1.0 / 60);
  EXPECT_EQ(steps.endings, 1) << "the lead-out runs on while paused, and the ending comes";
  clock->TogglePlay();
  EXPECT_FALSE(clock->playing) << "no play after the ending";
}

TEST_F(PlayClockTest, TheAudioThreadSnapsOnlyBeyondATenthOfASecond) {
  SetUpPlay(10);
  clock->playing = true;
  timeline->SetTime(4 + 1.0f);
  clock->TryToPlayOrPauseMusic(0);  // the music from song time 1, at once
  EXPECT_EQ(metronome->timeOffset.load(), 1.0);
  const double start = metronome->startingDspTime.load();

  // A tenth of a second ahead, as near as a float comes to it.
  timeline->SetTime(4 + 1.0f + 0.1f);
  metronome->OnAudioBuffer(start);  // the audio is at song time 1.0
  EXPECT_TRUE(clock->slowSync.load());
  EXPECT_FALSE(clock->forceSync.load());
  EXPECT_FLOAT_EQ(timeline->CurrentTime(), 5.1f);

  timeline->SetTime(4 + 1.0f - 0.2f);
  metronome->OnAudioBuffer(start);
  EXPECT_FALSE(clock->slowSync.load());
  EXPECT_TRUE(clock->forceSync.load());
  EXPECT_FLOAT_EQ(timeline->CurrentTime(), 5.0f) << "snapped to the audio";
}

TEST_F(PlayClockTest, OneMetronomeAScene) {
  Metronome& first = scene().AddRoot("First").Add<Metronome>();
  engine::Object& second = scene().AddRoot("Second");
  second.Add<Metronome>();
  EXPECT_EQ(Metronome::Instance(), &first);
  Step();
  EXPECT_EQ(scene().Find("Second"), nullptr) << "a later copy removes its own object";
  engine::Destroy(&first.GetObject());
  Step();
  EXPECT_EQ(Metronome::Instance(), nullptr);
}

TEST(TimelineBounds, EndsOfTheThreeParts) {
  Timeline timeline(4, 10, 2);
  EXPECT_EQ(timeline.GetCurrentSongTime(true), -4);
  EXPECT_TRUE(timeline.DuringInTime());
  timeline.SetTime(14);
  EXPECT_FALSE(timeline.DuringSongTime());
  EXPECT_TRUE(timeline.DuringOutTime());
  EXPECT_EQ(timeline.GetCurrentSongTime(), 10);
  timeline.SetTime(99);
  EXPECT_EQ(timeline.CurrentTime(), 16) << "clamped to the total";
  EXPECT_TRUE(timeline.DuringOutTime()) << "the very end is in the lead-out";
  EXPECT_EQ(timeline.GetCurrentSongTime(true), 12);
  timeline.SetTime(-1);
  EXPECT_EQ(timeline.CurrentTime(), 0);

  // A chart with a negative sheet length has no time to run in, and never leaves 0.
  Timeline broken(-10, 3, 2);
  broken.SetTime(1);
  EXPECT_EQ(broken.CurrentTime(), 0);
}

}  // namespace

// The mixer pulled by hand: scheduled starts to the sample, loops, one-shots, the per-buffer
// filter and the clock, lifetime of sources, volumes and the limiter.
#include "engine/audio/mixer.h"
#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::AudioBuffer;
using engine::AudioGroup;
using engine::AudioSource;
using engine::Mixer;

// The first frame whose left sample is not silent, or -1.
int FirstSound(const std::vector<float>& out) {
  for (size_t i = 0; i < out.size(); i += 2) {
    if (out[i] != 0) return static_cast<int>(i / 2);
  }
  return -1;
}

float Peak(const std::vector<float>& out) {
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  return peak;
}

class AudioSourceTest : public audio_test::MixerTest {
 protected:
  AudioSource& NewSource(const char* name = "Source") { return scene().AddRoot(name).Add<AudioSource>(); }
};

TEST_F(AudioSourceTest, ScheduledStartLandsOnItsExactSampleEvenMidBuffer) {
  // Starts at a buffer's first frame, inside one, and at its last frame.
  for (int64_t start : {2048, 1037, 1535}) {
    mixer().OpenManual();  // the clock back at 0
    auto clip = RampClip(4000);
    auto& source = NewSource();
    source.SetClip(clip);
    Pull(512);
    source.PlayScheduled(static_cast<double>(start) / Mixer::kRate);
    EXPECT_TRUE(source.IsPlaying()) << "a scheduled source counts as playing";
    std::vector<float> out;
    for (int i = 0; i < 6; ++i) {
      auto buffer = Pull(512);
      out.insert(out.end(), buffer.begin(), buffer.end());
    }
    int first = FirstSound(out) + 512;
    EXPECT_EQ(first, start);
    size_t at = static_cast<size_t>(start - 512) * 2;
    EXPECT_EQ(out[at], clip->Sample(0));
    EXPECT_EQ(out[at + 1], clip->Sample(1));
    EXPECT_EQ(out[at + 200], clip->Sample(200)) << "and it plays on sample by sample";
    engine::DestroyNow(&source.GetObject());
  }
}

TEST_F(AudioSourceTest, ScheduledFromASetPositionAndInThePast) {
  auto clip = RampClip(4000);
  auto& source = NewSource();
  source.SetClip(clip);
  Pull(1000);
  source.SetTime(1000.0 / Mixer::kRate);
  EXPECT_EQ(source.TimeSamples(), 1000);
  source.PlayScheduled(0.0);  // already past: plays at once, from the set position
  auto out = Pull(256);
  EXPECT_EQ(out[0], clip->Sample(2000));
  EXPECT_EQ(source.TimeSamples(), 1256);
}

TEST_F(AudioSourceTest, LoopWrapsSeamlessly) {
  auto clip = RampClip(300);
  auto& source = NewSource();
  source.SetClip(clip);
  source.SetLoop(true);
  source.SetTimeSamples(250);
  source.Play();
  auto out = Pull(1000);
  for (size_t i = 0; i < 1000; ++i) {
    size_t frame = (250 + i) % 300;
    ASSERT_EQ(out[2 * i], clip->Sample(2 * frame)) << i;
    ASSERT_EQ(out[2 * i + 1], clip->Sample(2 * frame + 1)) << i;
  }
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), (250 + 1000) % 300);

  // Turning the loop off lets the clip end at its last sample.
  source.SetLoop(false);
  out = Pull(400);
  EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 2 * 250, out.end())), -1);
  EXPECT_NE(out[2 * 249], 0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
  auto clip = RampClip(2000);
  auto& source = NewSource();
  source.SetClip(clip);
  source.Play();
  source.PlayOneShot(clip, 0.5f);
  Pull(100);
  source.PlayOneShot(clip, 1.0f);  // starts 100 frames later, on top of both
  auto out = Pull(500);
  for (size_t i = 0; i < 500; ++i) {
    float expected = clip->Sample(2 * (100 + i)) * 1.5f + clip->Sample(2 * i);
    ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
  }
  // Stop ends the clip and the one-shots, fading out within a few milliseconds.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  Pull(512);
  EXPECT_EQ(Peak(Pull(512)), 0.0f);
}

TEST_F(AudioSourceTest, FilterSeesEveryBufferWithTheClockAdvancingByItsLength) {
  auto clip = RampClip(4000);
  auto& source = NewSource();
  source.SetClip(clip);
  struct Seen {
    double time;
    double clock;
    int frames;
    float first;
  };
  std::vector<Seen> seen;
  seen.reserve(16);  // the filter itself must not allocate
  source.SetFilter([&](AudioBuffer& buffer) {
    seen.push_back({buffer.time, Mixer::Instance().Time(), buffer.frames, buffer.samples[0]});
    for (int i = 0; i < buffer.frames; ++i) buffer.samples[2 * i] = 0;  // silences the left
  });
  Pull(512);  // called while nothing plays, too
  source.Play();
  auto out = Pull(512);
  Pull(300);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(seen[i].time, seen[i].clock);
  EXPECT_DOUBLE_EQ(seen[0].time, 0);
  EXPECT_DOUBLE_EQ(seen[1].time - seen[0].time, 512.0 / Mixer::kRate);
  EXPECT_DOUBLE_EQ(seen[2].time - seen[1].time, 512.0 / Mixer::kRate);
  EXPECT_EQ(seen[2].frames, 300);
  EXPECT_EQ(seen[1].first, clip->Sample(0)) << "the filter sees the source's samples";
  EXPECT_EQ(out[0], 0.0f) << "and its change reaches the output";
  EXPECT_EQ(out[1], clip->Sample(1));
  EXPECT_DOUBLE_EQ(mixer().Time(), 1324.0 / Mixer::kRate);

  // Without a filter the samples pass unchanged.
  source.SetFilter(nullptr);
  out = Pull(10);
  EXPECT_EQ(out[0], clip->Sample(2 * 812));
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsAndItsFilterNeverRunsAgain) {
  auto clip = RampClip(48000);
  std::weak_ptr<engine::AudioClip> weakClip = clip;
  int calls = 0;
  auto& source = NewSource();
  source.SetClip(clip);
  source.SetLoop(true);
  source.SetFilter([&](AudioBuffer&) { ++calls; });
  source.Play();
  source.PlayOneShot(clip);
  clip.reset();
  Pull(512);
  EXPECT_EQ(calls, 1);
  engine::Destroy(&source.GetObject());
  Pull(512);  // destruction happens at the end of the frame
  EXPECT_EQ(calls, 2);
  Step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Peak(Pull(512)), 0.0f);
  EXPECT_EQ(calls, 2);
  // The voices went back and their clip was let go, on the main thread's step.
  EXPECT_FALSE(weakClip.expired()) << "the audio thread never frees";
  Step();
  EXPECT_TRUE(weakClip.expired());
  EXPECT_EQ(mixer().VoicesInUse(), 0);
}

TEST_F(AudioSourceTest, DeactivatingStopsTheSoundAndTheFilter) {
  auto clip = RampClip(48000);
  int calls = 0;
  auto& source = NewSource();
  source.SetClip(clip);
  source.SetFilter([&](AudioBuffer&) { ++calls; });
  source.Play();
  Pull(512);
  source.GetObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  Pull(512);
  EXPECT_EQ(Peak(Pull(512)), 0.0f);
  EXPECT_EQ(calls, 1);
  source.Play();  // refused while inactive
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains("inactive", engine::LogLevel::Warning));

  source.GetObject().SetActive(true);
  Pull(512);
  EXPECT_EQ(calls, 2) << "the filter runs again once active";
  EXPECT_FALSE(source.IsPlaying()) << "a stopped sound stays stopped";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  auto clip = RampClip(4000);
  auto& source = NewSource();
  source.SetClip(clip);
  source.Play();
  Pull(100);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  EXPECT_EQ(Peak(Pull(512)), 0.0f);
  EXPECT_EQ(source.TimeSamples(), 100);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  auto out = Pull(10);
  EXPECT_EQ(out[0], clip->Sample(200));

  // Jumping while it plays, then playing to the end.
  source.SetTime(3990.0 / Mixer::kRate);
  out = Pull(20);
  EXPECT_EQ(out[0], clip->Sample(2 * 3990));
  EXPECT_EQ(out[2 * 10], 0.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0) << "an ended clip starts over";
}

TEST_F(AudioSourceTest, PitchChangesSpeed) {
  auto clip = RampClip(4000);
  auto& source = NewSource();
  source.SetClip(clip);
  source.SetPitch(2);
  source.Play();
  auto out = Pull(100);
  EXPECT_NEAR(source.TimeSamples(), 200, 1);
  EXPECT_FLOAT_EQ(out[2 * 50], clip->Sample(2 * 100));
}

TEST_F(AudioSourceTest, MasterAndGroupVolumesScaleTheirGroupsOnly) {
  auto clip = RampClip(4000);
  auto& effect = NewSource("Effect");
  auto& music = NewSource("Music");
  effect.SetClip(clip);
  music.SetClip(clip);
  music.SetGroup(AudioGroup::Music);
  music.SetVolume(0.5f);
  mixer().SetMasterVolume(0.5f);
  mixer().SetGroupVolume(AudioGroup::Effects, 0.5f);
  Pull(512);  // volume changes glide over one buffer
  effect.Play();
  auto out = Pull(100);
  EXPECT_FLOAT_EQ(out[2 * 50], clip->Sample(2 * 50) * 0.25f);
  effect.Stop();
  music.Play();
  Pull(512);
  out = Pull(100);
  EXPECT_FLOAT_EQ(out[2 * 50], clip->Sample(2 * 562) * 0.25f);
  music.SetMute(true);
  Pull(512);
  EXPECT_EQ(Peak(Pull(512)), 0.0f);
  EXPECT_FLOAT_EQ(mixer().GroupVolume(AudioGroup::Music), 1.0f);
  mixer().SetMasterVolume(7);
  EXPECT_FLOAT_EQ(mixer().MasterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, LoudSumsAreLimitedNotClipped) {
  std::vector<float> loud(2 * 4800);
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 2) % 48 < 24 ? 0.9f : -0.9f;
  auto clip = engine::AudioClip::FromSamples("loud", loud, 2);
  for (int i = 0; i < 4; ++i) NewSource().PlayOneShot(clip);
  auto out = Pull(4800);
  EXPECT_LE(Peak(out), 0.95f);
  EXPECT_GT(Peak(out), 0.9f);
  // The square wave keeps its shape: a limited sum is turned down, not flattened into noise.
  EXPECT_LT(out[2 * 1000], 0);
  EXPECT_GT(out[2 * 1030], 0);
}

TEST_F(AudioSourceTest, TheSilentClockRunsWithoutADevice) {
  mixer().Open({.bufferFrames = 512, .driver = "no-such-driver"});
  EXPECT_EQ(mixer().CurrentMode(), Mixer::Mode::Silent);
  EXPECT_TRUE(log.Contains("No sound device", engine::LogLevel::Warning));
  auto clip = RampClip(4800);  // 0.1 s
  auto& source = NewSource();
  source.SetClip(clip);
  std::vector<double> times;
  times.reserve(256);
  source.SetFilter([&](AudioBuffer& buffer) { times.push_back(buffer.time); });
  source.PlayScheduled(0.5);
  RunFor(0.4);
  EXPECT_NEAR(mixer().Time(), 0.4, 512.0 / Mixer::kRate);
  EXPECT_TRUE(source.IsPlaying());
  RunFor(0.6);
  EXPECT_NEAR(mixer().Time(), 1.0, 512.0 / Mixer::kRate);
  EXPECT_FALSE(source.IsPlaying()) << "it started at 0.5 s and ended 0.1 s later";
  ASSERT_GT(times.size(), 2u);
  EXPECT_DOUBLE_EQ(times[1] - times[0], 512.0 / Mixer::kRate);
}

TEST_F(AudioSourceTest, ARestartOpensTheOutputAsItWasAndSourcesPlayAgain) {
  auto& source = NewSource();
  source.SetClip(RampClip(48000));
  source.SetLoop(true);
  source.Play();
  PullAudio(512);
  ASSERT_TRUE(source.IsPlaying());
  // By hand it stays by hand: the voices end, the clock starts again, the source keeps its bus.
  EXPECT_EQ(mixer().Restart(), Mixer::Mode::Manual);
  EXPECT_EQ(mixer().Time(), 0);
  Step();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_GT(Peak(PullAudio(4800)), 0) << "on the bus it kept";

  // A device keeps the options it was opened with: here a driver that does not exist, again.
  mixer().Open({.bufferFrames = 256, .driver = "no-such-driver"});
  ASSERT_EQ(mixer().CurrentMode(), Mixer::Mode::Silent);
  log.Clear();
  EXPECT_EQ(mixer().Restart(), Mixer::Mode::Silent);
  EXPECT_TRUE(log.Contains("No sound device", engine::LogLevel::Warning));

  mixer().Close();
  EXPECT_EQ(mixer().Restart(), Mixer::Mode::Closed) << "a closed output stays closed";
}

// A clip that keeps its stored bytes lets its samples go, even under a voice that still plays
// them (the voice keeps its share until it ends), and a source told to play it meanwhile starts
// in the frame the samples are back.
TEST_F(AudioSourceTest, AClipLetsItsSamplesGoAndAPlayWaitsUntilTheyAreBack) {
  using engine::AudioClip;
  const auto bytes = audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, audio_test::Ramp(4000), 2, 48000);
  const auto reference = AudioClip::Decode(bytes, "reference");
  ASSERT_TRUE(reference);
  std::shared_ptr<AudioClip> clip;
  AudioClip::DecodeAsync(
      bytes, "theme", scene().AddRoot("Owner"), [&](auto decoded) { clip = decoded; }, true);
  AudioClip::WaitForDecodes();
  Step();
  ASSERT_TRUE(clip);
  auto& source = NewSource();
  source.SetClip(clip);
  source.Play();
  Pull(256);
  std::weak_ptr<const std::vector<int16_t>> samples = clip->SampleData();
  ASSERT_TRUE(clip->UnloadAudioData());
  EXPECT_EQ(clip->State(), AudioClip::DataState::Unloaded);
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_EQ(clip->Frames(), 4000) << "the length stays known";
  EXPECT_EQ(Pull(256)[0], reference->Sample(512)) << "the voice plays on from its share";
  source.Stop();
  Pull(256);
  mixer().Update();
  EXPECT_TRUE(samples.expired()) << "once the voice has ended nothing holds the samples";

  source.Play();
  EXPECT_TRUE(source.IsPlaying()) << "waiting for its samples counts as playing";
  EXPECT_EQ(clip->State(), AudioClip::DataState::Loading);
  EXPECT_EQ(Peak(Pull(256)), 0) << "nothing to play until they are back";
  AudioClip::WaitForDecodes();
  Step();
  EXPECT_EQ(clip->State(), AudioClip::DataState::Loaded);
  const auto back = Pull(256);
  EXPECT_EQ(back[0], reference->Sample(0)) << "from its first frame";
  EXPECT_EQ(back[201], reference->Sample(201));

  // A load overtaken by another letting go brings nothing back; a clip without stored bytes keeps
  // its samples.
  source.Stop();
  Pull(256);
  clip->UnloadAudioData();
  clip->LoadAudioData();
  clip->UnloadAudioData();
  source.Play();
  source.Stop();
  AudioClip::WaitForDecodes();
  Step();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Peak(Pull(256)), 0) << "a stopped wait does not start when the samples come";
  EXPECT_FALSE(reference->UnloadAudioData());
  EXPECT_EQ(reference->Frames(), 4000);
  EXPECT_EQ(reference->Samples().size(), 8000u);
}

}  // namespace

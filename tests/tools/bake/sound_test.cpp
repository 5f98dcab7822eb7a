// The score step: loops that wrap without a jump, loudness and peaks after normalising, the Ogg
// writer's chunks, and scores baked into packages that the engine can decode.
#include "bake_fixture.h"
#include "bake_render.h"
#include "bake_run.h"
#include "bake_score.h"
#include "bake_sound.h"
#include "engine/assets/asset_package.h"
#include "engine/audio/audio_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// A decoded clip's samples as the mixer hears them.
std::vector<float> Heard(const engine::AudioClip& clip) {
  std::vector<float> out(clip.Samples().size());
  for (size_t k = 0; k < out.size(); ++k) out[k] = clip.Sample(k);
  return out;
}

namespace fs = std::filesystem;

// A harp note rings on past the end of the form, through the reverb; a string chord holds to
// the very last beat.
const char* kRinging = R"(tempo 120
track harp orchestral_harp reverb 90
track pad string_ensemble_2 vol 70 reverb 90
track air noise vol 60
section A
harp: !f c5/4 e5 g5 c6
pad: [c4 e4 g4]/1
air: c5>c6/2 r/2
%FORM% A
)";

bake::Score Ringing(const char* form) {
  std::string text = kRinging;
  text.replace(text.find("%FORM%"), 6, form);
  return bake::ParseScore(text, "ringing.score");
}

double Rms(std::span<const float> samples) {
  double power = 0;
  for (float s : samples) power += static_cast<double>(s) * s;
  return std::sqrt(power / static_cast<double>(samples.size()));
}

TEST(SoundTest, ALoopWrapsWithoutAJump) {
  bake::Score looping = Ringing("loop");
  std::vector<float> loop = bake::RenderScore(looping, bake::kSoundFont);
  // Exactly one pass of the form: 2 s at 120 quarters a minute.
  ASSERT_EQ(loop.size(), 2u * 2 * bake::kSoundRate);
  EXPECT_LT(bake::SeamRatio(loop), 1.5);
  // The head carries the ringing of the end: the first 20 ms are not silent.
  EXPECT_GT(Rms(std::span(loop).first(2 * bake::kSoundRate / 50)), 1e-3);

  // The same score cut without folding its tail in jumps at the seam, which is what the
  // measure must catch.
  bake::Score once = Ringing("form");
  std::vector<float> cut = bake::RenderScore(once, bake::kSoundFont);
  cut.resize(loop.size());
  EXPECT_GT(bake::SeamRatio(cut), 3.0);
}

TEST(SoundTest, SoundsWithoutALoopEndAfterTheirRinging) {
  bake::Score score = Ringing("form");
  score.tail = 3;
  std::vector<float> sound = bake::RenderScore(score, bake::kSoundFont);
  size_t frames = sound.size() / 2;
  EXPECT_GT(frames, 2u * bake::kSoundRate);  // the ringing goes on past the last beat
  EXPECT_LE(frames, 5u * bake::kSoundRate);
  // Faded out at the cut: the last frames lie far under the peak.
  float peak = 0;
  for (float s : sound) peak = std::max(peak, std::abs(s));
  for (size_t i = sound.size() - 20; i < sound.size(); ++i) EXPECT_LT(std::abs(sound[i]), peak * 1e-3f) << i;
}

// A sine of `amplitude` for `seconds`, with an optional second half at another amplitude.
std::vector<float> Sine(double amplitude, double seconds, double hertz = 440) {
  std::vector<float> samples(static_cast<size_t>(seconds * bake::kSoundRate) * 2);
  for (size_t f = 0; f < samples.size() / 2; ++f) {
    float s = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * f / bake::kSoundRate));
    samples[f * 2] = samples[f * 2 + 1] = s;
  }
  return samples;
}

TEST(SoundTest, MeasuresPeakRmsAndDc) {
  std::vector<float> sine = Sine(0.5, 1);
  for (float& s : sine) s += 0.01f;
  bake::SoundLevels levels = bake::MeasureLevels(sine);
  EXPECT_NEAR(levels.peak, 20 * std::log10(0.51), 0.01);
  EXPECT_NEAR(levels.rms, 10 * std::log10(0.125 + 0.0001), 0.01);
  EXPECT_NEAR(levels.loudness, levels.rms, 0.05);  // steady: every window counts
  EXPECT_NEAR(levels.dc, 0.01, 1e-4);

  // Silence after a sound takes 4.8 dB off its plain RMS but hardly any off the gated measure.
  std::vector<float> withGap = Sine(0.5, 1);
  withGap.resize(withGap.size() * 3, 0.0f);
  bake::SoundLevels gap = bake::MeasureLevels(withGap), plain = bake::MeasureLevels(Sine(0.5, 1));
  EXPECT_NEAR(gap.rms, plain.rms - 4.77, 0.05);
  EXPECT_NEAR(gap.loudness, plain.loudness, 1.0);
}

TEST(SoundTest, NormalisingReachesTheTargetAndStaysUnderTheCeiling) {
  struct Case {
    const char* what;
    std::vector<float> samples;
    bool limit;
    bool reachesTarget;
  };
  // A pluck: a 1 ms strike near full scale on a soft, long body. Plain scaling is held back by
  // the strike and leaves it far under the target.
  std::vector<float> pluck = Sine(0.05, 2, 220);
  for (size_t k = 0; k < 48; ++k) pluck[k * 2] = pluck[k * 2 + 1] = (k % 20 < 10) ? 0.9f : -0.9f;
  std::vector<Case> cases = {
      {"a quiet sine is raised", Sine(0.001, 2), false, true},
      {"a loud sine is lowered", Sine(0.99, 2), false, true},
      {"a pluck is held by its strike", pluck, false, false},
      {"a pluck is limited towards the target", pluck, true, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> before = c.samples;
    bake::Normalise(c.samples, 0, c.limit);
    bake::SoundLevels levels = bake::MeasureLevels(c.samples);
    EXPECT_LE(levels.peak, bake::kPeakAim + 1e-3);
    if (c.reachesTarget) EXPECT_NEAR(levels.loudness, bake::kLoudnessTarget, 0.1);
    if (!c.limit) {
      // Without the limiter the sound is only scaled: one factor for every sample.
      double factor = c.samples[1000] / before[1000];
      for (size_t i = 0; i < before.size(); i += 997) EXPECT_NEAR(c.samples[i], before[i] * factor, 1e-5);
    }
  }
  // The limiter buys loudness that plain scaling cannot.
  EXPECT_GT(bake::MeasureLevels(cases[3].samples).loudness,
            bake::MeasureLevels(cases[2].samples).loudness + 3);
}

TEST(SoundTest, TheLimiterHoldsPeaksWithoutJumps) {
  // A smooth swell to five times the level (1.0) and back, over 10 ms.
  std::vector<float> samples = Sine(0.2, 1);
  for (size_t k = 0; k < 480; ++k) {
    float swell = 1 + 4 * static_cast<float>(std::pow(std::sin(std::numbers::pi * k / 480.0), 2));
    samples[(24000 + k) * 2] *= swell;
    samples[(24000 + k) * 2 + 1] *= swell;
  }
  bake::Limit(samples, -6);
  float ceiling = static_cast<float>(std::pow(10.0, -6 / 20.0));
  double largestStep = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_LE(std::abs(samples[i]), ceiling + 1e-6f) << i;
    if (i >= 2)
      largestStep = std::max(largestStep, std::abs(static_cast<double>(samples[i]) - samples[i - 2]));
  }
  // A 440 Hz sine of 0.5 moves at most 0.029 between frames; a gain that jumped would show.
  EXPECT_LT(largestStep, 0.04);
  // Far from the burst the sound is untouched.
  std::vector<float> plain = Sine(0.2, 1);
  EXPECT_EQ(samples[2000], plain[2000]);
}

TEST(SoundTest, OggWrittenInChunksRoundTrips) {
  // Longer than the 90 seconds that one single write cannot take.
  std::vector<float> music = Sine(0.3, 95, 330);
  for (size_t f = 0; f < music.size() / 2; ++f) music[f * 2 + 1] *= 0.5f;  // tell the channels apart
  std::string ogg = bake::EncodeOgg(music, 0.4);
  ASSERT_GT(ogg.size(), 1000u);
  EXPECT_EQ(ogg.substr(0, 4), "OggS");
  std::vector<float> decoded = bake::DecodeSound(ogg, "music.ogg");
  ASSERT_EQ(decoded.size(), music.size());
  double error = 0;
  for (size_t i = 0; i < music.size(); ++i) error += std::pow(static_cast<double>(decoded[i]) - music[i], 2);
  EXPECT_LT(std::sqrt(error / static_cast<double>(music.size())), 0.003);
  EXPECT_NEAR(bake::MeasureLevels(decoded).peak, bake::MeasureLevels(music).peak, 0.2);
}

class SoundBakeTest : public bake_test::BakeFixture {
 protected:
  SoundBakeTest() : BakeFixture("aerivale-sound-") {
    Write("packages.toml", "[audio]\ninclude = [\"fx\"]\n");
  }
};

TEST_F(SoundBakeTest, ScoresBecomeClipsTheEngineDecodesAndAreRenderedOnce) {
  Write("fx/Chime.score", "tempo 120\ntail 1\ntrack bell celesta\nsection A\nbell: c6/8 e6 g6/4\nform A\n");
  Write("fx/Theme.score", std::string(kRinging).replace(std::string(kRinging).find("%FORM%"), 6, "loop"));
  bake::BakeReport report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();
  EXPECT_EQ(report.soundsRendered, 2);

  auto package = engine::AssetPackage::Open((root / "out" / "audio.zip").string());
  ASSERT_TRUE(package);
  EXPECT_THAT(package->Names(engine::AssetType::Sound), testing::ElementsAre("Chime", "Theme"));
  for (const char* name : {"Chime", "Theme"}) {
    SCOPED_TRACE(name);
    auto asset = package->Load(name, engine::AssetType::Sound);
    ASSERT_TRUE(asset);
    auto clip = engine::AudioClip::Decode(asset->bytes, name);
    ASSERT_TRUE(clip);
    bake::SoundLevels levels = bake::MeasureLevels(Heard(*clip));
    EXPECT_LT(levels.peak, bake::kPeakCeiling);
    EXPECT_NEAR(levels.loudness, bake::kLoudnessTarget, 1.0);
    EXPECT_LT(levels.dc, 1e-3);
  }
  auto theme = engine::AudioClip::Decode(package->Load("Theme")->bytes, "Theme");
  EXPECT_EQ(theme->Frames(), 2 * bake::kSoundRate);
  EXPECT_LT(bake::SeamRatio(Heard(*theme)), 1.5);

  EXPECT_EQ(Run().soundsRendered, 0);
  Write("fx/Chime.score", "tempo 120\ntail 1\ntrack bell celesta\nsection A\nbell: c6/8 e6 g6/2\nform A\n");
  EXPECT_EQ(Run().soundsRendered, 1);
}

// A score may ask for a lower encoding quality: a smaller clip at the same loudness.
TEST_F(SoundBakeTest, TheQualityLineTradesSizeForFidelity) {
  const std::string music =
      "track voice choir_aahs\ntrack air noise vol 40\nsection A\n"
      "voice: c5/8 e5 g5 e5 d5/2\nair: c8/8 r c8 r c8/2\nform A\n";
  Write("fx/Fine.score", "tempo 120\ntail 1\nquality 0.9\n" + music);
  Write("fx/Small.score", "tempo 120\ntail 1\nquality 0.1\n" + music);
  bake::BakeReport report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();
  auto package = engine::AssetPackage::Open((root / "out" / "audio.zip").string());
  ASSERT_TRUE(package);
  auto fine = package->Load("Fine", engine::AssetType::Sound);
  auto small = package->Load("Small", engine::AssetType::Sound);
  ASSERT_TRUE(fine && small);
  EXPECT_LT(small->bytes.size() * 2, fine->bytes.size());
  auto clip = engine::AudioClip::Decode(small->bytes, "Small");
  ASSERT_TRUE(clip);
  bake::SoundLevels levels = bake::MeasureLevels(Heard(*clip));
  EXPECT_LT(levels.peak, bake::kPeakCeiling);
  EXPECT_NEAR(levels.loudness, bake::kLoudnessTarget, 1.0);
}

TEST_F(SoundBakeTest, ABrokenScoreFailsTheBakeNamingFileAndLine) {
  fs::path file = Write("fx/Chime.score", "tempo 120\n\ntrack bell celest\n");
  bake::BakeReport report = Run();
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].Text(), file.string() + ":3: unknown instrument 'celest'");
  EXPECT_FALSE(fs::exists(root / "out" / "audio.zip"));
}

}  // namespace

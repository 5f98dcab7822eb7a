// Decoding sound files into clips: exact samples, conversion to stereo at the mixer's rate,
// damaged data, and decoding off the main thread.
#include "engine/audio/audio_clip.h"
#include "audio_test_support.h"
#include "engine/scene/object.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <thread>

namespace {

using engine::AudioClip;

// Sign changes of the left channel: twice the frequency times the length.
int ZeroCrossings(const AudioClip& clip) {
  // Samples are interleaved, so the left channel sits at the even indices and each is compared
  // with the one a frame earlier. Zero counts as positive, and a clip of fewer than two frames
  // gives 0.
  auto s = clip.Samples();
  int count = 0;
  for (size_t i = 2; i < s.size(); i += 2) {
    if ((s[i - 2] < 0) != (s[i] < 0)) ++count;
  }
  return count;
}

// One step of the clip's 16-bit samples: the most a stored sample differs from what was decoded.
constexpr float kStep = 1 / AudioClip::kPcmScale;

TEST(AudioClipTest, DecodesStereoWavSampleForSample) {
  auto samples = audio_test::Ramp(5000);
  // A float file at the mixer's rate loses nothing and needs no resampling, so what difference
  // remains comes from the clip's 16-bit storage: half a step when rounding to nearest.
  auto bytes = audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, samples, 2, 48000);
  auto clip = AudioClip::Decode(bytes, "ramp.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "ramp.wav");
  EXPECT_EQ(clip->Frames(), 5000);
  EXPECT_DOUBLE_EQ(clip->Length(), 5000.0 / 48000);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SourceChannels(), 2);
  ASSERT_EQ(clip->Samples().size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(clip->Sample(i), samples[i], kStep / 2) << i;
}

TEST(AudioClipTest, MonoIsCentredOnBothChannels) {
  std::vector<float> mono{0.1f, -0.2f, 0.3f, 0.4f};
  auto clip = AudioClip::Decode(audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, mono, 1, 48000), "mono");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->SourceChannels(), 1);
  // Each mono sample appears twice at full value, not lowered for being spread over two speakers.
  const std::vector<float> expected{0.1f, 0.1f, -0.2f, -0.2f, 0.3f, 0.3f, 0.4f, 0.4f};
  ASSERT_EQ(clip->Samples().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(clip->Sample(i), expected[i], kStep / 2) << i;
}

TEST(AudioClipTest, OtherRatesAreResampledKeepingLengthAndPitch) {
  // One second of 1 kHz at 22050 Hz becomes 48000 frames of the same tone.
  auto clip = AudioClip::Decode(
      audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, audio_test::Sine(22050, 1, 1000, 22050), 1, 22050),
      "tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->SourceRate(), 22050);
  EXPECT_EQ(clip->Frames(), 48000);
  // A sine crosses zero twice a period, so 1000 Hz over one second gives 2000; the margin allows
  // for the ends.
  EXPECT_NEAR(ZeroCrossings(*clip), 2000, 2);
  double worst = 0;
  for (int i = 100; i < 47900; ++i) {  // away from the ends, where the filter sees past the file
    // 0.5 is the default amplitude of Sine. The comparison also catches a delay: one frame late at
    // 1 kHz would be off by up to 0.5 * 2 * pi * 1000 / 48000, about 0.065, far over the limit.
    double ideal = 0.5 * std::sin(2 * M_PI * 1000 * i / 48000.0);
    worst = std::max(worst, std::fabs(clip->Sample(2 * static_cast<size_t>(i)) - ideal));
  }
  EXPECT_LT(worst, 0.001);
}

TEST(AudioClipTest, DecodesOggVorbis) {
  auto bytes =
      audio_test::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, audio_test::Sine(44100, 2, 440, 44100), 2, 44100);
  ASSERT_FALSE(bytes.empty());
  auto clip = AudioClip::Decode(bytes, "tone.ogg");
  ASSERT_TRUE(clip);
  // Vorbis is lossy, so length, pitch and loudness are checked within margins instead of sample by
  // sample.
  EXPECT_NEAR(clip->Length(), 1.0, 0.01);
  EXPECT_NEAR(ZeroCrossings(*clip), 880, 4);
  double sum = 0;
  for (size_t i = 0; i < clip->Samples().size(); ++i) sum += clip->Sample(i) * clip->Sample(i);
  // The root mean square of a sine is its amplitude over the square root of two, here about 0.354.
  // Both channels carry the same tone, so averaging over both changes nothing.
  EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip->Samples().size())), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(AudioClipTest, DamagedDataLogsAnErrorNamingTheClipAndGivesNull) {
  auto wav =
      audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, audio_test::Sine(4800, 1, 440, 48000), 1, 48000);
  auto ogg =
      audio_test::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, audio_test::Sine(4800, 1, 440, 48000), 1, 48000);
  std::vector<uint8_t> noise(4000);
  // A fixed formula (0, 138, 25, ...) gives the same bytes on each run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 % 251);
  // 44 bytes are the plain WAV header up to the start of the samples: readable, but a clip without
  // sound counts as damaged.
  std::vector<uint8_t> headerOnly(wav.begin(), wav.begin() + 44);
  std::vector<uint8_t> brokenOgg(ogg.begin(), ogg.begin() + 100);  // inside the header packets
  // The fixed part of an Ogg page header is 27 bytes, so this cut leaves even the first page
  // incomplete.
  std::vector<uint8_t> brokenPage(ogg.begin(), ogg.begin() + 30);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"empty.ogg", {}}, Case{"noise.ogg", noise},
        Case{"half-header.wav", {wav.begin(), wav.begin() + 20}}, Case{"no-samples.wav", headerOnly},
        Case{"cut-headers.ogg", brokenOgg}, Case{"cut-page.ogg", brokenPage}}) {
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Decode(c.bytes, c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.name, engine::LogLevel::Error)) << c.name;
  }
}

// Needs a world for its frames, and a name of its own because googletest does not allow TEST and
// TEST_F in one suite.
class AudioDecodeTest : public testing_support::WorldFixture {};

TEST_F(AudioDecodeTest, DecodingOffTheMainThreadHandsTheClipBackInAFrame) {
  auto bytes = audio_test::Encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, audio_test::Ramp(1000), 2, 48000);
  auto& owner = scene().AddRoot("Loader");
  auto& gone = scene().AddRoot("Gone");
  std::shared_ptr<AudioClip> got;
  int calls = 0;
  std::thread::id thread;
  AudioClip::DecodeAsync(bytes, "music", owner, [&](std::shared_ptr<AudioClip> clip) {
    got = std::move(clip);
    thread = std::this_thread::get_id();
    ++calls;
  });
  // Three bytes are no sound file; a failed decode still calls back, with null.
  AudioClip::DecodeAsync({1, 2, 3}, "broken", owner, [&](std::shared_ptr<AudioClip> clip) {
    EXPECT_EQ(clip, nullptr);
    ++calls;
  });
  AudioClip::DecodeAsync(bytes, "unwanted", gone,
                         [&](std::shared_ptr<AudioClip>) { ADD_FAILURE() << "owner died"; });
  // The owner dies before a frame has run, so its callback must be dropped whether or not the
  // decode has finished.
  engine::DestroyNow(&gone);
  AudioClip::WaitForDecodes();
  EXPECT_EQ(calls, 0) << "results wait for the main thread's frame";
  Step();
  // The good clip and the broken one; the third result went with its owner.
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Frames(), 1000);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_TRUE(log.Contains("broken", engine::LogLevel::Error));
}

}  // namespace

namespace {

TEST(AudioClipTest, EveryCutOfAnOggFileDecodesOrFailsCleanly) {
  // Two seconds, so that most cuts fall in the audio rather than in the headers.
  auto ogg =
      audio_test::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, audio_test::Sine(96000, 2, 440, 48000), 2, 48000);
  // Most cuts may log errors, so the echo is off for the loop. The checks inside are EXPECT, not
  // ASSERT, so that the line turning it on again is reached.
  engine::Log::SetEchoToStandardError(false);
  int decoded = 0;
  // At most 40 cuts, starting with an empty file: 10000 bytes give steps of 251 and a last cut at
  // 9789. The + 1 keeps the step above zero.
  for (size_t length = 0; length < ogg.size(); length += ogg.size() / 40 + 1) {
    engine::LogCapture log;
    auto clip = AudioClip::Decode(std::span(ogg).first(length), "cut.ogg");
    if (clip)
      ++decoded;
    else
      EXPECT_TRUE(log.Contains("cut.ogg", engine::LogLevel::Error)) << length;
  }
  engine::Log::SetEchoToStandardError(true);
  EXPECT_GT(decoded, 0) << "a file cut late in its audio keeps the sound before the cut";
}

}  // namespace

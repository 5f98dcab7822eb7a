// The score step of the bake: a score file becomes an Ogg Vorbis clip at the common loudness,
// below the peak ceiling, and (for music) looping without a seam. Also the measures the step
// and its tests use to check what they make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace bake {

// Changing how scores sound changes this, which renders every score again.
constexpr const char* kSoundStepVersion = "sound 1";

// Every sound is brought to this gated RMS level, so that music and effects sit at even
// loudness: the mean power of the 400 ms windows (100 ms apart) that lie no more than 10 dB under
// the mean of all windows above -70 dBFS, in dB relative to full scale.
constexpr double kLoudnessTarget = -20.0;
// No sample may reach this (dBFS). The gain aims a little lower so that the encoder's small
// overshoots stay under it too.
constexpr double kPeakCeiling = -1.0;
constexpr double kPeakAim = -1.5;

struct SoundLevels {
  double peak = -200;      // dBFS, the largest sample
  double rms = -200;       // dBFS over the whole sound
  double loudness = -200;  // the gated measure above
  double dc = 0;           // mean sample value, the larger of the two channels
};

// Interleaved stereo at kSoundRate.
SoundLevels MeasureLevels(std::span<const float> stereo);

// At most this much (dB) is taken off a sound's loudest moments to bring it to the target.
constexpr double kMaxLimiting = 6.0;

// Scales to the loudness target plus `level` dB. Where the peak would pass kPeakAim, `limit`
// lets a smooth limiter hold the loudest moments down (by up to kMaxLimiting); otherwise, and
// beyond that, the whole sound is made quieter. Returns the gain applied, in dB.
double Normalise(std::vector<float>& stereo, double level = 0, bool limit = false);

// Holds every sample under `ceiling` dBFS with a gain that falls ahead of a peak and recovers
// smoothly after it.
void Limit(std::vector<float>& stereo, double ceiling);

// The jump across a loop's seam (last frame to first) divided by the largest step between
// neighbouring frames in the 10 ms on either side of it; at most about 1 for a seamless loop.
double SeamRatio(std::span<const float> stereo);
// A loop whose seam jumps more than this fails the bake.
constexpr double kMaxSeamRatio = 1.5;

// Ogg Vorbis of stereo at kSoundRate, written 4096 frames at a time; quality 0..1.
std::string EncodeOgg(std::span<const float> stereo, double quality);
// Decodes what EncodeOgg made (or any stereo sound file) back to interleaved floats.
std::vector<float> DecodeSound(const std::string& bytes, const std::string& name);

struct BakedSound {
  std::string ogg;
  double seconds = 0;
  bool loop = false;
  double gain = 0;     // dB applied by normalising
  SoundLevels levels;  // of the decoded Ogg
  double seam = 0;     // SeamRatio of the decoded Ogg, for loops
};

// Parses, renders, normalises and encodes one score; throws BakeError on a broken score or when
// the result would clip.
BakedSound BakeScoreFile(const std::filesystem::path& file, const std::filesystem::path& soundFont);

}  // namespace bake

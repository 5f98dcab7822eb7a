/*
 * Takes a score from text to an encoded clip, then judges the clip by decoding it again.
 * BakeScoreFile drives the path: parse, render, Normalise, then a loop of EncodeOgg, DecodeSound
 * and MeasureLevels that lowers the samples until the decoded peak fits. Normalise works by
 * repeated measuring and calls Limit for peaks that are too high when limiting is allowed. The
 * codec runs on a byte string in memory through a set of callbacks, so encoding and decoding touch
 * no disk. Samples are interleaved left and right throughout, so a frame is two floats and frame
 * counts are half the vector size.
 */
#include "bake_sound.h"

#include "bake_hash.h"
#include "bake_problem.h"
#include "bake_render.h"
#include "bake_score.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bake {

namespace {

// Counted in frames, so a buffer for one chunk holds twice as many floats. DecodeSound reads in
// the same steps.
constexpr sf_count_t kWriteChunk = 4096;  // one long Vorbis write can crash the sound-file library
constexpr double kMusicQuality = 0.4;
constexpr double kEffectQuality = 0.5;

double Decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }
double PowerDecibels(double power) { return power > 0 ? 10 * std::log10(power) : -200; }

// Sound files in memory, for the sound-file library's virtual input and output.
struct Memory {
  std::string bytes;
  // One position serves both reading and writing, and every callback below works from it.
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}
// Positions before the start are pulled up to 0, but a position past the end is kept, and a later
// write there grows the string to reach it.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* memory = static_cast<Memory*>(user);
  sf_count_t base = whence == SEEK_SET   ? 0
                    : whence == SEEK_CUR ? memory->position
                                         : static_cast<sf_count_t>(memory->bytes.size());
  memory->position = std::max<sf_count_t>(0, base + offset);
  return memory->position;
}
sf_count_t MemoryRead(void* data, sf_count_t count, void* user) {
  auto* memory = static_cast<Memory*>(user);
  sf_count_t size = static_cast<sf_count_t>(memory->bytes.size());
  // Near the end this yields fewer bytes than asked for, and at or past the end 0, which tells the
  // library that the data is over.
  sf_count_t n = std::clamp<sf_count_t>(size - memory->position, 0, count);
  std::memcpy(data, memory->bytes.data() + memory->position, static_cast<size_t>(n));
  memory->position += n;
  return n;
}
sf_count_t MemoryWrite(const void* data, sf_count_t count, void* user) {
  auto* memory = static_cast<Memory*>(user);
  size_t end = static_cast<size_t>(memory->position + count);
  // Grows only when the write passes the end. A write after seeking back replaces bytes in place
  // and keeps what follows them.
  if (memory->bytes.size() < end) memory->bytes.resize(end);
  std::memcpy(memory->bytes.data() + memory->position, data, static_cast<size_t>(count));
  memory->position += count;
  return count;
}
sf_count_t MemoryTell(void* user) { return static_cast<Memory*>(user)->position; }

// The order of the entries is fixed by the library's struct: length, seek, read, write, tell. The
// last argument of sf_open_virtual comes back as `user`, so it must be a Memory that outlives the
// open file.
SF_VIRTUAL_IO kMemoryIo = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};

}  // namespace

// Peak and RMS take both channels together, while the mean offset is summed per channel so that
// opposite offsets can't cancel. An empty sound keeps the defaults of SoundLevels.
SoundLevels MeasureLevels(std::span<const float> stereo) {
  SoundLevels levels;
  size_t frames = stereo.size() / 2;
  if (frames == 0) return levels;
  double peak = 0, power = 0, sum[2] = {0, 0};
  for (size_t i = 0; i < stereo.size(); ++i) {
    double s = stereo[i];
    peak = std::max(peak, std::abs(s));
    power += s * s;
    sum[i % 2] += s;
  }
  levels.peak = Decibels(peak);
  levels.rms = PowerDecibels(power / static_cast<double>(stereo.size()));
  levels.dc = std::max(std::abs(sum[0]), std::abs(sum[1])) / static_cast<double>(frames);

  // A sound shorter than 400 ms is measured as a single window of its own length, so short effects
  // still get a loudness.
  size_t window = std::min<size_t>(frames, kSoundRate * 4 / 10);
  size_t hop = kSoundRate / 10;
  std::vector<double> windows;
  for (size_t start = 0; start + window <= frames; start += hop) {
    double p = 0;
    for (size_t i = start * 2; i < (start + window) * 2; ++i) p += static_cast<double>(stereo[i]) * stereo[i];
    windows.push_back(p / static_cast<double>(window * 2));
  }
  auto gatedMean = [&](double gate) {
    double total = 0;
    int count = 0;
    for (double p : windows) {
      if (p > gate) total += p, ++count;
    }
    return count > 0 ? total / count : 0.0;
  };
  // The first pass drops near silence, and the second drops windows under a tenth of the first
  // mean, which is 10 dB. With window powers 0.01, 0.01 and 0.0001 the first mean is 0.0067, the
  // gate 0.00067, and the quiet window falls out, leaving 0.01 or -20 dB.
  double absolute = gatedMean(std::pow(10.0, -70 / 10.0));
  levels.loudness = PowerDecibels(absolute > 0 ? gatedMean(absolute * 0.1) : 0.0);
  return levels;
}

void Limit(std::vector<float>& stereo, double ceiling) {
  size_t frames = stereo.size() / 2;
  float threshold = static_cast<float>(std::pow(10.0, ceiling / 20));
  // The gain each frame would need by itself: with a threshold of 0.841, a frame peaking at 1.2
  // needs about 0.70. Both channels share the gain, so the stereo balance doesn't shift.
  std::vector<float> need(frames, 1.0f);
  for (size_t f = 0; f < frames; ++f) {
    float peak = std::max(std::abs(stereo[f * 2]), std::abs(stereo[f * 2 + 1]));
    if (peak > threshold) need[f] = threshold / peak;
  }
  // Each frame takes the lowest gain needed within twice the look-ahead around it, recovers
  // slowly, and is then averaged over the look-ahead: every average stays at or under what its
  // own frame needs, so no sample passes the ceiling, and the gain never jumps.
  size_t ahead = kSoundRate * 2 / 1000;
  std::vector<float> lowest(frames);
  for (size_t f = 0; f < frames; ++f) {
    size_t from = f >= 2 * ahead ? f - 2 * ahead : 0, to = std::min(frames, f + 2 * ahead + 1);
    lowest[f] = *std::min_element(need.begin() + static_cast<std::ptrdiff_t>(from),
                                  need.begin() + static_cast<std::ptrdiff_t>(to));
  }
  // The distance to full gain shrinks to about 37% every 80 ms: a gain held at 0.5 is back at
  // about 0.82 after that time.
  float recovery = static_cast<float>(std::exp(-1.0 / (0.08 * kSoundRate)));
  float held = 1;
  for (size_t f = 0; f < frames; ++f) {
    // The minimum lets the gain drop at once but rise only at the recovery rate.
    held = std::min(lowest[f], 1 - (1 - held) * recovery);
    lowest[f] = held;
  }
  // A running sum over the frames from f - ahead to f + ahead, which saves adding up the whole
  // window for each frame. It starts with frames 0 to ahead, and `count` grows until the window no
  // longer reaches before the start.
  double sum = 0;
  size_t count = 0;
  auto value = [&](size_t f) { return f < frames ? static_cast<double>(lowest[f]) : 1.0; };
  for (size_t f = 0; f <= ahead; ++f) sum += value(f), ++count;
  for (size_t f = 0; f < frames; ++f) {
    float gain = static_cast<float>(sum / static_cast<double>(count));
    stereo[f * 2] *= gain;
    stereo[f * 2 + 1] *= gain;
    sum += value(f + ahead + 1), ++count;
    if (f >= ahead) sum -= value(f - ahead), --count;
  }
}

double Normalise(std::vector<float>& stereo, double level, bool limit) {
  SoundLevels levels = MeasureLevels(stereo);
  // Nothing passed the gate, so no gain could reach the target, and the samples stay untouched.
  if (levels.loudness <= -200) return 0;
  double target = kLoudnessTarget + level;
  // A short pluck carries most of its power in its first milliseconds; the limiter may take up
  // to kMaxLimiting off those so that it can sound as loud as the rest.
  double most = kPeakAim - levels.peak + (limit ? kMaxLimiting : 0);
  // With a peak of -10 and a loudness of -30, the target of -20 asks for 10 dB. Without the
  // limiter the peak allows only 8.5 and the sound stays quieter; with it up to 14.5 is allowed
  // and the full 10 is used.
  double gain = std::min(target - levels.loudness, most);
  std::vector<float> original = stereo;
  // The gate counts quiet windows once they are loud enough, and limiting takes some loudness
  // away: measure again and correct until the target holds.
  for (int pass = 0; pass < 4; ++pass) {
    // Each pass starts from the unscaled samples, so gains don't pile up and a sound is never
    // limited twice.
    stereo = original;
    float factor = static_cast<float>(std::pow(10.0, gain / 20));
    for (float& s : stereo) s *= factor;
    SoundLevels now = MeasureLevels(stereo);
    if (now.peak > kPeakAim) {
      if (limit) {
        Limit(stereo, kPeakAim);
      } else {
        float down = static_cast<float>(std::pow(10.0, (kPeakAim - now.peak) / 20));
        for (float& s : stereo) s *= down;
        gain += kPeakAim - now.peak;
        // Lowers the cap too, so that the loudness correction below can't raise the gain back to
        // where the peak was too high.
        most = std::min(most, gain);
      }
      now = MeasureLevels(stereo);
    }
    double error = target - now.loudness;
    double next = std::min(gain + error, most);
    // Stops within 0.05 dB of the target, or when the gain can hardly move because `most` holds
    // it.
    if (std::abs(error) < 0.05 || std::abs(next - gain) < 0.05) break;
    gain = next;
  }
  return gain;
}

double SeamRatio(std::span<const float> stereo) {
  size_t frames = stereo.size() / 2;
  size_t around = std::min<size_t>(frames / 2, kSoundRate / 100);
  // Too few frames to have a step beside the seam to compare with, so the sound counts as
  // seamless.
  if (around < 2) return 0;
  auto at = [&](size_t frame, int c) { return static_cast<double>(stereo[(frame % frames) * 2 + c]); };
  double jump = 0, neighbourhood = 0;
  for (int c = 0; c < 2; ++c) {
    jump = std::max(jump, std::abs(at(0, c) - at(frames - 1, c)));
    for (size_t k = 1; k < around; ++k) {
      neighbourhood = std::max(neighbourhood, std::abs(at(k, c) - at(k - 1, c)));
      neighbourhood = std::max(neighbourhood, std::abs(at(frames - k, c) - at(frames - k - 1, c)));
    }
  }
  // A jump of 0.04 beside steps of at most 0.02 gives 2. A jump between flat stretches gives a
  // huge ratio instead of a division by zero, and no jump at all gives 0.
  return neighbourhood > 0 ? jump / neighbourhood : (jump > 0 ? 1e9 : 0);
}

std::string EncodeOgg(std::span<const float> stereo, double quality) {
  Memory memory;
  SF_INFO info{};
  info.samplerate = kSoundRate;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open_virtual(&kMemoryIo, SFM_WRITE, &info, &memory);
  if (!file) throw BakeError("", 0, fmt::format("the Vorbis encoder cannot start: {}", sf_strerror(nullptr)));
  // Has to come before the first write, since the encoder is set up with its quality by then.
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  sf_count_t frames = static_cast<sf_count_t>(stereo.size() / 2);
  for (sf_count_t at = 0; at < frames; at += kWriteChunk) {
    sf_count_t count = std::min(kWriteChunk, frames - at);
    if (sf_writef_float(file, stereo.data() + at * 2, count) != count) {
      // The message is copied out first, because closing frees the handle it is read from.
      std::string error = sf_strerror(file);
      sf_close(file);
      throw BakeError("", 0, fmt::format("the Vorbis encoder failed: {}", error));
    }
  }
  // Closing writes out what the encoder still holds, so the bytes are complete only after this.
  sf_close(file);
  return std::move(memory.bytes);
}

std::vector<float> DecodeSound(const std::string& bytes, const std::string& name) {
  Memory memory{bytes, 0};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&kMemoryIo, SFM_READ, &info, &memory);
  if (!file) throw BakeError(name, 0, fmt::format("cannot be decoded: {}", sf_strerror(nullptr)));
  if (info.channels != 2) {
    sf_close(file);
    throw BakeError(name, 0, "is not stereo");
  }
  std::vector<float> samples;
  std::vector<float> chunk(kWriteChunk * 2);
  for (;;) {
    sf_count_t n = sf_readf_float(file, chunk.data(), kWriteChunk);
    if (n <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * 2);
  }
  sf_close(file);
  return samples;
}

BakedSound BakeScoreFile(const std::filesystem::path& file, const std::filesystem::path& soundFont) {
  Score score = ParseScore(ReadFile(file), file.string());
  std::vector<float> samples = RenderScore(score, soundFont);
  if (samples.empty()) throw BakeError(file.string(), 0, "the score makes no sound");
  BakedSound baked;
  baked.loop = score.loop;
  baked.seconds = static_cast<double>(samples.size() / 2) / kSoundRate;
  // The limiter is off for loops: its gain doesn't carry over from the last frame to the first, so
  // it could differ on the two sides of the seam.
  baked.gain = Normalise(samples, score.level, !score.loop);
  // Only a negative quality picks a default; 0 is a valid choice and is kept.
  double quality = score.quality >= 0 ? score.quality : score.loop ? kMusicQuality : kEffectQuality;
  // The encoder may overshoot the peak a little; check what a player will decode.
  for (int attempt = 0;; ++attempt) {
    baked.ogg = EncodeOgg(samples, quality);
    std::vector<float> decoded = DecodeSound(baked.ogg, file.string());
    baked.levels = MeasureLevels(decoded);
    // Checked before the peak and without a retry, since making the whole loop quieter leaves this
    // ratio as it is.
    if (score.loop) baked.seam = SeamRatio(decoded);
    if (score.loop && baked.seam > kMaxSeamRatio)
      throw BakeError(
          file.string(), 0,
          fmt::format("the loop jumps at its seam ({:.2f} times the largest step beside it)", baked.seam));
    if (baked.levels.peak < kPeakCeiling) break;
    if (attempt == 3)
      throw BakeError(file.string(), 0,
                      fmt::format("peaks at {:.2f} dBFS after encoding", baked.levels.peak));
    // A decoded peak of -0.9 dBFS gives -0.6 dB, a factor of about 0.93. The samples keep the
    // reductions of earlier attempts, so `gain` adds them up; the fourth encoding that still
    // reaches the ceiling fails the bake.
    double lower = kPeakAim - baked.levels.peak;
    float factor = static_cast<float>(std::pow(10.0, lower / 20));
    for (float& s : samples) s *= factor;
    baked.gain += lower;
  }
  return baked;
}

}  // namespace bake

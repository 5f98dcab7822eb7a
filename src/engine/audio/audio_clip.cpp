#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// libsndfile reads from memory through these callbacks.
struct MemoryFile {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t position;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
  sf_count_t target = base + offset;
  if (target < 0 || target > file->size) return -1;
  file->position = target;
  return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  sf_count_t n = std::clamp<sf_count_t>(file->size - file->position, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, file->data + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// A sample as the clip keeps it: 16 bits, as music is mastered, half the room of a float. A float
// file can hold values no mixer should see; they are kept silent.
int16_t ToPcm(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::lrint(value * AudioClip::kPcmScale), -32768L, 32767L));
}

// Appends `frames` frames of any channel layout as stereo: mono is centred on both sides at full
// level, and a layout of more than two channels keeps its front pair.
template <class Sample, class Convert>
void AppendStereo(std::vector<Sample>& stereo, const float* samples, size_t frames, int channels,
                  Convert convert) {
  const size_t start = stereo.size();
  stereo.resize(start + frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const float* in = samples + i * static_cast<size_t>(channels);
    stereo[start + 2 * i] = convert(in[0]);
    stereo[start + 2 * i + 1] = convert(channels > 1 ? in[1] : in[0]);
  }
}

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Converts stereo frames from `rate` to the mixer's rate with a windowed-sinc filter: 32 taps,
// a Blackman window, and the cutoff at the lower of the two Nyquist frequencies, so that
// neither a rise nor a fall in rate adds aliasing. The kernel is tabled for 1024 fractional
// phases; a phase is off by at most 1/2048 of a sample.
std::vector<int16_t> Resample(const std::vector<float>& stereo, int rate) {
  const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
  if (rate == AudioClip::kRate || frames == 0) {
    std::vector<int16_t> same(stereo.size());
    std::transform(stereo.begin(), stereo.end(), same.begin(), ToPcm);
    return same;
  }
  constexpr int kTaps = 32;
  constexpr int kHalf = kTaps / 2;
  constexpr int kPhases = 1024;
  const double step = static_cast<double>(rate) / AudioClip::kRate;
  const double cutoff = std::min(1.0, 1.0 / step) * 0.97;  // a little below Nyquist for the window's slope
  std::vector<float> table(static_cast<size_t>((kPhases + 1) * kTaps));
  for (int p = 0; p <= kPhases; ++p) {
    const double frac = static_cast<double>(p) / kPhases;
    double sum = 0;
    float* row = table.data() + static_cast<ptrdiff_t>(p) * kTaps;
    for (int j = 0; j < kTaps; ++j) {
      const double x = (j - kHalf + 1) - frac;  // distance from the output point, in input samples
      const double sinc = x == 0 ? 1.0 : std::sin(M_PI * cutoff * x) / (M_PI * cutoff * x);
      const double w = (x + kHalf) / kTaps;  // 0 to 1 across the window
      const double blackman = 0.42 - 0.5 * std::cos(2 * M_PI * w) + 0.08 * std::cos(4 * M_PI * w);
      row[j] = static_cast<float>(sinc * std::max(blackman, 0.0));
      sum += row[j];
    }
    for (int j = 0; j < kTaps; ++j) row[j] = static_cast<float>(row[j] / sum);  // unity gain at DC
  }
  const auto outFrames = static_cast<int64_t>(std::ceil(static_cast<double>(frames) / step));
  std::vector<int16_t> out(static_cast<size_t>(outFrames) * 2);
  for (int64_t i = 0; i < outFrames; ++i) {
    const double x = static_cast<double>(i) * step;
    const auto k = static_cast<int64_t>(x);
    const auto phase = static_cast<int>(std::lround((x - static_cast<double>(k)) * kPhases));
    const float* row = table.data() + static_cast<ptrdiff_t>(phase) * kTaps;
    float left = 0, right = 0;
    const int64_t first = k - kHalf + 1;
    if (first >= 0 && first + kTaps <= frames) {
      const float* in = stereo.data() + first * 2;
      for (int j = 0; j < kTaps; ++j) {
        left += in[2 * j] * row[j];
        right += in[2 * j + 1] * row[j];
      }
    } else {
      // Near the ends the first and last frames stand in for what lies beyond.
      for (int j = 0; j < kTaps; ++j) {
        const int64_t at = std::clamp<int64_t>(first + j, 0, frames - 1);
        left += stereo[static_cast<size_t>(at * 2)] * row[j];
        right += stereo[static_cast<size_t>(at * 2 + 1)] * row[j];
      }
    }
    out[static_cast<size_t>(i * 2)] = ToPcm(left);
    out[static_cast<size_t>(i * 2 + 1)] = ToPcm(right);
  }
  return out;
}

// The sound-file library leaks part of its Vorbis set-up when a stream's three header packets
// are cut short, so such a stream is refused before it gets there. Anything that is not Ogg
// Vorbis passes; the library judges it.
bool VorbisHeadersComplete(std::span<const uint8_t> bytes) {
  auto isPage = [&](size_t at) {
    return at + 27 <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0;
  };
  if (!isPage(0)) return true;
  const size_t firstData = 27 + static_cast<size_t>(bytes[26]);
  if (firstData + 7 > bytes.size() || std::memcmp(bytes.data() + firstData, "\x01vorbis", 7) != 0) {
    return firstData + 7 <= bytes.size();  // another codec in Ogg passes; a cut first page does not
  }
  uint32_t serial;
  std::memcpy(&serial, bytes.data() + 14, 4);
  int packets = 0;
  for (size_t at = 0; isPage(at);) {
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) return false;
    size_t body = 0;
    uint32_t pageSerial;
    std::memcpy(&pageSerial, bytes.data() + at + 14, 4);
    for (size_t k = 0; k < segments; ++k) {
      const uint8_t lacing = bytes[at + 27 + k];
      body += lacing;
      if (lacing < 255 && pageSerial == serial && at + 27 + segments + body <= bytes.size() && ++packets == 3)
        return true;
    }
    at += 27 + segments + body;
  }
  return false;
}

constexpr int kMaxChannels = 64;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereo, int sourceChannels, int sourceRate)
    : name_(std::move(name)),
      samples_(std::move(stereo)),
      sourceChannels_(sourceChannels),
      sourceRate_(sourceRate) {}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name) {
  if (bytes.empty()) {
    Log::Errorf("Audio clip '{}' could not be decoded: no data.", name);
    return nullptr;
  }
  if (!VorbisHeadersComplete(bytes)) {
    Log::Errorf("Audio clip '{}' could not be decoded: its Ogg Vorbis headers are cut short.", name);
    return nullptr;
  }
  MemoryFile memory{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!file) {
    Log::Errorf("Audio clip '{}' could not be decoded: {}", name, sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate ||
      info.samplerate > kMaxRate) {
    Log::Errorf("Audio clip '{}' could not be decoded: {} channels at {} Hz.", name, info.channels,
                info.samplerate);
    sf_close(file);
    return nullptr;
  }

  // Read in chunks rather than trusting the header's length: a damaged header may claim anything.
  // At the mixer's rate each chunk goes straight into the clip's 16-bit stereo; at another rate the
  // whole sound is gathered as stereo floats for the resampler.
  constexpr sf_count_t kChunk = 8192;
  const bool atMixerRate = info.samplerate == kRate;
  std::vector<int16_t> pcm;
  std::vector<float> stereo;
  // The header's length only sizes the room made at the start, and only up to a few minutes of
  // stereo: a theme read into a growing buffer would be copied again and again.
  constexpr sf_count_t kLargestHint = sf_count_t{1} << 24;
  if (info.frames > 0) {
    const auto room = static_cast<size_t>(std::min(info.frames, kLargestHint / 2) * 2);
    atMixerRate ? pcm.reserve(room) : stereo.reserve(room);
  }
  std::vector<float> chunk(static_cast<size_t>(kChunk * info.channels));
  for (;;) {
    sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
    if (got <= 0) break;
    if (atMixerRate) {
      AppendStereo(pcm, chunk.data(), static_cast<size_t>(got), info.channels, ToPcm);
    } else {
      AppendStereo(stereo, chunk.data(), static_cast<size_t>(got), info.channels, Finite);
    }
  }
  int error = sf_error(file);
  std::string errorText = error ? sf_strerror(file) : "";
  sf_close(file);
  if (error) {
    Log::Errorf("Audio clip '{}' could not be decoded: {}", name, errorText);
    return nullptr;
  }
  if (pcm.empty() && stereo.empty()) {
    Log::Errorf("Audio clip '{}' could not be decoded: it holds no sound.", name);
    return nullptr;
  }
  if (!atMixerRate) {
    pcm = Resample(stereo, info.samplerate);
  } else {
    pcm.shrink_to_fit();
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples,
                                                  int channels, int rate) {
  if (channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate) {
    Log::Errorf("Audio clip '{}' not made: {} channels at {} Hz.", name, channels, rate);
    return nullptr;
  }
  std::vector<float> stereo;
  AppendStereo(stereo, samples.data(), samples.size() / static_cast<size_t>(channels), channels, Finite);
  return std::make_shared<AudioClip>(std::move(name), Resample(stereo, rate), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::Clone(std::string newName) const {
  return std::make_shared<AudioClip>(std::move(newName), samples_, sourceChannels_, sourceRate_);
}

}  // namespace engine

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"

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

// Converts `frames` frames of any channel layout to stereo: mono is centred on both sides at full
// level, and a layout of more than two channels keeps its front pair.
template <class Sample, class Convert>
void ToStereo(Sample* stereo, const float* samples, size_t frames, int channels, Convert convert) {
  for (size_t i = 0; i < frames; ++i) {
    const float* in = samples + i * static_cast<size_t>(channels);
    stereo[2 * i] = convert(in[0]);
    stereo[2 * i + 1] = convert(channels > 1 ? in[1] : in[0]);
  }
}

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Converts stereo frames from `rate` to the mixer's rate with a windowed-sinc filter: 32 taps,
// a Blackman window, and the cutoff at the lower of the two Nyquist frequencies, so that
// neither a rise nor a fall in rate adds aliasing. The kernel is tabled for 1024 fractional
// phases; a phase is off by at most 1/2048 of a sample. Input comes a chunk at a time and only
// the frames the next outputs still reach are held, so a long sound is never held twice.
class Resampler {
 public:
  Resampler(int rate, std::vector<int16_t>& out) : out_(out) {
    step_ = static_cast<double>(rate) / AudioClip::kRate;
    const double cutoff = std::min(1.0, 1.0 / step_) * 0.97;  // a little below Nyquist for the window's slope
    table_.resize(static_cast<size_t>((kPhases + 1) * kTaps));
    for (int p = 0; p <= kPhases; ++p) {
      const double frac = static_cast<double>(p) / kPhases;
      double sum = 0;
      float* row = table_.data() + static_cast<ptrdiff_t>(p) * kTaps;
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
  }

  // Takes stereo frames, already finite.
  void Push(const float* stereo, size_t frames) {
    held_.insert(held_.end(), stereo, stereo + frames * 2);
    // Every output whose window lies wholly inside what has come so far.
    for (;;) {
      const int64_t k = InputAt(next_);
      if (k + kHalf >= base_ + HeldFrames()) break;
      Emit(k, base_ + HeldFrames());
    }
    // What no later output reaches is let go.
    const int64_t keepFrom = std::max<int64_t>(InputAt(next_) - kHalf + 1, 0);
    if (keepFrom > base_) {
      const auto drop = static_cast<size_t>(std::min(keepFrom - base_, HeldFrames()));
      held_.erase(held_.begin(), held_.begin() + static_cast<ptrdiff_t>(drop * 2));
      base_ += static_cast<int64_t>(drop);
    }
  }

  // The last outputs, with the last frame standing in for what lies beyond.
  void Finish() {
    const int64_t total = base_ + HeldFrames();
    if (total == 0) return;
    const auto outFrames = static_cast<int64_t>(std::ceil(static_cast<double>(total) / step_));
    while (next_ < outFrames) Emit(InputAt(next_), total);
  }

 private:
  static constexpr int kTaps = 32;
  static constexpr int kHalf = kTaps / 2;
  static constexpr int kPhases = 1024;

  int64_t HeldFrames() const { return static_cast<int64_t>(held_.size() / 2); }
  int64_t InputAt(int64_t output) const { return static_cast<int64_t>(static_cast<double>(output) * step_); }

  // Output `next_`, from input frames up to `total` (exclusive); near the ends the first and last
  // frames stand in for what lies beyond.
  void Emit(int64_t k, int64_t total) {
    const double x = static_cast<double>(next_) * step_;
    const auto phase = static_cast<int>(std::lround((x - static_cast<double>(k)) * kPhases));
    const float* row = table_.data() + static_cast<ptrdiff_t>(phase) * kTaps;
    float left = 0, right = 0;
    const int64_t first = k - kHalf + 1;
    if (first >= base_ && first + kTaps <= total) {
      const float* in = held_.data() + (first - base_) * 2;
      for (int j = 0; j < kTaps; ++j) {
        left += in[2 * j] * row[j];
        right += in[2 * j + 1] * row[j];
      }
    } else {
      for (int j = 0; j < kTaps; ++j) {
        const int64_t at = std::clamp<int64_t>(first + j, 0, total - 1) - base_;
        left += held_[static_cast<size_t>(at * 2)] * row[j];
        right += held_[static_cast<size_t>(at * 2 + 1)] * row[j];
      }
    }
    out_.push_back(ToPcm(left));
    out_.push_back(ToPcm(right));
    ++next_;
  }

  std::vector<int16_t>& out_;
  std::vector<float> table_;
  double step_ = 1;
  std::vector<float> held_;  // stereo input frames from `base_` on
  int64_t base_ = 0;
  int64_t next_ = 0;  // the next output frame
};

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

// The room to make for `frames` frames of stereo at the mixer's rate. The header's length only
// sizes the room made at the start, and only up to twenty minutes: a damaged header may claim
// anything.
size_t RoomFor(double frames) {
  constexpr double kLargest = 20.0 * 60 * AudioClip::kRate;
  // Two frames more than the length, so that rounding never makes the vector grow at the end.
  return (static_cast<size_t>(std::ceil(std::clamp(frames, 0.0, kLargest))) + 2) * 2;
}

}  // namespace

std::optional<DecodedSound> DecodeSound(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) {
    Log::Errorf("Audio clip '{}' could not be decoded: no data.", name);
    return std::nullopt;
  }
  if (!VorbisHeadersComplete(bytes)) {
    Log::Errorf("Audio clip '{}' could not be decoded: its Ogg Vorbis headers are cut short.", name);
    return std::nullopt;
  }
  MemoryFile memory{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!file) {
    Log::Errorf("Audio clip '{}' could not be decoded: {}", name, sf_strerror(nullptr));
    return std::nullopt;
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate ||
      info.samplerate > kMaxRate) {
    Log::Errorf("Audio clip '{}' could not be decoded: {} channels at {} Hz.", name, info.channels,
                info.samplerate);
    sf_close(file);
    return std::nullopt;
  }

  // Read in chunks rather than trusting the header's length, each converted at once into the
  // clip's 16-bit stereo (through the resampler at another rate), into room made for the length
  // the header gives: a theme read into a growing buffer would be copied again and again.
  constexpr sf_count_t kChunk = 8192;
  const bool atMixerRate = info.samplerate == AudioClip::kRate;
  DecodedSound sound{{}, info.channels, info.samplerate};
  std::vector<int16_t>& pcm = sound.stereo;
  if (info.frames > 0)
    pcm.reserve(RoomFor(static_cast<double>(info.frames) * AudioClip::kRate / info.samplerate));
  std::optional<Resampler> resampler;
  if (!atMixerRate) resampler.emplace(info.samplerate, pcm);
  std::vector<float> chunk(static_cast<size_t>(kChunk * info.channels));
  std::vector<float> stereo(atMixerRate ? 0 : static_cast<size_t>(kChunk * 2));
  sf_count_t read = 0;
  for (;;) {
    sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
    if (got <= 0) break;
    read += got;
    const auto frames = static_cast<size_t>(got);
    if (atMixerRate) {
      const size_t at = pcm.size();
      pcm.resize(at + frames * 2);
      ToStereo(pcm.data() + at, chunk.data(), frames, info.channels, ToPcm);
    } else {
      ToStereo(stereo.data(), chunk.data(), frames, info.channels, Finite);
      resampler->Push(stereo.data(), frames);
    }
  }
  int error = sf_error(file);
  std::string errorText = error ? sf_strerror(file) : "";
  sf_close(file);
  if (error) {
    Log::Errorf("Audio clip '{}' could not be decoded: {}", name, errorText);
    return std::nullopt;
  }
  if (read == 0) {
    Log::Errorf("Audio clip '{}' could not be decoded: it holds no sound.", name);
    return std::nullopt;
  }
  if (resampler) resampler->Finish();
  // A header that claimed far more than came is not left holding the room; a little is kept
  // rather than copying the whole sound.
  if (pcm.capacity() - pcm.size() > pcm.size() / 64) pcm.shrink_to_fit();
  return sound;
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereo, int sourceChannels, int sourceRate,
                     std::shared_ptr<const std::vector<uint8_t>> stored)
    : name_(std::move(name)),
      frames_(static_cast<int64_t>(stereo.size() / kChannels)),
      sourceChannels_(sourceChannels),
      sourceRate_(sourceRate),
      stored_(std::move(stored)) {
  samples_ = std::make_shared<const std::vector<int16_t>>(std::move(stereo));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name) {
  auto sound = DecodeSound(bytes, name);
  if (!sound) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(sound->stereo), sound->sourceChannels,
                                     sound->sourceRate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples,
                                                  int channels, int rate) {
  if (channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate) {
    Log::Errorf("Audio clip '{}' not made: {} channels at {} Hz.", name, channels, rate);
    return nullptr;
  }
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  std::vector<int16_t> pcm;
  if (rate == kRate) {
    pcm.resize(frames * 2);
    ToStereo(pcm.data(), samples.data(), frames, channels, ToPcm);
  } else {
    pcm.reserve(RoomFor(static_cast<double>(frames) * kRate / rate));
    Resampler resampler(rate, pcm);
    std::vector<float> stereo(frames * 2);
    ToStereo(stereo.data(), samples.data(), frames, channels, Finite);
    resampler.Push(stereo.data(), frames);
    resampler.Finish();
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::FromStored(std::vector<uint8_t> bytes, std::string name) {
  if (bytes.empty()) {
    Log::Errorf("Audio clip '{}' not made: no data.", name);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>(), 0, 0,
                                          std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
  clip->UnloadAudioData();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Clone(std::string newName) const {
  std::vector<int16_t> copy(Samples().begin(), Samples().end());
  auto clip =
      std::make_shared<AudioClip>(std::move(newName), std::move(copy), sourceChannels_, sourceRate_, stored_);
  // A copy of a clip whose samples are let go has the same length, and gets them the same way.
  if (!samples_) clip->UnloadAudioData();
  clip->frames_ = frames_;
  return clip;
}

// ---- letting the samples go ------------------------------------------------------------------------

bool AudioClip::UnloadAudioData() {
  if (!stored_) {
    Log::Warningf("Audio clip '{}' keeps no stored bytes: its samples stay.", name_);
    return false;
  }
  samples_.reset();
  state_ = DataState::Unloaded;
  ++generation_;
  waiters_.clear();
  return true;
}

void AudioClip::WhenLoaded(const Living& owner, std::function<void()> then) {
  if (!then) return;
  if (state_ == DataState::Loaded) {
    then();
    return;
  }
  waiters_.push_back({owner.Life(), std::move(then)});
}

void AudioClip::Arrive(uint32_t generation, std::vector<int16_t> samples, int sourceChannels,
                       int sourceRate) {
  if (generation != generation_ || state_ != DataState::Loading) return;  // let go again meanwhile
  auto waiters = std::move(waiters_);
  waiters_.clear();
  if (samples.empty()) {
    state_ = DataState::Unloaded;  // the error is logged; a later load may try again
    return;
  }
  frames_ = static_cast<int64_t>(samples.size() / kChannels);
  sourceChannels_ = sourceChannels;
  sourceRate_ = sourceRate;
  samples_ = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  state_ = DataState::Loaded;
  for (auto& waiter : waiters) {
    auto alive = waiter.owner.lock();
    if (alive && alive->alive) waiter.then();
  }
}

}  // namespace engine

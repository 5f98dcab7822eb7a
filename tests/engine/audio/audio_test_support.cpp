/*
 * Encodes float samples into sound files held in memory, and makes the ramps and sines that audio
 * tests decode or play. Encode gives libsndfile a set of callbacks that treat one Growing buffer
 * as a file; they reach it through the user pointer and share its position. The file is complete
 * only after sf_close, so the bytes are taken after that. The MixerTest helpers pull interleaved
 * stereo by hand and build clips from the same ramp.
 */
#include "audio_test_support.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio_test {

namespace {

struct Growing {
  std::vector<uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<Growing*>(user)->bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* g = static_cast<Growing*>(user);
  sf_count_t base = whence == SEEK_CUR ? g->position : whence == SEEK_END ? Length(user) : 0;
  // A position before the start is refused and leaves the old one in place; one past the end is
  // accepted.
  if (base + offset < 0) return -1;
  g->position = base + offset;
  return g->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* g = static_cast<Growing*>(user);
  // After a seek past the end the remainder is negative, and the clamp turns it into a read of 0
  // bytes.
  sf_count_t n = std::clamp<sf_count_t>(Length(user) - g->position, 0, count);
  if (n > 0) std::memcpy(out, g->bytes.data() + g->position, static_cast<size_t>(n));
  g->position += n;
  return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user) {
  auto* g = static_cast<Growing*>(user);
  auto end = static_cast<size_t>(g->position + count);
  // Grows only when the write passes the end, so going back to rewrite a header keeps what follows
  // it.
  if (g->bytes.size() < end) g->bytes.resize(end);
  std::memcpy(g->bytes.data() + g->position, data, static_cast<size_t>(count));
  g->position += count;
  return count;
}

sf_count_t Tell(void* user) { return static_cast<Growing*>(user)->position; }

}  // namespace

std::vector<uint8_t> Encode(int format, std::span<const float> samples, int channels, int rate) {
  Growing out;
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  if (!file) {
    ADD_FAILURE() << "cannot encode: " << sf_strerror(nullptr);
    return {};
  }
  // Small chunks: one long Vorbis write is known to crash the library.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  for (sf_count_t at = 0; at < frames; at += 4096) {
    // 5000 frames go out as 4096 and then 904.
    sf_count_t n = std::min<sf_count_t>(4096, frames - at);
    sf_writef_float(file, samples.data() + at * channels, n);
  }
  sf_close(file);
  return out.bytes;
}

std::vector<float> Ramp(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    samples[2 * static_cast<size_t>(i)] = 0.001f + 1e-5f * static_cast<float>(i);
    samples[2 * static_cast<size_t>(i) + 1] = -samples[2 * static_cast<size_t>(i)];
  }
  return samples;
}

std::vector<float> Sine(int frames, int channels, double hertz, int rate, float amplitude) {
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // Computed once a frame, so that the channels are identical.
    auto v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i * channels + c)] = v;
  }
  return samples;
}

std::vector<float> MixerTest::Pull(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer().Pull(out.data(), frames);
  return out;
}

std::shared_ptr<engine::AudioClip> MixerTest::RampClip(int frames, const char* name) {
  return engine::AudioClip::FromSamples(name, Ramp(frames), 2);
}

}  // namespace audio_test

// A sound ready to mix: decoded PCM as interleaved 16-bit stereo at the mixer's rate (a minute and a
// half of music is 17 MB, where floats took twice that). Clips are
// shared (std::shared_ptr); the mixer keeps playing clips alive and lets its references go on
// the main thread only, so the last release of a clip never happens on the audio thread.
#pragma once

#include "engine/core/weak.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kRate = 48000;  // the mixer's rate; every clip is converted to it
  static constexpr int kChannels = 2;  // every clip is stored as stereo
  // A stored sample divided by this is its value: full scale is one.
  static constexpr float kPcmScale = 32768.0f;

  // Decodes Ogg Vorbis or WAV (anything the sound-file library reads) from memory, converted to
  // stereo at the mixer's rate. Damaged or empty data logs an error naming the clip and gives null.
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);

  // Decodes off the main thread: long music takes far longer to decode than a frame lasts. `done`
  // runs on the main thread in a later frame's event step with the clip (null on failure); it is
  // dropped when its owner has died by then.
  static void DecodeAsync(std::vector<uint8_t> bytes, std::string name, const Living& owner,
                          std::function<void(std::shared_ptr<AudioClip>)> done);
  // Decode jobs queued or running; for loading screens and tests.
  static int PendingDecodes();
  // Blocks until every queued decode has been handed to the main thread; for tools and tests,
  // never for a frame.
  static void WaitForDecodes();

  // A clip from samples already in memory: `channels` interleaved channels at `rate` Hz,
  // converted like decoded data.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples,
                                                int channels, int rate = kRate);

  // A full copy of the samples under another name.
  std::shared_ptr<AudioClip> Clone(std::string newName) const;

  const std::string& Name() const { return name_; }
  // Length in sample frames (one frame holds a sample of each channel).
  int64_t Frames() const { return static_cast<int64_t>(samples_.size() / kChannels); }
  double Length() const { return static_cast<double>(Frames()) / kRate; }
  int Channels() const { return kChannels; }
  // The channel count and rate of the data the clip was made from.
  int SourceChannels() const { return sourceChannels_; }
  int SourceRate() const { return sourceRate_; }
  // Interleaved left, right, as stored; `Sample` gives one as the mixer hears it.
  std::span<const int16_t> Samples() const { return samples_; }
  float Sample(size_t index) const { return static_cast<float>(samples_[index]) / kPcmScale; }

  AudioClip(std::string name, std::vector<int16_t> stereo, int sourceChannels, int sourceRate);

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int sourceChannels_;
  int sourceRate_;
};

// Shuts the decoding worker down: queued jobs are dropped, a running one finishes. Part of the
// engine's shutdown.
void ShutdownAudioDecoding();

}  // namespace engine

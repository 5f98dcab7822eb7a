// A sound ready to mix: decoded PCM as interleaved 16-bit stereo at the mixer's rate (a minute and a
// half of music is 17 MB, where floats took twice that). Clips are
// shared (std::shared_ptr); the mixer keeps playing clips alive and lets its references go on
// the main thread only, so the last release of a clip never happens on the audio thread.
//
// A clip that keeps its stored bytes (Ogg Vorbis is a twelfth of the samples' size) can let its
// samples go and decode them again later, off the main thread:
//
//   theme->UnloadAudioData();   // before something that needs the memory
//   theme->LoadAudioData();     // afterwards; a source told to play it starts once it is back
#pragma once

#include "engine/core/weak.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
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
  // dropped when its owner has died by then. With `keepStored` the clip keeps `bytes`, so that it
  // can let its samples go and get them back (UnloadAudioData, LoadAudioData).
  static void DecodeAsync(std::vector<uint8_t> bytes, std::string name, const Living& owner,
                          std::function<void(std::shared_ptr<AudioClip>)> done, bool keepStored = false);
  // Decode jobs queued or running; for loading screens and tests.
  static int PendingDecodes();
  // Blocks until every queued decode has been handed to the main thread; for tools and tests,
  // never for a frame.
  static void WaitForDecodes();

  // A clip from samples already in memory: `channels` interleaved channels at `rate` Hz,
  // converted like decoded data.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples,
                                                int channels, int rate = kRate);

  // A clip of stored bytes (as DecodeAsync would keep them) whose samples are not decoded yet: its
  // length is 0 and its source's layout unknown until a load (LoadAudioData, or a source told to
  // play it) brings them. Null, with an error, for no bytes.
  static std::shared_ptr<AudioClip> FromStored(std::vector<uint8_t> bytes, std::string name);

  // A full copy of the samples under another name.
  std::shared_ptr<AudioClip> Clone(std::string newName) const;

  const std::string& Name() const { return name_; }
  // Length in sample frames (one frame holds a sample of each channel); known while the samples
  // are let go too.
  int64_t Frames() const { return frames_; }
  double Length() const { return static_cast<double>(Frames()) / kRate; }
  int Channels() const { return kChannels; }
  // The channel count and rate of the data the clip was made from.
  int SourceChannels() const { return sourceChannels_; }
  int SourceRate() const { return sourceRate_; }
  // Interleaved left, right, as stored (empty while they are let go); `Sample` gives one as the
  // mixer hears it.
  std::span<const int16_t> Samples() const {
    return samples_ ? std::span<const int16_t>(*samples_) : std::span<const int16_t>();
  }
  float Sample(size_t index) const { return static_cast<float>((*samples_)[index]) / kPcmScale; }
  // The samples as a share: a voice holds one while it plays, so letting the clip's samples go
  // never pulls them from under the audio thread.
  const std::shared_ptr<const std::vector<int16_t>>& SampleData() const { return samples_; }

  // ---- letting the samples go (main thread only) ----

  enum class DataState { Loaded, Unloaded, Loading };
  DataState State() const { return state_; }
  // The clip keeps the bytes it was decoded from, so its samples can be let go.
  bool CanUnloadAudioData() const { return stored_ != nullptr; }
  // Lets the samples go; a voice still playing them keeps them until it ends. A load on its way
  // is dropped. False, and nothing changes, for a clip that keeps no stored bytes.
  bool UnloadAudioData();
  // Decodes the samples again from the stored bytes off the main thread; they are back in a later
  // frame's event step. Nothing when they are there or already on their way.
  void LoadAudioData();
  // Runs `then` on the main thread once the samples are there: at once when they are, else when a
  // load brings them back (dropped when its owner has died by then, or when the clip is let go or
  // fails to load first).
  void WhenLoaded(const Living& owner, std::function<void()> then);

  AudioClip(std::string name, std::vector<int16_t> stereo, int sourceChannels, int sourceRate,
            std::shared_ptr<const std::vector<uint8_t>> stored = nullptr);

 private:
  struct Waiter {
    std::weak_ptr<Lifetime> owner;
    std::function<void()> then;
  };
  void Arrive(uint32_t generation, std::vector<int16_t> samples, int sourceChannels, int sourceRate);

  std::string name_;
  std::shared_ptr<const std::vector<int16_t>> samples_;
  int64_t frames_ = 0;
  int sourceChannels_;
  int sourceRate_;
  std::shared_ptr<const std::vector<uint8_t>> stored_;
  DataState state_ = DataState::Loaded;
  uint32_t generation_ = 0;  // counts the unloads, so a load that comes back too late is dropped
  std::vector<Waiter> waiters_;
};

// Shuts the decoding worker down: queued jobs are dropped, a running one finishes. Part of the
// engine's shutdown.
void ShutdownAudioDecoding();

}  // namespace engine

// The mixer: one per program, it sums every playing voice into the sound device's buffers and
// keeps the audio clock, the count of samples mixed so far. Scheduled starts are placed on that
// clock to the sample.
//
// Threads: everything here except Pull is called on the main thread. The audio thread (the
// device's callback, or whoever pulls) never allocates, frees, locks or waits for the main
// thread: commands reach it through a lock-free queue, and voices that end go back the same way,
// so the clips they held are released on the main thread.
//
// Voices play clips and belong to buses. A bus is a source's mixing strip: its volume, pitch,
// mute, pause, group and its filter, a function called on the audio thread for every buffer of
// the bus. AudioSource and LowLatencyPlayer are built on buses and voices; game code uses those.
#pragma once

#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AudioGroup { Music, Effects };
inline constexpr int kAudioGroups = 2;

// One buffer of a bus, as its filter sees it. The samples may be changed in place.
struct AudioBuffer {
  float* samples = nullptr;  // interleaved stereo, frames * channels floats
  int frames = 0;
  int channels = 2;
  int64_t startSample = 0;  // the audio clock at the first frame, in samples
  double time = 0;          // the same in seconds
};

// Called on the audio thread; it must not allocate, lock or call the mixer.
using AudioFilter = std::function<void(AudioBuffer&)>;

struct VoiceHandle {
  int index = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return index >= 0; }
};

struct BusHandle {
  int index = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return index >= 0; }
};

// How a voice starts.
struct VoiceStart {
  float volume = 1;
  bool loop = false;
  double position = 0;       // frames into the clip
  int64_t startSample = -1;  // the audio-clock sample of its first frame; -1 at once
};

struct MixerState;

struct MixerOptions {
  int bufferFrames = 512;
  // The device driver to ask for; empty for the platform's choice.
  std::string driver;
};

class Mixer {
 public:
  static constexpr int kRate = AudioClip::kRate;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 512;
  // Every source that has played holds a bus until destroyed; idle buses cost one check a buffer.
  static constexpr int kMaxBuses = 2048;
  // Filters see buffers of at most this many frames.
  static constexpr int kMaxBlock = 1024;

  enum class Mode {
    Closed,  // nothing plays and the clock stands at 0
    Device,  // the sound device pulls, on its own thread
    Silent,  // no device could be opened: the frame clock drives the mixing, and nothing is heard
    Manual,  // the program pulls by hand (tests and tools); deterministic
  };

  static Mixer& Instance();

  // Opens the sound device (48000 Hz stereo float). Without one, the game runs silently and the
  // audio clock still runs, driven by the frame clock. Gives the mode it ended up in.
  Mode Open(const MixerOptions& options = {});
  // No device: the program calls Pull.
  void OpenManual();
  // Stops mixing: every voice ends and the clock returns to 0. Buses stay, so sources keep
  // working once the mixer is opened again.
  void Close();
  Mode CurrentMode() const { return mode_; }
  // Opens the output again as it was: the device with the options it was opened with, or by
  // hand; a closed mixer stays closed. For when another player had the device meanwhile: every
  // voice ends and the clock returns to 0, buses stay.
  Mode Restart();

  // The audio clock: samples mixed / rate. On the audio thread, during a buffer, it reads the
  // time of that buffer's first sample.
  double Time() const { return static_cast<double>(TimeSamples()) / kRate; }
  int64_t TimeSamples() const { return clock_.load(std::memory_order_acquire); }

  // Manual mode: mixes `frames` stereo frames into `out` and advances the clock by them.
  void Pull(float* out, int frames);

  // Volumes for the settings, from 0 to 1; they apply to every bus at once.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_.load(std::memory_order_relaxed); }
  void SetGroupVolume(AudioGroup group, float volume);
  float GroupVolume(AudioGroup group) const;

  // ---- buses and voices ----------------------------------------------------------------------

  BusHandle OpenBus(AudioGroup group);
  // Ends the bus's voices. Its filter is off when this returns and never runs again.
  void CloseBus(BusHandle bus);
  bool BusValid(BusHandle bus) const;
  void SetBusVolume(BusHandle bus, float volume);
  void SetBusPitch(BusHandle bus, float pitch);  // 0 to 4; changes speed and pitch together
  void SetBusMute(BusHandle bus, bool mute);
  void SetBusPaused(BusHandle bus, bool paused);
  void SetBusGroup(BusHandle bus, AudioGroup group);
  // Replaces the filter; when this returns, the old one is not running and never runs again.
  void SetBusFilter(BusHandle bus, AudioFilter filter);

  // Starts a voice of the clip on the bus; the mixer holds the clip until the voice ends. Gives
  // no handle when the mixer is closed or every voice is taken.
  VoiceHandle StartVoice(BusHandle bus, std::shared_ptr<AudioClip> clip, const VoiceStart& start);
  // Fades the voice out over a few milliseconds, so that stopping never clicks.
  void StopVoice(VoiceHandle voice);
  void StopBusVoices(BusHandle bus);
  void SeekVoice(VoiceHandle voice, double frame);
  void SetVoiceLoop(VoiceHandle voice, bool loop);
  // Scheduled or playing, and not stopped.
  bool VoiceActive(VoiceHandle voice) const;
  // Its first sample has been mixed.
  bool VoiceStarted(VoiceHandle voice) const;
  // Frames into its clip, as of the last buffer mixed (or the last seek).
  double VoicePosition(VoiceHandle voice) const;
  // Voices in use, including those that ended but were not yet handed back.
  int VoicesInUse() const { return voicesInUse_; }

  // The main thread's step, once per frame: takes back ended voices and, without a device,
  // advances the silent clock. The world calls it; tests may too.
  void Update();

  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

 private:
  Mixer();
  ~Mixer();

  friend struct MixerDevice;

  void EnsureHook();
  void Reset();
  void ReopenBuses();
  // The audio thread's side.
  void Render(float* out, int frames);

  std::unique_ptr<MixerState> state_;  // what the two threads share
  std::atomic<int64_t> clock_{0};
  std::atomic<float> master_{1};
  Mode mode_ = Mode::Closed;
  MixerOptions options_;  // of the last Open
  int voicesInUse_ = 0;
  int hook_ = 0;
  bool registered_ = false;
};

}  // namespace engine

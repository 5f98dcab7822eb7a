// The mixer's insides, shared by its main-thread side (mixer.cpp), its audio-thread side
// (mixer_render.cpp) and the device (mixer_device.cpp). Not for use outside the mixer.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/audio/spsc_queue.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace engine {

struct MixerCommand {
  enum Kind : uint8_t { StartVoice, StopVoice, SeekVoice, SetLoop, StopBus, OpenBus, CloseBus };
  Kind kind;
  int index;
  double value;
  // For a voice: the generation of the slot it was meant for. A slot handed back and started
  // again before the audio thread reads an older command must not take that command.
  uint32_t generation = 0;
};

struct MixerReturn {
  enum Kind : uint8_t { VoiceEnded, BusClosed };
  Kind kind;
  int index;
};

enum class VoicePhase : int { Idle, Scheduled, Playing, Ended };

struct Voice {
  // Written by the main thread before it sends the start, then the audio thread's.
  const int16_t* samples = nullptr;
  int64_t frames = 0;
  float volume = 1;
  bool loop = false;
  double position = 0;
  int64_t startSample = -1;
  int bus = -1;
  // The slot's generation, set before its start is sent; commands for an older one are dropped.
  std::atomic<uint32_t> generation{0};
  // The audio thread's alone.
  bool stopping = false;
  float fade = 1;
  // Read by the main thread.
  std::atomic<VoicePhase> phase{VoicePhase::Idle};
  std::atomic<double> shownPosition{0};
};

struct Bus {
  // Written by the main thread at any time, read by the audio thread once per buffer.
  std::atomic<float> volume{1};
  std::atomic<float> pitch{1};
  std::atomic<bool> mute{false};
  std::atomic<bool> paused{false};
  std::atomic<int> group{static_cast<int>(AudioGroup::Effects)};
  // The filter runs only while `filterOn`; the main thread changes `filter` only while it is off
  // and the audio thread is not inside it (see Mixer::SetBusFilter).
  std::atomic<bool> filterOn{false};
  AudioFilter filter;
  // The audio thread's alone.
  bool open = false;
  int voices = 0;
  float lastGain = 1;
  float lastOutGain = 1;
};

// The main thread's bookkeeping of a slot.
struct VoiceRecord {
  std::shared_ptr<AudioClip> clip;
  // The samples the voice reads: they stay while it plays, even when the clip lets its own go.
  std::shared_ptr<const std::vector<int16_t>> samples;
  uint32_t generation = 1;
  bool used = false;
  bool stopped = false;
};

struct BusRecord {
  uint32_t generation = 1;
  bool used = false;
  bool closing = false;
};

struct MixerState {
  MixerState() : commands(4096), returns(2 * (Mixer::kMaxVoices + Mixer::kMaxBuses)) {}

  std::array<Voice, Mixer::kMaxVoices> voices;
  std::array<Bus, Mixer::kMaxBuses> buses;
  std::array<std::atomic<float>, kAudioGroups> groupVolumes{};
  SpscQueue<MixerCommand> commands;
  SpscQueue<MixerReturn> returns;

  // Audio thread: voices and buses in play, and scratch buffers made once.
  std::array<int, Mixer::kMaxVoices> active{};
  int activeCount = 0;
  std::array<int, Mixer::kMaxBuses> openBuses{};
  int openCount = 0;
  std::array<float, Mixer::kMaxBlock * 2> mix{};
  std::array<float, Mixer::kMaxBlock * 2> scratch{};
  float limiterGain = 1;
  // The bus whose filter the audio thread is inside, or -1.
  std::atomic<int> filterBusy{-1};

  // Main thread.
  std::array<VoiceRecord, Mixer::kMaxVoices> voiceRecords;
  std::array<BusRecord, Mixer::kMaxBuses> busRecords;
  std::vector<int> freeVoices;
  std::vector<int> freeBuses;
  std::vector<MixerCommand> overflow;  // commands waiting for room in the queue
  bool warnedFull = false;

  // Silent mode: the frame-clock time at which the clock stood at `silentBase`.
  double silentStart = 0;
  int64_t silentBase = 0;
  int bufferFrames = 512;
  std::vector<float> silentBuffer;
};

// Marks the thread that is mixing, so that a call made from inside a filter does not wait for
// itself.
inline thread_local bool tMixing = false;

}  // namespace engine

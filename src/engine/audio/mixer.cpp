// The mixer's main-thread side: slots, commands and taking back what the audio thread is done with.
#include "engine/audio/mixer.h"

#include "engine/audio/mixer_state.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

namespace {

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

Mixer& Mixer::Instance() {
  // Never destroyed: components may release their buses from static destructors at exit.
  // Safe from the audio thread: the world hook is installed by main-thread calls only.
  static auto* mixer = new Mixer;
  return *mixer;
}

Mixer::Mixer() : state_(std::make_unique<MixerState>()) {
  for (auto& g : state_->groupVolumes) g.store(1);
  state_->freeVoices.reserve(kMaxVoices);
  for (int i = kMaxVoices; i-- > 0;) state_->freeVoices.push_back(i);
  state_->freeBuses.reserve(kMaxBuses);
  for (int i = kMaxBuses; i-- > 0;) state_->freeBuses.push_back(i);
}

Mixer::~Mixer() = default;

void Mixer::EnsureHook() {
  if (!registered_) {
    registered_ = true;
    World::Instance().AtShutdown([this] {
      Close();
      master_.store(1);
      for (auto& g : state_->groupVolumes) g.store(1);
      hook_ = 0;  // the world dropped its hooks
    });
  }
  if (hook_ == 0) hook_ = World::Instance().AddHook(FrameStage::Events, [this] { Update(); });
}

// ---- commands ----------------------------------------------------------------------------------

namespace {

void Send(MixerState& s, const MixerCommand& command) {
  // Order matters (a start before its stop): nothing jumps the commands already waiting.
  while (!s.overflow.empty() && s.commands.Push(s.overflow.front())) s.overflow.erase(s.overflow.begin());
  if (!s.overflow.empty() || !s.commands.Push(command)) s.overflow.push_back(command);
}

}  // namespace

void Mixer::Update() {
  MixerState& s = *state_;
  MixerReturn item;
  while (s.returns.Pop(item)) {
    if (item.kind == MixerReturn::VoiceEnded) {
      VoiceRecord& record = s.voiceRecords[static_cast<size_t>(item.index)];
      record.clip.reset();  // the last reference to a clip goes here, on the main thread
      record.samples.reset();
      record.used = false;
      ++record.generation;
      s.voices[static_cast<size_t>(item.index)].phase.store(VoicePhase::Idle);
      s.freeVoices.push_back(item.index);
      --voicesInUse_;
      s.warnedFull = false;
    } else {
      BusRecord& record = s.busRecords[static_cast<size_t>(item.index)];
      record.used = record.closing = false;
      ++record.generation;
      s.freeBuses.push_back(item.index);
    }
  }
  while (!s.overflow.empty() && s.commands.Push(s.overflow.front())) s.overflow.erase(s.overflow.begin());

  if (mode_ == Mode::Silent) {
    // The clock follows the frame clock; a long stall is not caught up in one go, as a device
    // would not either.
    double elapsed = Clocks::Frame().Now() - s.silentStart;
    auto target = s.silentBase + static_cast<int64_t>(std::clamp(elapsed, 0.0, 1e9) * kRate);
    int64_t behind = target - TimeSamples();
    if (behind > kRate) {
      s.silentBase += behind - kRate;
      behind = kRate;
    }
    tMixing = true;
    while (behind >= s.bufferFrames) {
      Render(s.silentBuffer.data(), s.bufferFrames);
      behind -= s.bufferFrames;
    }
    tMixing = false;
  }
}

// ---- opening and closing -------------------------------------------------------------------------

void Mixer::OpenManual() {
  Close();
  EnsureHook();
  ReopenBuses();
  mode_ = Mode::Manual;
}

void Mixer::ReopenBuses() {
  // The buses the main thread kept while closed are open again on the audio side. Nothing mixes
  // yet, so the main thread may write the audio side's state.
  MixerState& s = *state_;
  for (int i = 0; i < kMaxBuses; ++i) {
    if (!s.busRecords[static_cast<size_t>(i)].used) continue;
    Bus& bus = s.buses[static_cast<size_t>(i)];
    bus.open = true;
    bus.voices = 0;
    bus.lastGain = bus.mute.load() ? 0.0f : bus.volume.load();
    bus.lastOutGain = -1;
    s.openBuses[static_cast<size_t>(s.openCount++)] = i;
  }
}

void Mixer::Reset() {
  // No one mixes now: the main thread finishes what the audio thread would have done.
  MixerState& s = *state_;
  tMixing = true;
  Render(nullptr, 0);  // applies waiting commands
  while (!s.overflow.empty()) {
    while (!s.overflow.empty() && s.commands.Push(s.overflow.front())) s.overflow.erase(s.overflow.begin());
    Render(nullptr, 0);
  }
  tMixing = false;
  for (int k = 0; k < s.activeCount; ++k) {
    int index = s.active[static_cast<size_t>(k)];
    s.voices[static_cast<size_t>(index)].phase.store(VoicePhase::Ended);
    s.returns.Push({MixerReturn::VoiceEnded, index});
  }
  s.activeCount = 0;
  for (auto& bus : s.buses) {
    bus.open = false;
    bus.voices = 0;
  }
  s.openCount = 0;
  s.limiterGain = 1;
  mode_ = Mode::Closed;
  Update();
  clock_.store(0);
}

void Mixer::Pull(float* out, int frames) {
  if (frames <= 0) return;
  if (mode_ != Mode::Manual) {
    Log::Error("Mixer::Pull needs the mixer in manual mode.");
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    return;
  }
  tMixing = true;
  Render(out, frames);
  tMixing = false;
}

// ---- volumes -------------------------------------------------------------------------------------

void Mixer::SetMasterVolume(float volume) { master_.store(Clamp01(volume)); }

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
  state_->groupVolumes[static_cast<size_t>(group)].store(Clamp01(volume));
}

float Mixer::GroupVolume(AudioGroup group) const {
  return state_->groupVolumes[static_cast<size_t>(group)].load(std::memory_order_relaxed);
}

// ---- buses ---------------------------------------------------------------------------------------

BusHandle Mixer::OpenBus(AudioGroup group) {
  MixerState& s = *state_;
  EnsureHook();
  Update();
  if (s.freeBuses.empty()) {
    Log::Error("Audio: every mixing bus is taken.");
    return {};
  }
  int index = s.freeBuses.back();
  s.freeBuses.pop_back();
  BusRecord& record = s.busRecords[static_cast<size_t>(index)];
  record.used = true;
  record.closing = false;
  Bus& bus = s.buses[static_cast<size_t>(index)];
  bus.volume.store(1);
  bus.pitch.store(1);
  bus.mute.store(false);
  bus.paused.store(false);
  bus.group.store(static_cast<int>(group));
  bus.filterOn.store(false);
  bus.filter = nullptr;
  if (mode_ != Mode::Closed) Send(s, {MixerCommand::OpenBus, index, 0});
  return {index, record.generation};
}

bool Mixer::BusValid(BusHandle bus) const {
  if (bus.index < 0 || bus.index >= kMaxBuses) return false;
  const BusRecord& record = state_->busRecords[static_cast<size_t>(bus.index)];
  return record.used && !record.closing && record.generation == bus.generation;
}

void Mixer::CloseBus(BusHandle bus) {
  if (!BusValid(bus)) return;
  MixerState& s = *state_;
  SetBusFilter(bus, nullptr);
  if (mode_ == Mode::Closed) {
    // No audio thread holds it: it is free at once.
    BusRecord& record = s.busRecords[static_cast<size_t>(bus.index)];
    record.used = false;
    ++record.generation;
    s.freeBuses.push_back(bus.index);
    return;
  }
  s.busRecords[static_cast<size_t>(bus.index)].closing = true;
  Send(s, {MixerCommand::CloseBus, bus.index, 0});
}

void Mixer::SetBusVolume(BusHandle bus, float volume) {
  if (BusValid(bus))
    state_->buses[static_cast<size_t>(bus.index)].volume.store(std::isfinite(volume) ? std::max(volume, 0.0f)
                                                                                     : 0.0f);
}

void Mixer::SetBusPitch(BusHandle bus, float pitch) {
  if (BusValid(bus))
    state_->buses[static_cast<size_t>(bus.index)].pitch.store(
        std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 4.0f) : 1.0f);
}

void Mixer::SetBusMute(BusHandle bus, bool mute) {
  if (BusValid(bus)) state_->buses[static_cast<size_t>(bus.index)].mute.store(mute);
}

void Mixer::SetBusPaused(BusHandle bus, bool paused) {
  if (BusValid(bus)) state_->buses[static_cast<size_t>(bus.index)].paused.store(paused);
}

void Mixer::SetBusGroup(BusHandle bus, AudioGroup group) {
  if (BusValid(bus)) state_->buses[static_cast<size_t>(bus.index)].group.store(static_cast<int>(group));
}

void Mixer::SetBusFilter(BusHandle bus, AudioFilter filter) {
  if (!BusValid(bus)) return;
  MixerState& s = *state_;
  Bus& b = s.buses[static_cast<size_t>(bus.index)];
  // Either the audio thread sees the filter off, or we see it inside and wait the few
  // microseconds until it leaves. Both sides use sequentially consistent order for this.
  b.filterOn.store(false, std::memory_order_seq_cst);
  if (!tMixing) {
    while (s.filterBusy.load(std::memory_order_seq_cst) == bus.index) std::this_thread::yield();
  }
  b.filter = std::move(filter);  // the old filter, and what it captured, go here
  if (b.filter) b.filterOn.store(true, std::memory_order_seq_cst);
}

// ---- voices --------------------------------------------------------------------------------------

VoiceHandle Mixer::StartVoice(BusHandle bus, std::shared_ptr<AudioClip> clip, const VoiceStart& start) {
  MixerState& s = *state_;
  if (mode_ == Mode::Closed || !clip || !BusValid(bus)) return {};
  // A clip whose samples are let go has nothing to play.
  if (!clip->SampleData()) return {};
  EnsureHook();
  Update();
  if (s.freeVoices.empty()) {
    if (!s.warnedFull) Log::Warningf("Audio: every voice is taken; '{}' is not played.", clip->Name());
    s.warnedFull = true;
    return {};
  }
  int index = s.freeVoices.back();
  s.freeVoices.pop_back();
  ++voicesInUse_;
  VoiceRecord& record = s.voiceRecords[static_cast<size_t>(index)];
  record.used = true;
  record.stopped = false;
  Voice& v = s.voices[static_cast<size_t>(index)];
  record.samples = clip->SampleData();
  v.samples = record.samples->data();
  v.frames = static_cast<int64_t>(record.samples->size() / AudioClip::kChannels);
  v.volume = std::isfinite(start.volume) ? std::max(start.volume, 0.0f) : 0.0f;
  v.loop = start.loop;
  v.position =
      std::isfinite(start.position) ? std::clamp(start.position, 0.0, static_cast<double>(v.frames)) : 0.0;
  v.startSample = start.startSample;
  v.bus = bus.index;
  v.generation.store(record.generation, std::memory_order_release);
  v.stopping = false;
  v.fade = 1;
  v.shownPosition.store(v.position);
  v.phase.store(VoicePhase::Scheduled);
  record.clip = std::move(clip);
  Send(s, {MixerCommand::StartVoice, index, 0, record.generation});
  return {index, record.generation};
}

namespace {

bool Live(const MixerState& s, VoiceHandle voice) {
  if (voice.index < 0 || voice.index >= Mixer::kMaxVoices) return false;
  const VoiceRecord& record = s.voiceRecords[static_cast<size_t>(voice.index)];
  return record.used && record.generation == voice.generation;
}

}  // namespace

void Mixer::StopVoice(VoiceHandle voice) {
  MixerState& s = *state_;
  if (!Live(s, voice) || s.voiceRecords[static_cast<size_t>(voice.index)].stopped) return;
  s.voiceRecords[static_cast<size_t>(voice.index)].stopped = true;
  // A voice that has ended is on its way back; a stop sent now could reach the slot's next voice.
  if (s.voices[static_cast<size_t>(voice.index)].phase.load() == VoicePhase::Ended) return;
  Send(s, {MixerCommand::StopVoice, voice.index, 0, voice.generation});
}

void Mixer::StopBusVoices(BusHandle bus) {
  MixerState& s = *state_;
  if (!BusValid(bus) || mode_ == Mode::Closed) return;
  for (int i = 0; i < kMaxVoices; ++i) {
    VoiceRecord& record = s.voiceRecords[static_cast<size_t>(i)];
    if (record.used && s.voices[static_cast<size_t>(i)].bus == bus.index) record.stopped = true;
  }
  Send(s, {MixerCommand::StopBus, bus.index, 0});
}

void Mixer::SeekVoice(VoiceHandle voice, double frame) {
  MixerState& s = *state_;
  if (!Live(s, voice) || !std::isfinite(frame)) return;
  frame = std::max(frame, 0.0);
  s.voices[static_cast<size_t>(voice.index)].shownPosition.store(frame);
  Send(s, {MixerCommand::SeekVoice, voice.index, frame, voice.generation});
}

void Mixer::SetVoiceLoop(VoiceHandle voice, bool loop) {
  MixerState& s = *state_;
  if (Live(s, voice)) Send(s, {MixerCommand::SetLoop, voice.index, loop ? 1.0 : 0.0, voice.generation});
}

bool Mixer::VoiceActive(VoiceHandle voice) const {
  const MixerState& s = *state_;
  if (!Live(s, voice) || s.voiceRecords[static_cast<size_t>(voice.index)].stopped) return false;
  return s.voices[static_cast<size_t>(voice.index)].phase.load() != VoicePhase::Ended;
}

bool Mixer::VoiceStarted(VoiceHandle voice) const {
  const MixerState& s = *state_;
  if (!Live(s, voice)) return false;
  return s.voices[static_cast<size_t>(voice.index)].phase.load() != VoicePhase::Scheduled;
}

double Mixer::VoicePosition(VoiceHandle voice) const {
  const MixerState& s = *state_;
  if (!Live(s, voice)) return 0;
  return s.voices[static_cast<size_t>(voice.index)].shownPosition.load(std::memory_order_relaxed);
}

}  // namespace engine

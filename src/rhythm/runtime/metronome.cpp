#include "rhythm/runtime/metronome.h"

#include "engine/audio/mixer.h"
#include "engine/scene/object.h"

namespace Tavrin::Rhythm {

void Metronome::OnCreate() {
  // One per scene: a second copy removes itself at once.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  engine::AudioSource* source = GetObject().Get<engine::AudioSource>();
  source_ = source ? source : &GetObject().Add<engine::AudioSource>();
}

void Metronome::OnEnable() { InstallFilter(); }

void Metronome::OnDestroy() {
  // The filter captures this component: it must be off before the memory goes.
  if (engine::AudioSource* source = source_.Get()) source->SetFilter(nullptr);
  if (instance_.Get() == this) instance_.Reset();
}

void Metronome::InstallFilter() {
  if (engine::AudioSource* source = source_.Get()) {
    source->SetFilter([this](engine::AudioBuffer& buffer) { OnAudioBuffer(buffer.time); });
  }
}

void Metronome::StartTheBeat(double songPosition, double startDelay, MetronomeListener* onUpdate) {
  // A buffer mixed meanwhile sees the clock stopped rather than half of the new start.
  running.store(false, std::memory_order_release);
  timeOffset.store(songPosition, std::memory_order_relaxed);
  onUpdateFrame.store(onUpdate, std::memory_order_relaxed);
  startingDspTime.store(engine::Mixer::Instance().Time() + startDelay, std::memory_order_relaxed);
  currentTime.store(songPosition, std::memory_order_relaxed);
  startedPlay.store(false, std::memory_order_relaxed);
  // Last, so that a buffer that sees the clock running sees the values above.
  running.store(true, std::memory_order_release);
}

void Metronome::Stop() { running.store(false, std::memory_order_release); }

void Metronome::ClearListener(MetronomeListener* listener) {
  MetronomeListener* expected = listener;
  onUpdateFrame.compare_exchange_strong(expected, nullptr);
  // A buffer being mixed may still hold the old listener.
  WaitForBuffer();
}

void Metronome::OnAudioBuffer(double audioTime) {
  if (!running.load(std::memory_order_acquire)) return;
  const double elapsed = audioTime - startingDspTime.load(std::memory_order_relaxed);
  if (elapsed < 0) return;
  startedPlay.store(true, std::memory_order_relaxed);
  const double position = elapsed + timeOffset.load(std::memory_order_relaxed);
  currentTime.store(position, std::memory_order_relaxed);
  if (MetronomeListener* listener = onUpdateFrame.load(std::memory_order_acquire)) {
    listener->OnMetronomeUpdate(position);
  }
}

}  // namespace Tavrin::Rhythm

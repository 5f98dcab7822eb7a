/*
 * Drives one mixer bus per source, with at most one main voice for the clip and further voices for
 * one-shots. Settings live in the fields and are passed on while a bus is held; EnsureBus opens
 * the bus when first needed and gives it the kept values. Play and PlayScheduled go through
 * CanPlay to StartMain, which starts the voice or waits for the clip's samples and then runs
 * again. Disabling stops the voices but keeps the bus, which Release closes.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() { Release(); }

bool AudioSource::EnsureBus() {
  Mixer& mixer = Mixer::Instance();
  if (mixer.BusValid(bus_)) return true;
  bus_ = mixer.OpenBus(group_);
  if (!bus_) return false;
  // OpenBus hands out a bus at volume 1, pitch 1 and unmuted, so the kept settings are applied
  // again.
  mixer.SetBusVolume(bus_, volume_);
  mixer.SetBusPitch(bus_, pitch_);
  mixer.SetBusMute(bus_, mute_);
  if (filter_ && ActiveAndEnabled()) mixer.SetBusFilter(bus_, filter_);
  return true;
}

// Reached from both OnDestroy and the destructor; the second call finds `bus_` empty and does
// nothing.
void AudioSource::Release() {
  if (!bus_) return;
  Mixer::Instance().CloseBus(bus_);  // the filter is off when this returns
  bus_ = {};
  main_ = {};
}

bool AudioSource::CanPlay(const char* what) {
  if (!ActiveAndEnabled()) {
    Log::Warningf("Audio source on '{}' cannot {}: it is inactive.", Name(), what);
    return false;
  }
  return EnsureBus();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its play and position alone.
  if (clip == clip_) return;
  if (main_) {
    Mixer::Instance().StopVoice(main_);
    main_ = {};
  }
  pendingFrames_ = 0;
  // Makes a load callback still held by the old clip return without starting anything.
  waiting_ = false;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // Out-of-range values are clamped (1.5 becomes 1), and NaN or infinity gives silence; SetPitch
  // falls back to normal speed instead.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (bus_) Mixer::Instance().SetBusVolume(bus_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 4.0f) : 1.0f;
  if (bus_) Mixer::Instance().SetBusPitch(bus_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (main_) Mixer::Instance().SetVoiceLoop(main_, loop);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (bus_) Mixer::Instance().SetBusMute(bus_, mute);
}

void AudioSource::SetGroup(AudioGroup group) {
  group_ = group;
  if (bus_) Mixer::Instance().SetBusGroup(bus_, group);
}

// ---- playing -----------------------------------------------------------------------------------

void AudioSource::StartMain(int64_t startSample) {
  Mixer& mixer = Mixer::Instance();
  if (main_) mixer.StopVoice(main_);
  main_ = {};
  waiting_ = false;
  if (!clip_) return;
  if (!clip_->SampleData()) {
    // Its samples come back first; the play starts in the frame they do, where it was set to.
    clip_->LoadAudioData();
    waiting_ = true;
    waitingStart_ = startSample;
    // Each wait gets its own number: after two plays during one load, the first callback carries 1
    // and the second 2, and only the second starts the clip.
    const uint32_t number = ++waitNumber_;
    Weak<AudioSource> self(this);
    // The clip is captured weakly because it may hold this callback itself; a strong reference
    // would let it keep itself alive.
    clip_->WhenLoaded(*this, [self, number, clip = std::weak_ptr(clip_)] {
      AudioSource* source = self.Get();
      if (!source || !source->waiting_ || source->waitNumber_ != number || source->clip_ != clip.lock())
        return;
      if (!source->ActiveAndEnabled() || !source->EnsureBus()) return;
      // StartMain lifts the pause, so one made during the wait is noted first and put back
      // afterwards.
      const bool paused = source->paused_;
      source->StartMain(source->waitingStart_);
      if (paused) source->Pause();
    });
    return;
  }
  VoiceStart start;
  start.loop = loop_;
  start.position = pendingFrames_;
  start.startSample = startSample;
  main_ = mixer.StartVoice(bus_, clip_, start);
  // The set position serves one play; the next begins at 0 unless it is set again.
  pendingFrames_ = 0;
  paused_ = false;
  mixer.SetBusPaused(bus_, false);
}

void AudioSource::Play() {
  if (CanPlay("play")) StartMain(-1);
}

void AudioSource::PlayScheduled(double audioTime) {
  // Clamping keeps a negative time from turning into the -1 that means no schedule, and a huge one
  // within 64 bits. At 48000 Hz, 2.5 seconds is sample 120000.
  if (!CanPlay("play") || !std::isfinite(audioTime)) return;
  // Rounded to the nearest sample.
  StartMain(std::llround(std::clamp(audioTime, 0.0, 1e9) * Mixer::kRate));
}

void AudioSource::Stop() {
  Mixer& mixer = Mixer::Instance();
  if (bus_) mixer.StopBusVoices(bus_);
  main_ = {};
  waiting_ = false;
  pendingFrames_ = 0;
  // The pause belongs to the bus, so left on it would also hold a later one-shot.
  if (paused_ && bus_) mixer.SetBusPaused(bus_, false);
  paused_ = false;
}

void AudioSource::Pause() {
  if (!bus_ || paused_) return;
  paused_ = true;
  Mixer::Instance().SetBusPaused(bus_, true);
}

void AudioSource::UnPause() {
  if (!bus_ || !paused_) return;
  paused_ = false;
  Mixer::Instance().SetBusPaused(bus_, false);
}

bool AudioSource::IsPlaying() const {
  return !paused_ && (waiting_ || (main_ && Mixer::Instance().VoiceActive(main_)));
}

// No handle is kept, so a one-shot can't be stopped alone: Stop ends it with the rest of the bus.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !CanPlay("play a one-shot")) return;
  VoiceStart start;
  start.volume = volumeScale;
  Mixer::Instance().StartVoice(bus_, std::move(clip), start);
}

// ---- position ----------------------------------------------------------------------------------

int64_t AudioSource::TimeSamples() const {
  Mixer& mixer = Mixer::Instance();
  if (main_ && mixer.VoiceActive(main_)) return static_cast<int64_t>(mixer.VoicePosition(main_));
  // With no active voice, the position is where the next play begins, which is 0 after a clip has
  // run out.
  return static_cast<int64_t>(pendingFrames_);
}

double AudioSource::Time() const {
  Mixer& mixer = Mixer::Instance();
  double frames = main_ && mixer.VoiceActive(main_) ? mixer.VoicePosition(main_) : pendingFrames_;
  return frames / Mixer::kRate;
}

void AudioSource::SetTimeSamples(int64_t frames) {
  // Without a clip the limit is 0, so the clip has to be set before the position.
  double limit = clip_ ? static_cast<double>(clip_->Frames()) : 0.0;
  double at = std::clamp(static_cast<double>(frames), 0.0, limit);
  Mixer& mixer = Mixer::Instance();
  if (main_ && mixer.VoiceActive(main_))
    mixer.SeekVoice(main_, at);
  else
    pendingFrames_ = at;
}

void AudioSource::SetTime(double seconds) {
  if (!std::isfinite(seconds)) return;
  double limit = clip_ ? clip_->Length() : 0.0;
  SetTimeSamples(std::llround(std::clamp(seconds, 0.0, limit) * Mixer::kRate));
}

// ---- filter and lifetime -------------------------------------------------------------------------

void AudioSource::SetFilter(AudioFilter filter) {
  filter_ = std::move(filter);
  // An inactive source without a bus just keeps the filter; OnEnable installs it.
  if (!ActiveAndEnabled() && !bus_) return;
  if (!filter_) {
    if (bus_) Mixer::Instance().SetBusFilter(bus_, nullptr);
    return;
  }
  // Opens a bus even when nothing plays, since the filter also runs on a silent source.
  if (ActiveAndEnabled() && EnsureBus()) Mixer::Instance().SetBusFilter(bus_, filter_);
}

void AudioSource::OnEnable() {
  // Installed before Play, so the filter is in place when the clip starts.
  if (filter_ && EnsureBus()) Mixer::Instance().SetBusFilter(bus_, filter_);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // As a player expects: an object that goes away stops its sound, and its filter stops too.
  Stop();
  // Only the bus loses the filter; `filter_` stays for the next OnEnable.
  if (bus_) Mixer::Instance().SetBusFilter(bus_, nullptr);
}

void AudioSource::OnDestroy() { Release(); }

}  // namespace engine

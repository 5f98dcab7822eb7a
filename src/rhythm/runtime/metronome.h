// Turns the audio clock into a song position. The metronome sits on the object of the music's
// audio source and sees every buffer of that source on the audio thread: once the scheduled
// start has passed, it sets the song position the audio has reached and tells its listener.
//
// Everything the audio thread reads or writes here is an atomic word; StartTheBeat and Stop run
// on the main thread and write those words whole.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <atomic>

namespace Tavrin::Rhythm {

// Told on the audio thread after every update of the song position. It must not allocate, lock
// or call the mixer.
class MetronomeListener {
 public:
  virtual void OnMetronomeUpdate(double songPosition) = 0;

 protected:
  ~MetronomeListener() = default;
};

class Metronome : public engine::Component {
 public:
  // The scene's metronome; none once it is destroyed with its scene.
  static Metronome* Instance() { return instance_.Get(); }

  // Shared with the audio thread, each a word written and read whole.
  std::atomic<bool> running{false};
  std::atomic<double> startingDspTime{0};  // audio-clock time at which the scheduled music starts
  std::atomic<double> timeOffset{0};       // song position at which the music starts
  std::atomic<double> currentTime{0};      // the audio's song position, as of the last buffer
  std::atomic<bool> startedPlay{false};    // the audio clock has passed the start since StartTheBeat
  std::atomic<MetronomeListener*> onUpdateFrame{nullptr};

  // Counts from `songPosition` once the audio clock reaches now + `startDelay`.
  void StartTheBeat(double songPosition, double startDelay, MetronomeListener* onUpdate);
  void Stop();
  // Drops the listener; when this returns the audio thread no longer runs it.
  void ClearListener(MetronomeListener* listener);
  // Returns once no buffer that began before the call is still in the audio callback.
  void WaitForBuffer() { InstallFilter(); }

  // The audio thread's step, for the buffer that begins at `audioTime`.
  void OnAudioBuffer(double audioTime);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void InstallFilter();

  static inline engine::Weak<Metronome> instance_;
  engine::Weak<engine::AudioSource> source_;
};

}  // namespace Tavrin::Rhythm

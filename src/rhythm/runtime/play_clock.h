// The play's clock step: the Timeline runs on frame time but, while the song plays, is steered
// towards the audio clock that the Metronome reads on the audio thread. The music is always
// scheduled on the audio clock, never simply played, so that its first sample falls exactly where
// the Timeline expects it.
//
// The song player owns one of these and gives it the steps of the frame that belong to the
// play's other parts (input, judgement, views, the ending) through PlayStepListener.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/weak.h"
#include "rhythm/runtime/metronome.h"
#include "rhythm/runtime/timeline.h"

#include <atomic>
#include <memory>

namespace Tavrin::Rhythm {

// The parts of a frame that the clock step runs at its fixed places.
class PlayStepListener {
 public:
  virtual void ReadInputs() = 0;
  virtual void UpdateRebate() = 0;
  virtual void CheckHit() = 0;
  virtual void UpdateTimeInfo() = 0;
  virtual void UpdateNoteControllers() = 0;
  virtual void UpdateRings() = 0;
  // The Timeline has reached its end: the ending starts (once).
  virtual void ShowEnding() = 0;
  // The music paused: held keysounds stop.
  virtual void InterruptKeysounds() = 0;

 protected:
  ~PlayStepListener() = default;
};

class PlayClock final : private MetronomeListener {
 public:
  // `steps` outlives the clock.
  PlayClock(engine::Weak<Metronome> metronome, engine::Weak<engine::AudioSource> music,
            PlayStepListener& steps);
  ~PlayClock();
  PlayClock(const PlayClock&) = delete;
  PlayClock& operator=(const PlayClock&) = delete;

  // The clock of this play; the tutorial swaps in its own while the song's waits. Swap only while
  // the music is stopped.
  void SetTimeline(std::shared_ptr<Runtime::Timeline> timeline);
  const std::shared_ptr<Runtime::Timeline>& GetTimeline() const { return timeline_; }

  bool playing = false;  // false while paused and before the start
  bool ended = false;    // the ending has started
  bool tutorialMode = false;

  // Drift flags, written by the audio thread: the Timeline is ahead of the audio; it is more
  // than 0.1 s away.
  std::atomic<bool> slowSync{false};
  std::atomic<bool> forceSync{false};

  // Play or pause. During the lead-in the music is scheduled for the lead-in's exact end; during
  // the song it resumes one second after the tap, from where the Timeline stands.
  void TogglePlay();
  // Schedules the music `startDelay` seconds on while playing; stops it while paused.
  void TryToPlayOrPauseMusic(double startDelay);

  // One frame of play.
  void Step();

 private:
  void OnMetronomeUpdate(double songPosition) override;
  bool MusicPlaying() const;
  bool HasMusicClip() const;

  engine::Weak<Metronome> metronome_;
  engine::Weak<engine::AudioSource> music_;
  std::shared_ptr<Runtime::Timeline> timeline_;
  // What the audio thread reads: the Timeline of this play, kept alive by timeline_.
  std::atomic<Runtime::Timeline*> syncedTimeline_{nullptr};
  PlayStepListener& steps_;
};

}  // namespace Tavrin::Rhythm

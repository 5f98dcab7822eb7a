/*
 * Keeps the timeline in step with the music and runs the play's steps in order. Step advances the
 * timeline on the frame's thread, while OnMetronomeUpdate compares it with the song position on
 * the audio thread and leaves its verdict in two atomic flags, or sets the time itself when the
 * drift is large. Music is started and stopped through TryToPlayOrPauseMusic, which acts on
 * `playing`, so that flag must be set before the call.
 */
#include "rhythm/runtime/play_clock.h"

#include <cmath>

namespace Tavrin::Rhythm {

namespace {
// Beyond this the Timeline jumps to the audio rather than easing towards it.
constexpr double kForceSyncDrift = 0.1;
}  // namespace

PlayClock::PlayClock(engine::Weak<Metronome> metronome, engine::Weak<engine::AudioSource> music,
                     PlayStepListener& steps)
    : metronome_(std::move(metronome)), music_(std::move(music)), steps_(steps) {}

PlayClock::~PlayClock() {
  // The metronome holds a bare pointer to this clock, so it must let go before the clock's memory
  // does.
  if (Metronome* metronome = metronome_.Get()) {
    metronome->Stop();
    metronome->ClearListener(this);
  }
}

void PlayClock::SetTimeline(std::shared_ptr<Runtime::Timeline> timeline) {
  // The audio thread may be reading the old one: it is kept until no buffer can use it.
  syncedTimeline_.store(timeline.get(), std::memory_order_release);
  if (Metronome* metronome = metronome_.Get()) metronome->WaitForBuffer();
  timeline_ = std::move(timeline);
}

bool PlayClock::MusicPlaying() const {
  const engine::AudioSource* music = music_.Get();
  return music && music->IsPlaying();
}

bool PlayClock::HasMusicClip() const {
  const engine::AudioSource* music = music_.Get();
  return music && music->Clip();
}

void PlayClock::TogglePlay() {
  if (ended || tutorialMode || !timeline_) return;
  playing = !playing;
  if (timeline_->DuringInTime()) {
    // During the lead-in the music is scheduled for its end: at 2 s of a 5 s lead-in the delay is
    // 3 s.
    TryToPlayOrPauseMusic(timeline_->inLength - timeline_->CurrentTime());
  } else if (timeline_->DuringSongTime() && HasMusicClip()) {
    TryToPlayOrPauseMusic(1);
  }
}

void PlayClock::TryToPlayOrPauseMusic(double startDelay) {
  Metronome* metronome = metronome_.Get();
  engine::AudioSource* music = music_.Get();
  if (playing) {
    if (MusicPlaying() || !metronome || !music || !timeline_) return;
    const float songTime = timeline_->GetCurrentSongTime();
    // Comes first because it computes the start time that PlayScheduled is given below; metronome
    // and source then share one start.
    metronome->StartTheBeat(songTime, startDelay, this);
    music->SetTime(songTime);
    music->PlayScheduled(metronome->startingDspTime.load());
  } else {
    if (music) music->Stop();
    steps_.InterruptKeysounds();
    if (metronome) metronome->Stop();
  }
}

void PlayClock::OnMetronomeUpdate(double songPosition) {
  Runtime::Timeline* timeline = syncedTimeline_.load(std::memory_order_acquire);
  if (!timeline) return;
  const double audio = timeline->inLength + songPosition;
  const double current = timeline->CurrentTime();
  slowSync.store(current > audio, std::memory_order_relaxed);
  // With a lead-in of 3 and a song position of 10 the audio stands at 13: a timeline at 12.95 is
  // left to ease, one at 12.8 is set to 13.
  const bool force = std::fabs(current - audio) > kForceSyncDrift;
  forceSync.store(force, std::memory_order_relaxed);
  if (force) timeline->SetTime(static_cast<float>(audio));
}

void PlayClock::Step() {
  if (!timeline_) return;
  PlayStepListener& steps = steps_;
  Runtime::Timeline& timeline = *timeline_;

  if (tutorialMode) {
    if (!playing) return;
    steps.ReadInputs();
    steps.UpdateRebate();
    steps.CheckHit();
    timeline.Forward();
    steps.UpdateNoteControllers();
    steps.UpdateRings();
    return;
  }

  Metronome* metronome = metronome_.Get();
  if (timeline.DuringInTime() && playing) {
    steps.ReadInputs();
    steps.UpdateRebate();
    // Hits are checked before the timeline advances, so input is judged at the time the last step
    // left.
    steps.CheckHit();
    timeline.Forward();
    steps.UpdateTimeInfo();
    steps.UpdateRings();
    const float remaining = timeline.inLength - timeline.CurrentTime();
    // Tried on each step of the last second; once the music source reports playing, the call
    // returns at once.
    if (remaining < 1) TryToPlayOrPauseMusic(remaining);
  } else if (HasMusicClip() && timeline.DuringSongTime() && MusicPlaying() && metronome &&
             metronome->startedPlay.load()) {
    steps.ReadInputs();
    steps.UpdateRebate();
    steps.CheckHit();
    if (timeline.DuringSongTime()) {
      TryToPlayOrPauseMusic(0);
      if (forceSync.load()) {
        timeline.SetTime(timeline.inLength + static_cast<float>(metronome->currentTime.load()));
      } else {
        timeline.Forward(slowSync.load());
      }
    }
    steps.UpdateTimeInfo();
    steps.UpdateNoteControllers();
    steps.UpdateRings();
  } else if (timeline.CurrentTime() >= timeline.GetTotalTime()) {
    if (!ended) {
      // Latched, so later steps past the end do not show the ending again.
      ended = true;
      steps.ShowEnding();
    }
  } else if (timeline.GetCurrentSongTime() > timeline.songLength - 0.5f) {
    // With the music branch not taken near the song's end, the timeline advances without the
    // audio, so it can still reach its total time.
    timeline.Forward();
  } else if (timeline.DuringOutTime() && playing) {
    timeline.Forward();
  }
}

}  // namespace Tavrin::Rhythm

// Judgement: once per frame, each lane's current note is picked and the lane's taps, swipes and
// holds are judged against three windows derived from the chart's tempo; notes whose windows have
// passed are missed, and running holds must be followed along their path.
//
// Only notes that have a view take part (`activeNotes`, kept by the note views). Judging marks
// notes and hold points done here; what a judgement means for the combo, the score and the
// feedback on screen is the listener's.
#pragma once

#include "engine/input/input.h"
#include "rhythm/chart.h"
#include "rhythm/runtime/mobile_input_listener.h"
#include "rhythm/runtime/runtime_note.h"
#include "rhythm/runtime/timeline.h"

#include <vector>

namespace Tavrin::Rhythm {

enum class Judgement {
  Perfect,
  Normal,
  Poor,  // a touch outside the Normal window, or a hold left: the whole note is lost
  Miss,  // the window passed untouched
};

class JudgementListener {
 public:
  // `point` is the hold point judged, or null for a note (a hold's start included).
  virtual void OnJudged(Judgement judgement, Runtime::RuntimeNote& note,
                        Runtime::RuntimeSubLongHoldData* point) = 0;

 protected:
  ~JudgementListener() = default;
};

// The lanes' listeners, in lane order.
class LaneInputs {
 public:
  std::vector<MobileInputListener> mobileInputs;

  // The fractional lane under screen x: interpolated between lane centres, 0 left of the first,
  // the last lane right of it.
  float FindHoldValueAmongInput(float x) const;
};

class NoteJudge {
 public:
  // Seconds per beat divided by `divisor`.
  static float GetTimeRangeOfBeat(float bpm, int divisor) {
    return 60.0f / bpm / static_cast<float>(divisor);
  }

  // One listener and one lane state per lane of the chart.
  NoteJudge(const Project& project, JudgementListener& listener);

  LaneInputs inputs;
  float perfectRange = 0, normalRange = 0, hitCheckRange = 0;
  float latency = 0;  // the player's setting in milliseconds; shifts every window
  std::vector<Runtime::RuntimeNote*> activeNotes;
  std::vector<Runtime::RuntimeNote*> currentCheckNote;  // per lane; null for none
  std::vector<bool> holdInputs;                         // per lane: the lane-hold grace
  std::vector<float> endHoldInputTimer;

  void SetTimeline(const Runtime::Timeline* timeline) { timeline_ = timeline; }

  // Every lane reads its touches; before CheckHit.
  void ReadInputs(bool paused);
  void CheckHit();
  // Judgements waiting for the chart's input offset are dropped (the play unloads).
  void DropPending() { pending_.clear(); }

  // The current touch of that finger, or an empty one (id -1) when it is not on the screen.
  static engine::Touch FindTouch(int fingerId);

  Runtime::RuntimeNote* FindEarliestInteractNoteInTrack(int lane) const;
  Runtime::RuntimeNote* FindEarliestInteractNoteInTrackNoTimeRange(int lane) const;

  void PerformPointClick(Runtime::RuntimeNote* note);
  void PerformPointSwipeLeft(Runtime::RuntimeNote* note);
  void PerformPointSwipeRight(Runtime::RuntimeNote* note);
  void PerformHold(float holdValue);

 private:
  enum class Kind { Tap, SwipeLeft, SwipeRight, Hold };
  struct Pending {
    Kind kind;
    int lane;
    float holdValue;
    float due;  // Timeline time
  };

  float SongTime() const;
  float Latency() const { return latency / 1000.0f; }
  float HoldTolerance() const;
  void Schedule(Kind kind, int lane, float holdValue);
  void Run(const Pending& judgement);
  void JudgeTimed(Runtime::RuntimeNote& note);
  void Judge(Judgement judgement, Runtime::RuntimeNote& note, Runtime::RuntimeSubLongHoldData* point);
  bool HoldFollowed(float expected) const;
  // The first lane listener, in lane order, whose finger holds `lane`.
  const MobileInputListener* TrackKeyHold(int lane) const;

  const Project& project_;
  const TestConfiguration& config_;
  JudgementListener& listener_;
  const Runtime::Timeline* timeline_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace Tavrin::Rhythm

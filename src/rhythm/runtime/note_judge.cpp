/*
 * Judges the lanes' input against the active notes and reports each result to the listener.
 * CheckHit drives it: it runs delayed judgements that have come due, picks each lane's current
 * note, and turns taps, swipes and holds into judgements, which Schedule runs at once or queues.
 * After that it applies the lane-hold grace and ends notes that were missed or holds that were
 * left. ReadInputs must come first in a frame, because CheckHit works on the flags and hold values
 * it leaves. Results pass through Judge, which changes the note state.
 */
#include "rhythm/runtime/note_judge.h"

#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Rhythm {

using Runtime::RuntimeNote;
using Runtime::RuntimeSubLongHoldData;

namespace {
// A finger this far off its own lane no longer picks the lane's current note.
constexpr float kOffLane = 0.35f;
// A finger this close to a lane holds it.
constexpr float kHoldsLane = 0.5f;
}  // namespace

// Expects lane centres in ascending order. With centres 100, 300 and 500, x = 350 falls between
// the last two and gives 1 + 50/200 = 1.25. Without lanes the result is 0.
float LaneInputs::FindHoldValueAmongInput(float x) const {
  const size_t n = mobileInputs.size();
  for (size_t i = 1; i < n; ++i) {
    const float right = mobileInputs[i].GetScreenPosX();
    if (x < right) {
      const float left = mobileInputs[i - 1].GetScreenPosX();
      const float f = right == left ? 0.0f : std::clamp((x - left) / (right - left), 0.0f, 1.0f);
      return static_cast<float>(i - 1) + f;
    }
  }
  return n == 0 ? 0.0f : static_cast<float>(n - 1);
}

// Keeps references to the project, its test configuration and the listener, so all three must
// outlive the judge, and testConfig must not be null.
NoteJudge::NoteJudge(const Project& project, JudgementListener& listener)
    : project_(project), config_(*project.testConfig), listener_(listener) {
  const size_t lanes = project.playableTracks.size();
  for (size_t i = 0; i < lanes; ++i) inputs.mobileInputs.emplace_back(static_cast<int>(i));
  currentCheckNote.assign(lanes, nullptr);
  holdInputs.assign(lanes, false);
  // Starts far beyond the grace window, so that no lane counts as held before its first touch.
  endHoldInputTimer.assign(lanes, 99.0f);
  // Worked out once, from the tempo at construction. A larger divisor gives a narrower window: at
  // 120 bpm a divisor of 4 gives 60 / 120 / 4 = 0.125 s.
  perfectRange = GetTimeRangeOfBeat(project.bpm, config_.perfectCheckTiming);
  normalRange = GetTimeRangeOfBeat(project.bpm, config_.normalCheckTiming);
  hitCheckRange = GetTimeRangeOfBeat(project.bpm, config_.hitCheckTiming);
}

engine::Touch NoteJudge::FindTouch(int fingerId) {
  if (const engine::Touch* touch = engine::Input::FindTouch(fingerId)) return *touch;
  engine::Touch none;
  none.id = -1;
  return none;
}

float NoteJudge::SongTime() const { return timeline_ ? timeline_->GetCurrentSongTime(true) : 0.0f; }

// Measured in lanes. A finger at 1.4 is 0.6 off a path at 2.0: accepted at difficulty 1 and 2,
// refused at the others.
float NoteJudge::HoldTolerance() const {
  return project_.difficulty == 1 ? 1.0f : project_.difficulty == 2 ? 0.7f : 0.35f;
}

void NoteJudge::ReadInputs(bool paused) {
  for (MobileInputListener& lane : inputs.mobileInputs) lane.UpdateInput(inputs, paused, hitCheckRange);
}

// Latency moves the window later: with 50 ms and a hit range of 0.2 s, a note at 10 s can be
// picked from 9.85 to 10.25. Of notes with equal timing the first in the list wins.
RuntimeNote* NoteJudge::FindEarliestInteractNoteInTrack(int lane) const {
  const float s = SongTime();
  const float l = Latency();
  RuntimeNote* earliest = nullptr;
  for (RuntimeNote* note : activeNotes) {
    if (note->done || note->track != lane) continue;
    const float t = note->Timing();
    if (s < l + t - hitCheckRange || s > l + t + hitCheckRange) continue;
    if (!earliest || t < earliest->Timing()) earliest = note;
  }
  return earliest;
}

RuntimeNote* NoteJudge::FindEarliestInteractNoteInTrackNoTimeRange(int lane) const {
  RuntimeNote* earliest = nullptr;
  for (RuntimeNote* note : activeNotes) {
    if (note->done || note->track != lane) continue;
    if (!earliest || note->Timing() < earliest->Timing()) earliest = note;
  }
  return earliest;
}

// With an offset of 0.1, a judgement made at timeline time 5.0 runs in the first CheckHit at or
// after 5.1. With no positive offset it runs before this returns.
void NoteJudge::Schedule(Kind kind, int lane, float holdValue) {
  Pending judgement{kind, lane, holdValue, 0};
  if (config_.inputTimeOffset <= 0 || !timeline_) {
    Run(judgement);
    return;
  }
  judgement.due = timeline_->CurrentTime() + config_.inputTimeOffset;
  pending_.push_back(judgement);
}

void NoteJudge::Run(const Pending& judgement) {
  // Looked up when the judgement runs, not when it was scheduled, so a delayed tap or swipe
  // applies to the note the lane has by then. Holds do not use it.
  RuntimeNote* note = currentCheckNote[static_cast<size_t>(judgement.lane)];
  switch (judgement.kind) {
    case Kind::Tap: PerformPointClick(note); break;
    case Kind::SwipeLeft: PerformPointSwipeLeft(note); break;
    case Kind::SwipeRight: PerformPointSwipeRight(note); break;
    case Kind::Hold:
      PerformHold(judgement.holdValue);
      holdInputs[static_cast<size_t>(judgement.lane)] = true;
      endHoldInputTimer[static_cast<size_t>(judgement.lane)] = 0;
      break;
  }
}

// The state changes before the listener is told, so the listener finds the note or point already
// marked.
void NoteJudge::Judge(Judgement judgement, RuntimeNote& note, RuntimeSubLongHoldData* point) {
  if (judgement == Judgement::Poor) {
    note.Done(true);  // a lost hold is lost whole
  } else if (point) {
    point->done = true;
  } else {
    note.Done();
  }
  listener_.OnJudged(judgement, note, point);
}

// With ranges of 0.05 and 0.1 around a note due at 10 s, a touch at 10.04 is Perfect, 9.92 is
// Normal and 9.85 is Poor, which loses the note.
void NoteJudge::JudgeTimed(RuntimeNote& note) {
  const float s = SongTime();
  const float t = Latency() + note.Timing();
  if (s >= t - perfectRange && s <= t + perfectRange) {
    Judge(Judgement::Perfect, note, nullptr);
  } else if (s >= t - normalRange && s <= t + normalRange) {
    Judge(Judgement::Normal, note, nullptr);
  } else {
    Judge(Judgement::Poor, note, nullptr);
  }
}

void NoteJudge::PerformPointClick(RuntimeNote* note) {
  // A lane keeps its current note while its finger holds elsewhere, so the note may be a hold
  // whose start was judged already: a tap never judges that start twice.
  if (!note || note->done || !(note->IsPointTap() || note->IsLongHold())) return;
  JudgeTimed(*note);
}

void NoteJudge::PerformPointSwipeLeft(RuntimeNote* note) {
  if (!note || !note->IsSwipeLeft() || note->AllDone()) return;
  JudgeTimed(*note);
}

void NoteJudge::PerformPointSwipeRight(RuntimeNote* note) {
  if (!note || !note->IsSwipeRight() || note->AllDone()) return;
  JudgeTimed(*note);
}

// Looks at the points of every active hold, whichever lane it began in. A point is never taken
// early: one at 4.0 s with a normal range of 0.1 and no latency counts from 4.0 to 4.1, and then
// as Perfect.
void NoteJudge::PerformHold(float holdValue) {
  const float s = SongTime();
  const float l = Latency();
  const float w = HoldTolerance();
  for (RuntimeNote* note : activeNotes) {
    if (!note->IsLongHold()) continue;
    for (RuntimeSubLongHoldData& point : note->longHoldData) {
      if (point.done || std::fabs(holdValue - point.posX) > w) continue;
      if (s >= l + point.timing && s <= l + point.timing + normalRange)
        Judge(Judgement::Perfect, *note, &point);
    }
  }
}

bool NoteJudge::HoldFollowed(float expected) const {
  const float w = HoldTolerance();
  for (const MobileInputListener& lane : inputs.mobileInputs) {
    // The hold value outlives the touch for a short while, so a finger just lifted still follows.
    // kNoHold lies far below the lane numbers and matches none of them.
    if (std::fabs(lane.GetHoldValue() - expected) < w) return true;
  }
  const long nearest = std::lrint(expected);  // a half goes to the even lane
  return nearest >= 0 && static_cast<size_t>(nearest) < holdInputs.size() &&
         holdInputs[static_cast<size_t>(nearest)];
}

const MobileInputListener* NoteJudge::TrackKeyHold(int lane) const {
  // Any finger near the lane holds it, not only the lane's own.
  for (const MobileInputListener& listener : inputs.mobileInputs) {
    // The limit is inclusive, so a finger at 1.5 holds both lane 1 and lane 2.
    if (listener.Holding() && std::fabs(listener.GetHoldValue() - static_cast<float>(lane)) <= kHoldsLane) {
      return &listener;
    }
  }
  return nullptr;
}

void NoteJudge::CheckHit() {
  if (!timeline_) return;
  const float dt = engine::Time::DeltaTime();

  // Judgements held back by the chart's input offset whose time has come, in the order made.
  if (!pending_.empty()) {
    // Due entries are gathered first and run after the erase, so that no listener is called while
    // pending_ is being rearranged.
    std::vector<Pending> due;
    const float now = timeline_->CurrentTime();
    std::erase_if(pending_, [&](const Pending& p) {
      if (now < p.due) return false;
      due.push_back(p);
      return true;
    });
    for (const Pending& p : due) Run(p);
  }

  std::vector<MobileInputListener>& lanes = inputs.mobileInputs;
  for (size_t i = 0; i < lanes.size(); ++i) {
    MobileInputListener& own = lanes[i];
    const int lane = static_cast<int>(i);
    // A lane whose finger has slid away keeps the note it had: for lane 2, a finger at 2.4 keeps
    // it, while one at 2.3 lets the lane pick afresh.
    if (!(own.Holding() && std::fabs(own.GetHoldValue() - static_cast<float>(i)) > kOffLane)) {
      currentCheckNote[i] = FindEarliestInteractNoteInTrack(lane);
    }
    if (own.Tapped()) Schedule(Kind::Tap, lane, 0);
    if (own.SwipedLeft()) Schedule(Kind::SwipeLeft, lane, 0);
    if (own.SwipedRight()) Schedule(Kind::SwipeRight, lane, 0);
    if (const MobileInputListener* holder = TrackKeyHold(lane))
      Schedule(Kind::Hold, lane, holder->GetHoldValue());
  }

  // The grace of a lane that was held a moment ago: it still holds at its centre.
  for (size_t i = 0; i < lanes.size(); ++i) {
    if (endHoldInputTimer[i] < normalRange) {
      holdInputs[i] = true;
      PerformHold(static_cast<float>(i));
    } else {
      holdInputs[i] = false;
    }
    endHoldInputTimer[i] += dt;
  }

  const float s = SongTime();
  const float l = Latency();
  // Judging may end notes but never adds or removes active ones, so the list stands still.
  for (RuntimeNote* note : activeNotes) {
    const float t = note->Timing();
    if (!note->done && s > l + t + normalRange) {
      // An untouched hold is Poor rather than Miss, because Poor ends the whole note along with
      // its points.
      Judge(note->IsLongHold() ? Judgement::Poor : Judgement::Miss, *note, nullptr);
      if (note->IsLongHold()) continue;
    }
    // The path is enforced only from about one hit window after the start: for a hold at 8.0 s, a
    // window of 0.2, a frame of 0.02 and no latency, from 8.18 on.
    if (!note->IsLongHold() || note->AllDone() || s < l + t + hitCheckRange - dt) continue;
    const float u = std::clamp(s - t, 0.0f, note->Hold()->GetTotalLength());
    if (HoldFollowed(note->EvaluateCurrentTrack(u))) continue;
    for (RuntimeSubLongHoldData& point : note->longHoldData) {
      if (!point.done) {
        // One report is enough, since Poor ends the whole note and not just this point.
        Judge(Judgement::Poor, *note, &point);
        break;
      }
    }
  }
}

}  // namespace Tavrin::Rhythm

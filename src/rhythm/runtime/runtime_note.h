// A chart node as play knows it: its lane, whether it has been judged and, for a hold, the row of
// points the finger must follow, small points interpolated between the chart's own.
#pragma once

#include "rhythm/chart.h"

#include <memory>
#include <vector>

namespace Tavrin::Rhythm::Runtime {

class RuntimeNote;

// One point of a hold.
struct RuntimeSubLongHoldData {
  RuntimeNote* referenceNote = nullptr;
  float posX = 0;                                       // lane position, fractional between lanes
  float timing = 0;                                     // song time
  bool isBig = false;                                   // a chart point; false for an interpolated small one
  const LongHoldData* referenceLongHoldData = nullptr;  // the chart point of a big point
  bool isLastOne = false;                               // the hold's last chart point
  bool done = false;
};

class RuntimeNote {
 public:
  // Points refer back to their note, so a note stays where it was made.
  RuntimeNote(std::shared_ptr<PlayableTrackNode> note, int lane);
  RuntimeNote(const RuntimeNote&) = delete;
  RuntimeNote& operator=(const RuntimeNote&) = delete;

  std::shared_ptr<PlayableTrackNode> note;
  int track = 0;      // the lane: its position in the chart's lanes
  bool done = false;  // judged; for a hold, its start

  // A hold's points in time order; empty for taps and swipes.
  std::vector<RuntimeSubLongHoldData> longHoldData;

  bool IsPointTap() const { return kind_ == Kind::Tap; }
  bool IsSwipe() const {
    return kind_ == Kind::SwipeLeft || kind_ == Kind::SwipeRight || kind_ == Kind::SwipeOther;
  }
  bool IsSwipeLeft() const { return kind_ == Kind::SwipeLeft; }
  bool IsSwipeRight() const { return kind_ == Kind::SwipeRight; }
  bool IsPointTapOrSwipe() const { return IsPointTap() || IsSwipe(); }
  bool IsLongHold() const { return kind_ == Kind::Hold; }
  const PlayableLongHoldNode* Hold() const { return hold_; }

  float Timing() const { return note->GetTiming(); }
  void Done() { done = true; }
  // With `all`, every point of a hold too.
  void Done(bool all);
  bool AllDone() const;

  // The lane position a hold expects `u` seconds after its start; a tap's or swipe's own lane.
  float EvaluateCurrentTrack(float u) const;

 private:
  enum class Kind { Tap, SwipeLeft, SwipeRight, SwipeOther, Hold };
  void Expand();

  Kind kind_ = Kind::Tap;
  const PlayableLongHoldNode* hold_ = nullptr;
};

}  // namespace Tavrin::Rhythm::Runtime

/*
 * Wraps a chart node for play by finding out once, in the constructor, whether it is a tap, a
 * swipe or a hold. For a hold, Expand then lays out the chart's points and the small ones between
 * them, which Done and AllDone mark and test. EvaluateCurrentTrack does not use that row: it works
 * the lane out from the chart's own points, whose offsets count from the hold's start.
 */
#include "rhythm/runtime/runtime_note.h"

#include <algorithm>

namespace Tavrin::Rhythm::Runtime {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

RuntimeNote::RuntimeNote(std::shared_ptr<PlayableTrackNode> chartNode, int lane)
    : note(std::move(chartNode)), track(lane) {
  if (auto* swipe = dynamic_cast<const PlayableSwipeNode*>(note.get())) {
    kind_ = swipe->note.direction == SwipeDirection::Negative   ? Kind::SwipeLeft
            : swipe->note.direction == SwipeDirection::Positive ? Kind::SwipeRight
                                                                : Kind::SwipeOther;
  } else if ((hold_ = dynamic_cast<const PlayableLongHoldNode*>(note.get()))) {
    kind_ = Kind::Hold;
    Expand();
  }
}

void RuntimeNote::Expand() {
  const LongHoldNote& chart = *hold_->note;
  const float start = chart.timing;
  float previousLane = static_cast<float>(hold_->trackIndex);
  float previousTime = start;
  int total = 0;
  for (const auto& point : chart.children) total += 1 + std::max(0, point->numberOfPointFromLast);
  longHoldData.reserve(static_cast<size_t>(total));
  for (size_t i = 0; i < chart.children.size(); ++i) {
    const LongHoldData& point = *chart.children[i];
    const float lane = static_cast<float>(point.onTrack);
    const float time = start + point.timingOffset;
    const int small = point.numberOfPointFromLast;
    for (int j = 1; j <= small; ++j) {
      // With 3 small points from lane 1 to lane 3, f is 0.25, 0.5 and 0.75, giving lanes 1.5, 2
      // and 2.5. Dividing by small + 1 keeps them off both chart points.
      const float f = static_cast<float>(j) / static_cast<float>(small + 1);
      longHoldData.push_back(
          {this, Lerp(previousLane, lane, f), Lerp(previousTime, time, f), false, nullptr, false});
    }
    longHoldData.push_back({this, lane, time, true, &point, i + 1 == chart.children.size()});
    previousLane = lane;
    previousTime = time;
  }
}

void RuntimeNote::Done(bool all) {
  done = true;
  if (!all) return;
  for (auto& point : longHoldData) point.done = true;
}

bool RuntimeNote::AllDone() const {
  return done && std::all_of(longHoldData.begin(), longHoldData.end(), [](const auto& p) { return p.done; });
}

float RuntimeNote::EvaluateCurrentTrack(float u) const {
  if (!hold_) return static_cast<float>(track);
  float previousLane = static_cast<float>(hold_->trackIndex);
  if (u <= 0) return previousLane;
  float before = 0;
  for (const auto& point : hold_->note->children) {
    const float at = point->timingOffset;
    const float lane = static_cast<float>(point->onTrack);
    // The strict lower bound keeps two points at the same offset from dividing by zero. From lane
    // 1 at 0 s to lane 3 at 2 s, u = 0.5 gives 1.5.
    if (before < u && u <= at) return previousLane + (u - before) / (at - before) * (lane - previousLane);
    before = at;
    previousLane = lane;
  }
  return previousLane;
}

}  // namespace Tavrin::Rhythm::Runtime

/*
 * Turns the frame clock's readings into clamped frame steps and adds them to the program-wide
 * scaled and real totals.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
  // The first frame after a reset only records the clock, so its step is 0.
  if (lastReal_ < 0) lastReal_ = realSeconds;
  double step = std::clamp(realSeconds - lastReal_, 0.0, static_cast<double>(kMaxDelta));
  lastReal_ = realSeconds;
  unscaledDelta_ = static_cast<float>(step);
  delta_ = static_cast<float>(step * scale_);
  real_ += step;
  scaled_ += delta_;
  ++frame_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  scaled_ = real_ = 0;
  lastReal_ = -1;
  frame_ = 0;
  scale_ = 1;
  targetFrameRate_ = 60;
}

}  // namespace engine

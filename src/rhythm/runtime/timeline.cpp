/*
 * Moves the play position, with SetTime as the one place that stores it, and tells which section
 * the position is in from a single read per question.
 */
#include "rhythm/runtime/timeline.h"

#include "engine/core/time.h"

#include <algorithm>

namespace Tavrin::Rhythm::Runtime {

Timeline::Timeline(float in, float song, float out) : inLength(in), songLength(song), outLength(out) {}

bool Timeline::DuringInTime() const {
  const float t = CurrentTime();
  return t >= 0 && t < inLength;
}

bool Timeline::DuringSongTime() const {
  const float t = CurrentTime();
  return t >= inLength && t < inLength + songLength;
}

bool Timeline::DuringOutTime() const {
  const float t = CurrentTime();
  return t >= inLength + songLength && t <= GetTotalTime();
}

float Timeline::GetCurrentSongTime() const {
  return std::clamp(CurrentTime() - inLength, 0.0f, std::max(0.0f, songLength));
}

float Timeline::GetCurrentSongTime(bool) const { return CurrentTime() - inLength; }

void Timeline::SetTime(float time) {
  // std::clamp needs a high bound no lower than the low one, hence the floor of 0 for the total.
  currentTime.store(std::clamp(time, 0.0f, std::max(0.0f, GetTotalTime())), std::memory_order_relaxed);
}

void Timeline::Forward() { SetTime(CurrentTime() + engine::Time::DeltaTime()); }

void Timeline::Forward(bool slow) {
  // A 0.02 s frame moves the position 0.018 s when slow and 0.021 s otherwise.
  SetTime(CurrentTime() + engine::Time::DeltaTime() * (slow ? 0.9f : 1.05f));
}

}  // namespace Tavrin::Rhythm::Runtime

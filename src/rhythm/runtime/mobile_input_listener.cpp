#include "rhythm/runtime/mobile_input_listener.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "rhythm/runtime/note_judge.h"

namespace Tavrin::Rhythm {

void MobileInputListener::UpdateInput(const LaneInputs& lanes, bool paused, float hitCheckRange) {
  tapped_ = swipedLeft_ = swipedRight_ = holding_ = false;
  if (paused) return;

  for (const engine::Touch& touch : engine::Input::Touches()) {
    const bool inLane = laneRect.Contains(touch.position);
    const bool inHold = holdDragArea.Contains(touch.position);
    if (touch.phase == engine::TouchPhase::Began && inLane) {
      tapped_ = holding_ = true;
      resetHoldValueTimer_ = 0;
      holdValue_ = lanes.FindHoldValueAmongInput(touch.position.x);
      swipingLeft_ = swipingRight_ = true;
      touchID_ = touch.id;
    }
    if (touchID_ != -1 && touchID_ != touch.id) continue;
    if (touch.phase == engine::TouchPhase::Began) continue;
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      // Any finger that lifts while the lane follows none ends the lane's look at this frame.
      swipingLeft_ = false;
      swipedRight_ = false;
      touchID_ = -1;
      break;
    }
    if (touchID_ == -1) continue;
    if (inHold) {
      holding_ = true;
      resetHoldValueTimer_ = 0;
      holdValue_ = lanes.FindHoldValueAmongInput(touch.position.x);
    }
    if (inLane && swipingLeft_ && touch.delta.x < 0) swipedLeft_ = true;
    if (inLane && swipingRight_ && touch.delta.x > 0) swipedRight_ = true;
  }

  if (resetHoldValueTimer_ > hitCheckRange) holdValue_ = kNoHold;
  resetHoldValueTimer_ += engine::Time::DeltaTime();
}

bool MobileInputListener::SwipedLeft() {
  if (!swipedLeft_) return false;
  swipedLeft_ = swipingLeft_ = false;
  return true;
}

bool MobileInputListener::SwipedRight() {
  if (!swipedRight_) return false;
  swipedRight_ = swipingRight_ = false;
  return true;
}

}  // namespace Tavrin::Rhythm

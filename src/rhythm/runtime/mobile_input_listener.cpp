/*
 * Rebuilds the tap, hold and swipe flags from the touch list on each call, while the followed
 * finger, the hold value and its age carry over between frames. A touch that begins in the lane
 * takes it over and arms both swipe directions; its later movement sets the swipe flags. Reading a
 * swipe consumes it, so a second reader in the same frame gets false.
 */
#include "rhythm/runtime/mobile_input_listener.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "rhythm/runtime/note_judge.h"

namespace Tavrin::Rhythm {

void MobileInputListener::UpdateInput(const LaneInputs& lanes, bool paused, float hitCheckRange) {
  tapped = swipedLeft = swipedRight = holding = false;
  if (paused) return;

  for (const engine::Touch& touch : engine::Input::Touches()) {
    const bool inLane = laneRect.Contains(touch.position);
    const bool inHold = holdDragArea.Contains(touch.position);
    if (touch.phase == engine::TouchPhase::Began && inLane) {
      tapped = holding = true;
      resetHoldValueTimer = 0;
      holdValue = lanes.FindHoldValueAmongInput(touch.position.x);
      swipingLeft = swipingRight = true;
      touchID = touch.id;
    }
    if (touchID != -1 && touchID != touch.id) continue;
    if (touch.phase == engine::TouchPhase::Began) continue;
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      // Any finger that lifts while the lane follows none ends the lane's look at this frame.
      swipingLeft = false;
      swipedRight = false;
      touchID = -1;
      break;
    }
    if (touchID == -1) continue;
    if (inHold) {
      holding = true;
      resetHoldValueTimer = 0;
      holdValue = lanes.FindHoldValueAmongInput(touch.position.x);
    }
    if (inLane && swipingLeft && touch.delta.x < 0) swipedLeft = true;
    if (inLane && swipingRight && touch.delta.x > 0) swipedRight = true;
  }

  // The age is tested before this frame's time is added, so a hold seen in this frame is tested at
  // age 0 and kept.
  if (resetHoldValueTimer > hitCheckRange) holdValue = kNoHold;
  resetHoldValueTimer += engine::Time::DeltaTime();
}

bool MobileInputListener::SwipedLeft() {
  if (!swipedLeft) return false;
  // Disarmed too: the finger must touch down again before it can swipe left once more.
  swipedLeft = swipingLeft = false;
  return true;
}

bool MobileInputListener::SwipedRight() {
  if (!swipedRight) return false;
  swipedRight = swipingRight = false;
  return true;
}

}  // namespace Tavrin::Rhythm

// One lane's touch input: taps that begin in the lane, left and right swipes of the finger that
// tapped, and where that finger holds, measured in lanes. A lane follows one finger, the last that
// touched down inside it; that finger keeps the lane holding anywhere in the hold area, and its
// hold value stays valid for a hit window after the last hold.
#pragma once

#include <glm/glm.hpp>

namespace Tavrin::Rhythm {

class LaneInputs;

// A rectangle in screen pixels, as the touches report positions.
struct ScreenRect {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class MobileInputListener {
 public:
  static constexpr float kNoHold = -99;

  explicit MobileInputListener(int lane) : index(lane) {}

  // Set by the play scene from its layout.
  int index = 0;
  ScreenRect laneRect;      // the lane's own rectangle
  ScreenRect holdDragArea;  // where a tracked finger counts as holding; normally all lanes
  float screenPosX = 0;     // the lane's centre on screen

  // Once per frame, before judgement. Paused, it only clears the frame's flags.
  void UpdateInput(const LaneInputs& lanes, bool paused, float hitCheckRange);

  bool Tapped() const { return tapped; }
  bool Holding() const { return holding; }
  float GetHoldValue() const { return holdValue; }
  int TouchID() const { return touchID; }
  float GetScreenPosX() const { return screenPosX; }
  // True once per swipe.
  bool SwipedLeft();
  bool SwipedRight();

 private:
  bool tapped = false;
  bool holding = false;
  bool swipingLeft = false;
  bool swipingRight = false;
  bool swipedLeft = false;
  bool swipedRight = false;
  float holdValue = kNoHold;
  float resetHoldValueTimer = 99;
  int touchID = -1;
};

}  // namespace Tavrin::Rhythm

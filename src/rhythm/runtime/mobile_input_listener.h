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

  bool Tapped() const { return tapped_; }
  bool Holding() const { return holding_; }
  float GetHoldValue() const { return holdValue_; }
  int TouchID() const { return touchID_; }
  float GetScreenPosX() const { return screenPosX; }
  // True once per swipe.
  bool SwipedLeft();
  bool SwipedRight();

 private:
  bool tapped_ = false;
  bool holding_ = false;
  bool swipingLeft_ = false;
  bool swipingRight_ = false;
  bool swipedLeft_ = false;
  bool swipedRight_ = false;
  float holdValue_ = kNoHold;
  float resetHoldValueTimer_ = 99;
  int touchID_ = -1;
};

}  // namespace Tavrin::Rhythm

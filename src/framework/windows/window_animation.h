// The in- and out-animations of windows: the frame slides in from a side and out to the other,
// or scales about its centre, as one tween of the frame on a paused sequence. The game's windows
// and the kit's windows both build theirs here, so the two always look alike.
#pragma once

#include "engine/animation/ease.h"
#include "engine/animation/tween.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>

namespace engine {
class Transform;
}  // namespace engine

namespace Tavrin::UI {

enum class WindowInOutAnimation : int32_t {
  None = 0,
  SlideRight = 1,
  SlideLeft = 2,
  SlideUp = 3,
  SlideDown = 4,
  ScaleFromCenter = 5,
  ScaleFromEdges = 6,
  Custom = 7,
};

enum class WindowEaseType : int32_t {
  Linear = 0,
  EaseIn = 1,
  EaseOut = 2,
  EaseInOut = 3,
  EaseInPingPong = 4,
  EaseOutPingPong = 5,
};

// Which position of the frame the animations move and reset: its local position, or its
// anchored position (the two agree for a frame anchored at the centre of a centred window).
enum class WindowFrameSpace { Local, Anchored };

class WindowAnimations {
 public:
  // The tween curve of an ease type; the tweens' default (quadratic out) for any other value.
  static engine::Ease EaseOf(WindowEaseType ease);

  // Puts the frame at the start pose of the animation and gives a paused sequence holding its one
  // tween over `duration` with `ease`, owned by `owner`. `windowSize` is the size of the window's
  // own rectangle; a slide travels half the sum of it and the frame's size. `None` and unknown
  // kinds give an empty paused sequence; `Custom` gives none (the window animates itself).
  static std::shared_ptr<engine::Sequence> Build(const engine::Living& owner, engine::Transform& frame,
                                                 glm::vec2 windowSize, WindowInOutAnimation animation,
                                                 engine::Ease ease, float duration, bool opening,
                                                 WindowFrameSpace space);

  // The frame's rest pose: scale 1, no rotation, position 0.
  static void PutAtRest(engine::Transform& frame, WindowFrameSpace space);
};

}  // namespace Tavrin::UI

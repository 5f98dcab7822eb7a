// A left or right arrow beside a horizontal scroll view: a tap glides the view by one viewport
// width, and the arrow's picture disappears at the end it points to. While the glide runs the
// view ignores touches. The target and the glide are shared by every arrow, so two arrows of one
// view never pull it two ways.
#pragma once

#include "engine/scene/component.h"

#include <glm/vec2.hpp>

namespace engine {
class Button;
class CanvasGroup;
class ScrollView;
class SkeletonGraphic;
}  // namespace engine

class ScrollRectButtonControl : public engine::Component {
 public:
  enum class Direction : int32_t { Left = 0, Right = 1 };

  engine::Weak<engine::ScrollView> targetScrollRect;
  Direction direction = Direction::Right;
  engine::Weak<engine::CanvasGroup> scrollRectCanvas;
  engine::Weak<engine::SkeletonGraphic> skeletonGraphic;  // taken from the arrow's object at start
  engine::Weak<engine::Button> onClickButton;             // taken from the arrow's object at start
  // The normalised position the glide heads for, and whether one runs.
  static inline glm::vec2 targetPosition{0, 0};
  static inline bool lerping = false;
  // This arrow while its own glide runs: only that arrow drives the view.
  engine::Weak<ScrollRectButtonControl> lerpingControl;
  float speedMul = 1;

  // Forgets the shared glide; part of the engine's shutdown.
  static void ResetShared();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OnClick();
};

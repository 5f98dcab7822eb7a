// A viewport onto a larger content that the player drags, flicks and scrolls with the wheel.
// Beyond the content's ends it pulls back elastically (or stops, or lets go); after a flick it
// glides on and slows down. Scroll bars show and set its normalised position, which is 0 at the
// left and bottom and 1 at the right and top.
//
// The content is a child of the viewport (the scroll view's own object unless set).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/widget_event.h"

#include <memory>

namespace engine {

class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  Weak<Object> content;
  Weak<Object> viewport;  // none: the scroll view's own object
  bool horizontal = true, vertical = true;
  Movement movementType = Movement::Elastic;
  float elasticity = 0.1f;  // seconds the pull back takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  float scrollSensitivity = 20;     // widget units per wheel notch
  Weak<Scrollbar> horizontalScrollbar, verticalScrollbar;
  WidgetEvent<glm::vec2> onValueChanged;  // the normalised position

  glm::vec2 Velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool Dragging() const { return dragging_; }

  glm::vec2 NormalizedPosition();
  void SetNormalizedPosition(glm::vec2 position);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
  void SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Transform* Content() const;
  Transform& Viewport() const;
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 position);
  void SetNormalized(int axis, float value);
  void UpdateScrollbars(glm::vec2 offset);

  glm::vec2 velocity_{0, 0};
  bool dragging_ = false;
  bool scrolling_ = false;
  glm::vec2 pointerStart_{0, 0}, contentStart_{0, 0};
  Rect viewBounds_, contentBounds_;
  Rect prevViewBounds_, prevContentBounds_;
  glm::vec2 prevPosition_{0, 0};
  bool hasPrev_ = false;
  std::unique_ptr<Owner> listeners_;  // owns the scroll bar listeners while enabled
};

}  // namespace engine

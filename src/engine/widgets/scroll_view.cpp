/*
 * Moves the content by its anchored position and compares two rectangles, view and content, both
 * in the viewport's space; UpdateBounds must refresh them before they are relied on. Drag and
 * wheel handlers place the content, while LateUpdate runs the pull back and the glide, measures
 * the speed of a drag and reports changes. Scroll bars call SetNormalized when the player moves
 * them, and are themselves set without notification, so neither side sets off the other in a loop.
 */
#include "engine/widgets/scroll_view.h"

#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// How far content follows a drag beyond its end: less and less, never past the view's size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign
  // follows the overshoot.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards a target, as for the elastic pull back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // An elasticity of zero would otherwise make omega infinite.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates e^-x by a fraction that stays within 0 to 1 for x >= 0, so a long frame cannot
  // throw the spring off.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float result = target + (change + temp) * exp;
  // The step reached or crossed the target: land on it and drop the speed, so the content does not
  // swing through.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

// Compared exactly, so LateUpdate notices even a small change.
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Looked up anew at each call, since the object may have gone; callers must handle null.
Transform* ScrollView::Content() const {
  Object* c = content.Get();
  return c ? &c->transform : nullptr;
}

Transform& ScrollView::Viewport() const {
  Object* v = viewport.Get();
  return v ? v->transform : GetTransform();
}

void ScrollView::UpdateBounds() {
  Transform& view = Viewport();
  viewBounds_ = view.LocalRect();
  Transform* c = Content();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // The content's corners in the viewport's space.
  glm::mat4 toView = glm::inverse(view.WorldMatrix());
  // Going through world corners takes in the content's scale and rotation; the result is the box
  // around them.
  auto corners = c->WorldCorners();
  glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (auto& w : corners) {
    glm::vec2 p = glm::vec2(toView * glm::vec4(w, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec2 size = hi - lo, center = (lo + hi) * 0.5f;
  // Content smaller than the view counts as view-sized, grown about its pivot.
  glm::vec2 pivot = c->Layout().pivot;
  // For example, with a view of 0..100 and content at 40..100 with pivot 1, the excess is 40, the
  // centre moves from 70 to 50 and the box becomes 0..100: the edge at the pivot stays put.
  for (int axis = 0; axis < 2; ++axis) {
    float excess = viewBounds_.Size()[axis] - size[axis];
    if (excess > 0) {
      center[axis] -= excess * (pivot[axis] - 0.5f);
      size[axis] = viewBounds_.Size()[axis];
    }
  }
  contentBounds_ = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

// The correction that brings the content back over the view if it were first moved by delta. With
// view 0..100 and content 0..300, a delta of 20 leaves a gap at the low end and gives -20; a delta
// of -220 puts the high end at 80 and gives +20. Since UpdateBounds makes the content at least
// view-sized, only one end can be open at a time. The small tolerances ignore rounding noise.
glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset{0, 0};
  if (movementType == Movement::Unrestricted) return offset;
  glm::vec2 min = contentBounds_.Min(), max = contentBounds_.Max();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    min[axis] += delta[axis];
    max[axis] += delta[axis];
    float maxOffset = viewBounds_.Max()[axis] - max[axis];
    float minOffset = viewBounds_.Min()[axis] - min[axis];
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

// A locked axis keeps its current position whatever the caller asks. The bounds are refreshed
// after a move, so later reads in the same call chain match it.
void ScrollView::SetContentPosition(glm::vec2 position) {
  Transform* c = Content();
  if (!c) return;
  glm::vec2 current = c->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollView::OnEnable() {
  // The listeners capture this, so their owner lives only from enable to disable.
  listeners_ = std::make_unique<Owner>();
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    h->onValueChanged.AddInScene(*listeners_, [this](float v) { SetNormalized(0, v); });
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    v->onValueChanged.AddInScene(*listeners_, [this](float value) { SetNormalized(1, value); });
  }
  // Makes the next LateUpdate that finds content refresh the bars and send the event, even if
  // nothing has moved.
  hasPrev_ = false;
}

void ScrollView::OnDisable() {
  listeners_.reset();
  dragging_ = false;
  velocity_ = {0, 0};
}

// Stops a glide as soon as a drag becomes possible, before one has begun.
void ScrollView::OnInitializePotentialDrag(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = {0, 0};
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (e.button != PointerButton::Left || !ActiveAndEnabled() || !Content()) return;
  UpdateBounds();
  glm::vec2 local;
  // From where the press began, so the content stays under the finger past the threshold.
  if (!widgets::ScreenToLocal(Viewport(), e.pressPosition, local)) return;
  pointerStart_ = local;
  // OnDrag works from these two starting points rather than from the last event, so rounding does
  // not add up over a long drag.
  contentStart_ = Content()->AnchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || e.button != PointerButton::Left || !ActiveAndEnabled() || !Content()) return;
  glm::vec2 local;
  if (!widgets::ScreenToLocal(Viewport(), e.position, local)) return;
  UpdateBounds();
  glm::vec2 position = contentStart_ + (local - pointerStart_);
  // CalculateOffset wants a move relative to the present bounds, not a position.
  glm::vec2 offset = CalculateOffset(position - Content()->AnchoredPosition());
  position += offset;
  // The offset has already put the content back at its end; here a damped part of the overshoot is
  // given back. In a view of 100, an offset of -100 becomes about +35.5 past the end.
  if (movementType == Movement::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
    }
  }
  SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  // velocity_ is left as LateUpdate last measured it, and that is what carries a flick onwards.
  dragging_ = false;
}

void ScrollView::OnScroll(const PointerEvent& e) {
  if (!ActiveAndEnabled() || !Content()) return;
  UpdateBounds();
  // The wheel turned away from the player shows what lies above: the content moves down.
  glm::vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
  // With one axis open, the stronger wheel direction drives it: a delta of (5, 1) in a vertical
  // view scrolls y by 5.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  glm::vec2 position = Content()->AnchoredPosition() + delta * scrollSensitivity;
  // Only the clamped kind is held here; an elastic view may overshoot and is pulled back in
  // LateUpdate.
  if (movementType == Movement::Clamped) position += CalculateOffset(position - Content()->AnchoredPosition());
  SetContentPosition(position);
  scrolling_ = true;
}

void ScrollView::LateUpdate() {
  Transform* c = Content();
  if (!c) return;
  UpdateBounds();
  // Unscaled, so scrolling does not depend on the game's time scale.
  float dt = Time::UnscaledDeltaTime();
  glm::vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
    glm::vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == Movement::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        // In a frame with wheel input the pull back is three times slower, 0.3 instead of 0.1 by
        // default, so it fights the wheel less.
        float smooth = scrolling_ ? elasticity * 3 : elasticity;
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising to dt makes the slowing independent of the frame rate: at 0.135 a speed of 1000
        // is 135 after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        // The decay alone would never reach zero, so anything under one unit per second counts as
        // stopped.
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == Movement::Clamped) {
      // A glide may have carried the position past an end in this very step.
      offset = CalculateOffset(position - c->AnchoredPosition());
      position += offset;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Must run before prevPosition_ is renewed below. The speed is blended rather than replaced,
    // 20% of the way at a dt of 0.02, so a single uneven frame does not decide the flick.
    glm::vec2 fresh = (c->AnchoredPosition() - prevPosition_) / dt;
    velocity_ += (fresh - velocity_) * std::min(1.0f, dt * 10);
  }
  if (!hasPrev_ || !SameRect(viewBounds_, prevViewBounds_) || !SameRect(contentBounds_, prevContentBounds_) ||
      c->AnchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(NormalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->AnchoredPosition();
    hasPrev_ = true;
  }
  scrolling_ = false;
}

glm::vec2 ScrollView::NormalizedPosition() {
  UpdateBounds();
  glm::vec2 result;
  for (int axis = 0; axis < 2; ++axis) {
    // With a view of 0..100 and content at -100..200, this gives 100 / 200 = 0.5. Content no
    // larger than the view has no range to divide by, so it reports 0 or 1 instead.
    float contentSize = contentBounds_.Size()[axis], view = viewBounds_.Size()[axis];
    if (contentSize <= view) {
      result[axis] = viewBounds_.Min()[axis] > contentBounds_.Min()[axis] ? 1.0f : 0.0f;
    } else {
      result[axis] = (viewBounds_.Min()[axis] - contentBounds_.Min()[axis]) / (contentSize - view);
    }
  }
  return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
  SetNormalized(0, position.x);
  SetNormalized(1, position.y);
}

void ScrollView::SetNormalized(int axis, float value) {
  Transform* c = Content();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
  float wantedMin = viewBounds_.Min()[axis] - value * hidden;
  glm::vec2 position = c->AnchoredPosition();
  float moved = position[axis] + wantedMin - contentBounds_.Min()[axis];
  if (std::abs(moved - position[axis]) > 0.01f) {
    position[axis] = moved;
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

void ScrollView::UpdateScrollbars(glm::vec2 offset) {
  auto show = [&](Scrollbar* bar, int axis) {
    if (!bar) return;
    float contentSize = contentBounds_.Size()[axis];
    // The handle shrinks as the content is pulled past its end: view 100, content 300 and offset
    // 40 give 60 / 300 = 0.2 instead of 0.33.
    bar->SetSize(contentSize > 0 ? std::clamp((viewBounds_.Size()[axis] - std::abs(offset[axis])) / contentSize, 0.0f, 1.0f)
                             : 1.0f);
    bar->SetValueWithoutNotify(NormalizedPosition()[axis]);
  };
  show(horizontalScrollbar.Get(), 0);
  show(verticalScrollbar.Get(), 1);
}

}  // namespace engine

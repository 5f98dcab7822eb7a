/*
 * Keeps a value and a handle size, both within 0 to 1, and shows them through the handle's anchors
 * inside its parent, the track. Presses, drags and directional moves end in SetValue, which
 * clamps, snaps, redraws and notifies. Reversed directions are mirrored when drawing and when
 * reading input, so value_ itself does not depend on the direction.
 */
#include "engine/widgets/scrollbar.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::Set(float value, bool notify) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps > 1) {
    // Five steps leave four intervals: 0.3 becomes round(1.2) / 4 = 0.25.
    float steps = static_cast<float>(numberOfSteps - 1);
    value = std::round(value * steps) / steps;
  }
  // Checked after snapping, so a small drag within one step sends no event.
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
  size_ = std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  Object* handle = handleRect.Get();
  if (!handle) return;
  int axis = Axis();
  // The handle travels only over what its size leaves free: value 0.5 and size 0.2 cover 0.4 to
  // 0.6, and value 1 ends exactly at 1.
  float start = value_ * (1 - size_);
  if (Reversed()) start = 1 - size_ - start;
  auto& l = handle->transform.Layout();
  l.anchorMin[axis] = start;
  l.anchorMax[axis] = start + size_;
  l.anchorMin[1 - axis] = 0;
  l.anchorMax[1 - axis] = 1;
}

void Scrollbar::UpdateDrag(glm::vec2 screen) {
  Object* handle = handleRect.Get();
  Object* track = handle ? handle->Parent() : nullptr;
  if (!track || !track->transform.IsRect()) return;
  glm::vec2 local;
  if (!widgets::ScreenToLocal(track->transform, screen, local)) return;
  Rect r = track->transform.LocalRect();
  int axis = Axis();
  float handleLength = r.Size()[axis] * size_;
  float travel = r.Size()[axis] - handleLength;
  // A handle that fills the track has nowhere to go, and the division below needs a positive
  // travel.
  if (travel <= 0) return;
  // On a track of 100 with size 0.2, a pointer at 50 gives 50 - 10 = 40, and 40 / 80 is 0.5.
  float corner = (local - offset_ - r.Min())[axis] - handleLength / 2;
  float v = std::clamp(corner / travel, 0.0f, 1.0f);
  SetValue(Reversed() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!ActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
  Object* handle = handleRect.Get();
  if (!handle) return;
  glm::vec2 local;
  if (!widgets::ScreenToLocal(handle->transform, e.position, local) || handle->transform.LocalRect().Contains(local))
    return;
  // A press on the track beside the handle moves one page towards it.
  int axis = Axis();
  float toward = local[axis] < handle->transform.LocalRect().Min()[axis] ? -1.0f : 1.0f;
  if (Reversed()) toward = -toward;
  // A page is the share in view, but at least 0.05 so that a tiny handle still moves.
  SetValue(value_ + toward * std::max(size_, 0.05f));
}

void Scrollbar::OnInitializePotentialDrag(const PointerEvent& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(const PointerEvent& e) {
  // Stays zero when the drag begins beside the handle, which then centres on the pointer; a grab
  // on the handle keeps its distance from the centre.
  offset_ = {0, 0};
  Object* handle = handleRect.Get();
  if (!handle || !IsInteractable()) return;
  glm::vec2 local;
  if (widgets::ScreenToLocal(handle->transform, e.pressPosition, local) && handle->transform.LocalRect().Contains(local))
    offset_ = local - handle->transform.LocalRect().Center();
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  if (!ActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
  UpdateDrag(e.position);
}

void Scrollbar::OnMove(const AxisEvent& e) {
  if (!ActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(e);
    return;
  }
  float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
  float sign = Reversed() ? -1.0f : 1.0f;
  bool horizontal = Axis() == 0;
  // Only automatic navigation lets moves along the bar change the value; moves across it, and
  // other modes, go on to the next control.
  if (navigation.mode == Navigation::Mode::Automatic) {
    if (horizontal && (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)) {
      SetValue(value_ + (e.moveDir == MoveDirection::Right ? step : -step) * sign);
      return;
    }
    if (!horizontal && (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down)) {
      SetValue(value_ + (e.moveDir == MoveDirection::Up ? step : -step) * sign);
      return;
    }
  }
  Selectable::OnMove(e);
}

}  // namespace engine

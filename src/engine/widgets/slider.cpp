/*
 * Turns pointer positions and arrow moves into a number within a range, and places the fill and
 * handle by their anchors to show it. Both kinds of input end in Set, which limits the value,
 * stores it, moves the visuals and then tells the listeners. Values are worked out in a 0 to 1
 * form along the slider's axis, mirrored when the direction is reversed.
 */
#include "engine/widgets/slider.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float value) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  return value;
}

// Limits again on reading, because minValue and maxValue are public and can change after value_
// was stored.
float Slider::Value() const { return Clamp(value_); }

void Slider::Set(float value, bool notify) {
  float clamped = Clamp(value);
  // An unchanged value stops here, so listeners hear only of real changes.
  if (clamped == value_) return;
  // Stored before the visuals and listeners run, since both read the value back.
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero below.
  if (minValue == maxValue) return 0;
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into the present range without invoking onValueChanged.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = Axis();
  float n = NormalizedValue();
  if (Object* fill = fillRect.Get()) {
    auto& l = fill->transform.Layout();
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    l.anchorMin[axis] = Reversed() ? 1 - n : 0;
    l.anchorMax[axis] = Reversed() ? 1 : n;
    l.anchorMin[1 - axis] = 0;
    l.anchorMax[1 - axis] = 1;
  }
  if (Object* handle = handleRect.Get()) {
    auto& l = handle->transform.Layout();
    // Equal anchors pin the handle to one point of the axis.
    l.anchorMin[axis] = l.anchorMax[axis] = Reversed() ? 1 - n : n;
    l.anchorMin[1 - axis] = 0;
    l.anchorMax[1 - axis] = 1;
  }
}

void Slider::UpdateDrag(const PointerEvent& e) {
  // The track is the handle's parent (or the fill's).
  Object* handle = handleRect.Get();
  Object* fill = fillRect.Get();
  Object* track = handle ? handle->Parent() : fill ? fill->Parent() : nullptr;
  if (!track || !track->transform.IsRect()) return;
  glm::vec2 local;
  if (!widgets::ScreenToLocal(track->transform, e.position, local)) return;
  Rect r = track->transform.LocalRect();
  int axis = Axis();
  if (r.Size()[axis] <= 0) return;
  // With a track starting at -100, 200 long, a pointer at 30 and a grab offset of 10, this gives
  // (30 - 10 + 100) / 200 = 0.6.
  float n = std::clamp((local - offset_ - r.Min())[axis] / r.Size()[axis], 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (!ActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
  Selectable::OnPointerDown(e);
  // Clears the offset of an earlier grab, so a press on the track takes the pointer's own
  // position.
  offset_ = {0, 0};
  Object* handle = handleRect.Get();
  glm::vec2 local;
  if (handle && widgets::ScreenToLocal(handle->transform, e.position, local) &&
      handle->transform.LocalRect().Contains(local)) {
    // Grabbing the handle keeps it under the finger where it was taken.
    offset_ = local;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(const PointerEvent& e) {
  if (!ActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(const PointerEvent& e) { e.useDragThreshold = false; }

float Slider::StepSize() const { return wholeNumbers ? 1 : (maxValue - minValue) * 0.1f; }

void Slider::OnMove(const AxisEvent& e) {
  if (!ActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(e);
    return;
  }
  bool horizontal = Axis() == 0;
  float sign = Reversed() ? -1.0f : 1.0f;
  switch (e.moveDir) {
    case MoveDirection::Left:
    case MoveDirection::Right:
      if (horizontal && FindSelectableOnLeft() == nullptr) {
        // The sign makes the handle follow the arrow: from right to left, Right takes 0.5 to 0.4
        // in a 0 to 1 range, and the handle's anchor goes from 0.5 to 0.6. Returning keeps the
        // selection here.
        SetValue(Value() + (e.moveDir == MoveDirection::Right ? 1 : -1) * sign * StepSize());
        return;
      }
      break;
    case MoveDirection::Up:
    case MoveDirection::Down:
      if (!horizontal && FindSelectableOnUp() == nullptr) {
        SetValue(Value() + (e.moveDir == MoveDirection::Up ? 1 : -1) * sign * StepSize());
        return;
      }
      break;
    case MoveDirection::None: break;
  }
  Selectable::OnMove(e);
}

// Along its own axis an automatic slider keeps the arrows for its value.
Selectable* Slider::FindSelectableOnLeft() {
  if (navigation.mode == Navigation::Mode::Automatic && Axis() == 0) return nullptr;
  return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() {
  if (navigation.mode == Navigation::Mode::Automatic && Axis() == 0) return nullptr;
  return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() {
  if (navigation.mode == Navigation::Mode::Automatic && Axis() == 1) return nullptr;
  return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() {
  if (navigation.mode == Navigation::Mode::Automatic && Axis() == 1) return nullptr;
  return Selectable::FindSelectableOnDown();
}

}  // namespace engine

// A value between a minimum and a maximum, set by dragging its handle or pressing along its
// track, or with the arrow keys along its direction. The fill and the handle follow the value.
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The axis a direction runs along (0: x, 1: y), and whether it runs against that axis.
constexpr int SliderAxis(SliderDirection direction) {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
constexpr bool SliderReversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  Weak<Object> fillRect;    // stretched from the start to the value
  Weak<Object> handleRect;  // placed at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  WidgetEvent<float> onValueChanged;

  float Value() const;
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  // Places the fill and handle for the current value.
  void UpdateVisuals();

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnMove(const AxisEvent& e) override;
  Selectable* FindSelectableOnLeft() override;
  Selectable* FindSelectableOnRight() override;
  Selectable* FindSelectableOnUp() override;
  Selectable* FindSelectableOnDown() override;

 protected:
  void OnEnable() override;

 private:
  int Axis() const { return SliderAxis(direction); }
  bool Reversed() const { return SliderReversed(direction); }
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateDrag(const PointerEvent& e);
  float StepSize() const;
  float value_ = 0;
  glm::vec2 offset_{0, 0};
};

}  // namespace engine

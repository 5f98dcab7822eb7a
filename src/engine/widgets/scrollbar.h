// A bar whose handle shows which part of a longer content is in view: `size` is the share in
// view, `value` the position (0 at the start). Dragging the handle or pressing the track moves
// it; a scroll view follows it and drives it.
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/widget_event.h"

namespace engine {

class Scrollbar : public Selectable,
                  public BeginDragHandler,
                  public DragHandler,
                  public InitializePotentialDragHandler {
 public:
  Weak<Object> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  WidgetEvent<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float Size() const { return size_; }
  void SetSize(float size);
  void UpdateVisuals();

  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnMove(const AxisEvent& e) override;

 protected:
  void OnEnable() override;

 private:
  int Axis() const { return SliderAxis(direction); }
  bool Reversed() const { return SliderReversed(direction); }
  void Set(float value, bool notify);
  void UpdateDrag(glm::vec2 screen);
  float value_ = 0, size_ = 0.2f;
  glm::vec2 offset_{0, 0};
};

}  // namespace engine

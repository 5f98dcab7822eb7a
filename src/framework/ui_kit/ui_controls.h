// The rest of the kit's control family: the platform's toggle, dropdown, text field, scroll bar
// and slider under the kit's rule (pointer events only under mouse and touch input, submit and
// navigation only under keys), and a scroll view whose dragging and wheel follow the same rule.
// Hover and press are gated for all of them; each differs from the plain control otherwise
// only in the handlers listed here.
#pragma once

#include "engine/widgets/dropdown.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "framework/ui_kit/gated_control.h"

namespace Tavrin::UI {

class UIToggle : public GatedControl<engine::Toggle> {
 public:
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnSubmit(const engine::EventData& e) override;
};

// Picking an option selects the dropdown again, so that keys go on from it.
class UIDropdown : public GatedControl<engine::Dropdown> {
 public:
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnSubmit(const engine::EventData& e) override;

 protected:
  void OnCreate() override;
};

// A selected text field keeps its selection across a change of input method.
class UIInputField : public GatedControl<engine::InputField> {
 public:
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnSubmit(const engine::EventData& e) override;
};

class UIScrollBar : public GatedControl<engine::Scrollbar> {
 public:
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
};

class UISlider : public GatedControl<engine::Slider> {
 public:
  void OnDrag(const engine::PointerEvent& e) override;
};

// Not a kit control (it neither registers nor takes the selection): only its dragging and wheel
// are gated.
class UIScrollRect : public engine::ScrollView {
 public:
  engine::Object* GetGameObject() { return &GetObject(); }

  void OnInitializePotentialDrag(const engine::PointerEvent& e) override;
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  void OnScroll(const engine::PointerEvent& e) override;
};

}  // namespace Tavrin::UI

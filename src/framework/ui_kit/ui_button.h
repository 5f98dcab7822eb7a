// The kit's push button: a button that answers pointers only under mouse and touch input and
// submits only under keys, can be clicked by named keys and virtual buttons, and tells its
// listeners when a pointer highlights it and when it is selected. Under pointer input a click
// leaves no selected look behind; under keys the selection shows.
#pragma once

#include "engine/widgets/button.h"
#include "engine/widgets/widget_event.h"
#include "framework/ui_kit/gated_control.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::UI {

class UIButton : public GatedControl<engine::Button> {
 public:
  // Key names ("escape", "return", ...) that click the button.
  std::vector<std::string> keyNameInvokes;
  // Virtual buttons ("Submit", "Cancel") that click the button.
  std::vector<std::string> axisNameInvokes;
  engine::WidgetEvent<> onHighlight;
  engine::WidgetEvent<> onDehighlight;
  engine::WidgetEvent<> onSelect;
  engine::WidgetEvent<> onDeselect;

  // Shows a selection state by name ("Normal", "Highlighted", "Pressed", "Selected",
  // "Disabled"; any other text is "Normal").
  void StateTransition(std::string_view state, bool instant);

  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnSelect(const engine::EventData& e) override;
  void OnDeselect(const engine::EventData& e) override;
  void OnSubmit(const engine::EventData& e) override;

 protected:
  bool CanSelectObject() const override { return IsInteractable(); }
  void Update() override;
};

}  // namespace Tavrin::UI

#include "framework/ui_kit/ui_button.h"

#include "framework/input/universal_input.h"

namespace Tavrin::UI {

void UIButton::StateTransition(std::string_view state, bool instant) {
  DoStateTransition(engine::SelectionStateFromName(state), instant);
}

void UIButton::OnPointerEnter(const engine::PointerEvent& e) {
  if (!PointerAllowed(e)) return;
  onHighlight.Invoke();
  Button::OnPointerEnter(e);
}

void UIButton::OnPointerExit(const engine::PointerEvent& e) {
  if (!PointerAllowed(e)) return;
  onDehighlight.Invoke();
  Button::OnPointerExit(e);
}

void UIButton::OnPointerClick(const engine::PointerEvent& e) {
  if (PointerAllowed(e)) Button::OnPointerClick(e);
}

void UIButton::OnSelect(const engine::EventData& e) {
  if (!IsInteractable()) return;
  RememberInWindow();
  onSelect.Invoke();
  Gates::DehighlightAny();
  Button::OnSelect(e);
  // A pointer's click leaves no selected look; listeners hear no deselect for it.
  if (Gates::Exact(InputMethod::MouseAndTouch)) Button::OnDeselect(e);
}

void UIButton::OnDeselect(const engine::EventData& e) {
  // A switched-off button is not told, but it still loses the selection: otherwise it would
  // show the selected look again when its group comes back on, beside the control now selected.
  if (IsInteractable()) onDeselect.Invoke();
  Button::OnDeselect(e);
}

void UIButton::OnSubmit(const engine::EventData& e) {
  if (SubmitAllowed()) Button::OnSubmit(e);
}

void UIButton::Update() {
  Button::Update();
  if (!IsInteractable() || !Gates::Keys()) return;
  // One click a frame at most, however many of its keys went down.
  for (const std::string& name : keyNameInvokes) {
    if (UniversalInput::GetKeyDown(std::string_view(name))) {
      onClick.Invoke();
      return;
    }
  }
  for (const std::string& name : axisNameInvokes) {
    if (UniversalInput::GetButtonDown(name)) {
      onClick.Invoke();
      return;
    }
  }
}

}  // namespace Tavrin::UI

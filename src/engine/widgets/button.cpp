#include "engine/widgets/button.h"

#include "engine/core/time.h"

namespace engine {

void Button::Press() {
  if (!ActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(const EventData&) {
  Press();
  if (!ActiveAndEnabled() || !IsInteractable()) return;
  // A submit has no release: show the pressed look for one fade, then the current state.
  DoStateTransition(SelectionState::Pressed, false);
  submitShown_ = colors.fadeDuration > 0 ? colors.fadeDuration : pressSeconds;
}

void Button::Update() {
  Selectable::Update();
  if (submitShown_ < 0) return;
  submitShown_ -= Time::UnscaledDeltaTime();
  if (submitShown_ < 0) DoStateTransition(CurrentSelectionState(), false);
}

}  // namespace engine

/*
 * Steps through a list of state names on each accepted click or submit, and shows the sprite whose
 * position matches the current index. A user's press goes through Advance, which fires the change
 * event; the setters move the index and redraw without it. Names and sprites are parallel lists
 * joined only by that index.
 */
#include "ui/controls/ui_state_button.h"

#include "engine/scene/object.h"
#include "engine/widgets/image.h"

#include <algorithm>

void UIStateButton::Start() {
  lastState.clear();
  if (stateName.empty()) return;
  // The early return above keeps the upper bound at zero or more. With three names, a default of 5
  // becomes 2 and -1 becomes 0.
  stateIndex = std::clamp(defaultStateIndex, int32_t{0}, static_cast<int32_t>(stateName.size()) - 1);
  ShowSprite();
}

std::string UIStateButton::GetCurrentState() const {
  if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= stateName.size()) return {};
  return stateName[static_cast<size_t>(stateIndex)];
}

void UIStateButton::SetCurrentState(const std::string& name) {
  auto it = std::find(stateName.begin(), stateName.end(), name);
  if (it == stateName.end()) return;
  stateIndex = static_cast<int32_t>(it - stateName.begin());
  ShowSprite();
}

void UIStateButton::SetCurrentState(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= stateName.size()) return;
  stateIndex = index;
  ShowSprite();
}

void UIStateButton::ShowSprite() {
  auto* image = dynamic_cast<engine::Image*>(TargetGraphic());
  if (!image) image = GetObject().Get<engine::Image>();
  if (!image) return;
  bool has = stateIndex >= 0 && static_cast<size_t>(stateIndex) < stateSprites.size();
  // An index without a sprite clears the picture instead of leaving the previous state's.
  image->sprite = has ? stateSprites[static_cast<size_t>(stateIndex)] : nullptr;
}

void UIStateButton::Advance() {
  // A button without states has nothing to cycle through (the modulo would divide by zero).
  if (controlThroughScript || stateName.empty()) return;
  lastState = GetCurrentState();
  // The last state wraps to the first: with three states, 2 gives (2 + 1) % 3 = 0. A negative
  // index counts as 0 and so moves to 1.
  stateIndex =
      static_cast<int32_t>((static_cast<size_t>(std::max(stateIndex, int32_t{0})) + 1) % stateName.size());
  ShowSprite();
  onStateChanged.Invoke(GetCurrentState());
}

void UIStateButton::OnPointerClick(const engine::PointerEvent& e) {
  if (e.button != engine::PointerButton::Left || !ActiveAndEnabled() || !IsInteractable()) return;
  // Whatever Press runs still sees the old state, because the index moves only afterwards.
  Press();
  Advance();
}

void UIStateButton::OnSubmit(const engine::EventData& e) {
  // Taken before the base call, so actions run by that call cannot change whether this submit
  // advances the state.
  bool clickable = ActiveAndEnabled() && IsInteractable();
  Button::OnSubmit(e);
  if (clickable) Advance();
}

/*
 * Switches a control on or off, shows its mark and keeps the members of a group exclusive. Changes
 * go through Set, which has the group switch the other members off through their own Set. Their
 * listeners therefore run before those of the toggle that was switched on.
 */
#include "engine/widgets/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (group && ActiveAndEnabled()) {
    group->Register(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.Get()) group->Register(*this);
  ShowMark(true);
}

void Toggle::OnDisable() {
  // Once out of the list it no longer counts as the one that is on. group_ stays set, so enabling
  // it registers it again.
  if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
  Selectable::OnDisable();
}

void Toggle::Start() {
  if (ToggleGroup* group = group_.Get(); group && isOn_) group->NotifyToggleOn(*this, false);
  ShowMark(true);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  bool was = isOn_;
  // Set before the group is asked, so that AnyTogglesOn sees the new state. It also ends the
  // recursion: a member being switched off finds this one on and stays off.
  isOn_ = on;
  if (ToggleGroup* group = group_.Get(); group && ActiveAndEnabled()) {
    // In a group that must keep one on, the last one on cannot be switched off.
    if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
      isOn_ = true;
      group->NotifyToggleOn(*this, notify);
    }
  }
  // A refused switch-off has put isOn_ back to true, so neither the mark nor the listeners are
  // touched.
  if (isOn_ == was) return;
  ShowMark(false);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
  if (!ActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::ShowMark(bool instant) {
  Graphic* mark = graphic.Get();
  if (!mark) return;
  bool fade = graphicTransition == GraphicTransition::Fade && !instant;
  mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, fade ? 0.1f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
  if (e.button == PointerButton::Left) Flip();
}

void Toggle::OnSubmit(const EventData&) { Flip(); }

// ---- groups -------------------------------------------------------------------------------

void ToggleGroup::Register(Toggle& toggle) {
  for (auto& t : toggles_) {
    if (t.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  // Also clears out entries whose toggle is gone.
  std::erase_if(toggles_, [&](const Weak<Toggle>& t) { return !t || t.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (auto& t : toggles_) {
    if (t && t->IsOn()) on.push_back(t.Get());
  }
  return on;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Works on a copy, because listeners may enable, disable or regroup toggles and so change the
  // list during the loop.
  auto toggles = toggles_;
  for (auto& t : toggles) {
    if (!t || t.Get() == &toggle) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  auto toggles = toggles_;
  for (auto& t : toggles) {
    if (!t) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  // Expired entries go first, so that front() below refers to a live toggle.
  std::erase_if(toggles_, [](const Weak<Toggle>& t) { return !t; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    NotifyToggleOn(*toggles_.front());
  }
  auto on = ActiveToggles();
  // When several are on, the one registered first stays on.
  if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine

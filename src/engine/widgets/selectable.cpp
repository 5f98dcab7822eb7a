/*
 * Reduces a control's press, selection, hover and interactable flags to one SelectionState and
 * shows it as a tint, a sprite or a scale. Pointer and selection handlers set a flag and call
 * EvaluateAndTransition, which acts only when the resulting state differs from the one shown.
 * Enabled controls stand in a shared registry, which FindSelectable searches when a directional
 * move asks for a neighbour; the result goes to the EventSystem as the new selection.
 */
#include "engine/widgets/selectable.h"

#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {

// Built on first use. The references are weak, so being listed does not keep a control alive.
std::vector<Weak<Selectable>>& Registry() {
  static std::vector<Weak<Selectable>> all;
  return all;
}

// Must stay in the order of SelectionState's values, as both conversions below use the number as
// an index.
constexpr std::array<std::string_view, 5> kStateNames{"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};

}  // namespace

SelectionState SelectionStateFromName(std::string_view name) {
  for (size_t i = 0; i < kStateNames.size(); ++i) {
    if (kStateNames[i] == name) return static_cast<SelectionState>(i);
  }
  // An unknown name falls back to Normal.
  return SelectionState::Normal;
}

std::string_view SelectionStateName(SelectionState state) { return kStateNames[static_cast<size_t>(state)]; }

Color ColorBlock::For(SelectionState state) const {
  Color c = normal;
  switch (state) {
    case SelectionState::Normal: c = normal; break;
    case SelectionState::Highlighted: c = highlighted; break;
    case SelectionState::Pressed: c = pressed; break;
    case SelectionState::Selected: c = selected; break;
    case SelectionState::Disabled: c = disabled; break;
  }
  return c * colorMultiplier;
}

std::vector<Selectable*> Selectable::AllSelectables() {
  auto& all = Registry();
  // Dead entries go first, because the loop below dereferences each one. The raw pointers returned
  // are meant for immediate use, not for keeping.
  std::erase_if(all, [](const Weak<Selectable>& s) { return !s; });
  std::vector<Selectable*> live;
  for (auto& s : all) {
    if (s->ActiveAndEnabled()) live.push_back(s.Get());
  }
  return live;
}

void Selectable::OnEnable() {
  Registry().emplace_back(this);
  // The scale found here is what a press is measured from and returns to.
  restScale_ = GetTransform().LocalScale();
  scaleSeconds_ = 0;
  // OnDisable cleared the flag, so a control that is already selected must pick it up again.
  if (EventSystem* system = EventSystem::Current(); system && system->CurrentSelectedGameObject() == &GetObject()) {
    hasSelection_ = true;
  }
  evaluated_ = CurrentSelectionState();
  // Instant, so a control appears in its state without fading into it.
  DoStateTransition(evaluated_, true);
  shownOnce_ = true;
}

void Selectable::OnDisable() {
  std::erase_if(Registry(), [this](const Weak<Selectable>& s) { return !s || s.Get() == this; });
  // A hidden control may get no matching release or exit, so nothing is carried over to the next
  // enable.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  // The scale is put back only if pressing could have changed it; otherwise the transform is left
  // alone.
  if (scaleSeconds_ > 0 || pressScale != 1) GetTransform().SetLocalScale(restScale_);
  scaleSeconds_ = 0;
  DoStateTransition(SelectionState::Normal, true);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(GetObject()); }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetObject().Get<Graphic>();
}

SelectionState Selectable::CurrentSelectionState() const {
  // The order is the precedence: a control both pressed and selected shows Pressed. Disabled hides
  // the other flags without clearing them, so they count again once the control is interactable.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!ActiveAndEnabled()) return;
  SelectionState state = CurrentSelectionState();
  // Without this, the call from Update would restart the fade and the scaling every frame.
  if (state == evaluated_ && shownOnce_) return;
  evaluated_ = state;
  shownOnce_ = true;
  DoStateTransition(state, instant);
}

void Selectable::Update() {
  // Interactable flags and groups change without telling: look every frame.
  EvaluateAndTransition();
  // A positive scaleSeconds_ means that a scaling is under way; reaching the end sets it to zero.
  if (scaleSeconds_ > 0) {
    scaleElapsed_ += Time::UnscaledDeltaTime();
    float t = std::min(1.0f, scaleElapsed_ / scaleSeconds_);
    GetTransform().SetLocalScale(scaleFrom_ + (scaleTo_ - scaleFrom_) * t);
    if (t >= 1) scaleSeconds_ = 0;
  }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* graphic = TargetGraphic();
  switch (transition) {
    case Transition::None: break;
    case Transition::ColorTint:
      if (graphic) graphic->CrossFadeColor(colors.For(state), instant ? 0 : colors.fadeDuration);
      break;
    case Transition::SpriteSwap:
      // Swapping needs an Image; with another kind of graphic, or none, this does nothing.
      if (auto* image = dynamic_cast<Image*>(graphic)) {
        switch (state) {
          case SelectionState::Normal: image->overrideSprite = nullptr; break;
          case SelectionState::Highlighted: image->overrideSprite = spriteState.highlighted; break;
          case SelectionState::Pressed: image->overrideSprite = spriteState.pressed; break;
          case SelectionState::Selected: image->overrideSprite = spriteState.selected; break;
          case SelectionState::Disabled: image->overrideSprite = spriteState.disabled; break;
        }
      }
      break;
  }
  // With a pressScale of 1 and no scaling under way, the transform is never touched.
  if (pressScale == 1 && scaleSeconds_ <= 0) return;
  glm::vec3 target = state == SelectionState::Pressed ? restScale_ * pressScale : restScale_;
  if (instant || pressSeconds <= 0) {
    GetTransform().SetLocalScale(target);
    scaleSeconds_ = 0;
    return;
  }
  // Starts from the scale on show, so a release in the middle of a press turns back without a
  // jump.
  scaleFrom_ = GetTransform().LocalScale();
  scaleTo_ = target;
  scaleElapsed_ = 0;
  scaleSeconds_ = pressSeconds;
}

void Selectable::Select() {
  EventSystem* system = EventSystem::Current();
  if (!system || system->AlreadySelecting()) return;
  system->SetSelectedGameObject(&GetObject());
}

// ---- navigation ---------------------------------------------------------------------------

Selectable* Selectable::FindSelectable(glm::vec2 direction) {
  // A zero vector cannot be normalised.
  if (glm::length(direction) == 0) return nullptr;
  direction = glm::normalize(direction);
  Transform& t = GetTransform();
  // Start from the edge of this control's rectangle facing the direction.
  float angle = -glm::radians(t.Rotation());
  glm::vec2 local{direction.x * std::cos(angle) - direction.y * std::sin(angle),
                  direction.x * std::sin(angle) + direction.y * std::cos(angle)};
  Rect r = t.LocalRect();
  glm::vec2 edge = r.Center();
  // Dividing by the larger component carries the point out to the border: in a 100 by 40
  // rectangle, (1, 0) moves it by (50, 0) and an even diagonal by (50, 20), a corner.
  float m = std::max(std::abs(local.x), std::abs(local.y));
  if (m > 0) edge += r.Size() * (local / m) * 0.5f;
  glm::vec2 from = glm::vec2(t.TransformPoint(glm::vec3(edge, 0)));
  float best = -std::numeric_limits<float>::infinity();
  Selectable* found = nullptr;
  for (Selectable* s : AllSelectables()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
    glm::vec2 center = glm::vec2(s->GetTransform().TransformPoint(glm::vec3(s->GetTransform().LocalRect().Center(), 0)));
    glm::vec2 to = center - from;
    float along = glm::dot(direction, to);
    // Skips what lies beside or behind. A positive value also means that the distance below is not
    // zero.
    if (along <= 0) continue;
    // Nearer and straighter ahead scores higher.
    float score = along / glm::dot(to, to);
    // A centre 100 straight ahead scores 100 / 10000 = 0.01; one also 100 to the side scores 100 /
    // 20000 = 0.005. On a tie the control found first stays.
    if (score > best) {
      best = score;
      found = s;
    }
  }
  return found;
}

namespace {

// Turns a direction of the control's own axes into the world one that FindSelectable expects: at a
// rotation of 90 degrees, right (1, 0) becomes up (0, 1).
glm::vec2 WorldDirection(const Transform& t, glm::vec2 d) {
  float a = glm::radians(t.Rotation());
  return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

}  // namespace

// Explicit mode returns the assigned control, or null, without searching. The automatic and
// horizontal modes search; the vertical mode and None give null. The three methods below follow
// the same pattern, with up and down searching in vertical instead of horizontal mode.
Selectable* Selectable::FindSelectableOnLeft() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable(WorldDirection(GetTransform(), {-1, 0}));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable(WorldDirection(GetTransform(), {1, 0}));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable(WorldDirection(GetTransform(), {0, 1}));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable(WorldDirection(GetTransform(), {0, -1}));
  return nullptr;
}

// A null or inactive target leaves the selection where it is.
void Selectable::Navigate(Selectable* target, const EventData& e) {
  EventSystem* system = EventSystem::Current();
  if (target && target->ActiveAndEnabled() && system) system->SetSelectedGameObject(&target->GetObject(), e);
}

void Selectable::OnMove(const AxisEvent& e) {
  switch (e.moveDir) {
    case MoveDirection::Left: Navigate(FindSelectableOnLeft(), e); break;
    case MoveDirection::Right: Navigate(FindSelectableOnRight(), e); break;
    case MoveDirection::Up: Navigate(FindSelectableOnUp(), e); break;
    case MoveDirection::Down: Navigate(FindSelectableOnDown(), e); break;
    case MoveDirection::None: break;
  }
}

// ---- pointer and selection ----------------------------------------------------------------

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  EventSystem* system = EventSystem::Current();
  if (IsInteractable() && navigation.mode != Navigation::Mode::None && system)
    system->SetSelectedGameObject(&GetObject(), e);
  // Recorded even if the control is not interactable, since CurrentSelectionState puts Disabled
  // first.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // Leaves pointerDown_ alone, so a control held down stays Pressed while the pointer is outside
  // it.
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(const EventData&) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(const EventData&) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

}  // namespace engine

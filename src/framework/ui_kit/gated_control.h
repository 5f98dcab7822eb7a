// The one rule of the kit's controls, shared by the whole family: a control answers pointers
// only while mouse and touch input is available, and submit, navigation and key bindings only
// while keyboard and controller input is. Each control registers with the event system while it
// lives, tells the window around it when it is selected, and navigates past switched-off
// neighbours.
#pragma once

#include "engine/widgets/event_system.h"
#include "engine/widgets/selectable.h"
#include "framework/input/universal_event_system.h"
#include "framework/input/universal_input_module.h"
#include "framework/ui_kit/ui_interface.h"
#include "framework/ui_kit/ui_window_base.h"

namespace Tavrin::UI {

namespace Gates {

// May input of the method act now (false without a kit event system).
bool Available(InputMethod method);
// Is the method the current one and usable.
bool Exact(InputMethod method);
inline bool Keys() { return Available(InputMethod::KeyboardAndController); }
// Pointer input is available and this pointer may reach kit controls.
bool Pointer(const engine::PointerEvent& e);
void DehighlightAny();

}  // namespace Gates

// A control that steps to its neighbour by the platform's rule, without the kit's gate.
class GatedNavigation {
 public:
  virtual ~GatedNavigation() = default;
  virtual engine::Selectable* PlatformNeighbour(engine::MoveDirection direction) = 0;
};

// The neighbour of `from` in a direction: itself while keys are not available; otherwise the
// platform's neighbour, passing over neighbours whose own interactable flag is off. A ring of
// switched-off neighbours gives none.
engine::Selectable* GatedNeighbour(engine::Selectable& from, GatedNavigation& rule,
                                   engine::MoveDirection direction);

template <class Base>
class GatedControl : public Base, public UIInterface, public GatedNavigation {
 public:
  // The nearest kit window on the control's object or above it, or none.
  UIWindowBase* FindParentWindow() const { return UIWindowBase::Around(this->GetObject()); }

  // Clears the selection first, so that selecting the selected control selects it again.
  void SelectObject() override {
    engine::EventSystem* system = engine::EventSystem::Current();
    if (!CanSelectObject() || !system) return;
    system->SetSelectedGameObject(nullptr);
    system->SetSelectedGameObject(&this->GetObject());
  }
  bool IsObjectHighlighted() override { return this->IsHighlighted(); }
  void Dehighlight() override { this->DoStateTransition(engine::SelectionState::Normal, true); }
  engine::Object* GetGameObject() override { return &this->GetObject(); }

  engine::Selectable* FindSelectableOnLeft() override {
    return GatedNeighbour(*this, *this, engine::MoveDirection::Left);
  }
  engine::Selectable* FindSelectableOnRight() override {
    return GatedNeighbour(*this, *this, engine::MoveDirection::Right);
  }
  engine::Selectable* FindSelectableOnUp() override {
    return GatedNeighbour(*this, *this, engine::MoveDirection::Up);
  }
  engine::Selectable* FindSelectableOnDown() override {
    return GatedNeighbour(*this, *this, engine::MoveDirection::Down);
  }
  engine::Selectable* PlatformNeighbour(engine::MoveDirection direction) override {
    switch (direction) {
      case engine::MoveDirection::Left: return Base::FindSelectableOnLeft();
      case engine::MoveDirection::Right: return Base::FindSelectableOnRight();
      case engine::MoveDirection::Up: return Base::FindSelectableOnUp();
      case engine::MoveDirection::Down: return Base::FindSelectableOnDown();
      case engine::MoveDirection::None: break;
    }
    return nullptr;
  }

  // The family's select: the window remembers the control, no pointer highlight stays, and the
  // selected look shows (also under pointer input).
  void OnSelect(const engine::EventData& e) override {
    RememberInWindow();
    Gates::DehighlightAny();
    Base::OnSelect(e);
  }

  // Hover and press pass on to the plain control only under mouse and touch input.
  void OnPointerEnter(const engine::PointerEvent& e) override {
    if (PointerAllowed(e)) Base::OnPointerEnter(e);
  }
  void OnPointerExit(const engine::PointerEvent& e) override {
    if (PointerAllowed(e)) Base::OnPointerExit(e);
  }
  void OnPointerDown(const engine::PointerEvent& e) override {
    if (PointerAllowed(e)) Base::OnPointerDown(e);
  }
  void OnPointerUp(const engine::PointerEvent& e) override {
    if (PointerAllowed(e)) Base::OnPointerUp(e);
  }

 protected:
  virtual bool CanSelectObject() const { return this->interactable; }
  void RememberInWindow() {
    if (UIWindowBase* window = FindParentWindow()) window->currentActiveSelectable = this;
  }
  // A submit acts only under keys and never while the window around is animating.
  bool SubmitAllowed() const {
    UIWindowBase* window = FindParentWindow();
    return !(window && window->animating) && Gates::Keys();
  }
  bool PointerAllowed(const engine::PointerEvent& e) const { return Gates::Pointer(e); }

  void OnCreate() override {
    Base::OnCreate();
    UniversalEventSystem::Register(this);
  }
  void OnDestroy() override {
    Base::OnDestroy();
    UniversalEventSystem::Unregister(this);
  }
};

}  // namespace Tavrin::UI

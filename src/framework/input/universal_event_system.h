// The event system of a kit scene. Each frame, after the interface events, it decides from the
// raw input which method the player is using (a key held: keys; a mouse button released, the
// mouse moved or the first touch lifted: pointer) and tells its module. It keeps the registry of
// kit controls and can drop every pointer highlight, or every selection, at once.
#pragma once

#include "engine/widgets/event_system.h"
#include "engine/widgets/widget_event.h"
#include "framework/input/universal_input_module.h"

#include <glm/glm.hpp>

#include <vector>

namespace Tavrin::UI {

class UIInterface;

class UniversalEventSystem : public engine::EventSystem {
 public:
  using InputMethodChangedEvent = engine::WidgetEvent<UniversalInputModule::InputMethod>;

  // Every kit control, in the order they woke; a control leaves it when it is destroyed.
  static std::vector<UIInterface*> uiSelectables;

  // The module this event system drives; the one on the same object when none was set.
  engine::Weak<UniversalInputModule> activeModule;
  InputMethodChangedEvent onInputMethodChanged;
  // The mouse position at the end of the previous frame's detection.
  glm::vec3 mouseMotion{0, 0, 0};

  // The current event system when it is a kit one, or none.
  static UniversalEventSystem* current();
  static void current(UniversalEventSystem* system) { SetCurrent(system); }

  // Drops the pointer highlight of every kit control that shows one.
  void DehighlightAnySelectable();
  // Runs every kit control's own deselect handling; the selected object itself stays.
  void DeselectAnySelectable();

  static void Register(UIInterface* control);
  static void Unregister(UIInterface* control);

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  UniversalInputModule* Module();
  void SwitchTo(InputMethod method);
};

}  // namespace Tavrin::UI

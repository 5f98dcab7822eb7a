#include "framework/input/universal_event_system.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/selectable.h"
#include "framework/input/universal_input.h"
#include "framework/ui_kit/ui_interface.h"

namespace Tavrin::UI {

std::vector<UIInterface*> UniversalEventSystem::uiSelectables;

UniversalEventSystem* UniversalEventSystem::current() {
  return dynamic_cast<UniversalEventSystem*>(engine::EventSystem::Current());
}

void UniversalEventSystem::Register(UIInterface* control) { uiSelectables.push_back(control); }

void UniversalEventSystem::Unregister(UIInterface* control) { std::erase(uiSelectables, control); }

UniversalInputModule* UniversalEventSystem::Module() {
  if (!activeModule) activeModule = GetObject().Get<UniversalInputModule>();
  return activeModule.Get();
}

void UniversalEventSystem::OnCreate() {
  engine::EventSystem::OnCreate();
  Module();
}

void UniversalEventSystem::SwitchTo(InputMethod method) {
  if (UniversalInputModule* module = Module()) module->SetCurrentInputMethod(method);
}

void UniversalEventSystem::Start() {
  engine::EventSystem::Start();
  if (firstSelectedGameObject) SwitchTo(InputMethod::KeyboardAndController);
  mouseMotion = glm::vec3(engine::Input::MousePosition(), 0);
}

void UniversalEventSystem::Update() {
  // The interface events of this frame were sent in the pointer stage: a switch found here
  // takes effect in the next frame's processing.
  using engine::Input;
  glm::vec3 mouse(Input::MousePosition(), 0);
  if (UniversalInput::anyKey() && !Input::MouseButtonHeld(0) && !Input::MouseButtonHeld(1)) {
    SwitchTo(InputMethod::KeyboardAndController);
  } else {
    glm::vec3 moved = mouse - mouseMotion;
    bool released =
        Input::MouseButtonReleased(0) || Input::MouseButtonReleased(1) || Input::MouseButtonReleased(2);
    bool firstTouchEnded = Input::TouchCount() > 0 && Input::Touches()[0].phase == engine::TouchPhase::Ended;
    if (released || glm::dot(moved, moved) >= 1e-10f || firstTouchEnded) SwitchTo(InputMethod::MouseAndTouch);
  }
  mouseMotion = mouse;
}

// Both walk the registry by index: a listener may add or remove controls while it runs.
void UniversalEventSystem::DehighlightAnySelectable() {
  for (size_t i = 0; i < uiSelectables.size(); ++i) {
    UIInterface* control = uiSelectables[i];
    if (control->IsObjectHighlighted()) control->Dehighlight();
  }
}

void UniversalEventSystem::DeselectAnySelectable() {
  for (size_t i = 0; i < uiSelectables.size(); ++i) {
    if (auto* selectable = dynamic_cast<engine::Selectable*>(uiSelectables[i]))
      selectable->OnDeselect(engine::EventData{});
  }
}

}  // namespace Tavrin::UI

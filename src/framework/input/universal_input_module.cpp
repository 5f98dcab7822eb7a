#include "framework/input/universal_input_module.h"
#include "framework/input/universal_input.h"
#include "framework/windows/window_links.h"

#include "engine/input/input.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/virtual_input.h"
#include "framework/input/universal_event_system.h"
#include "framework/ui_kit/ui_interactive_group.h"
#include "framework/ui_kit/ui_window_base.h"

#include <algorithm>

namespace Tavrin::UI {

const char* UniversalInputModule::NameOf(InputMethod method) {
  switch (method) {
    case InputMethod::Undefined: return "Undefined";
    case InputMethod::KeyboardAndController: return "KeyboardAndController";
    case InputMethod::MouseAndTouch: return "MouseAndTouch";
  }
  return "Undefined";
}

UniversalInputModule* UniversalInputModule::Current() {
  UniversalEventSystem* system = UniversalEventSystem::current();
  return system ? system->activeModule.Get() : nullptr;
}

UniversalEventSystem* UniversalInputModule::KitEventSystem() const {
  if (auto* own = dynamic_cast<UniversalEventSystem*>(GetEventSystem())) return own;
  return UniversalEventSystem::current();
}

namespace {

// The kit's windows ask the input model through the window links; this answers for the module of
// the current kit event system.
class ModuleWindowInput final : public WindowInput {
 public:
  WindowInputMethod CurrentInputMethod() const override {
    auto* module = UniversalInputModule::Current();
    return module ? static_cast<WindowInputMethod>(module->currentInputMethod) : WindowInputMethod::Undefined;
  }
  bool GetKeyUp(engine::Key key) const override { return UniversalInput::GetKeyUp(key); }
  bool GetButtonDown(std::string_view buttonName) const override {
    return UniversalInput::GetButtonDown(buttonName);
  }
};

ModuleWindowInput windowInput;

}  // namespace

void UniversalInputModule::Start() {
  WindowInput::current = &windowInput;
  if (adaptiveDragThreshold) {
    if (engine::EventSystem* system = GetEventSystem()) {
      int scaled =
          static_cast<int>(engine::Input::Dpi() * static_cast<float>(system->pixelDragThreshold) / 160.0f);
      system->pixelDragThreshold = std::max(system->pixelDragThreshold, scaled);
    }
  }
  currentInputMethod = defaultInputMethod;
  ReadOnlyInputMethod = NameOf(currentInputMethod);
  enableInput = true;
  started_ = true;
}

bool UniversalInputModule::MethodOpen(InputMethod method) const {
  return currentInputMethod == InputMethod::Undefined || currentInputMethod == method ||
         allowConcurrentModules;
}

bool UniversalInputModule::InputAvailalble(InputMethod method) const {
  if (!enableInput) return false;
  switch (method) {
    case InputMethod::MouseAndTouch: return useMouseAndTouch && MethodOpen(method);
    case InputMethod::KeyboardAndController: return useKeyboardAndController && MethodOpen(method);
    case InputMethod::Undefined: return true;
  }
  return false;
}

bool UniversalInputModule::ExactInputAvailable(InputMethod method) const {
  if (!enableInput) return false;
  switch (method) {
    case InputMethod::MouseAndTouch: return useMouseAndTouch && currentInputMethod == method;
    case InputMethod::KeyboardAndController: return useKeyboardAndController && currentInputMethod == method;
    case InputMethod::Undefined: return false;
  }
  return false;
}

bool UniversalInputModule::PointerAvailable(const engine::PointerEvent& data) const {
  if (!enableInput) return false;
  return data.pointerId <= 0 || multiTouchApplyInUISystem;
}

void UniversalInputModule::SetCurrentInputMethod(InputMethod method) {
  if (!enableInput || method == currentInputMethod) return;
  if (method == InputMethod::KeyboardAndController && !useKeyboardAndController) return;
  if (method == InputMethod::MouseAndTouch && !useMouseAndTouch) return;
  InputMethod old = currentInputMethod;
  currentInputMethod = method;
  ReadOnlyInputMethod = NameOf(method);
  ReactivateInput(old, method);
}

void UniversalInputModule::ReactivateInput(InputMethod fromMethod, InputMethod method) {
  UniversalEventSystem* system = KitEventSystem();
  if (system) {
    engine::Object* selected = system->CurrentSelectedGameObject();
    // A text field keeps its selection so that typing goes on.
    if (selected && selected->Get<engine::Selectable>() && !selected->Get<engine::InputField>())
      system->DeselectAnySelectable();
    system->onInputMethodChanged.Invoke(currentInputMethod);
  }
  if (method != InputMethod::KeyboardAndController) return;
  // Keys held from before act only once pressed anew.
  if (fromMethod == InputMethod::MouseAndTouch && !useMouseAndTouch) engine::VirtualInput::ResetAxes();
  if (UIWindowBase* window = UIWindowBase::ActiveWindow()) {
    if (UIInterface* control = window->currentActiveSelectable.Get()) control->SelectObject();
    return;
  }
  UIInteractiveGroup::SelectAnyActivated();
}

void UniversalInputModule::EnableInput() {
  enableInput = true;
  ReactivateInput(currentInputMethod, currentInputMethod);
}

void UniversalInputModule::SetMultiTouch(bool enable) { engine::Input::SetMultiTouch(enable); }

void UniversalInputModule::Process() {
  engine::EventSystem* system = GetEventSystem();
  // A scene's first pointer stage comes before the start hooks. Processed then, a pointer
  // already over a control would spend its enter on a control that may not take it yet.
  if (!system || !started_) return;
  bool used = SendUpdateEventToSelectedObject();
  // A control that used the update event (a field being typed into) keeps the arrows to itself.
  bool holdNavigation = used && useKeyboardAndController && MethodOpen(InputMethod::KeyboardAndController);
  if (system->sendNavigationEvents && enableInput && !holdNavigation) {
    if (!SendMoveEventToSelectedObject()) SendSubmitEventToSelectedObject();
  }
  if (useMouseAndTouch && MethodOpen(InputMethod::MouseAndTouch)) ProcessPointerEvents();
  // No control keeps a pointer highlight under keys or while input is off.
  bool pointerCurrent = enableInput && useMouseAndTouch && currentInputMethod == InputMethod::MouseAndTouch;
  if (!pointerCurrent) {
    if (UniversalEventSystem* kit = KitEventSystem()) kit->DehighlightAnySelectable();
  }
}

}  // namespace Tavrin::UI

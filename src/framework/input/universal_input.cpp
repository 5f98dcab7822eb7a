#include "framework/input/universal_input.h"

#include "engine/widgets/virtual_input.h"
#include "framework/input/universal_input_module.h"

namespace Tavrin::UI {

namespace {

using engine::VirtualInput;

bool Available(InputMethod method) {
  UniversalInputModule* module = UniversalInputModule::Current();
  return module && module->InputAvailalble(method);
}

bool Keys() { return Available(InputMethod::KeyboardAndController); }
bool Pointer() { return Available(InputMethod::MouseAndTouch); }

}  // namespace

float UniversalInput::GetAxis(std::string_view axisName) { return Keys() ? VirtualInput::Axis(axisName) : 0; }
float UniversalInput::GetAxisRaw(std::string_view axisName) {
  return Keys() ? VirtualInput::AxisRaw(axisName) : 0;
}
bool UniversalInput::GetButton(std::string_view buttonName) {
  return Keys() && VirtualInput::Button(buttonName);
}
bool UniversalInput::GetButtonDown(std::string_view buttonName) {
  return Keys() && VirtualInput::ButtonDown(buttonName);
}
bool UniversalInput::GetButtonUp(std::string_view buttonName) {
  return Keys() && VirtualInput::ButtonUp(buttonName);
}
bool UniversalInput::GetKey(engine::Key keyCode) { return Keys() && VirtualInput::Held(keyCode); }
bool UniversalInput::GetKey(std::string_view name) { return Keys() && VirtualInput::KeyHeld(name); }
bool UniversalInput::GetKeyDown(engine::Key keyCode) { return Keys() && VirtualInput::Pressed(keyCode); }
bool UniversalInput::GetKeyUp(engine::Key keyCode) { return Keys() && VirtualInput::Released(keyCode); }
bool UniversalInput::GetKeyUp(std::string_view name) { return Keys() && VirtualInput::KeyReleased(name); }

bool UniversalInput::GetKeyDown(std::string_view name) {
  UniversalInputModule* module = UniversalInputModule::Current();
  if (!module) return false;
  bool open = module->currentInputMethod != InputMethod::MouseAndTouch || module->allowConcurrentModules;
  return open && VirtualInput::KeyPressed(name);
}

bool UniversalInput::GetMouseButton(int button) {
  return Pointer() && engine::Input::MouseButtonHeld(button);
}
bool UniversalInput::GetMouseButtonDown(int button) {
  return Pointer() && engine::Input::MouseButtonPressed(button);
}
bool UniversalInput::GetMouseButtonUp(int button) {
  return Pointer() && engine::Input::MouseButtonReleased(button);
}

bool UniversalInput::anyKey() { return VirtualInput::AnyKey(); }
bool UniversalInput::anyKeyDown() { return VirtualInput::AnyKeyDown(); }

engine::Touch UniversalInput::GetTouch(int index) {
  const auto& all = engine::Input::Touches();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)]
                                                            : engine::Touch{};
}

void UniversalInput::ResetInputAxis() { VirtualInput::ResetAxes(); }

}  // namespace Tavrin::UI

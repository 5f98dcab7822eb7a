/*
 * Forwards window input queries to the registered model, falling back to engine::VirtualInput for
 * keys and buttons and to Undefined for the method when none is registered.
 */
#include "framework/windows/window_links.h"

#include "engine/widgets/virtual_input.h"

namespace Tavrin::UI {

WindowInputMethod WindowInput::Method() {
  return current ? current->CurrentInputMethod() : WindowInputMethod::Undefined;
}

bool WindowInput::KeyUp(engine::Key key) {
  return current ? current->GetKeyUp(key) : engine::VirtualInput::Released(key);
}

bool WindowInput::ButtonDown(std::string_view buttonName) {
  return current ? current->GetButtonDown(buttonName) : engine::VirtualInput::ButtonDown(buttonName);
}

}  // namespace Tavrin::UI

// What the kit's windows need of the kit's input model and controls, which register themselves
// here: the current input method with the key queries it allows, a group of controls that a
// window switches on and off, and a control that can take the keyboard focus.
#pragma once

#include "engine/input/input.h"
#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace Tavrin::UI {

enum class WindowInputMethod : int32_t { Undefined = 0, KeyboardAndController = 1, MouseAndTouch = 2 };

// The input model answers these; the key queries answer false while keys are not available.
class WindowInput {
 public:
  virtual ~WindowInput() = default;
  virtual WindowInputMethod CurrentInputMethod() const = 0;
  virtual bool GetKeyUp(engine::Key key) const = 0;
  virtual bool GetButtonDown(std::string_view buttonName) const = 0;

  static inline WindowInput* current = nullptr;

  // Through the registered model; without one every method is available and the method is
  // undefined, so windows answer the raw keys.
  static WindowInputMethod Method();
  static bool KeyUp(engine::Key key);
  static bool ButtonDown(std::string_view buttonName);
};

// A group of controls that a window names after itself, switches off while it animates and
// switches on, alone, once it has opened.
class WindowControlGroup : public engine::Component {
 public:
  virtual void SetIdentifier(const std::string& identifier) = 0;
  virtual void Activate(bool deactivateOthers) = 0;
  virtual void Deactivate() = 0;
};

// A control that can be given the keyboard focus.
class WindowFocusTarget {
 public:
  virtual ~WindowFocusTarget() = default;
  virtual void SelectObject() = 0;
};

}  // namespace Tavrin::UI

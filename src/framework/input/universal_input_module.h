// The input module of a kit scene's event system. One interface is driven either by keyboard and
// controller or by mouse and touch: the module holds the current method, answers for every kit
// control whether input of a method may act now, turns raw input into interface events each
// frame (navigation only for keys, pointers only for the mouse and touches, unless both are
// allowed at once) and, when the player returns to keys, selects a control again.
#pragma once

#include "engine/widgets/event_system.h"

#include <cstdint>
#include <string>

namespace Tavrin::UI {

class UniversalEventSystem;

class UniversalInputModule : public engine::StandaloneInputModule {
 public:
  enum class InputMethod : int32_t { Undefined = 0, KeyboardAndController = 1, MouseAndTouch = 2 };
  static const char* NameOf(InputMethod method);

  // ---- scene settings ----
  bool useKeyboardAndController = true;
  bool useMouseAndTouch = true;
  InputMethod defaultInputMethod = InputMethod::Undefined;
  // Pointer events of second and later touches reach kit controls.
  bool multiTouchApplyInUISystem = false;
  // The method that is not current stays available.
  bool allowConcurrentModules = false;
  // Scales the drag threshold by the screen's density at start.
  bool adaptiveDragThreshold = false;

  // The current method. Writing it directly changes the value and nothing else; a change that
  // tells the controls goes through SetCurrentInputMethod.
  InputMethod currentInputMethod = InputMethod::Undefined;
  // The current method's name, written on every change.
  std::string ReadOnlyInputMethod = NameOf(InputMethod::Undefined);
  // The master switch; off until the module starts.
  bool enableInput = false;

  // May input of this method act now.
  bool InputAvailalble(InputMethod method) const;
  // Is this method the current one and usable.
  bool ExactInputAvailable(InputMethod method) const;
  // May this pointer reach kit controls: the mouse and the first touch always, later touches
  // with multiTouchApplyInUISystem.
  bool PointerAvailable(const engine::PointerEvent& data) const;

  // Changes the method and runs the steps after a change; ignored while input is disabled, for
  // the current method, and for a method that is not used.
  void SetCurrentInputMethod(InputMethod method);
  void ReactivateInput(InputMethod fromMethod, InputMethod method);
  void EnableInput();
  void DisableInput() { enableInput = false; }
  void SetMultiTouch(bool enable);

  void Process() override;

  // The module of the current kit event system, or none.
  static UniversalInputModule* Current();

 protected:
  void Start() override;

 private:
  UniversalEventSystem* KitEventSystem() const;
  // The current method is this one or Undefined, or both methods are allowed at once.
  bool MethodOpen(InputMethod method) const;
  bool started_ = false;
};

using InputMethod = UniversalInputModule::InputMethod;

}  // namespace Tavrin::UI

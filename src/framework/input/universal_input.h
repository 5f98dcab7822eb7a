// The platform's input queries as kit code reads them: keys, named buttons and axes answer
// false or 0 while keyboard and controller input is not available, mouse buttons while mouse
// and touch input is not; the rest is passed through unchanged. Without a kit event system
// every gated query answers false or 0.
#pragma once

#include "engine/input/input.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::UI {

class UniversalInput {
 public:
  UniversalInput() = delete;

  // ---- gated by keyboard and controller input ----
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
  static bool GetButton(std::string_view buttonName);
  static bool GetButtonDown(std::string_view buttonName);
  static bool GetButtonUp(std::string_view buttonName);
  static bool GetKey(engine::Key keyCode);
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(engine::Key keyCode);
  static bool GetKeyUp(engine::Key keyCode);
  static bool GetKeyUp(std::string_view name);
  // A key by name answers unless the current method is the pointer one (both methods allowed at
  // once lift that); the master switch is not consulted.
  static bool GetKeyDown(std::string_view name);

  // ---- gated by mouse and touch input; 0 left, 1 right, 2 middle ----
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // ---- always passed through ----
  static glm::vec3 acceleration() { return engine::Input::Acceleration(); }
  static bool anyKey();
  static bool anyKeyDown();
  static const std::string& inputString() { return engine::Input::TypedText(); }
  static glm::vec3 mousePosition() { return glm::vec3(engine::Input::MousePosition(), 0); }
  static glm::vec2 mouseScrollDelta() { return {0, engine::Input::ScrollDelta()}; }
  static bool multiTouchEnabled() { return engine::Input::MultiTouch(); }
  static void multiTouchEnabled(bool enabled) { engine::Input::SetMultiTouch(enabled); }
  static int touchCount() { return engine::Input::TouchCount(); }
  static const std::vector<engine::Touch>& touches() { return engine::Input::Touches(); }
  static engine::Touch GetTouch(int index);
  static void ResetInputAxis();
};

}  // namespace Tavrin::UI

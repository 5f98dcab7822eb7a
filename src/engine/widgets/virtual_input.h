// Named buttons and axes over the keys, as controls and game code read them: "Submit" (Return,
// Space), "Cancel" (Escape), "Horizontal" (Left and Right arrows) and "Vertical" (Down and Up
// arrows). Keys also go by name ("escape", "return", "up", ...). The axes have no smoothing:
// they read -1, 0 or 1 at once.
#pragma once

#include "engine/input/input.h"

#include <string_view>

namespace engine {

class VirtualInput {
 public:
  // A button or axis by name: any of its keys is held / went down / went up this frame.
  // Unknown names read false (and are logged once).
  static bool Button(std::string_view name);
  static bool ButtonDown(std::string_view name);
  static bool ButtonUp(std::string_view name);
  // An axis by name: -1, 0 or 1.
  static float Axis(std::string_view name);
  static float AxisRaw(std::string_view name) { return Axis(name); }
  // Makes every held key read as up until it is released, so a key held across a change of
  // input method does not go on moving.
  static void ResetAxes();

  // Keys by name.
  static bool KeyByName(std::string_view name, Key& key);
  static std::string_view KeyName(Key key);
  static bool KeyHeld(std::string_view name);
  static bool KeyPressed(std::string_view name);
  static bool KeyReleased(std::string_view name);
  // Keys through the reset above.
  static bool Held(Key key);
  static bool Pressed(Key key);
  static bool Released(Key key);

  // Any key or mouse button held, or gone down this frame.
  static bool AnyKey();
  static bool AnyKeyDown();
};

}  // namespace engine

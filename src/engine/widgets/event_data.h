// What the event system tells a widget: pointer events (a finger or the mouse, with its id,
// positions and what it pressed), axis moves from the arrow keys, and plain events (submit,
// cancel, select). Handlers may mark an event used, which stops further processing of it.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Graphic;
class Canvas;

struct EventData {
  virtual ~EventData() = default;
  // Handlers take events by const reference; marking one used is still allowed.
  void Use() const { used = true; }
  bool Used() const { return used; }
  mutable bool used = false;
};

// One hit of a raycast into the widgets, topmost first.
struct RaycastResult {
  Weak<Object> object;
  Weak<Graphic> graphic;
  Weak<Canvas> canvas;
  glm::vec2 screenPosition{0, 0};
  glm::vec3 worldPosition{0, 0, 0};
  int sortOrder = 0;  // of the canvas
  int depth = 0;      // draw order inside the canvas; larger is on top
  bool Valid() const { return object.Get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEvent : EventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0, 0};       // screen pixels from the bottom-left corner
  glm::vec2 delta{0, 0};          // since the previous frame
  glm::vec2 pressPosition{0, 0};  // where the press began
  glm::vec2 scrollDelta{0, 0};    // wheel notches; y positive away from the player
  double clickTime = 0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler of the potential-drag event may clear this to start dragging at once.
  mutable bool useDragThreshold = true;

  Weak<Object> pointerEnter;     // the object the pointer is over (the one that took enter)
  Weak<Object> pointerPress;     // the object that took the press
  Weak<Object> rawPointerPress;  // the object under the press, whether it handles it or not
  Weak<Object> lastPress;
  Weak<Object> pointerDrag;  // the object that takes drag events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Weak<Object>> hovered;  // every object the pointer is inside, leaf to root

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEvent : EventData {
  MoveDirection moveDir = MoveDirection::None;
  glm::vec2 moveVector{0, 0};
};

}  // namespace engine

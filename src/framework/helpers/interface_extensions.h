// Small helpers on interface elements: showing or hiding a whole canvas group in one call, the
// rectangle transform of a component's object, and whether one box covers another.
#pragma once

#include "engine/scene/transform.h"

namespace engine {
class CanvasGroup;
class Component;
}  // namespace engine

namespace Tavrin {

class UIExtensions {
 public:
  // Opaque, interactable and hit by pointers.
  static void Visualize(engine::CanvasGroup& canvasGroup);
  // Transparent, not interactable, and letting pointers through to what lies behind.
  static void Invisualize(engine::CanvasGroup& canvasGroup);
};

class ComponentExtensions {
 public:
  // The transform of the component's object when it has a rectangle; none for a plain transform.
  static engine::Transform* GetRectTransform(const engine::Component& component);
};

class Boundsxtension {
 public:
  // Whether `bounds` contains both the minimum and the maximum corner of `target` (edges count).
  static bool Cover(const engine::Rect& bounds, const engine::Rect& target);
};

}  // namespace Tavrin

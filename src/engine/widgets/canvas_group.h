// Settings for a whole subtree of widgets: its alpha (multiplied down the tree), whether its
// controls take input, and whether it is hit by pointers at all. A group that ignores its parent
// groups starts afresh. Windows fade and switch input with one.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class Object;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The product of the alphas of the groups on and above an object, up to its canvas.
  static float AlphaOf(const Object& object);
  // Whether the groups on and above an object let its controls take input.
  static bool InteractableOf(const Object& object);
  // Whether the groups on and above an object let pointers hit it.
  static bool BlocksRaycastsOf(const Object& object);
};

}  // namespace engine

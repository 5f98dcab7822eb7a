// The memory tree on the home island. Its look tells how far the key memories have been
// dispelled (dying, healthy, shining), and a tap on it takes the player to the tree's scene once
// the tutorial has shown the tree.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace engine {
class BoxCollider2D;
class Object;
}  // namespace engine

class MemoryTree : public engine::Component {
 public:
  // The key memories that heal the tree and then make it shine.
  static constexpr const char* kHealingKey = "Memory_515";
  static constexpr const char* kShiningKey = "Memory_214";

  // ---- set in the scene ----
  engine::Weak<engine::Object> normalTree, dyingTree, shiningTree;
  engine::Weak<engine::BoxCollider2D> hitBox;  // receives taps

  // ---- state ----
  bool active = false;  // answers taps once the start-up load has completed

  // Shows the look the dispelled keys call for.
  void RequireTutorial();
  // Fades to the tree's scene, once checkpoint "012" is done.
  void ToTree();
  // A tap as a player makes it, with the island's input rule.
  void OnTapped();

 protected:
  void OnCreate() override;
  void Start() override;

 private:
  engine::Routine SetUp();
};

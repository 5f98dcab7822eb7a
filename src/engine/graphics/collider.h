// 2D colliders and world taps. A collider's object hears a press, release and tap of a pointer
// that went down over it, unless a widget took that press: the widgets' event system registers
// the query that says so. A tap is a press and release on the same collider by the same
// pointer; a press that began on a blocker never taps what the blocker then uncovers.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct PointerInfo {
  int pointerId = 0;
  glm::vec2 screen{0, 0};  // pixels, bottom-left origin, y up
  glm::vec2 world{0, 0};
};

class Collider2D : public Component {
 public:
  Event<PointerInfo> pressed;
  Event<PointerInfo> released;  // the pointer that pressed here went up (anywhere) or was cancelled
  Event<PointerInfo> tapped;

  // Whether a world point lies inside.
  virtual bool OverlapPoint(glm::vec2 world) const = 0;
};

class BoxCollider2D final : public Collider2D {
 public:
  glm::vec2 size{1, 1};  // local units
  glm::vec2 offset{0, 0};
  bool OverlapPoint(glm::vec2 world) const override;
};

class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<glm::vec2> points;  // local units, in order around (either way)
  glm::vec2 offset{0, 0};
  bool OverlapPoint(glm::vec2 world) const override;
};

class Physics2D {
 public:
  // Enabled colliders on active objects of layers in the mask that hold the point, topmost
  // first: by the sorting layer and order of the renderable on the object (or its nearest
  // parent with one), then nearer (smaller z), then later in the hierarchy.
  static std::vector<Collider2D*> OverlapPoint(glm::vec2 world, uint32_t layerMask = ~0u);
};

class Taps {
 public:
  // Whether a pointer is over a widget or its press was taken by one.
  static void SetPointerBlockedQuery(std::function<bool(int pointerId)> query);
  // Joins the world's pointer stage (the display does this when it opens; call again after
  // World::Shutdown). Joining twice is harmless.
  static void Install();
  // One pass over this frame's touches; the pointer stage runs it.
  static void Step();
  // Forgets presses in flight.
  static void Reset();
};

}  // namespace engine

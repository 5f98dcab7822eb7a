// Draws a polyline of a given width through its points, with mitred joins, optional round caps,
// and a colour gradient along its length. Points are in world space or the object's own.
#pragma once

#include "engine/graphics/gradient.h"
#include "engine/graphics/renderable.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class LineRenderer : public Renderable {
 public:
  std::vector<glm::vec3> points;
  float width = 0.1f;                                 // world units (local units when not in world space)
  bool roundCaps = false;                             // half discs at both ends
  Gradient colors = Gradient::Solid(Color::White());  // along the length, 0 at the first point
  bool useWorldSpace = true;
  TextureRef texture;  // stretched along the line; none draws flat colour

  void SetPositions(std::vector<glm::vec3> positions) { points = std::move(positions); }
  void Draw(DrawContext& context) override;
  std::optional<Rect> WorldBounds() const override;

 private:
  Mesh mesh_;
};

}  // namespace engine

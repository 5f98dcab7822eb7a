// Shape builders shared by world sprites and widgets: a plain quad, nine-slice, filled
// (horizontal, vertical, radial) and tiled pictures. Each appends to a mesh in local units,
// given the rectangle to cover, the part of the texture to show and a straight colour.
#pragma once

#include "engine/graphics/color.h"
#include "engine/graphics/mesh.h"

#include <glm/glm.hpp>

namespace engine::geometry {

// A picture stretched over `rect`.
void Quad(Mesh& mesh, const Rect& rect, const UvRect& uv, Color color);

// Nine-slice: the borders keep their size and the centre stretches. `border` is the inner
// distances of the picture in local units (left, bottom, right, top) and `uvBorder` the same
// distances as fractions of the uv rectangle. Borders larger than the rectangle shrink in
// proportion, so corners never overlap.
struct Slices {
  glm::vec4 border{0, 0, 0, 0};    // local units: left, bottom, right, top
  glm::vec4 uvBorder{0, 0, 0, 0};  // fractions of the uv rect: left, bottom, right, top
  bool fillCenter = true;
};
void Sliced(Mesh& mesh, const Rect& rect, const UvRect& uv, const Slices& slices, Color color);

// Part of a picture, as a loading bar or a cooldown shows it.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
struct Fill {
  FillMethod method = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner the sweep
  // turns about (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right). Radial180: the edge
  // (0 bottom, 1 left, 2 top, 3 right). Radial360: where the sweep starts (0 bottom, 1 right,
  // 2 top, 3 left).
  int origin = 0;
  bool clockwise = true;
  float amount = 1;  // 0..1
};
void Filled(Mesh& mesh, const Rect& rect, const UvRect& uv, const Fill& fill, Color color);

// The picture repeated at its natural size (`tile`, local units) from the bottom-left corner,
// the last row and column cut; with slices, the centre is tiled inside fixed borders.
void Tiled(Mesh& mesh, const Rect& rect, const UvRect& uv, glm::vec2 tile, Color color);

}  // namespace engine::geometry

// Triangles to draw: vertices with a position, a premultiplied colour and texture coordinates,
// and indices in threes. Builders (geometry.h) fill meshes in an object's local space and the
// draw context carries them to the screen.
#pragma once

#include "engine/graphics/color.h"
#include "engine/scene/transform.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// The layout matches the renderer's own vertex, so that batches go to it without copying.
struct Vertex {
  glm::vec2 position{0, 0};
  Color32 color{255, 255, 255, 255};  // premultiplied
  glm::vec2 uv{0, 0};                 // 0..1, v down from the top of the texture
};

// A rectangle of texture coordinates: u right, v down from the top, as textures store rows.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // (u0, v0) is the top-left corner
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  int Add(glm::vec2 position, Color32 color, glm::vec2 uv) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  // Two triangles over corners given counter-clockwise or clockwise, in order around.
  void Quad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
  // The smallest rectangle holding every vertex; empty at the origin for no vertices.
  Rect Bounds() const;
};

}  // namespace engine

// Draws a sprite at its object: simple (the sprite's own size), sliced (nine-slice at `size`)
// or tiled (repeated over `size`), tinted and optionally flipped.
#pragma once

#include "engine/graphics/color.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/sprite.h"

#include <glm/glm.hpp>

namespace engine {

class SpriteRenderer : public Renderable {
 public:
  enum class DrawMode { Simple, Sliced, Tiled };

  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  DrawMode drawMode = DrawMode::Simple;
  glm::vec2 size{1, 1};  // world units, for sliced and tiled

  void Draw(DrawContext& context) override;
  std::optional<Rect> WorldBounds() const override;
  // The rectangle drawn, in local units.
  Rect LocalRect() const;

 private:
  // Everything the mesh is built from. A sprite that keeps its look from frame to frame, as most
  // do while they move, draws the mesh it built before.
  struct MeshInputs {
    DrawMode mode;
    Rect rect;
    UvRect uv;
    Color color;
    glm::vec4 border;
    float pixelsPerUnit, width, height;
  };
  void Build(const MeshInputs& inputs);
  MeshInputs built_{};
  bool hasMesh_ = false;
  Mesh mesh_;
};

}  // namespace engine

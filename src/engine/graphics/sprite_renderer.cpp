/*
 * Turns a sprite and its draw settings into a mesh and submits it with the object's matrix. Draw
 * snapshots what the mesh depends on and calls Build only when that differs from the last
 * snapshot, so movement and flips, which live in the matrix, reuse the mesh.
 */
#include "engine/graphics/sprite_renderer.h"

#include "engine/graphics/geometry.h"
#include "engine/scene/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

Rect SpriteRenderer::LocalRect() const {
  if (!sprite) return {};
  if (drawMode == DrawMode::Simple) return sprite->LocalRect();
  // The pivot is a fraction of the size: pivot.x 0.25 with size.x 4 starts the rectangle at x =
  // -1.
  return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite || !sprite->texture || color.a <= 0) return;
  const Rect rect = LocalRect();
  const UvRect uv = sprite->Uv();
  const MeshInputs inputs{drawMode,      rect,          uv, color, sprite->border, sprite->pixelsPerUnit,
                          sprite->width, sprite->height};
  static_assert(sizeof(MeshInputs) == 20 * sizeof(float), "compared byte by byte: no padding");
  // Anything new that Build reads must also go into MeshInputs, or changing it leaves a stale
  // mesh.
  if (!hasMesh_ || std::memcmp(&inputs, &built_, sizeof inputs) != 0) Build(inputs);
  // Flipping mirrors about the object's origin, which is the sprite's pivot.
  if (flipX || flipY) {
    // The scale is on the right, so it mirrors in local space before the object's rotation.
    const glm::mat4 flipped = glm::scale(DrawMatrix(), glm::vec3(flipX ? -1 : 1, flipY ? -1 : 1, 1));
    context.Draw(mesh_, flipped, sprite->texture.get(), material.get());
  } else {
    context.Draw(mesh_, DrawMatrix(), sprite->texture.get(), material.get());
  }
}

void SpriteRenderer::Build(const MeshInputs& inputs) {
  mesh_.Clear();
  const Rect& rect = inputs.rect;
  const UvRect& uv = inputs.uv;
  switch (drawMode) {
    case DrawMode::Simple: geometry::Quad(mesh_, rect, uv, color); break;
    case DrawMode::Sliced: {
      geometry::Slices slices;
      slices.border = sprite->border / sprite->pixelsPerUnit;
      // Border pixels become fractions of the sprite: 16 of 64 gives 0.25.
      slices.uvBorder = {sprite->border.x / sprite->width, sprite->border.y / sprite->height,
                         sprite->border.z / sprite->width, sprite->border.w / sprite->height};
      geometry::Sliced(mesh_, rect, uv, slices, color);
      break;
    }
    case DrawMode::Tiled: geometry::Tiled(mesh_, rect, uv, sprite->Size(), color); break;
  }
  built_ = inputs;
  hasMesh_ = true;
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
  if (!sprite) return Rect{};
  Rect r = LocalRect();
  glm::mat4 m = DrawMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  // Rotation needs all four corners: at 45 degrees, a unit square's Min and Max alone can span
  // zero width instead of 1.41.
  for (glm::vec2 corner : {r.Min(), r.Max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
    glm::vec2 w(m * glm::vec4(corner, 0, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine

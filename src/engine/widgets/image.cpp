/*
 * Turns a sprite into widget triangles: DrawnRect decides the area, and Populate fills it
 * according to the image type. Sizes are scaled by the canvas's reference pixels per unit over the
 * sprite's own, so a sprite of twice the reference density covers half its pixel size.
 */
#include "engine/widgets/image.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

namespace engine {

glm::vec2 Image::NativeSize() const {
  const SpriteRef& s = ActiveSprite();
  if (!s || s->pixelsPerUnit <= 0) return {0, 0};
  return glm::vec2(s->width, s->height) * (Canvas::kReferencePixelsPerUnit / s->pixelsPerUnit);
}

void Image::SetNativeSize() {
  glm::vec2 size = NativeSize();
  // Without a usable sprite the current size is kept rather than collapsed to zero.
  if (size == glm::vec2(0)) return;
  GetTransform().SetSize(0, size.x);
  GetTransform().SetSize(1, size.y);
}

Rect Image::DrawnRect() const {
  Rect r = GetTransform().LocalRect();
  glm::vec2 native = NativeSize();
  if (!preserveAspect || (type != Type::Simple && type != Type::Filled) || native.x <= 0 || native.y <= 0 ||
      r.width <= 0 || r.height <= 0)
    return r;
  float spriteAspect = native.x / native.y, rectAspect = r.width / r.height;
  glm::vec2 pivot = GetTransform().Layout().pivot;
  // The sprite is fitted inside the rectangle and the pivot shares out the spare room. A 200 by
  // 100 sprite in a 100 by 100 rectangle gets height 50, and a pivot of 0.5 moves it up by 25.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

const Texture* Image::MainTexture() const {
  const SpriteRef& s = ActiveSprite();
  // Plain white leaves the tint as the colour seen when there is no sprite texture.
  return s && s->texture ? s->texture.get() : Texture::White().get();
}

void Image::Populate(Mesh& mesh, Color tint) {
  const SpriteRef& s = ActiveSprite();
  Rect rect = DrawnRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  UvRect uv = s ? s->Uv() : UvRect{};
  float unitsPerPixel =
      s && s->pixelsPerUnit > 0 ? Canvas::kReferencePixelsPerUnit / s->pixelsPerUnit / pixelsPerUnitMultiplier : 1;
  switch (type) {
    case Type::Simple:
      geometry::Quad(mesh, rect, uv, tint);
      break;
    case Type::Sliced:
      if (s && s->HasBorder() && s->width > 0 && s->height > 0) {
        geometry::Slices slices;
        slices.border = s->border * unitsPerPixel;
        // The same border as a share of the sprite: 10 pixels of a width of 100 give 0.1.
        slices.uvBorder = s->border / glm::vec4(s->width, s->height, s->width, s->height);
        slices.fillCenter = fillCenter;
        geometry::Sliced(mesh, rect, uv, slices, tint);
      } else {
        geometry::Quad(mesh, rect, uv, tint);
      }
      break;
    case Type::Tiled:
      if (s && s->width > 0 && s->height > 0) {
        geometry::Tiled(mesh, rect, uv, glm::vec2(s->width, s->height) * unitsPerPixel, tint);
      } else {
        geometry::Quad(mesh, rect, uv, tint);
      }
      break;
    case Type::Filled: {
      geometry::Fill fill;
      fill.method = fillMethod;
      fill.origin = fillOrigin;
      fill.clockwise = fillClockwise;
      fill.amount = fillAmount < 0 ? 0 : fillAmount > 1 ? 1 : fillAmount;
      geometry::Filled(mesh, rect, uv, fill, tint);
      break;
    }
  }
}

}  // namespace engine

// A picture widget: a sprite (or flat colour without one) over its rectangle, drawn simple,
// nine-slice, tiled or filled (a bar or a sweep with a method, amount, origin and direction),
// with an optional look such as grey. Its preferred size for layout is the sprite's own.
#pragma once

#include "engine/graphics/geometry.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"

namespace engine {

class Image : public Graphic, public LayoutSource {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };

  SpriteRef sprite;
  // Shown instead of `sprite` while set (controls swap sprites for their states this way).
  SpriteRef overrideSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;  // simple and filled: fit the sprite's aspect inside the rectangle
  bool fillCenter = true;       // sliced: draw the middle
  geometry::FillMethod fillMethod = geometry::FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;  // see geometry::Fill
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1;  // sliced and tiled: larger makes borders and tiles smaller

  const SpriteRef& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // The sprite's size in widget units (0 without a sprite).
  glm::vec2 NativeSize() const;
  // Sizes the rectangle to the sprite.
  void SetNativeSize();
  // The part of the rectangle drawn (smaller than it with preserveAspect).
  Rect DrawnRect() const;

  void Populate(Mesh& mesh, Color tint) override;
  const Texture* MainTexture() const override;

  float MinSize(int /*axis*/) const override { return 0; }
  float PreferredSize(int axis) const override { return NativeSize()[axis]; }
};

}  // namespace engine

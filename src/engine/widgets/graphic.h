// A widget that draws: the base of images and texts. It covers its rectangle, has a colour
// and a look, and is a raycast target unless told otherwise. Controls tint it through a fade
// of its own (kept apart from its colour) when their state changes.
#pragma once

#include "engine/graphics/color.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class DrawContext;
class Texture;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  MaterialRef material;  // none: the normal look

  Canvas* GetCanvas() const;
  // The colour drawn: colour times the state tint.
  Color DrawColor() const { return color * tint_; }
  Color Tint() const { return tint_; }

  // Fades the tint to `target` over `seconds` of unscaled time (0: at once).
  void CrossFadeColor(Color target, float seconds, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float seconds);

  // Whether a point of the local space hits; the rectangle test is done already.
  virtual bool HitTest(glm::vec2 /*local*/) const { return true; }

  // Builds the widget's triangles in its local space, with `tint` as the final colour factor.
  virtual void Populate(Mesh& mesh, Color tint) = 0;
  virtual const Texture* MainTexture() const { return nullptr; }
  // Draws through the canvas; `alpha` is the canvas groups' product.
  virtual void DrawWidget(DrawContext& context, float alpha);

 protected:
  void Update() override;

 private:
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
  float fadeSeconds_ = 0, fadeElapsed_ = 0;
};

}  // namespace engine

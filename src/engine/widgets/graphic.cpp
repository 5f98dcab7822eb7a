/*
 * Runs the tint fade and draws the widget: CrossFadeColor sets up a fade, Update advances it, and
 * DrawWidget multiplies the result into the mesh colour.
 */
#include "engine/widgets/graphic.h"

#include "engine/core/time.h"
#include "engine/graphics/renderable.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <algorithm>

namespace engine {

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetObject()); }

void Graphic::CrossFadeColor(Color target, float seconds, bool useAlpha) {
  if (!useAlpha) target.a = tint_.a;
  // An inactive graphic takes the target at once instead of starting a fade.
  if (seconds <= 0 || !ActiveAndEnabled()) {
    tint_ = fadeTo_ = target;
    fadeSeconds_ = 0;
    return;
  }
  // Starting from the current tint lets a new fade interrupt a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeSeconds_ = seconds;
  fadeElapsed_ = 0;
}

void Graphic::CrossFadeAlpha(float alpha, float seconds) { CrossFadeColor(tint_.WithAlpha(alpha), seconds); }

void Graphic::Update() {
  if (fadeSeconds_ <= 0) return;
  // Widget fades run on unscaled time: a paused game still has a live interface.
  fadeElapsed_ += Time::UnscaledDeltaTime();
  // Clamping to 1 makes the last step land exactly on the target.
  float t = std::min(1.0f, fadeElapsed_ / fadeSeconds_);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1) fadeSeconds_ = 0;
}

void Graphic::DrawWidget(DrawContext& context, float alpha) {
  Mesh& mesh = context.Scratch();
  Populate(mesh, DrawColor() * Color(1, 1, 1, alpha));
  if (mesh.Empty()) return;
  context.Draw(mesh, GetTransform().WorldMatrix(), MainTexture(), material.get());
}

}  // namespace engine

/*
 * Draws the label's final layout minus the glyphs not yet revealed, falling back to plain Text
 * drawing while `revealed` is negative.
 */
#include "engine/dialogue/typewriter_text.h"

#include "engine/scene/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

std::vector<GlyphQuad> TypewriterText::VisibleGlyphs() const {
  if (!font || text.empty()) return {};
  std::vector<GlyphQuad> quads = CurrentLayout().quads;
  // Sources count bytes of `text`, so 3 keeps glyphs from bytes 0 to 2.
  if (revealed >= 0) std::erase_if(quads, [this](const GlyphQuad& q) { return q.source >= revealed; });
  return quads;
}

void TypewriterText::DrawWidget(DrawContext& context, float alpha) {
  if (revealed < 0) return Text::DrawWidget(context, alpha);
  if (!font || text.empty() || revealed == 0) return;
  TextLayout layout = CurrentLayout();
  std::erase_if(layout.quads, [this](const GlyphQuad& q) { return q.source >= revealed; });
  Rect r = GetTransform().LocalRect();
  // The layout's origin goes to the rectangle's top-left corner, y being up.
  glm::mat4 toWorld = glm::translate(GetTransform().WorldMatrix(), glm::vec3(r.x, r.y + r.height, 0));
  widgets::DrawText(context, layout, toWorld, DrawColor() * Color(1, 1, 1, alpha), material.get());
}

}  // namespace engine

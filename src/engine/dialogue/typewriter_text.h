// A text widget that shows only the start of its text: the label a typewriter writes into. The
// whole text is laid out as it will finally stand and only the glyphs of characters before
// `revealed` are drawn, so lines never move while the text appears and a tag never shows.
#pragma once

#include "engine/widgets/text.h"

namespace engine {

class TypewriterText : public Text {
 public:
  // Bytes of `text` whose characters show; below 0, all of them.
  int revealed = -1;

  // The glyphs drawn now, in the current layout.
  std::vector<GlyphQuad> VisibleGlyphs() const;

  void DrawWidget(DrawContext& context, float alpha) override;
};

}  // namespace engine

// Laying text out in a box: rich text, fallback across the font's faces, shaping, bidirectional
// order, line breaking, alignment and best fit, giving glyph quads that sample the glyph atlas.
//
// Coordinates are layout units (the UI is laid out at 1920 x 1080) in the box's local space:
// the origin is the box's top-left corner, x grows right and y grows up, so the box spans
// x in [0, width] and y in [-height, 0]. A quad's UVs are in [0, 1] on its atlas page, with
// (u0, v0) at the quad's top-left corner (x0, y1) and (u1, v1) at its bottom-right (x1, y0).
//
//   TextStyle style{.font = font, .size = 40, .align = HorizontalAlign::Centre};
//   TextLayout layout = LayoutText("Hello <color=#FFD080>world</color>", style, {600, 120}, ppu);
//   for (const GlyphQuad& q : layout.quads) ...   // draw with atlas page q.page
//
// Glyphs are rasterised at `pixelsPerUnit` (screen pixels per layout unit), so text is sharp at
// any window size. Layouts and shaped paragraphs are cached: laying out an unchanged text again
// costs a lookup and a copy. The renderer draws quads from the pages of the same system's
// Atlas(), re-uploading a page when its version moves. Main thread only.
#pragma once

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_style.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // layout units, y up, x0 < x1 and y0 < y1
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // on the atlas page, v down
  int page = 0;
  glm::vec4 color{1, 1, 1, 1};
  int source = 0;  // byte offset in the text given (tags included) of the glyph's character
  int face = 0;    // index in the font's chain of the face that drew it
};

struct TextLine {
  float left = 0, right = 0;           // the line's pen extent after alignment, trailing spaces excluded
  float baseline = 0;                  // y of the baseline (negative: below the box's top)
  int sourceBegin = 0, sourceEnd = 0;  // bytes of the text given that the line shows
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  float fontSize = 0;    // the size used: the style's, or the one best fit chose
  glm::vec2 size{0, 0};  // extent of the laid-out lines: widest line, block height
  int lineCount = 0;
  bool fits = true;  // everything fits the box (false also when lines were dropped)
  float pixelsPerUnit = 1;
  std::vector<std::pair<int, uint64_t>> pages;  // atlas pages sampled, with their generation
  uint64_t system = 0;                          // the text system that laid it out (its serial)
};

class TextSystem {
 public:
  // The shared system that LayoutText and MeasureText use.
  static TextSystem& Instance();
  // Drops the shared system with its caches and atlas; part of the engine's shutdown.
  static void Shutdown();

  TextSystem() : TextSystem(GlyphAtlas::Settings{}) {}
  explicit TextSystem(GlyphAtlas::Settings atlas);
  ~TextSystem();
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  // Lays `text` (UTF-8) out in a box of `box` layout units; a side of 0 or less is unbounded
  // (no wrapping, no truncation). Without a font the result is empty.
  TextLayout Layout(std::string_view text, const TextStyle& style, glm::vec2 box, float pixelsPerUnit);
  // The preferred size of the text at the style's size: its widest line and its height, wrapped
  // at `maxWidth` when the style wraps and maxWidth > 0 (the height for a given width).
  glm::vec2 Measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
  // False once the atlas has reused a page the layout samples, or when another text system
  // laid it out: lay it out again.
  bool IsCurrent(const TextLayout& layout) const;
  // For a layout kept by its drawer between frames: whether it is still current, and if so
  // marks its pages used, as laying the same text out again would.
  bool Keep(const TextLayout& layout);

  GlyphAtlas& Atlas() { return atlas_; }
  const GlyphAtlas& Atlas() const { return atlas_; }

  struct Stats {
    long layouts = 0;           // Layout calls
    long layoutCacheHits = 0;   // of which answered from the cache
    long paragraphsShaped = 0;  // paragraphs shaped (cache misses)
    long glyphsRasterised = 0;
  };
  Stats GetStats() const;
  void ClearCaches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  GlyphAtlas atlas_;
  uint64_t serial_;  // unique among the systems made in this run
};

inline TextLayout LayoutText(std::string_view text, const TextStyle& style, glm::vec2 box,
                             float pixelsPerUnit) {
  return TextSystem::Instance().Layout(text, style, box, pixelsPerUnit);
}
inline glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0) {
  return TextSystem::Instance().Measure(text, style, maxWidth);
}

}  // namespace engine

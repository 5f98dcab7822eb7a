// Drawing a text layout into a CPU image, so tests and tools can look at text without a
// renderer.
#pragma once

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row-major, top row first, straight alpha

  glm::vec4 Pixel(int x, int y) const;  // 0..1 per channel; transparent outside the image
};

// Draws the layout's quads over `background`, in an image of the box's size at the layout's
// pixels per unit: pixel (0, 0) is the box's top-left corner. Glyphs outside the box are cut.
TextImage RenderToImage(const TextLayout& layout, const GlyphAtlas& atlas, glm::vec2 box,
                        glm::vec4 background = {0, 0, 0, 0});

}  // namespace engine

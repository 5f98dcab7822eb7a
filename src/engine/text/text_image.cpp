/*
 * Composites a layout's glyph quads over a flat background on the CPU. The quads are drawn in
 * their stored order, so later ones cover earlier ones. Each covered pixel is mapped back to one
 * texel of the atlas page, without filtering, and that texel's coverage scales the quad's alpha in
 * a source-over blend.
 */
#include "engine/text/text_image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamps while still a float, because casting a NaN or an out-of-range value to int is undefined.
// The result lies in [-1, limit].
int ToPixel(float v, int limit) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), -1.0f, static_cast<float>(limit)));
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

glm::vec4 TextImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

TextImage RenderToImage(const TextLayout& layout, const GlyphAtlas& atlas, glm::vec2 box,
                        glm::vec4 background) {
  TextImage image;
  const float ppu = layout.pixelsPerUnit > 0 ? layout.pixelsPerUnit : 1;
  constexpr int kLargest = 8192;
  // A partly covered last column still gets a pixel: 100.2 units at 2 pixels per unit is 200.4, so
  // 201 columns.
  image.width = std::clamp(static_cast<int>(std::ceil(std::clamp(box.x * ppu, 0.0f, 8192.0f))), 0, kLargest);
  image.height = std::clamp(static_cast<int>(std::ceil(std::clamp(box.y * ppu, 0.0f, 8192.0f))), 0, kLargest);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = ToByte(background.r);
    image.rgba[i + 1] = ToByte(background.g);
    image.rgba[i + 2] = ToByte(background.b);
    image.rgba[i + 3] = ToByte(background.a);
  }
  const int pageSize = atlas.PageSize();
  for (const GlyphQuad& q : layout.quads) {
    const uint8_t* page = atlas.PagePixels(q.page);
    if (!page) continue;
    // Image rows run down from the box's top, where y is 0 and falls below.
    const float left = q.x0 * ppu, right = q.x1 * ppu, topRow = -q.y1 * ppu, bottomRow = -q.y0 * ppu;
    // Also keeps the divisions by width and height below from dividing by zero.
    if (right <= left || bottomRow <= topRow) continue;
    // The end is exclusive: left 3.4 and right 7.2 give columns 3 to 7.
    const int x0 = std::max(0, ToPixel(left, image.width)),
              x1 = std::min(image.width, ToPixel(std::ceil(right), image.width));
    const int y0 = std::max(0, ToPixel(topRow, image.height)),
              y1 = std::min(image.height, ToPixel(std::ceil(bottomRow), image.height));
    for (int y = y0; y < y1; ++y) {
      // Samples at the pixel's centre, hence the half.
      const float ty = (static_cast<float>(y) + 0.5f - topRow) / (bottomRow - topRow);
      const int sy = std::clamp(static_cast<int>((q.v0 + (q.v1 - q.v0) * ty) * pageSize), 0, pageSize - 1);
      for (int x = x0; x < x1; ++x) {
        const float tx = (static_cast<float>(x) + 0.5f - left) / (right - left);
        const int sx = std::clamp(static_cast<int>((q.u0 + (q.u1 - q.u0) * tx) * pageSize), 0, pageSize - 1);
        const float coverage = page[static_cast<size_t>(sy) * pageSize + sx] / 255.0f;
        const float a = coverage * std::clamp(q.color.a, 0.0f, 1.0f);
        if (a <= 0) continue;
        uint8_t* d = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        const float da = d[3] / 255.0f;
        // The image holds straight alpha, so the colours are weighted by alpha and divided by the
        // result's alpha, which is above 0 because a is. White at 0.5 over opaque black gives 128,
        // still opaque.
        const float outA = a + da * (1 - a);
        const float src[3] = {q.color.r, q.color.g, q.color.b};
        for (int c = 0; c < 3; ++c) {
          const float dc = d[c] / 255.0f;
          d[c] = ToByte((std::clamp(src[c], 0.0f, 1.0f) * a + dc * da * (1 - a)) / outA);
        }
        d[3] = ToByte(outA);
      }
    }
  }
  return image;
}

}  // namespace engine

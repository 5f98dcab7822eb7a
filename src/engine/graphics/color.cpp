/*
 * Reads colours from hex text, blends them and packs float channels into bytes. Both packing
 * methods go through one helper that clamps and rounds, so out-of-range tints cannot wrap around.
 */
#include "engine/graphics/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Rounds to nearest: 0.5 gives 127.5 and packs as 128.
uint8_t Pack(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color Color::Hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return White();
  // Alpha starts at 1 and stays there for six digits: "#ff8000" gives 1, 128/255, 0 and 1.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return White();
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color32 Color::Premultiplied() const {
  float alpha = std::clamp(a, 0.0f, 1.0f);
  // Multiplied as floats and rounded once: (1, 0.5, 0) at alpha 0.5 packs as 128, 64, 0, 128.
  return {Pack(r * alpha), Pack(g * alpha), Pack(b * alpha), Pack(alpha)};
}

Color32 Color::Straight() const { return {Pack(r), Pack(g), Pack(b), Pack(a)}; }

}  // namespace engine

// Colours as the drawing code uses them: straight (not premultiplied) RGBA floats for settings
// and tints, and packed 8-bit premultiplied colours inside vertices.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Four 8-bit channels in memory order R, G, B, A. Inside vertices they are premultiplied.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}

  // "#rrggbb" or "#rrggbbaa" (the '#' is optional); white on a malformed text.
  static Color Hex(std::string_view text);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Channel by channel, as tints combine.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  bool operator==(const Color&) const = default;

  static Color Lerp(const Color& from, const Color& to, float t);
  // Packs with alpha premultiplied into the colour channels, clamped to 0..1.
  Color32 Premultiplied() const;
  // Packs as it is, clamped to 0..1.
  Color32 Straight() const;
};

}  // namespace engine

// Colour helpers: a copy of a colour with one channel replaced, the rich-text colour tags that
// texts and dialogue boxes understand, and a reader for HTML colour codes. A colour is four
// floats from 0 to 1 (r, g, b, a) or four bytes.
#pragma once

#include <glm/gtc/type_precision.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin {

class ColorExtensions {
 public:
  // Float channel: a copy with that channel replaced, unclamped.
  static glm::vec4 SetR(glm::vec4 source, float value) { return {value, source.g, source.b, source.a}; }
  static glm::vec4 SetG(glm::vec4 source, float value) { return {source.r, value, source.b, source.a}; }
  static glm::vec4 SetB(glm::vec4 source, float value) { return {source.r, source.g, value, source.a}; }
  static glm::vec4 SetA(glm::vec4 source, float value) { return {source.r, source.g, source.b, value}; }
  // Byte channel: the colour as four bytes with that channel set.
  static glm::u8vec4 SetR(glm::vec4 source, uint8_t value);
  static glm::u8vec4 SetG(glm::vec4 source, uint8_t value);
  static glm::u8vec4 SetB(glm::vec4 source, uint8_t value);
  static glm::u8vec4 SetA(glm::vec4 source, uint8_t value);

  // Each channel clamped to [0, 1], times 255, rounded (halves to even).
  static glm::u8vec4 ToBytes(glm::vec4 source);
};

class ColorUtility {
 public:
  // "<color=#RRGGBBAA>content</color>"
  static std::string ColorString(std::string_view content, glm::vec4 color);
  // "{color=#RRGGBBAA}content{/color}", the tag form of the dialogue boxes.
  static std::string ColorStringBraced(std::string_view content, glm::vec4 color);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of the HTML and
  // CSS basic colour names, any case. On failure `color` is left as it was.
  static bool TryParseByHTMLColorCode(std::string_view colorCode, glm::vec4& color);
  // Eight upper-case hex digits RRGGBBAA.
  static std::string ToHex(glm::vec4 color);
};

}  // namespace Tavrin

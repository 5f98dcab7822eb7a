// Colour helpers: a copy of a colour with one channel replaced, the rich-text colour tags that
// texts and dialogue boxes understand, and a reader for HTML colour codes. A colour is the
// engine's four floats from 0 to 1 (r, g, b, a) or its four bytes.
#pragma once

#include "engine/graphics/color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin {

class ColorExtensions {
 public:
  // Float channel: a copy with that channel replaced, unclamped.
  static engine::Color SetR(engine::Color source, float value) {
    return {value, source.g, source.b, source.a};
  }
  static engine::Color SetG(engine::Color source, float value) {
    return {source.r, value, source.b, source.a};
  }
  static engine::Color SetB(engine::Color source, float value) {
    return {source.r, source.g, value, source.a};
  }
  static engine::Color SetA(engine::Color source, float value) {
    return {source.r, source.g, source.b, value};
  }
  // Byte channel: the colour as four bytes with that channel set.
  static engine::Color32 SetR(engine::Color source, uint8_t value);
  static engine::Color32 SetG(engine::Color source, uint8_t value);
  static engine::Color32 SetB(engine::Color source, uint8_t value);
  static engine::Color32 SetA(engine::Color source, uint8_t value);

  // Each channel clamped to [0, 1], times 255, rounded (halves to even).
  static engine::Color32 ToBytes(engine::Color source);
};

class ColorUtility {
 public:
  // "<color=#RRGGBBAA>content</color>"
  static std::string ColorString(std::string_view content, engine::Color color);
  // "{color=#RRGGBBAA}content{/color}", the tag form of the dialogue boxes.
  static std::string ColorStringBraced(std::string_view content, engine::Color color);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of the HTML and
  // CSS basic colour names, any case. On failure `color` is left as it was.
  static bool TryParseByHTMLColorCode(std::string_view colorCode, engine::Color& color);
  // Eight upper-case hex digits RRGGBBAA.
  static std::string ToHex(engine::Color color);
};

}  // namespace Tavrin

// Rich text: the tags of a text turned into per-character style, and the text itself into
// UTF-16 for shaping. Tags that are unknown or unbalanced stay in the text as typed.
#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RunStyle {
  glm::vec4 color{1, 1, 1, 1};
  float sizeFactor = 1;  // times the style's size
  bool bold = false;
  bool italic = false;
  bool operator==(const RunStyle&) const = default;
};

struct StyledText {
  std::u16string text;          // tags removed; invalid UTF-8 becomes U+FFFD
  std::vector<RunStyle> style;  // one per UTF-16 unit
  std::vector<int> source;      // byte offset in the original text, one per unit
};

// `base` is the style of untagged text; `baseSize` turns <size=N> into a factor. Tag colours
// keep the base alpha as a multiplier, so fading a text fades its tagged parts too.
StyledText ParseRichText(std::string_view utf8, bool rich, const RunStyle& base, float baseSize);

}  // namespace engine

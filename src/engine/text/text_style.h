// How a text is set: its font, size, colour, alignment in its box, line spacing, wrapping,
// overflow, best fit and rich text. Sizes are layout units: the UI is laid out at 1920 x 1080.
#pragma once

#include "engine/text/font.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

enum class HorizontalAlign { Left, Centre, Right, Justified };
enum class VerticalAlign { Top, Middle, Bottom };
// Lines that do not fit the box's height: drawn past its bottom, or dropped whole.
enum class TextOverflow { Overflow, Truncate };

struct TextStyle {
  std::shared_ptr<const Font> font;
  float size = 36;              // layout units per em
  glm::vec4 color{1, 1, 1, 1};  // RGBA, 0..1, not premultiplied
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  float lineSpacing = 1;  // times the primary face's natural line height
  bool wrap = true;       // wrap at the box's width (a width of 0 or less never wraps)
  TextOverflow overflow = TextOverflow::Overflow;
  // Best fit: the largest whole size in [minSize, maxSize] at which the text fits the box;
  // `size` is then ignored. When even minSize does not fit, minSize is used.
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 72;
  // Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>, <b>, <i>,
  // <size=N>; tags nest. A tag's colour is multiplied by the style's alpha, so fading the text
  // fades it too. <size=N> is N layout units at `size`: best fit scales it with the rest.
  // Unknown or unbalanced tags show as plain text.
  bool richText = true;
  // BCP 47 language of the text ("ar", "th", "hi", "ja", "zh-Hant" ...): picks regional glyph
  // forms and line-break rules. Empty: each script's main language.
  std::string language;

  bool operator==(const TextStyle&) const = default;
};

}  // namespace engine

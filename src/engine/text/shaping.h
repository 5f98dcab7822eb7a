// Shaping of one paragraph: bidirectional levels, runs split by script and by the face of the
// font's chain that has the glyphs, each run shaped with its script, direction and language,
// plus the places a line may break. Results are in ems, so one shaping serves every size, and
// are cached by font, language and text.
#pragma once

#include "engine/text/font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShapedGlyph {
  uint32_t glyph = 0;
  int cluster = 0;                              // the UTF-16 unit in the paragraph it comes from
  float advance = 0, offsetX = 0, offsetY = 0;  // ems
};

struct ShapedRun {
  int start = 0, end = 0;           // UTF-16 units, logical
  uint8_t level = 0;                // bidirectional embedding level: odd runs go right to left
  uint8_t face = 0;                 // index in the font's chain
  std::vector<ShapedGlyph> glyphs;  // left to right as drawn
};

enum UnitFlags : uint8_t {
  kBreakBefore = 1,    // a line may start here
  kGraphemeStart = 2,  // a user-perceived character starts here
  kWhitespace = 4,     // trimmed at the end of a line
  kJustifiable = 8,    // a space that justification may widen
};

struct ShapedParagraph {
  std::vector<ShapedRun> runs;  // logical order
  std::vector<float> advance;   // ems per UTF-16 unit: the advances of glyphs clustered there
  std::vector<uint8_t> flags;   // UnitFlags per UTF-16 unit
  uint8_t baseLevel = 0;        // 1 for a paragraph whose first strong character is RTL
};

class Shaper {
 public:
  Shaper();
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // The shaped paragraph (no line separators inside), from the cache when shaped before.
  std::shared_ptr<const ShapedParagraph> Shape(const Font& font, std::u16string_view text,
                                               const std::string& language);
  long ShapedCount() const { return shapedCount_; }
  void Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  long shapedCount_ = 0;
};

}  // namespace engine

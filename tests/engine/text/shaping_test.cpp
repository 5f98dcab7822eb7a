// Shaping and fallback: Arabic joins and runs right to left, Devanagari forms conjuncts, and a
// mixed string takes each script from the face that has it.
#include "engine/text/shaping.h"
#include "text_fixture.h"

#include <algorithm>
#include <map>

namespace text_test {
namespace {

class TextShaping : public TextTest {
 protected:
  // The glyphs of a text shaped alone, in drawing order.
  std::vector<uint32_t> Glyphs(std::u16string_view text) {
    engine::Shaper shaper;
    auto shaped = shaper.Shape(*Chain(), text, "");
    std::vector<uint32_t> glyphs;
    for (const auto& run : shaped->runs)
      for (const auto& g : run.glyphs) glyphs.push_back(g.glyph);
    return glyphs;
  }
  // Quads whose source lies in [begin, begin + length), by source.
  static std::vector<engine::GlyphQuad> QuadsIn(const engine::TextLayout& layout, int begin, int length) {
    std::vector<engine::GlyphQuad> quads;
    for (const auto& q : layout.quads)
      if (q.source >= begin && q.source < begin + length) quads.push_back(q);
    std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a.source < b.source; });
    return quads;
  }
};

TEST_F(TextShaping, ArabicLettersTakeJoinedFormsAndRunRightToLeft) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  // Beh, yeh, teh, space, dal: the first three join (initial, medial, final); dal stands alone.
  const std::u16string word = u"بيت د";
  auto joined = Glyphs(word);
  ASSERT_EQ(joined.size(), 5u);
  // Drawn right to left: the buffer's first glyph is the text's last letter.
  std::reverse(joined.begin(), joined.end());
  for (int i = 0; i < 3; ++i) {
    auto alone = Glyphs(word.substr(i, 1));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(joined[i], alone[0]) << "letter " << i << " kept its isolated form";
  }
  EXPECT_EQ(joined[4], Glyphs(word.substr(4, 1))[0]);

  const std::string text = "بيت د";
  auto layout = Layout(text, Style(), {800, 100});
  auto quads = QuadsIn(layout, 0, static_cast<int>(text.size()));
  ASSERT_EQ(quads.size(), 4u);  // the space draws nothing
  for (size_t i = 1; i < quads.size(); ++i)
    EXPECT_LT(quads[i].x0, quads[i - 1].x0) << "letter " << i << " is not left of the one before";
  for (const auto& q : quads) EXPECT_EQ(q.face, 2);
}

TEST_F(TextShaping, BidirectionalLinesKeepEachDirection) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style();
  struct Case {
    std::string text;
    std::string left, middle, right;  // words as they stand on screen
    std::string latin;                // a Latin word, to read left to right
  };
  const Case cases[] = {
      {"calm مرحبا island", "calm", "مرحبا", "island", "island"},
      {"مرحبا Aerivale سلام", "سلام", "Aerivale", "مرحبا", "Aerivale"},
  };
  for (const auto& c : cases) {
    auto layout = Layout(c.text, style, {1200, 100});
    auto extent = [&](const std::string& word) {
      auto quads = QuadsIn(layout, OffsetOf(c.text, word), static_cast<int>(word.size()));
      float lo = 1e9f, hi = -1e9f;
      for (const auto& q : quads) lo = std::min(lo, q.x0), hi = std::max(hi, q.x1);
      return std::pair{lo, hi};
    };
    auto [leftLo, leftHi] = extent(c.left);
    auto [middleLo, middleHi] = extent(c.middle);
    auto [rightLo, rightHi] = extent(c.right);
    EXPECT_LT(leftHi, middleLo + 1) << c.text;
    EXPECT_LT(middleHi, rightLo + 1) << c.text;
    auto latinWord = QuadsIn(layout, OffsetOf(c.text, c.latin), static_cast<int>(c.latin.size()));
    ASSERT_EQ(latinWord.size(), c.latin.size()) << c.text;
    for (size_t i = 1; i < latinWord.size(); ++i) EXPECT_GT(latinWord[i].x0, latinWord[i - 1].x0) << c.text;
  }
}

TEST_F(TextShaping, DevanagariConjunctsDrawFewerGlyphsThanCodePoints) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  // क्ष त्र ि य: eight code points, two of them virama joins.
  const std::string word = "क्षत्रिय";
  const std::u16string units = u"क्षत्रिय";
  ASSERT_EQ(units.size(), 8u);
  auto layout = Layout(word, Style(), {800, 100});
  EXPECT_LT(layout.quads.size(), 8u);
  EXPECT_GE(layout.quads.size(), 3u);
  for (const auto& q : layout.quads) EXPECT_EQ(q.face, 4);
}

TEST_F(TextShaping, MixedScriptsFallBackToTheFaceThatHasThem) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  // Digits and spaces belong to no script: they stay with the face before them.
  const std::string text = "Hello 12 你好 34 สวัสดี مرحبا नमस्ते";
  auto layout = Layout(text, Style(), {1800, 100});
  const std::pair<std::string, int> words[] = {
      {"Hello", 0}, {"12", 0}, {"你好", 1}, {"34", 1}, {"สวัสดี", 3}, {"مرحبا", 2}, {"नमस्ते", 4},
  };
  for (const auto& [word, face] : words) {
    auto quads = QuadsIn(layout, OffsetOf(text, word), static_cast<int>(word.size()));
    ASSERT_FALSE(quads.empty()) << word;
    for (const auto& q : quads) EXPECT_EQ(q.face, face) << word;
  }
  EXPECT_EQ(layout.lineCount, 1);
}

}  // namespace
}  // namespace text_test

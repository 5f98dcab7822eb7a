// Lines and boxes: wrapping (Latin at spaces, Chinese between characters, Thai between words),
// explicit newlines, alignment, best fit, truncation and measuring.
#include "text_fixture.h"

#include <algorithm>
#include <limits>
#include <set>

namespace text_test {
namespace {

using engine::HorizontalAlign;
using engine::VerticalAlign;

// The offsets are UTF-8 byte positions with the end excluded, so `text` must be the very string
// that was laid out, tags included.
std::string LineText(const std::string& text, const engine::TextLine& line) {
  return text.substr(line.sourceBegin, line.sourceEnd - line.sourceBegin);
}

// A wrapped line's source range keeps the space it broke at. This takes off such ASCII spaces so a
// line can be joined to another word with exactly one space.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

class TextWrap : public TextTest {};

TEST_F(TextWrap, LatinSentenceBreaksAtSpacesAndFillsEachLine) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text =
      "The tide comes in slowly over the warm sand while the island sleeps beneath a quiet sky.";
  auto style = Style(36);
  const float width = 420;
  auto layout = Layout(text, style, {width, 1000});
  ASSERT_GE(layout.lineCount, 3);
  std::string joined;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    EXPECT_LE(line.right - line.left, width + 0.01f);
    std::string shown = LineText(text, line);
    // A line may start at the beginning of the text or straight after a space, so the space at a
    // break belongs to the line before it.
    EXPECT_TRUE(line.sourceBegin == 0 || text[line.sourceBegin - 1] == ' ') << shown;
    joined += shown;
    if (i + 1 < layout.lines.size()) {
      // Greedy: the next word would not have fitted on this line.
      std::string next = LineText(text, layout.lines[i + 1]);
      // If the next line holds one word and no space, find gives npos and substr takes the whole
      // rest.
      std::string nextWord = next.substr(0, next.find(' '));
      // Without Trim the break's own space would be doubled, and the extra width could make this
      // pass for a word that did fit.
      EXPECT_GT(system.Measure(Trim(shown) + " " + nextWord, style).x, width) << shown;
    }
  }
  // Joining the source ranges must give back the text byte for byte, so no character is lost or
  // repeated at a break.
  EXPECT_EQ(joined, text);
  EXPECT_TRUE(layout.fits);
  // The height for this width is what the layout used.
  EXPECT_NEAR(system.Measure(text, style, width).y, layout.size.y, 0.01f);
}

TEST_F(TextWrap, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text = "我们在安静的小岛上散步，看着海浪慢慢地拍打着沙滩。远处的灯塔亮了起来。";
  auto style = Style(36);
  // Full-width characters advance by the font size: nine take 9 * 36 = 324 of the 342 units, and a
  // tenth would need 360.
  const float width = 36 * 9.5f;  // nine characters a line
  auto layout = Layout(text, style, {width, 1000});
  ASSERT_GE(layout.lineCount, 3);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    std::string shown = LineText(text, line);
    EXPECT_LE(line.right - line.left, width + 0.01f) << shown;
    EXPECT_FALSE(shown.starts_with("，") || shown.starts_with("。")) << shown;
    // The lower bound is 342 - 72.36 = 269.64. Eight characters (288) pass and seven (252) do not,
    // which leaves room for one character to move down so that a punctuation mark does not begin
    // the next line.
    if (i + 1 < layout.lines.size()) EXPECT_GT(line.right - line.left, width - 36 * 2.01f) << shown;
  }
  EXPECT_TRUE(layout.fits);
}

TEST_F(TextWrap, ThaiBreaksBetweenWordsWithoutSpaces) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  // No spaces: the break iterator's dictionary finds the words.
  const std::vector<std::string> words = {"ฉัน", "ชอบ", "กิน", "ข้าว", "ผัด", "กับ", "ไข่", "ดาว", "ทุก", "วัน"};
  std::string text;
  // Byte offsets at which a word begins, in the same units as sourceBegin. Offset 0 is among them,
  // so the first line passes the same check as the others.
  std::set<int> wordStarts;
  for (const auto& w : words) {
    wordStarts.insert(static_cast<int>(text.size()));
    text += w;
  }
  auto style = Style(36);
  // A third of the unwrapped width means two lines cannot hold the text, which is what makes the
  // check for at least three lines hold whatever the font's widths are.
  const float width = system.Measure(text, style).x / 3;
  auto layout = Layout(text, style, {width, 1000});
  ASSERT_GE(layout.lineCount, 3);
  for (const auto& line : layout.lines) {
    EXPECT_TRUE(wordStarts.count(line.sourceBegin))
        << "a line starts inside a word: " << LineText(text, line);
    EXPECT_LE(line.right - line.left, width + 0.01f);
  }
}

TEST_F(TextWrap, NewlinesAlwaysBreakAndWrapOffKeepsLinesWhole) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(30);
  struct Case {
    std::string text;
    bool wrap;
    float width;
    int lines;
  };
  // The blank line between two newlines counts, giving four lines for three words. "\r\n" is one
  // break, not two. An empty string still has one line, and a newline at the end opens a second,
  // empty one.
  const Case cases[] = {
      {"one\ntwo\n\nfour", true, 1000, 4},
      {"one\r\ntwo", false, 10, 2},
      {"a long line that would wrap in a narrow box", false, 60, 1},
      {"a long line that would wrap in a narrow box", true, 0, 1},  // no width: no wrapping
      {"", true, 100, 1},
      {"trailing\n", true, 1000, 2},
  };
  for (const auto& c : cases) {
    style.wrap = c.wrap;
    auto layout = Layout(c.text, style, {c.width, 1000});
    EXPECT_EQ(layout.lineCount, c.lines) << c.text;
  }
}

TEST_F(TextWrap, AWordWiderThanTheBoxSplitsBetweenCharacters) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text = "Supercalifragilisticexpialidocious";
  auto layout = Layout(text, Style(36), {150, 1000});
  ASSERT_GE(layout.lineCount, 3);
  for (const auto& line : layout.lines) EXPECT_LE(line.right - line.left, 150.01f);
  // The height of 1000 leaves ample room, so it is the split word that makes the layout report
  // that it does not fit.
  EXPECT_FALSE(layout.fits);
  // One quad per letter: splitting the word neither drops nor repeats a glyph, and no hyphen is
  // added at the breaks.
  EXPECT_EQ(layout.quads.size(), text.size());
}

class TextAlign : public TextTest {};

TEST_F(TextAlign, LinesSitWhereTheAlignmentPutsThem) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text = "Shells and driftwood line the shore of the little island";
  const glm::vec2 box{500, 400};
  for (auto align : {HorizontalAlign::Left, HorizontalAlign::Centre, HorizontalAlign::Right}) {
    auto style = Style(36);
    style.align = align;
    auto layout = Layout(text, style, box);
    ASSERT_GE(layout.lineCount, 2);
    for (const auto& line : layout.lines) {
      switch (align) {
        case HorizontalAlign::Left: EXPECT_NEAR(line.left, 0, 0.01f); break;
        // The midpoint is compared, so lines of different lengths must all centre on 250 in the
        // 500-unit box.
        case HorizontalAlign::Centre: EXPECT_NEAR((line.left + line.right) / 2, box.x / 2, 0.01f); break;
        default: EXPECT_NEAR(line.right, box.x, 0.01f); break;
      }
    }
  }
  // Right aligned ink ends at the box's edge, within the last letter's side bearing.
  auto style = Style(36);
  style.align = HorizontalAlign::Right;
  style.wrap = false;
  auto layout = Layout("island", style, box);
  float right = 0;
  // A line's right edge comes from glyph advances, while a quad's edge comes from the drawn glyph,
  // so the ink gets looser bounds: between 500 - 5.4 = 494.6 and 501.
  for (const auto& q : layout.quads) right = std::max(right, q.x1);
  EXPECT_LE(right, box.x + 1);
  EXPECT_GE(right, box.x - 0.15f * 36);
}

TEST_F(TextAlign, JustifiedLinesReachBothEdgesExceptTheLast) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(36);
  style.align = HorizontalAlign::Justified;
  auto layout = Layout("Shells and driftwood line the shore of the little island", style, {500, 400});
  ASSERT_GE(layout.lineCount, 2);
  // Writing i + 1 < size() leaves out the last line without subtracting from an unsigned size,
  // which would wrap round for an empty list.
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
    EXPECT_NEAR(layout.lines[i].left, 0, 0.01f);
    EXPECT_NEAR(layout.lines[i].right, 500, 0.05f);
  }
  // The last line must stop more than 10 units short of the edge, which shows that it was not
  // stretched.
  EXPECT_LT(layout.lines.back().right, 490);
}

TEST_F(TextAlign, VerticalAlignmentPlacesTheBlock) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const float height = 400;
  const auto& face = *latin;
  for (auto align : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
    auto style = Style(40);
    style.verticalAlign = align;
    auto layout = Layout("one\ntwo", style, {400, height}, 1);
    ASSERT_EQ(layout.lineCount, 2);
    // Layout y grows upwards from the box's top, so baselines are negative. Negating one gives the
    // distance down from the top; taking off the ascent gives the block's top edge. For Top the
    // first baseline lies at about -Ascent() * 40, so this comes to about 0.
    const float blockTop = -layout.lines[0].baseline - face.Ascent() * 40;
    const float blockBottom = -layout.lines[1].baseline + face.Descent() * 40;
    EXPECT_NEAR(blockBottom - blockTop, layout.size.y, 1);
    switch (align) {
      case VerticalAlign::Top: EXPECT_NEAR(blockTop, 0, 1); break;
      case VerticalAlign::Middle: EXPECT_NEAR((blockTop + blockBottom) / 2, height / 2, 1); break;
      case VerticalAlign::Bottom: EXPECT_NEAR(blockBottom, height, 1); break;
    }
  }
}

TEST_F(TextAlign, LineSpacingScalesTheDistanceBetweenBaselines) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  float gap[2];
  for (int i = 0; i < 2; ++i) {
    auto style = Style(40);
    style.lineSpacing = i == 0 ? 1.0f : 0.5f;
    // At 4 pixels per unit, one pixel is 0.25 units, which is the tolerance used for the gaps
    // below.
    auto layout = Layout("one\ntwo", style, {400, 400}, 4);
    // The first baseline is the higher one, so this order gives a positive gap.
    gap[i] = layout.lines[0].baseline - layout.lines[1].baseline;
  }
  EXPECT_NEAR(gap[0], latin->LineHeight() * 40, 0.25f);
  EXPECT_NEAR(gap[1], gap[0] / 2, 0.25f);
}

class TextBestFit : public TextTest {};

TEST_F(TextBestFit, PicksTheLargestWholeSizeThatFits) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text = "A gentle breeze carries the scent of salt across the meadow";
  const glm::vec2 box{500, 160};
  auto style = Style();
  style.bestFit = true;
  style.minSize = 8;
  style.maxSize = 120;
  auto layout = Layout(text, style, box);
  ASSERT_TRUE(layout.fits);
  // The size must lie strictly between the limits. Otherwise a limit, not the box, could have
  // decided it, and the check one size up would prove nothing.
  ASSERT_GT(layout.fontSize, 8);
  ASSERT_LT(layout.fontSize, 120);
  EXPECT_EQ(layout.fontSize, std::floor(layout.fontSize));

  // The chosen size is tried again without best fit: it has to fit, and one unit more must not.
  // Together these show it is the largest whole size for the box.
  auto fixed = Style(layout.fontSize);
  EXPECT_TRUE(Layout(text, fixed, box).fits);
  fixed.size = layout.fontSize + 1;
  EXPECT_FALSE(Layout(text, fixed, box).fits);

  // Short text takes the largest size; text that never fits takes the smallest.
  EXPECT_EQ(Layout("Hi", style, {500, 500}).fontSize, 120);
  // Three copies in a 100 by 20 box do not fit even at the minimum, so best fit stops at 8 and
  // reports the failure instead of shrinking further.
  auto crammed = Layout(text + text + text, style, {100, 20});
  EXPECT_EQ(crammed.fontSize, 8);
  EXPECT_FALSE(crammed.fits);
}

TEST_F(TextBestFit, TruncateDropsLinesThatDoNotFit) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(30);
  style.overflow = engine::TextOverflow::Truncate;
  // Two lines need one ascent, one step between baselines and one descent; n lines would need n -
  // 1 steps. The extra unit keeps rounding from pushing the second line out.
  const float twoLines = latin->Ascent() * 30 + latin->LineHeight() * 30 + latin->Descent() * 30 + 1;
  auto layout = Layout("one\ntwo\nthree\nfour", style, {400, twoLines});
  EXPECT_EQ(layout.lineCount, 2);
  // The two lines left do fit, but dropping the others still counts as not fitting, so a caller
  // can tell that text was cut.
  EXPECT_FALSE(layout.fits);
  // y0 is a quad's lower edge, and the box's bottom is at -twoLines, so no glyph of a dropped line
  // may remain below it.
  for (const auto& q : layout.quads) EXPECT_GE(q.y0, -twoLines);

  style.overflow = engine::TextOverflow::Overflow;
  EXPECT_EQ(Layout("one\ntwo\nthree\nfour", style, {400, twoLines}).lineCount, 4);
}

TEST_F(TextBestFit, MeasureGivesTheLayoutsSize) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(32);
  const std::string text = "Lanterns glow along the harbour wall";
  auto size = system.Measure(text, style);
  // The box is wide enough to keep the text on one line, which makes it comparable with Measure
  // called without a width.
  auto layout = Layout(text, style, {2000, 500});
  EXPECT_NEAR(size.x, layout.size.x, 0.01f);
  EXPECT_NEAR(size.y, layout.size.y, 0.01f);
  EXPECT_EQ(layout.lineCount, 1);
  // Narrower widths give more lines, so more height.
  EXPECT_GT(system.Measure(text, style, size.x / 2).y, size.y * 1.5f);
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

class TextRobust : public TextTest {};

TEST_F(TextRobust, HostileTextAndStylesNeverCrash) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  std::string marks = "a";
  // Two thousand combining accents on one letter make a single huge cluster, which offers no
  // ordinary place to break.
  for (int i = 0; i < 2000; ++i) marks += "\u0301";
  std::string nested;
  // These are 900 opening tags with no closing tag, so the parser meets deep nesting that never
  // balances.
  for (int i = 0; i < 300; ++i) nested += "<color=red><b><size=9>";
  nested += "x";
  // The invalid UTF-8 covers an overlong form, a surrogate half and a value above U+10FFFF. The
  // string with a NUL passes its length, 10, because building it from the literal alone would stop
  // at the NUL after three characters.
  const std::string texts[] = {
      "\xff\xfe\xc0\x80 broken \xed\xa0\x80 utf8 \xf4\x90\x80\x80",
      std::string("nul\0inside", 10),
      "\u202eoverride\u202c \u2067isolate\u2069 \u200f\u200e",
      marks,
      nested,
      "<size=4096>W</size><size=0.0001>w</size>",
      "مرحبا\n\n\r\n\u2029שלום 123 abc",
      std::string(3000, ' ') + "end",
  };
  auto style = Style(30);
  for (const auto& text : texts) {
    for (glm::vec2 box : {glm::vec2{300, 200}, glm::vec2{-5, -5}, glm::vec2{1, 1}}) {
      auto layout = Layout(text, style, box, 1.5f);
      // The count is a loose check; the main point is that Layout and Measure return for each
      // text, with negative and tiny boxes too.
      EXPECT_GE(layout.lineCount, 0);
      system.Measure(text, style, box.x);
    }
  }
  auto odd = style;
  for (float bad :
       {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    odd.size = bad;
    odd.lineSpacing = bad;
    // The bad value serves as size, line spacing and pixel scale at once, and no quads may come
    // out. NaN deserves its own case because it compares false with everything, so a test such as
    // size <= 0 does not catch it.
    EXPECT_TRUE(Layout("hello", odd, {300, 200}, bad).quads.empty());
    odd.bestFit = true;
    odd.minSize = bad;
    odd.maxSize = bad;
    // With best fit the bad value also sets both size limits. No result is required here, just
    // that the search ends.
    Layout("hello\nthere", odd, {300, 200}, 1);
    // `odd` is shared by the rounds, so best fit is switched off again; otherwise the next value's
    // first layout would not test the fixed size.
    odd.bestFit = false;
  }
}

}  // namespace
}  // namespace text_test

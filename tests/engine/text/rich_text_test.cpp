// Rich text: colour tags colour exactly their glyphs, the other tags restyle them, and tags that
// are unknown or unbalanced stay in the text as typed.
#include "engine/text/text_image.h"
#include "text_fixture.h"

#include <algorithm>

namespace text_test {
namespace {

class TextRich : public TextTest {
 protected:
  // Left edges of the quads, in drawing order.
  static std::vector<float> Edges(const engine::TextLayout& layout) {
    std::vector<float> edges;
    for (const auto& q : layout.quads) edges.push_back(q.x0);
    return edges;
  }
};

TEST_F(TextRich, ColourTagsColourTheGlyphsInside) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text =
      "sand <color=#FF0000>red</color> <color=green>grn</color> <color=#0000FF80>half</color> "
      "<color=red>o<color=#FFFF00>y</color>o</color>";
  auto style = Style(36);
  style.color = {0.5f, 0.5f, 0.5f, 1};
  auto layout = Layout(text, style, {1800, 100});
  struct Expect {
    int begin, length;
    glm::vec4 color;
  };
  // Each entry gives a byte range in the tagged string and its colour. The name green means 128 of
  // 255, not full green, and the last two hex digits are alpha: 80 is 128 / 255, about 0.5. The
  // search strings include part of the next tag to single out one letter, and rfind picks the "o"
  // after the nested tag closes.
  const Expect expects[] = {
      {OffsetOf(text, "sand"), 4, {0.5f, 0.5f, 0.5f, 1}},
      {OffsetOf(text, "red<"), 3, {1, 0, 0, 1}},
      {OffsetOf(text, "grn"), 3, {0, 128 / 255.0f, 0, 1}},
      {OffsetOf(text, "half"), 4, {0, 0, 1, 128 / 255.0f}},
      {OffsetOf(text, "o<color"), 1, {1, 0, 0, 1}},  // nested: the inner colour, then the outer again
      {OffsetOf(text, "y</"), 1, {1, 1, 0, 1}},
      {static_cast<int>(text.rfind("o</")), 1, {1, 0, 0, 1}},
  };
  for (const auto& e : expects) {
    const int begin = e.begin, length = e.length;
    const std::string word = text.substr(begin, length);
    int seen = 0;
    for (const auto& q : layout.quads) {
      // q.source is the glyph's byte offset in the string with its tags, so tag characters count
      // towards it and the range can be compared directly.
      if (q.source < begin || q.source >= begin + length) continue;
      ++seen;
      EXPECT_NEAR(q.color.r, e.color.r, 0.01f) << word;
      EXPECT_NEAR(q.color.g, e.color.g, 0.01f) << word;
      EXPECT_NEAR(q.color.b, e.color.b, 0.01f) << word;
      EXPECT_NEAR(q.color.a, e.color.a, 0.01f) << word;
    }
    // Counting the quads keeps the colour checks from passing on a word that produced no glyphs.
    EXPECT_EQ(seen, length) << word;
  }
  // Seventeen letters give seventeen quads; neither the spaces nor the tags add one.
  EXPECT_EQ(layout.quads.size(), std::string("sandredgrnhalfoyo").size());

  // The picture agrees: the middle of the "r" of "red" is red.
  auto image = engine::RenderToImage(layout, system.Atlas(), {1800, 100});
  const auto& r = *std::find_if(layout.quads.begin(), layout.quads.end(),
                                [&](const auto& q) { return q.source == OffsetOf(text, "red"); });
  int reddest = 0;
  // Image rows run downwards while layout y runs upwards, so the quad's top edge y1, negated,
  // gives the first row. Units serve directly as pixel positions here.
  for (int y = static_cast<int>(-r.y1); y < static_cast<int>(-r.y0); ++y)
    for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
      auto p = image.Pixel(x, y);
      // The strict limits count solid red pixels and pass over the blended ones at the glyph's
      // edge.
      if (p.a > 0.9f && p.r > 0.9f && p.g < 0.1f) ++reddest;
    }
  EXPECT_GT(reddest, 5);
}

TEST_F(TextRich, UnknownOrUnbalancedTagsShowAsText) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(30);
  auto plain = style;
  // With rich text off, `shown` is laid out literally, which gives the reference for what the rich
  // version should look like.
  plain.richText = false;
  struct Case {
    std::string rich;
    std::string shown;
  };
  // A rejected tag stays as typed while valid ones around it still work: the stray "</b>" is shown
  // although the colour pair enclosing it is removed, and in "<<b>x</b>" the first "<" is text and
  // the second starts a tag.
  const Case cases[] = {
      {"<color=red>open", "<color=red>open"},
      {"close</color>", "close</color>"},
      {"<colour=red>x</colour>", "<colour=red>x</colour>"},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
      {"<color=#FF00>x</color>", "<color=#FF00>x</color>"},
      {"<b>bold", "<b>bold"},
      {"a < b > c", "a < b > c"},
      {"<size=abc>x</size>", "<size=abc>x</size>"},
      {"<size=-4>x</size>", "<size=-4>x</size>"},
      {"<color=red>x</b></color>", "x</b>"},
      {"<<b>x</b>", "<x"},
      {"<i>a</i> <b>b</b>", "a b"},
      {"<", "<"},
      {"<color=\"#00FF00\">q</color>", "q"},
  };
  for (const auto& c : cases) {
    auto rich = Layout(c.rich, style, {2000, 100});
    auto expected = Layout(c.shown, plain, {2000, 100});
    // Spaces have no quads, so the count alone would miss a lost space; the width check below
    // covers that.
    EXPECT_EQ(rich.quads.size(), expected.quads.size()) << c.rich;
    EXPECT_NEAR(rich.size.x, expected.size.x, 1.5f) << c.rich;  // <b> and <i> keep advances
  }
  // With rich text off, tags are text.
  EXPECT_EQ(Layout("<b>x</b>", plain, {2000, 100}).quads.size(), 8u);
}

TEST_F(TextRich, AColourInsideAnArabicWordKeepsItJoined) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(40);
  auto whole = Layout("بيتنا", style, {800, 100});
  // Both tag boundaries fall between joined letters. Shaping the pieces separately would give the
  // letters at the cuts their unjoined forms, so colour must not split the shaping.
  auto tagged = Layout("بي<color=red>تن</color>ا", style, {800, 100});
  ASSERT_EQ(whole.quads.size(), tagged.quads.size());
  // The edges are compared exactly, with no tolerance, since colour must have no effect on
  // positions.
  EXPECT_EQ(Edges(whole), Edges(tagged));
  for (size_t i = 0; i < whole.quads.size(); ++i) {
    // u0 is where the glyph sits in the atlas, so equal values mean the same letter form was
    // drawn, which equal positions alone would not show.
    EXPECT_EQ(whole.quads[i].u0, tagged.quads[i].u0) << "glyph " << i << " changed form";
  }
  EXPECT_TRUE(
      std::any_of(tagged.quads.begin(), tagged.quads.end(), [](const auto& q) { return q.color.g == 0; }));
}

TEST_F(TextRich, SizeBoldAndItalicRestyleTheirGlyphs) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(30);
  auto layout = Layout("<size=60>H</size>H<b>l</b>l<i>l</i>l", style, {2000, 200});
  // The quads come in pairs, styled then plain: 0 and 1 are the H at 60 and at 30, 2 and 3 the
  // bold and plain l, 4 and 5 the italic and plain l.
  ASSERT_EQ(layout.quads.size(), 6u);
  auto height = [&](int i) { return layout.quads[i].y1 - layout.quads[i].y0; };
  auto width = [&](int i) { return layout.quads[i].x1 - layout.quads[i].x0; };
  EXPECT_NEAR(height(0), 2 * height(1), 2);
  // An l is little more than one upright stem, so thickening or slanting it shows directly in the
  // quad's width.
  EXPECT_GT(width(2), width(3));  // emboldened
  EXPECT_GT(width(4), width(5));  // slanted
  // The larger size also makes its line taller than a plain one.
  EXPECT_GT(Layout("<size=60>H</size>", style, {2000, 200}).size.y,
            Layout("H", style, {2000, 200}).size.y * 1.9f);
}

}  // namespace
}  // namespace text_test

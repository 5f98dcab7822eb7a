// Loading faces and building fonts: damaged data is refused with an error naming it, and a
// layout with no font is empty.
#include "text_fixture.h"

namespace text_test {
namespace {

using engine::LogLevel;

class TextFont : public TextTest {};

TEST_F(TextFont, DamagedBytesLogAnErrorNamingTheFontAndGiveNull) {
  std::vector<uint8_t> real = ReadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    int faceIndex;
  };
  std::vector<Case> cases = {
      {"empty.ttf", {}, 0},
      {"words.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 0},
      {"zeros.ttf", std::vector<uint8_t>(4096, 0), 0},
      {"negative-index.ttf", real, -1},
  };
  // With no font bytes read, begin() + 64 would run past the end of the vector. The negative-index
  // case can stay above because empty bytes must give null as well.
  if (!real.empty()) {
    // A TrueType file opens with a 12-byte header and 16 bytes per table record, so 64 bytes hold
    // three whole records and part of a fourth, with no table data behind them.
    cases.push_back({"header-only.ttf", {real.begin(), real.begin() + 64}, 0});
    cases.push_back({"face-out-of-range.ttf", real, 7});
  }
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_EQ(engine::FontFace::Load(c.bytes, c.name, c.faceIndex), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.name, LogLevel::Error)) << c.name;
  }
}

TEST_F(TextFont, TruncatedFileNeverCrashesALayout) {
  std::vector<uint8_t> real = ReadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  ASSERT_FALSE(real.empty()) << "NotoSans-Regular.ttf is missing; tools/setup/packages.txt installs it";
  // Cut inside the glyph outlines: the tables' directory is whole but their data is not.
  for (size_t keep : {real.size() / 2, real.size() / 8, size_t{2000}}) {
    std::vector<uint8_t> cut(real.begin(), real.begin() + static_cast<long>(keep));
    auto face = engine::FontFace::Load(cut, "cut.ttf");
    // The cut face stands alone in the font, so no intact face can supply its glyphs. If the load
    // gave null, the font has no readable face and the layout has zero lines; otherwise the text
    // makes at most one.
    auto font = engine::Font::Create("cut", {face});
    engine::TextStyle style;
    style.font = font;
    auto layout = Layout("Hello, island", style, {400, 100});
    if (!face) EXPECT_TRUE(log.Contains("cut.ttf", LogLevel::Error));
    EXPECT_LE(layout.lineCount, 1);
  }
}

TEST_F(TextFont, AFontOfNoReadableFacesIsNullAndLaysOutNothing) {
  auto font = engine::Font::Create("broken", {nullptr, engine::FontFace::Load({1, 2, 3}, "junk.ttf")});
  EXPECT_EQ(font, nullptr);
  EXPECT_TRUE(log.Contains("broken", LogLevel::Error));

  engine::TextStyle style;  // no font
  auto layout = Layout("Hello", style, {400, 100});
  EXPECT_TRUE(layout.quads.empty());
  // Zero lines is particular to a missing font: an empty string with a font still counts as one
  // line.
  EXPECT_EQ(layout.lineCount, 0);
  EXPECT_EQ(system.Measure("Hello", style), glm::vec2(0, 0));
}

TEST_F(TextFont, CollectionFacesAndMetricsAreRead) {
  ASSERT_TRUE(cjk && latin) << "a Noto face is missing; tools/setup/packages.txt installs it";
  auto korean = SystemFace("NotoSansCJK-Regular.ttc", 1);
  ASSERT_NE(korean, nullptr);
  EXPECT_EQ(korean->FaceIndex(), 1);
  EXPECT_NE(korean->Id(), cjk->Id());
  EXPECT_TRUE(cjk->HasGlyph(U'岛'));
  EXPECT_FALSE(latin->HasGlyph(U'岛'));
  // Metrics are fractions of the font size, and Descent counts as positive below the baseline. The
  // small slack allows for float rounding when the line gap is zero.
  EXPECT_GT(latin->LineHeight(), latin->Ascent() + latin->Descent() - 0.001f);
  EXPECT_GT(latin->Ascent(), 0.5f);
}

}  // namespace
}  // namespace text_test

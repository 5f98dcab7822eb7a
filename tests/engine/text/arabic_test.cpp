// Preparing Arabic text: marks are stripped before shaping (the shadda too), digits can be
// written in Eastern Arabic.
#include "engine/text/arabic.h"

#include <gtest/gtest.h>

namespace {

TEST(TextArabic, MarksAreStrippedAndDigitsRewritten) {
  struct Case {
    std::string in, stripped, eastern;
  };
  const Case cases[] = {
      {"مُحَمَّد", "محمد", "مُحَمَّد"},                          // damma, fatha, shadda + fatha
      {"السَّلَامُ عَلَيْكُمْ", "السلام عليكم", "السَّلَامُ عَلَيْكُمْ"},  // sukun, tanwin-free
      {"كِتَابٌ 12", "كتاب 12", "كِتَابٌ ١٢"},
      {"Level 3", "Level 3", "Level ٣"},
      {"\xff bad", "\xff bad", "\xff bad"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::StripArabicMarks(c.in), c.stripped) << c.in;
    EXPECT_EQ(engine::ToEasternArabicDigits(c.in), c.eastern) << c.in;
  }
}

}  // namespace

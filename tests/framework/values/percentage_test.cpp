// Percent texts read with or without their signs, print as whole percents, and convert to and
// from numbers.
#include "framework/values/percentage.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Percentage;

TEST(PercentageTest, ReadsPercentTexts) {
  struct Case {
    const char* text;
    float fraction;
    bool valid;
  };
  // Signs count only at the end, so 5%0 is refused. The comma separates thousands, 1250 / 100 =
  // 12.5, and blanks around the number are skipped.
  const Case cases[] = {
      {"50%", 0.5f, true},    {"50", 0.5f, true},   {"50%%", 0.5f, true},   {" -25 %", -0.25f, true},
      {"1,250", 12.5f, true}, {"1e2%", 1.0f, true}, {"12.5", 0.125f, true}, {"abc", 0, false},
      {"", 0, false},         {"%", 0, false},      {"5%0", 0, false},
  };
  for (const auto& c : cases) {
    // A text that can't be read doesn't throw: the value becomes 0 and Invalid tells it from a
    // real zero.
    Percentage percentage(c.text);
    EXPECT_FLOAT_EQ(percentage.floatingNumber, c.fraction) << c.text;
    EXPECT_EQ(percentage.Invalid(), !c.valid) << c.text;
    // No row expects 0.9, so a result that TryParse left untouched would show.
    Percentage parsed(0.9f);
    EXPECT_EQ(Percentage::TryParse(c.text, parsed), c.valid) << c.text;
    EXPECT_FLOAT_EQ(parsed.floatingNumber, c.fraction) << "TryParse fills the result in every case";
  }
}

TEST(PercentageTest, WritesWholePercentsWithHalvesAwayFromZero) {
  struct Case {
    float fraction;
    const char* text;
  };
  const Case cases[] = {{0.125f, "13%"}, {0.5f, "50%"}, {-0.125f, "-13%"}, {0.004f, "0%"}, {1.0f, "100%"}};
  for (const auto& c : cases) EXPECT_EQ(Percentage(c.fraction).ToString(), c.text) << c.fraction;
  // The format is applied to the percent number, 12.34, and the sign comes from the format's own
  // text.
  EXPECT_EQ(Percentage(0.1234f).ToString("{0:F1} %"), "12.3 %");
  EXPECT_EQ(Percentage(0.5f).ToString("{0"), "{0") << "a malformed format comes back as it was";
}

TEST(PercentageTest, ConvertsToAndFromNumbers) {
  // A number is a fraction, so 1 is the whole; the text "1" would be one percent.
  Percentage fromInteger = 1;
  EXPECT_EQ(fromInteger.ToString(), "100%");
  Percentage fromFloat = 0.75f;
  EXPECT_FALSE(fromFloat.Invalid());
  EXPECT_FLOAT_EQ(static_cast<float>(fromFloat), 0.75f);
  // Conversion to int cuts the fraction toward zero, so 0.75 gives 0 and -2.9 gives -2.
  EXPECT_EQ(static_cast<int>(fromFloat), 0);
  EXPECT_EQ(static_cast<int>(Percentage(-2.9f)), -2);
  EXPECT_EQ(static_cast<int>(Percentage(1e20f)), 2147483647) << "beyond the integer range it saturates";
  float doubled = Percentage(0.25f) * 2;
  EXPECT_FLOAT_EQ(doubled, 0.5f);
}

}  // namespace

// Colour channel copies, rich-text colour tags and HTML colour codes.
#include "framework/helpers/color_extensions.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::ColorExtensions;
using Tavrin::ColorUtility;

// A float argument gives back a float colour holding the value exactly as passed: 2 and -1 stay in
// the result although they lie outside [0, 1].
TEST(ColorExtensionsTest, FloatChannelsAreReplacedUnclamped) {
  engine::Color white(1, 1, 1, 1);
  EXPECT_EQ(ColorExtensions::SetA(white, 0.25f), engine::Color(1, 1, 1, 0.25f));
  EXPECT_EQ(ColorExtensions::SetR(white, 2.0f), engine::Color(2, 1, 1, 1));
  EXPECT_EQ(ColorExtensions::SetG(white, -1.0f), engine::Color(1, -1, 1, 1));
  EXPECT_EQ(ColorExtensions::SetB(white, 0.0f), engine::Color(1, 1, 0, 1));
}

// The braces in uint8_t{128} matter: the argument's type selects the byte form, whose result is a
// Color32. A float argument would select the form tested above.
TEST(ColorExtensionsTest, ByteChannelsGiveFourBytes) {
  EXPECT_EQ(ColorExtensions::SetA(engine::Color(1, 1, 1, 1), uint8_t{128}),
            (engine::Color32{255, 255, 255, 128}));
  // The other channels are clamped to [0, 1] and rounded: 0.5 × 255 is 127.5, to the even 128.
  EXPECT_EQ(ColorExtensions::SetR(engine::Color(9, -1, 0.5f, 0.2f), uint8_t{7}),
            (engine::Color32{7, 0, 128, 51}));
  EXPECT_EQ(ColorExtensions::SetG(engine::Color(0, 0, 0, 1), uint8_t{200}),
            (engine::Color32{0, 200, 0, 255}));
  EXPECT_EQ(ColorExtensions::SetB(engine::Color(0, 0, 0, 0), uint8_t{1}), (engine::Color32{0, 0, 1, 0}));
}

TEST(ColorUtilityTest, TagsCarryEightUpperCaseHexDigits) {
  engine::Color orange(1, 0.5f, 0, 1);
  EXPECT_EQ(ColorUtility::ColorString("Warm", orange), "<color=#FF8000FF>Warm</color>");
  EXPECT_EQ(ColorUtility::ColorStringBraced("Warm", orange), "{color=#FF8000FF}Warm{/color}");
  EXPECT_EQ(ColorUtility::ColorString("", engine::Color(2, -1, 0.2f, 0)), "<color=#FF003300></color>");
}

TEST(ColorUtilityTest, ReadsHtmlColourCodes) {
  struct Case {
    const char* code;
    engine::Color32 bytes;
  };
  // Short codes double each digit, so the 8 in #F80 reads as 88, which is 136. A code without
  // alpha digits is opaque, and names match in either letter case.
  const Case cases[] = {
      {"#FF8000", {255, 128, 0, 255}}, {"#ff800080", {255, 128, 0, 128}}, {"#F80", {255, 136, 0, 255}},
      {"#F808", {255, 136, 0, 136}},   {"red", {255, 0, 0, 255}},         {"Teal", {0, 128, 128, 255}},
      {"GREY", {128, 128, 128, 255}},
  };
  for (const auto& c : cases) {
    engine::Color color = engine::Color::Clear();
    ASSERT_TRUE(ColorUtility::TryParseByHTMLColorCode(c.code, color)) << c.code;
    EXPECT_EQ(ColorExtensions::ToBytes(color), c.bytes) << c.code;
  }
  // The hash is required, only 3, 4, 6 or 8 digits are accepted, and a name must match as a whole:
  // "reddish" fails although it starts with "red".
  for (const char* bad : {"", "#", "FF8000", "#12", "#FF800", "#GG8000", "#FF8000FF0", "reddish"}) {
    engine::Color color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(ColorUtility::TryParseByHTMLColorCode(bad, color)) << bad;
    EXPECT_EQ(color, engine::Color(0.1f, 0.2f, 0.3f, 0.4f)) << "a failed read leaves the colour";
  }
}

}  // namespace

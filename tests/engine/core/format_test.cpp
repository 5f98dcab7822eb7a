// Number text, composite patterns and number reading, each as a table of cases in the invariant
// culture's rules.
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::FormatArg;

// Compares the engine's text output and number reading with literal expectations. Number rows go
// through FormatArg::ToText in the shared ExpectAll loop, composite patterns through FormatList
// and the variadic Format, and reading through the Parse functions. A refusal is an empty optional
// in all of them, so rows that succeed and rows that fail share one table. The table loops use
// EXPECT, which lets later rows run after a mismatch. One test switches the process locale, and a
// guard object puts it back when the test's scope ends.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Not the same as an empty string: 0 with "#" succeeds and gives "", while 2.5 with "D2" gives no
// text at all.
constexpr std::optional<std::string> kFails = std::nullopt;

// The C++ type of the literal is part of the case: 0.1 and 0.1f carry different digit counts, and
// "D2" takes 7 but refuses 2.5. The format pointer is only borrowed, so rows use string literals.
struct NumberCase {
  FormatArg value;
  const char* format;
  std::optional<std::string> expected;
};

std::string Describe(const NumberCase& c) {
  // Depends on the order of the alternatives inside FormatArg: integer at index 0, double at 1,
  // anything else reported as float. Reordering them would mislabel failures without breaking the
  // build.
  const char* type = c.value.Value().index() == 0 ? "int" : c.value.Value().index() == 1 ? "double" : "float";
  // "R" keeps enough digits to tell near values apart in a failure message, such as 0.1 + 0.2 from
  // 0.3.
  auto text = c.value.ToText("R");
  // Integers refuse "R", as the 42 row in the round-trip test shows, so they are described by
  // their default text.
  if (!text) text = c.value.ToText("");
  return std::string(type) + " " + text.value_or("?") + " with \"" + c.format + "\"";
}

void ExpectAll(const std::vector<NumberCase>& cases) {
  for (const auto& c : cases) {
    // Compares whole optionals, so an unexpected refusal and an unexpected success both show as
    // mismatches. Describe runs only on a failure, because the macro evaluates streamed operands
    // only then.
    EXPECT_EQ(c.value.ToText(c.format), c.expected) << Describe(c);
  }
}

// The exponent form begins once the decimal exponent reaches the digit count or falls below -4.
// For floats 1234567 stays plain and 1e7 becomes 1E+07; for doubles the switch comes at 1e15.
// Digits beyond the limit are rounded off, so 16777216.0f reads 1.677722E+07, while the int64_t
// minimum keeps all of its digits.
TEST(FormatNumber, DefaultTextIsTheGeneralFormOf7DigitsForFloatsAnd15ForDoubles) {
  ExpectAll({
      {2.5f, "", "2.5"},
      {1.0f / 3.0f, "", "0.3333333"},
      {0.1f, "", "0.1"},
      {1.1f, "", "1.1"},
      {100.0f, "", "100"},
      {1234567.0f, "", "1234567"},
      {12345678.0f, "", "1.234568E+07"},
      {16777216.0f, "", "1.677722E+07"},
      {1e8f, "", "1E+08"},
      {1e7f, "", "1E+07"},
      {0.0001f, "", "0.0001"},
      {0.00001f, "", "1E-05"},
      {-2.5e-10f, "", "-2.5E-10"},
      {std::numeric_limits<float>::max(), "", "3.402823E+38"},
      {-0.0f, "", "0"},
      {1.1, "", "1.1"},
      {0.1 + 0.2, "", "0.3"},
      {1.0 / 3.0, "", "0.333333333333333"},
      {123456789012345.0, "", "123456789012345"},
      {1e15, "", "1E+15"},
      {1e-5, "", "1E-05"},
      {-1.5e300, "", "-1.5E+300"},
      {std::numeric_limits<double>::min(), "", "2.2250738585072E-308"},
      {int64_t{42}, "", "42"},
      {-7, "", "-7"},
      {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
      {std::numeric_limits<uint64_t>::max(), "", "1.84467440737096E+19"},
  });
  EXPECT_EQ(engine::ToText(2.5f), "2.5");
  EXPECT_EQ(engine::ToText(1e8f), "1E+08");
  EXPECT_EQ(engine::ToText(0.25), "0.25");
  EXPECT_EQ(engine::ToText(-12), "-12");
}

// The words replace the whole result: "P1" adds no percent sign to -Infinity, and the custom
// pattern "0.00" has no effect either.
TEST(FormatNumber, NaNAndInfinitiesReadAsWordsWhateverTheFormat) {
  ExpectAll({
      {kNaN, "", "NaN"},
      {kInf, "", "Infinity"},
      {-kInf, "", "-Infinity"},
      {static_cast<float>(kNaN), "F1", "NaN"},
      {static_cast<float>(-kInf), "P1", "-Infinity"},
      {kInf, "0.00", "Infinity"},
  });
}

// Rounding works on the decimal digits left after the value is cut to 15 significant digits, or 7
// for a float, not on the exact binary value as printf does. 2.5 with "F0" must give 3, so
// half-to-even would fail here. "F" and "N" without a number mean two decimals. A carry may add a
// digit and a separator, as 999.5 becoming 1,000 shows.
TEST(FormatNumber, FixedAndNumberFormatsRoundHalvesAwayFromZeroOnTheDecimalDigits) {
  ExpectAll({
      // 0.15 is 0.1499999999999999944 in binary, but its 15-digit form is 0.15.
      {0.05, "F1", "0.1"},
      {0.15, "F1", "0.2"},
      {0.25, "F1", "0.3"},
      {0.35, "F1", "0.4"},
      {0.05f, "F1", "0.1"},
      {0.15f, "F1", "0.2"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {0.95, "F1", "1.0"},
      {9.999, "F2", "10.00"},
      {-0.04, "F1", "0.0"},  // rounds to zero: no minus sign
      {1234.5678, "F2", "1234.57"},
      {1234.5678, "F", "1234.57"},
      {123456.789f, "F2", "123456.80"},  // a float has 7 digits to give
      {1e20, "F0", "100000000000000000000"},
      {12.25f, "f1", "12.3"},
      {5, "F1", "5.0"},
      {-5, "F0", "-5"},
      {1234.5678, "N2", "1,234.57"},
      {1234567.891, "N0", "1,234,568"},
      {-1234.5, "N1", "-1,234.5"},
      {999.5, "N0", "1,000"},
      {0.5, "N", "0.50"},
      {1234567, "N0", "1,234,567"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
  });
}

// The value is multiplied by 100 before it is rounded: 0.12345 with "P2" becomes 12.345 and then
// 12.35. The sign is settled after rounding, so -0.0001 with "P1" is -0.01, rounds to zero and
// loses its minus.
TEST(FormatNumber, PercentagesUseTheInvariantPatternWithASpace) {
  ExpectAll({
      {0.1234, "P1", "12.3 %"},
      {0.1234f, "P1", "12.3 %"},
      {0.853f, "P1", "85.3 %"},
      {0.12345, "P2", "12.35 %"},
      {0.12345, "P", "12.35 %"},
      {1.0, "P2", "100.00 %"},
      {-0.5, "P0", "-50 %"},
      {-0.0001, "P1", "0.0 %"},
      {0.0005, "P1", "0.1 %"},
      {12.345, "P", "1,234.50 %"},
      {0.0f, "P1", "0.0 %"},
      {1, "P0", "100 %"},
  });
}

// The number after D is a minimum count of digits and leaves out the sign, hence -7 gives -07 and
// 123 is not cut. X writes the 64-bit two's complement, so -1 gives sixteen Fs even from an int
// literal, and the case of the letter sets the case of the digits.
TEST(FormatNumber, IntegerFormatsPadAndRejectFloats) {
  ExpectAll({
      {7, "D2", "07"},
      {-7, "D2", "-07"},
      {123, "D2", "123"},
      {0, "D", "0"},
      {0, "D3", "000"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFFFFFFFFFF"},
      {2.5, "D2", kFails},
      {2.5f, "X", kFails},
      {42, "R", kFails},
  });
}

// G counts significant digits and writes at least two exponent digits; E counts decimals, six by
// default, and writes at least three. R gives the shortest text that reads back to the same value,
// which for the float just above 1 takes nine digits. An unknown single letter, with or without a
// number, is refused instead of being copied as literal text like "abc" in the custom patterns.
TEST(FormatNumber, GeneralScientificCurrencyAndRoundTripForms) {
  ExpectAll({
      {0.125, "G2", "0.13"},
      {1234.5, "G3", "1.23E+03"},
      {1234.5, "G4", "1235"},
      {12345, "G3", "1.23E+04"},
      {12345, "G", "12345"},
      {0.000012345, "g3", "1.23e-05"},
      {0.1, "G17", "0.10000000000000001"},
      {1234.5, "E2", "1.23E+003"},
      {-1234.5, "e3", "-1.235e+003"},
      {0.0, "E", "0.000000E+000"},
      {0.00012345, "E1", "1.2E-004"},
      {1.5, "C", "\u00a41.50"},
      {-1234.5, "C0", "(\u00a41,235)"},
      {0.1, "R", "0.1"},
      {0.1 + 0.2, "R", "0.30000000000000004"},
      {0.1f, "R", "0.1"},
      {std::nextafter(1.0f, 2.0f), "R", "1.00000012"},
      {1.5, "Q", kFails},
      {1.5, "K2", kFails},
  });
}

// 0 forces a digit and # shows one only if needed, so zero with "#" is empty. A comma between
// digit marks groups by thousands, while commas after the last digit mark divide by 1000 each:
// 1500000 with two of them is 1.5, shown as 2M.
TEST(FormatNumber, CustomPatterns) {
  // Sections split at semicolons outside quotes. The second section writes no minus of its own, so
  // -5 gives (5), but an empty one falls back to the first section with the sign kept. The zero
  // section is chosen after rounding: -0.001 shown to one decimal is zero, so it gets the third
  // section, not the parentheses.
  ExpectAll({
      {7, "00", "07"},
      {7.5, "00", "08"},
      {123, "00", "123"},
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {-0.4, "0", "0"},
      {12.5f, "0", "13"},
      {1.5, "0.000", "1.500"},
      {-1.0005, "0.000", "-1.001"},
      {2.5, "0.##", "2.5"},
      {2.0, "0.##", "2"},
      {0.456, "0.##", "0.46"},
      {0.001, "0.00", "0.00"},
      {0.5, "#.##", ".5"},
      {0, "#", ""},
      {0, "0", "0"},
      {5, "0.0", "5.0"},
      {1234567.0, "#,0", "1,234,567"},
      {1234567, "#,0", "1,234,567"},
      {0, "#,0", "0"},
      {-1234.5, "#,0", "-1,235"},
      {1000, "0,0", "1,000"},
      {1234567.0, "#,##0.00", "1,234,567.00"},
      {1500000, "0,,'M'", "2M"},
      {1234567, "#,##0,", "1,235"},
      {0.1234, "0.0%", "12.3%"},
      {0.1234, "0.0\u2030", "123.4\u2030"},
      {12345, "0.00E+00", "1.23E+04"},
      {0.00012345, "0.0e0", "1.2e-4"},
      {12345, "0.0E0E0", "1.2E4E0"},
      {42, "'#'0", "#42"},
      {42, "\\#0", "#42"},
      {42, "\"n=\"0", "n=42"},
      {3.14159, "0.00 'km'", "3.14 km"},
      {-5, "0;(0)", "(5)"},
      {5, "0;(0)", "5"},
      {-5, "0;", "-5"},
      {0, "0;(0);'zero'", "zero"},
      {-0.001, "0.0;(0.0);'zero'", "zero"},
      {0.001, "0.0;(0.0)", "0.0"},
      {5, "'a;b'0", "a;b5"},
      {5, "abc", "abc"},
  });
}

TEST(FormatNumber, TextDoesNotFollowTheProcessLocale) {
  struct Restore {
    // A null argument only queries the locale. The name is copied because later setlocale calls
    // may overwrite the returned storage.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    // Runs on early exit too, so a failed ASSERT below does not leave the changed locale to the
    // next test.
    ~Restore() { std::setlocale(LC_ALL, saved.c_str()); }
  } restore;
  // French is tried only when German is absent, and the block is entered only when neither is
  // installed.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    // Compile a decimal-comma locale of our own from the system's locale sources.
    std::string folder = ::testing::TempDir() + "aerivale-locale";
    std::string command = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    // glibc searches LOCPATH for compiled locales, so it must be set before the next setlocale
    // call can find the new folder.
    if (std::system(("mkdir -p " + folder + " && " + command).c_str()) == 0) {
      ::setenv("LOCPATH", folder.c_str(), 1);
    }
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"))
        << "no decimal-comma locale could be made; tools/setup/packages.txt installs locales";
  }
  // snprintf obeys the process locale, so "2,5" proves that the comma locale is active. Without
  // this check the lines below could pass under a point locale and prove nothing.
  char naive[16];
  std::snprintf(naive, sizeof naive, "%.1f", 2.5);
  ASSERT_STREQ(naive, "2,5") << "the locale in force should write a decimal comma";
  EXPECT_EQ(engine::ToText(2.5f), "2.5");
  EXPECT_EQ(engine::FormatNumber(1234.5, "N1"), "1,234.5");
  EXPECT_EQ(engine::Format("{0:P1}", 0.125), "12.5 %");
  EXPECT_EQ(engine::ParseFloat("2.5"), 2.5f);
  EXPECT_EQ(engine::ParseFloat("2,5"), 25.0f);  // a group separator, never a decimal comma
}

// Placeholder numbers index into args from 0. The list may mix types, since each element converts
// to a FormatArg by itself.
struct CompositeCase {
  const char* pattern;
  std::vector<FormatArg> args;
  std::optional<std::string> expected;
};

// A placeholder is an index, then an optional comma with a width, then an optional colon with a
// format. A positive width pads on the left, a negative one on the right, and longer text is never
// cut. Width counts characters, not bytes: two Chinese characters in a width of 3 get one space.
// One bad placeholder refuses the whole pattern, with no partial text.
TEST(Format, CompositePatterns) {
  const std::vector<CompositeCase> cases = {
      // What the player sees: clocks, counters, percentages and offsets.
      {"{0:00}:{1:00}", {5, 7}, "05:07"},
      {"{0:00}:{1:00}", {12, 0}, "12:00"},
      {"{0:00}:{1:00}", {125, 9}, "125:09"},
      {"{0:D2}:{1:D2}:{2:D2}", {1, 2, 5}, "01:02:05"},
      {"{0}min{1}sec", {1, 15}, "1min15sec"},
      {"Wait {0:00}h {1:00}m {2:00}s", {26, 4, 0}, "Wait 26h 04m 00s"},
      {"{0}/{1}", {3, 10}, "3/10"},
      {"{0} - {1}", {"Song", "Hard"}, "Song - Hard"},
      {"+{0:P1}", {0.125f}, "+12.5 %"},
      {"{0:0}%", {12.5f}, "13%"},
      {"+{0:F1}MS", {12.25f}, "+12.3MS"},
      {"{0:F1}MS", {-3.0f}, "-3.0MS"},
      {"{0}", {2.5f}, "2.5"},
      {"{0}", {true}, "True"},
      {"{0}", {'x'}, "x"},
      {"{0:mm\\:ss}", {engine::TimeSpan(0, 59, 30)}, "59:30"},
      {"{0:dd/MM/yyyy HH:mm}", {engine::DateTime(2024, 3, 5, 14, 7, 0)}, "05/03/2024 14:07"},
      {"{0} {0}", {"x"}, "x x"},
      {"{1}{0}", {"a", "b"}, "ba"},
      {"no placeholders", {}, "no placeholders"},
      // Alignment and escapes.
      {"{0,5}|", {42}, "   42|"},
      {"{0,-5}|", {42}, "42   |"},
      {"{0, 4}|", {"x"}, "   x|"},
      {"{0 }", {"x"}, "x"},
      {"{0,6:F2}", {3.14159}, "  3.14"},
      {"{0,1}", {"long"}, "long"},
      {"{0,3}", {"\u4e2d\u6587"}, " \u4e2d\u6587"},
      {"{{0}} {0}", {1}, "{0} 1"},
      {"}}{{", {}, "}{"},
      {"{0:'{{'0'}}'}", {5}, "{5}"},
      // Malformed, or a value that is missing or does not take the format.
      {"{1} left", {5}, kFails},
      {"{0}", {}, kFails},
      {"{0", {5}, kFails},
      {"{0}}", {5}, kFails},
      {"{", {}, kFails},
      {"}", {}, kFails},
      {"{a}", {5}, kFails},
      {"{ 0}", {5}, kFails},
      {"{-1}", {5}, kFails},
      {"{0,}", {5}, kFails},
      {"{0,a}", {5}, kFails},
      {"{0:{}", {5}, kFails},
      {"{0:D2}", {2.5}, kFails},
      {"{0:hh:mm}", {engine::TimeSpan(1, 2, 3)}, kFails},
      {"{99999999}", {5}, kFails},
  };
  for (const auto& c : cases) {
    // Taking the arguments as a vector lets one loop run patterns with different argument counts.
    EXPECT_EQ(engine::FormatList(c.pattern, c.args), c.expected) << c.pattern;
  }
}

TEST(Format, VariadicFormsAndTheFallBackToThePattern) {
  EXPECT_EQ(engine::Format("{0:00}:{1:00}", 3, 45), "03:45");
  EXPECT_EQ(engine::Format("{0} of {1}", int64_t{1}, 2u), "1 of 2");
  EXPECT_EQ(engine::Format("plain"), "plain");
  // Index 1 has no argument here, so the caller gets the raw pattern back instead of an empty
  // optional.
  EXPECT_EQ(engine::FormatOrPattern("{1} left", 5), "{1} left");
  EXPECT_EQ(engine::FormatOrPattern("{0} left", 5), "5 left");
  std::string owned = "kept";
  EXPECT_EQ(engine::Format("{0}", owned), "kept");
}

// T is the result type of the parser under test, so the int32_t, float and double tables share
// this shape.
template <class T>
struct ParseCase {
  const char* text;
  std::optional<T> expected;
};

// Values past the limits are refused, not wrapped or clamped: 2147483647 passes and 2147483648
// does not. The 23-digit row overflows 64 bits as well, so a parser that only narrows a wider
// result would still have to catch it.
TEST(Parse, IntegersTakeBlanksAndASignOnly) {
  const std::vector<ParseCase<int32_t>> cases = {
      {"42", 42},
      {"  -7 ", -7},
      {"+5", 5},
      {"\t9\n", 9},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"1,000", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ParseInt(c.text), c.expected) << '"' << c.text << '"';
  // The magnitude of this minimum is one more than the maximum, so reading the digits as a
  // positive int64_t and then negating would overflow.
  EXPECT_EQ(engine::ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(engine::ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(engine::ParseInt64("9223372036854775808"), std::nullopt);
}

// Commas are skipped between the first digit and the point, so "1,,0" is 10, but a leading comma
// or one after the point is refused. Too large a value is refused while too small a one becomes
// zero, and "0e99999" is zero whatever its exponent.
TEST(Parse, FloatsTakeTheTablesGrammar) {
  const std::vector<ParseCase<float>> cases = {
      {"2.5", 2.5f},
      {" -0.5 ", -0.5f},
      {"1e3", 1000.0f},
      {"1.5E-2", 0.015f},
      {"+.5", 0.5f},
      {"5.", 5.0f},
      {"1,000.5", 1000.5f},
      {"1,,0", 10.0f},
      {"0.1", 0.1f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-50", 0.0f},
      {"0e99999", 0.0f},
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"-Infinity", -std::numeric_limits<float>::infinity()},
      {"3.5e38", std::nullopt},
      {"1e99999", std::nullopt},
      {",5", std::nullopt},
      {"1.000,5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"infinity", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5.2", std::nullopt},
      {"1 000", std::nullopt},
      {"50%", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
  // NaN is unequal to itself, so it cannot sit in the table. The fallback 0 makes a refusal fail
  // the check.
  EXPECT_TRUE(std::isnan(engine::ParseFloat(" NaN ").value_or(0)));
  // -0 equals 0, so only the sign bit can tell them apart. The fallback 1 is positive and makes a
  // refusal fail.
  EXPECT_TRUE(std::signbit(engine::ParseFloat("-0").value_or(1)));

  const std::vector<ParseCase<double>> doubles = {
      {"0.1", 0.1},
      {"1e308", 1e308},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1e-400", 0.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1e309", std::nullopt},
  };
  for (const auto& c : doubles) EXPECT_EQ(engine::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
}

// Seven digits can be too few to restore a float exactly, hence the tolerance. 1/3 prints as
// 0.3333333 and reads back one float step lower, about 3.0e-8 away, where about 3.3e-8 is allowed.
TEST(Parse, DefaultTextReadsBackAsTheSameFloat) {
  for (float value : {2.5f, 0.1f, 1.0f / 3.0f, 1e8f, 123.456f, -7e-7f}) {
    auto back = engine::ParseFloat(engine::ToText(value));
    // ASSERT, not EXPECT, because the next check dereferences the optional.
    ASSERT_TRUE(back.has_value()) << engine::ToText(value);
    // The 7-digit form is within one part in ten million.
    EXPECT_NEAR(*back, value, std::fabs(value) * 1e-7f) << engine::ToText(value);
  }
}

}  // namespace

// The cell grammar as tables of cases: each case is a cell, the value it gives, whether it is
// well formed and the error logged for it.
#include "data/csv/csv_utility.h"

#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tabra::CSVRange;
using Tabra::CSVUtility;

// Feeds single cells to the static parsers of CSVUtility and checks three things: the returned
// flag, the value written out and the text of the first logged error. Most tests loop over a table
// of cases and name the cell on a mismatch, while FirstError runs a parser under a log capture to
// get its message. Rarity, with its CSVEnum specialization, is the enumeration that the enum
// parsers are tried on. The last test turns values into CSVMultiType text and reads them back
// through the same grammar.
enum class Rarity { N = 0, R = 1, SR = 2, SSR = 3 };

}  // namespace

// A qualified specialization has to stand in a namespace that encloses Tabra, so the unnamed
// namespace is closed before it and opened again after it. The enum parsers find the names of
// Rarity here.
template <>
struct Tabra::CSVEnum<Rarity> {
  // This text, not the C++ type name, appears in the error for an unknown member.
  static constexpr std::string_view name = "MemoryData.Rarity";
  // Each number must equal the enumerator of that name: the cell "SR" gives 2, which the test
  // compares with Rarity::SR.
  static constexpr std::pair<std::string_view, int> members[] = {{"N", 0}, {"R", 1}, {"SR", 2}, {"SSR", 3}};
};

namespace {

// A failed integer read leaves this value. It is also a legal cell, -2147483648, so only the
// returned flag tells the two apart.
constexpr int32_t kBad = std::numeric_limits<int32_t>::min();

// The first error logged while `f` runs, or "" when none.
template <class F>
std::string FirstError(F&& f) {
  // The capture must exist before `f` runs, or the lines it logs would be missed.
  engine::LogCapture log;
  f();
  for (auto& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) return line.text;
  }
  return "";
}

TEST(CellGrammar, Integers) {
  struct Case {
    const char* cell;
    bool ok;
    int32_t value;
  };
  // A blank cell succeeds with the default 99, but a malformed one gives kBad and not the default.
  // 2147483648 is one above the largest int32_t and counts as malformed.
  for (auto [cell, ok, value] : std::vector<Case>{{"  42 ", true, 42},
                                                  {"+7", true, 7},
                                                  {"-2147483648", true, kBad},
                                                  {"2147483647", true, 2147483647},
                                                  {"", true, 99},
                                                  {"   ", true, 99},
                                                  {"4.2", false, kBad},
                                                  {"1e3", false, kBad},
                                                  {"2147483648", false, kBad},
                                                  {"1,000", false, kBad}}) {
    // No case expects 0, so a parser that left `out` untouched would be noticed.
    int32_t out = 0;
    EXPECT_EQ(CSVUtility::CSVLineToInt(cell, out, 99), ok) << cell;
    EXPECT_EQ(out, value) << cell;
  }
  // The message quotes the trimmed text: " 4.2 " is reported as "4.2".
  EXPECT_EQ(FirstError([] {
              int32_t out;
              CSVUtility::CSVLineToInt(" 4.2 ", out, 0);
            }),
            "Error occurred when parsing csv line to integer: The value \"4.2\" cannot be parsed to int. "
            "Error value: 4.2");
}

TEST(CellGrammar, FloatsAndPercentages) {
  struct Case {
    const char* cell;
    bool ok;
    float value;
  };
  // A percent cell is divided by 100 once, however many signs end it: "25%%" gives 0.25, not
  // 0.0025. Commas may group digits here, though integers refuse them. Failures and blank cells
  // both give the default -1, so the flag alone separates them; 1e39 fails because a float ends
  // near 3.4e38.
  for (auto [cell, ok, value] : std::vector<Case>{{"1,000.5", true, 1000.5f},
                                                  {"25%", true, 0.25f},
                                                  {"12.5%", true, 0.125f},
                                                  {"25%%", true, 0.25f},
                                                  {"%25", false, -1},
                                                  {"2.5e2", true, 250},
                                                  {",5", false, -1},
                                                  {"1e39", false, -1},
                                                  {"", true, -1},
                                                  {"abc", false, -1}}) {
    float out = 0;
    EXPECT_EQ(CSVUtility::CSVLineToFloat(cell, out, -1), ok) << cell;
    EXPECT_FLOAT_EQ(out, value) << cell;
  }
  float out = 0;
  EXPECT_TRUE(CSVUtility::CSVLineToFloat("NaN", out, 0));
  // NaN is unequal even to itself, so it can't go in the table of compared values.
  EXPECT_TRUE(std::isnan(out));
  EXPECT_TRUE(CSVUtility::CSVLineToFloat("-Infinity", out, 0));
  EXPECT_TRUE(std::isinf(out) && out < 0);
}

TEST(CellGrammar, BooleansAndEnumerations) {
  for (const char* yes : {"YES", "Y", "T", "1", "true"}) {
    bool out = false;
    EXPECT_TRUE(CSVUtility::CSVLineToBool(yes, out) && out) << yes;
  }
  // Starts as true so that the check below proves a failed read writes false.
  bool out = true;
  EXPECT_EQ(FirstError([&] { CSVUtility::CSVLineToBool("maybe", out); }),
            "Error occurred when parsing csv line to dictionary: The value \"maybe\" cannot be parsed to "
            "bool. Error "
            "value: maybe");
  EXPECT_FALSE(out);

  Rarity rarity = Rarity::N;
  EXPECT_TRUE(CSVUtility::CSVLineToEnum(" SR ", rarity, Rarity::N));
  EXPECT_EQ(rarity, Rarity::SR);
  EXPECT_TRUE(CSVUtility::CSVLineToEnum("7", rarity, Rarity::N));  // a number need not be a member
  EXPECT_EQ(static_cast<int>(rarity), 7);
  // Member names are case-sensitive. `rarity` still holds 7 here, so finding R afterwards shows
  // that a failure writes the default.
  EXPECT_EQ(FirstError([&] { CSVUtility::CSVLineToEnum("sr", rarity, Rarity::R); }),
            "Error occurrs when parse value \"sr\" to Enum Type MemoryData.Rarity. Error value: sr");
  EXPECT_EQ(rarity, Rarity::R);
}

TEST(CellGrammar, Ranges) {
  struct Case {
    const char* cell;
    bool ok;
    CSVRange range;
  };
  const float low = CSVRange::kOpenMin, high = CSVRange::kOpenMax;
  // Reversed bounds are put in order, and a missing side becomes open. A number without "~" is a
  // lower bound: "4" means 4 and up, not exactly 4.
  for (auto [cell, ok, range] : std::vector<Case>{{"2~5", true, {2, 5}},
                                                  {"5~2", true, {2, 5}},
                                                  {"3~", true, {3, high}},
                                                  {"~7", true, {low, 7}},
                                                  {"~", true, {low, high}},
                                                  {"", true, {low, high}},
                                                  {"4", true, {4, high}},
                                                  {"1~2~3", false, CSVUtility::EmptyRangeValue},
                                                  {"a~3", false, CSVUtility::EmptyRangeValue}}) {
    CSVRange out;
    EXPECT_EQ(CSVUtility::CSVLineToRange(cell, out), ok) << cell;
    EXPECT_EQ(out, range) << cell;
  }
  // The index counts from 0: in "1~2~3" the second "~" is at 3.
  EXPECT_EQ(
      FirstError([] {
        CSVRange out;
        CSVUtility::CSVLineToRange("1~2~3", out);
      }),
      "Error occurred when parsing csv line to range: Unexpected token \"~\" at index 3. Error value: 1~2~3");
  // A bad bound is reported by the float parser, which quotes the bound "a" but gives the whole
  // cell as the error value.
  EXPECT_EQ(FirstError([] {
              CSVRange out;
              CSVUtility::CSVLineToRange("a~3", out);
            }),
            "Error occurred when parsing csv line to float: The value \"a\" cannot be parsed to float. Error "
            "value: a~3");
  EXPECT_TRUE(CSVUtility::EmptyRangeValue.InRange(0));
  EXPECT_EQ(CSVRange(2.5f, 1e7f).Serialize(), "2.5~1E+07");
  // An open side is written as nothing, so "3~" reads back as the same range.
  EXPECT_EQ(CSVRange(3, high).Serialize(), "3~");
  EXPECT_EQ(CSVRange(low, high).ToString(), "Range from (Min) to (Max)");
}

TEST(CellGrammar, KeyValues) {
  std::string key;
  int32_t value = 0;
  struct Case {
    const char* cell;
    bool ok;
    const char* key;
    int32_t value;
    const char* error;
  };
  // One closing ";" is allowed, but text after it is not: in "Item_05:3;x" the "x" is at index 10.
  // A failure also clears the key, as "hp:" shows. A lone ":" gives kBad, while an empty cell
  // gives the default 9.
  for (auto [cell, ok, k, v, error] :
       std::vector<Case>{{"Item_05:3", true, "Item_05", 3, ""},
                         {"Item_05:3;", true, "Item_05", 3, ""},
                         {"Item_05:3;x", false, "", kBad,
                          "Error occurred when parsing csv line to key-value: Unexpected token \"x\" at "
                          "index 10. Error value: "
                          "Item_05:3;x"},
                         {";k:1", false, "", kBad,
                          "Error occurred when parsing csv line to key-value: Unexpected token \";\" at "
                          "index 0. Error value: ;k:1"},
                         {"k:1:2", false, "", kBad,
                          "Error occurred when parsing csv line to key-value: Unexpected token \":\" at "
                          "index 3. Error value: k:1:2"},
                         {"hp:", false, "", kBad,
                          "Error occurred when parsing csv line to key-value: The value \"\" cannot be "
                          "parsed to int. Error value: "
                          "hp:"},
                         {":", true, "", kBad, ""},
                         {"", true, "", 9, ""}}) {
    std::string logged =
        FirstError([&] { EXPECT_EQ(CSVUtility::CSVLineToKeyIntValue(cell, key, value, 9), ok) << cell; });
    EXPECT_EQ(key, k) << cell;
    EXPECT_EQ(value, v) << cell;
    EXPECT_EQ(logged, error) << cell;
  }
  std::string text;
  // For a string value a missing ":" is no error; the value is just empty.
  EXPECT_TRUE(CSVUtility::CSVLineToKeyValue("hp", key, text));
  EXPECT_EQ(key, "hp");
  EXPECT_EQ(text, "");

  Rarity rarity;
  int32_t count;
  EXPECT_TRUE(CSVUtility::CSVLineToEnumKeyIntValue("SR:5", rarity, count, Rarity::N, 0));
  EXPECT_EQ(rarity, Rarity::SR);
  EXPECT_EQ(count, 5);
  // An empty enum value takes the default R, where "hp:" failed for an integer.
  EXPECT_TRUE(CSVUtility::CSVLineToKeyEnumValue("k:;", key, rarity, Rarity::R));
  EXPECT_EQ(rarity, Rarity::R);
  EXPECT_FALSE(CSVUtility::CSVLineToKeyEnumValue("k:XL", key, rarity, Rarity::R));
  EXPECT_EQ(key, "k");  // a bad member keeps its key

  CSVRange range;
  EXPECT_TRUE(CSVUtility::CSVLineToKeyRangeValue("slow:1~5", key, range, CSVRange(0, 1)));
  EXPECT_EQ(range, CSVRange(1, 5));
}

TEST(CellGrammar, StringsKeepTheirBlanks) {
  std::string out;
  // Blanks around text are kept, but a cell of blanks alone becomes empty.
  EXPECT_TRUE(CSVUtility::CSVLineToString("  text ", out));
  EXPECT_EQ(out, "  text ");
  EXPECT_TRUE(CSVUtility::CSVLineToString("   ", out));
  EXPECT_EQ(out, "");
  // The literal is split because a hex escape takes every hex digit that follows, and "a" would be
  // read as part of the one before it.
  EXPECT_EQ(CSVUtility::Trim("\xE3\x80\x80"
                             "a"
                             "\xC2\xA0"),
            "a");  // ideographic and no-break spaces
}

}  // namespace

#include "data/csv/csv_multi_type.h"

namespace {

TEST(MultiType, ReadsBackWhatItWasMadeFrom) {
  using Tabra::CSVMultiType;
  EXPECT_EQ(CSVMultiType(-5).ToInt(), -5);
  EXPECT_TRUE(CSVMultiType(true).ToBool());
  EXPECT_EQ(CSVMultiType(CSVRange(2, 5)).Data(), "2~5");
  EXPECT_EQ(CSVMultiType(CSVRange(2, 5)).ToRange(), CSVRange(2, 5));
  EXPECT_EQ(CSVMultiType(CSVRange()).Data(), "~");
  EXPECT_FLOAT_EQ(CSVMultiType("12.5%").ToFloat(), 0.125f);
  EXPECT_EQ(CSVMultiType(2.5f).Data(), "2.5");
  std::vector<int32_t> none;
  // An empty list and a null list differ in text: "()" against "". The cast below gives the null
  // pointer its list type, which picks the constructor.
  EXPECT_EQ(CSVMultiType(&none).Data(), "()");
  EXPECT_EQ(CSVMultiType(static_cast<const std::vector<int32_t>*>(nullptr)).Data(), "");
  EXPECT_EQ(CSVMultiType::CSVMultiTypeEnum(Rarity::SSR).Data(), "SSR");
  // A value with no member name is written as its number, which the enum parser also accepts.
  EXPECT_EQ(CSVMultiType::CSVMultiTypeEnum(static_cast<Rarity>(9)).Data(), "9");
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the message.
  EXPECT_EQ(FirstError([] {
              EXPECT_EQ(CSVMultiType("abc").ToInt(), kBad);
            }).rfind("Error occurred when parsing csv line to integer", 0),
            0u);
}

}  // namespace

// The shared text builder's capacities, and the small text edits.
#include "framework/helpers/string_helpers.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavrin::StringBuildUtility;
using Tavrin::StringExtension;

// The builder is static and shared by all callers, so the fixture resets it before and after each
// test; otherwise text or limits would leak into the next one. The console echo is off meanwhile
// because some tests provoke error logs on purpose.
class StringBuildUtilityTest : public ::testing::Test {
 protected:
  StringBuildUtilityTest() {
    engine::Log::SetEchoToStandardError(false);
    StringBuildUtility::ChangeCapacity(50, 100);  // as at start
  }
  ~StringBuildUtilityTest() override {
    StringBuildUtility::ChangeCapacity(50, 100);
    engine::Log::SetEchoToStandardError(true);
  }
  // As a member it is built before the constructor's body runs and destroyed after the
  // destructor's body.
  engine::LogCapture log;
};

TEST_F(StringBuildUtilityTest, AppendsTextsAndNumbers) {
  EXPECT_TRUE(StringBuildUtility::Append("Stage "));
  EXPECT_TRUE(StringBuildUtility::Append(-12));
  EXPECT_EQ(StringBuildUtility::ToString(), "Stage -12");
  EXPECT_GE(StringBuildUtility::Capacity(), 50);
  EXPECT_EQ(StringBuildUtility::MaxCapacity(), 100);
}

TEST_F(StringBuildUtilityTest, ClearEmptiesButKeepsTheStorage) {
  // 80 characters exceed the starting capacity of 50, so the builder has to grow before its
  // capacity is noted.
  StringBuildUtility::Append(std::string(80, 'x'));
  int capacity = StringBuildUtility::Capacity();
  StringBuildUtility::Clear();
  EXPECT_EQ(StringBuildUtility::ToString(), "");
  EXPECT_EQ(StringBuildUtility::Capacity(), capacity);
  EXPECT_TRUE(StringBuildUtility::Append(std::string(100, 'y'))) << "the full maximum is free again";
}

// An append is all or nothing: 95 + 6 = 101 passes the limit of 100, so no character is added and
// one error is logged. The refusal does no lasting harm, as 95 + 5 = 100 still fits exactly.
TEST_F(StringBuildUtilityTest, AnAppendPastTheMaximumIsRefusedWhole) {
  StringBuildUtility::Append(std::string(95, 'a'));
  EXPECT_FALSE(StringBuildUtility::Append("123456"));
  EXPECT_EQ(StringBuildUtility::ToString(), std::string(95, 'a'));
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
  EXPECT_TRUE(StringBuildUtility::Append("12345"));
  EXPECT_EQ(StringBuildUtility::ToString().size(), 100u);
}

TEST_F(StringBuildUtilityTest, ChangingCapacityReplacesTheBuilderUnlessTheMaximumIsTooSmall) {
  StringBuildUtility::Append("kept");
  // A maximum of 5 below a capacity of 10 is logged as an error, and both the text and the old
  // limits remain.
  StringBuildUtility::ChangeCapacity(10, 5);
  EXPECT_TRUE(log.Contains("Illegal Argument Exception: The max capacity should not be less than capacity.",
                           engine::LogLevel::Error));
  EXPECT_EQ(StringBuildUtility::ToString(), "kept");
  EXPECT_EQ(StringBuildUtility::MaxCapacity(), 100);

  // A valid change drops the text collected so far, so a caller must read it first. The new
  // maximum of 6 then takes "abcdef" and refuses a seventh character.
  StringBuildUtility::ChangeCapacity(4, 6);
  EXPECT_EQ(StringBuildUtility::ToString(), "");
  EXPECT_TRUE(StringBuildUtility::Append("abcdef"));
  EXPECT_FALSE(StringBuildUtility::Append("g"));
}

// Each pair of backslashes, read from the left, becomes one. Three therefore leave two, the odd
// one staying as it is. A single backslash before n is kept and does not become a line break.
TEST(StringExtensionTest, EscapeAndTrim) {
  EXPECT_EQ(StringExtension::Escape(R"(a\\b)"), R"(a\b)");
  EXPECT_EQ(StringExtension::Escape(R"(\\\)"), R"(\\)");
  EXPECT_EQ(StringExtension::Escape(R"(\\\\)"), R"(\\)");
  EXPECT_EQ(StringExtension::Escape(R"(a\n)"), R"(a\n)");

  struct Case {
    const char* source;
    const char* sequence;
    const char* trimmedStart;
    const char* trimmedEnd;
  };
  // The sequence is removed repeatedly but only in whole copies: "abcabc" loses both, while "aaa"
  // without "aa" keeps one "a". An empty sequence matches everywhere, yet must leave the text
  // alone.
  const Case cases[] = {
      {"abcabc", "abc", "", ""}, {"xxay", "x", "ay", "xxay"},  {"ayxx", "x", "ayxx", "ay"},
      {"aaa", "aa", "a", "a"},   {"text", "", "text", "text"}, {"", "x", "", ""},
      {"ab", "abc", "ab", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringExtension::TrimStartingSequence(c.source, c.sequence), c.trimmedStart) << c.source;
    EXPECT_EQ(StringExtension::TrimEndingSequence(c.source, c.sequence), c.trimmedEnd) << c.source;
  }
}

}  // namespace

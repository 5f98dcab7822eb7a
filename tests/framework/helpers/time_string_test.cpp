// Clock texts in both separators and both paddings, and zero filling.
#include "framework/helpers/time_string.h"

#include "framework/helpers/string_helpers.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::TimeString;

// Selects which of the three TimeString functions a table row calls.
enum class Clock { MinSec, HrMinSec, DayHrMinSec };

TEST(TimeStringTest, ClockTexts) {
  struct Case {
    Clock clock;
    int32_t seconds;
    bool fillZero, english;
    const char* text;
  };
  // With english set, minutes and seconds take the plural only above 1, so 0 reads "00min". Only
  // the largest unit is capped: 6005 is 100 minutes and 5 seconds and shows 99:05, and 400000 is
  // 111 hours, 6 minutes and 40 seconds and shows 99:06:40. The smaller units keep their real
  // values.
  const Case cases[] = {
      {Clock::MinSec, 75, true, false, "01:15"},
      {Clock::MinSec, 75, false, true, "1min15secs"},
      {Clock::MinSec, 61, false, true, "1min1sec"},
      {Clock::MinSec, 0, true, true, "00min00sec"},
      {Clock::MinSec, 6005, true, false, "99:05"},  // minutes stop at 99
      {Clock::MinSec, 6005, false, true, "99mins5secs"},
      {Clock::MinSec, 125, false, false, "2:5"},
      {Clock::HrMinSec, 3725, true, true, "01h02mins05secs"},
      {Clock::HrMinSec, 3725, true, false, "01:02:05"},
      {Clock::HrMinSec, 3661, false, true, "1h1min1sec"},
      {Clock::HrMinSec, 7260, false, true, "2h1min0sec"},  // the word follows the minutes in the hour
      {Clock::HrMinSec, 400000, true, false, "99:06:40"},
      {Clock::DayHrMinSec, 90061, true, false, "01:01:01:01"},
      {Clock::DayHrMinSec, 90061, false, true, "1d1h1min1sec"},
      {Clock::DayHrMinSec, 2 * 86400 + 5 * 3600 + 30 * 60 + 7, false, true, "2d5h30mins7secs"},
      {Clock::DayHrMinSec, 100 * 86400, true, false, "99:00:00:00"},
  };
  for (const auto& c : cases) {
    std::string text = c.clock == Clock::MinSec ? TimeString::SecToMinSec(c.seconds, c.fillZero, c.english)
                       : c.clock == Clock::HrMinSec
                           ? TimeString::SecToHrMinSec(c.seconds, c.fillZero, c.english)
                           : TimeString::SecToDayHrMinSec(c.seconds, c.fillZero, c.english);
    EXPECT_EQ(text, c.text) << c.seconds;
  }
}

// SecToMinSec discards whatever the shared builder holds and leaves its own format pattern there.
// A caller that is halfway through building a text with it loses that text.
TEST(TimeStringTest, MinutesAndSecondsUseTheSharedBuilder) {
  Tavrin::StringBuildUtility::Append("left over");
  EXPECT_EQ(TimeString::SecToMinSec(75, true, false), "01:15");
  EXPECT_EQ(Tavrin::StringBuildUtility::ToString(), "{0:D2}:{1:D2}");
  // Empties the shared builder so that the pattern does not reach a later test.
  Tavrin::StringBuildUtility::Clear();
}

// The width counts the minus sign, so -7 in width 3 becomes "-07" with the zero after the sign.
// Numbers already wide enough are never cut, and a negative width adds nothing.
TEST(TimeStringTest, FillZero) {
  EXPECT_EQ(TimeString::FillZero(7, 3), "007");
  EXPECT_EQ(TimeString::FillZero(1234, 3), "1234");
  EXPECT_EQ(TimeString::FillZero(123, 3), "123");
  EXPECT_EQ(TimeString::FillZero(-7, 3), "-07");
  // The smallest int is written as a subtraction because 2147483648 itself does not fit in an int.
  EXPECT_EQ(TimeString::FillZero(-2147483647 - 1, 3), "-2147483648");
  EXPECT_EQ(TimeString::FillZero(5, -2), "5");
  EXPECT_EQ(TimeString::FillZero("ab", 4), "00ab");
  EXPECT_EQ(TimeString::FillZero("-7", 3), "0-7") << "a text is padded as it stands";
}

}  // namespace

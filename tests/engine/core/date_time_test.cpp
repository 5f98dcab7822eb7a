// Date-times: the calendar, the range ends, the zone through the injected wall clock, and the text
// forms.
#include "engine/core/date_time.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

// Checks date-times as counts of 100 ns ticks from 0001-01-01, from construction and calendar
// parts through arithmetic and zone conversion to formatting and parsing. Each test gets its own
// manual wall clock, installed globally, so that current time and zone offset are fixed until the
// test changes them. A log capture beside it counts the errors that out-of-range input raises.
// Equality of date-times ignores their kind, so the tests check the kind separately wherever it
// matters.
constexpr int64_t kHour = TimeSpan::kTicksPerHour;

// A wall clock at 2024-03-05 12:00 UTC in a zone eight hours ahead, as a test sets one.
class DateTimeTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the address handed out is that of a
  // finished clock.
  DateTimeTest() { engine::Clocks::Install(nullptr, &wall); }
  // Runs before the members are destroyed, so the global clock no longer points at wall when it
  // goes away.
  ~DateTimeTest() override { engine::Clocks::Install(nullptr, nullptr); }

  // The start is in UTC ticks and the offset in ticks too, so local time begins at 20:00 on the
  // same day.
  engine::ManualWallClock wall{DateTime(2024, 3, 5, 12, 0, 0).Ticks(), 8 * kHour};
  engine::LogCapture log;
};

TEST_F(DateTimeTest, CalendarPartsAcrossTheRange) {
  struct Case {
    int year, month, day;
    int64_t ticks;
    DayOfWeek dayOfWeek;
    int dayOfYear;
  };
  // The tick counts are written out as literals, independent of the code under test. For
  // 1970-01-01 it is 719162 days * 864000000000 ticks.
  const std::vector<Case> cases = {
      {1, 1, 1, 0, DayOfWeek::Monday, 1},
      {1970, 1, 1, 621355968000000000, DayOfWeek::Thursday, 1},
      {2000, 2, 29, 630873792000000000, DayOfWeek::Tuesday, 60},
      {2024, 3, 5, 638451936000000000, DayOfWeek::Tuesday, 65},
      {2024, 12, 31, 638712000000000000, DayOfWeek::Tuesday, 366},
      {9999, 12, 31, 3155378112000000000, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    DateTime date(c.year, c.month, c.day);
    EXPECT_EQ(date.Ticks(), c.ticks) << c.year;
    EXPECT_EQ(date.Year(), c.year);
    EXPECT_EQ(date.Month(), c.month);
    EXPECT_EQ(date.Day(), c.day);
    EXPECT_EQ(date.DayOfWeek(), c.dayOfWeek) << c.year;
    EXPECT_EQ(date.DayOfYear(), c.dayOfYear) << c.year;
    EXPECT_EQ(date.DayNumber(), c.ticks / TimeSpan::kTicksPerDay);
  }
  DateTime moment(2024, 3, 5, 14, 7, 9, 123, DateTimeKind::Utc);
  EXPECT_EQ(moment.Hour(), 14);
  EXPECT_EQ(moment.Minute(), 7);
  EXPECT_EQ(moment.Second(), 9);
  EXPECT_EQ(moment.Millisecond(), 123);
  EXPECT_EQ(moment.Date(), DateTime(2024, 3, 5));
  // The comparison above would pass with any kind, so this line is what shows that cutting off the
  // time keeps it.
  EXPECT_EQ(moment.Date().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(moment.TimeOfDay(), TimeSpan(0, 14, 7, 9, 123));
  // The constructor logs an error for parts it rejects, so a count of zero shows both range ends
  // were accepted as valid.
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
}

TEST_F(DateTimeTest, EveryDayOfTheCalendarReadsBackToItsOwnDate) {
  // Every 17th day from 0001-01-01 to the last day, plus the last day itself: parts and ticks agree.
  constexpr int64_t kLastDay = 3652058;
  // The loop has no condition of its own: min pulls the last step back onto kLastDay, and the
  // break ends it there after the checks. As 17 and 7 share no factor, the steps pass through all
  // weekdays.
  for (int64_t day = 0;; day = std::min(day + 17, kLastDay)) {
    DateTime date(day * TimeSpan::kTicksPerDay);
    auto again = DateTime::TryMake(date.Year(), date.Month(), date.Day());
    ASSERT_TRUE(again.has_value()) << day;
    ASSERT_EQ(again->Ticks(), date.Ticks()) << day;
    // Day 0 is a Monday and the enum counts from Sunday as 0, hence the + 1: (0 + 1) % 7 is 1.
    ASSERT_EQ(static_cast<int>(date.DayOfWeek()), (day + 1) % 7) << day;
    if (day == kLastDay) break;
  }
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  };
  for (auto c : std::vector<Case>{
           {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}}) {
    EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DateTime::TryMake(c.year, 2, 29).has_value(), c.leap) << c.year;
  }
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  // A month that does not exist gives a length of 0.
  EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
}

TEST_F(DateTimeTest, InvalidPartsAndTheRangeEndsAreLoggedAndClamped) {
  // TryMake reports bad parts through an empty optional and adds nothing to the error count
  // checked below.
  EXPECT_FALSE(DateTime::TryMake(2024, 13, 1));
  EXPECT_FALSE(DateTime::TryMake(0, 1, 1));
  EXPECT_FALSE(DateTime::TryMake(10000, 1, 1));
  EXPECT_FALSE(DateTime::TryMake(2024, 1, 1, 24, 0, 0));
  // Bad parts fall back to the minimum as a whole; the day is not cut to Feb 28 as AddMonths would
  // do.
  EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue());
  EXPECT_EQ(DateTime(-5), DateTime::MinValue());
  EXPECT_EQ(DateTime(DateTime::kMaxTicks + 1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
  // The plain sum of the two tick counts would overflow int64_t, so the range has to be checked
  // without forming it.
  EXPECT_EQ(DateTime::MaxValue().AddTicks(INT64_MAX), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
  // Subtracting a negative span moves forward, so the result stops at the upper end.
  EXPECT_EQ(DateTime::MinValue() - TimeSpan::MinValue(), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MaxValue().AddDays(1e300), DateTime::MaxValue());
  EXPECT_EQ(DateTime(1, 1, 15).AddMonths(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime(9999, 12, 1).AddYears(1), DateTime::MaxValue());
  // One error for each of the eleven calls from the Feb 29 constructor down to AddYears. Adding a
  // failing call above means raising this number and the one at the end of the test.
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 11);

  EXPECT_EQ(DateTime::MaxValue() - DateTime::MinValue(), TimeSpan(DateTime::kMaxTicks));
  // Lands exactly on tick 0, which is still in range; the unchanged count below shows that
  // reaching an end is no error.
  EXPECT_EQ(DateTime::MaxValue().AddTicks(-DateTime::kMaxTicks), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().ToIso8601(), "9999-12-31T23:59:59.9999999");
  EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 11);
}

TEST_F(DateTimeTest, ArithmeticKeepsTheKindAndCalendarMonthsCutTheDay) {
  DateTime start(2024, 1, 31, 22, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(start.AddHours(3), DateTime(2024, 2, 1, 1, 0, 0));
  EXPECT_EQ(start.AddHours(3).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(start.AddDays(-31), DateTime(2023, 12, 31, 22, 0, 0));
  EXPECT_EQ(start.AddMinutes(90), DateTime(2024, 1, 31, 23, 30, 0));
  EXPECT_EQ(start.AddSeconds(1.0004), start.AddTicks(TimeSpan::kTicksPerSecond));  // whole milliseconds
  EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 22, 0, 0));
  EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  // Thirteen months back from March 2024 is February 2023, where day 31 is cut to 28.
  EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
  EXPECT_EQ(start + TimeSpan(2, 0, 0), start.AddHours(2));
  EXPECT_EQ(start - TimeSpan(2, 0, 0), start.AddHours(-2));
  EXPECT_EQ(DateTime(2024, 3, 2) - DateTime(2024, 2, 28), TimeSpan(3, 0, 0, 0));  // across Feb 29
  EXPECT_EQ(DateTime(2023, 2, 28) - DateTime(2023, 3, 2), TimeSpan(-2, 0, 0, 0));
  // Comparison ignores the kind.
  EXPECT_EQ(start, start.WithKind(DateTimeKind::Local));
  EXPECT_LT(start, start.AddTicks(1));
}

TEST_F(DateTimeTest, NowAndTheZoneComeFromTheWallClock) {
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 12, 0, 0));
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 5, 20, 0, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  wall.AdvanceSeconds(5 * 3600);
  // Five hours on it is 17:00 UTC, so 01:00 on March 6 in the zone: the local day changes while
  // the UTC day does not.
  EXPECT_EQ(DateTime::Now().DayNumber(), DateTime(2024, 3, 6).DayNumber());

  DateTime utc(2024, 3, 5, 20, 0, 0, DateTimeKind::Utc);
  DateTime local = utc.ToLocal();
  EXPECT_EQ(local, DateTime(2024, 3, 6, 4, 0, 0));
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversal(), utc);
  EXPECT_EQ(local.ToUniversal().Kind(), DateTimeKind::Utc);
  // A value already of the wanted kind is returned unshifted, so converting twice does no harm.
  EXPECT_EQ(utc.ToUniversal().Ticks(), utc.Ticks());
  EXPECT_EQ(local.ToLocal().Ticks(), local.Ticks());
  // Unspecified counts as local going to UTC, and as UTC going to local.
  DateTime plain(2024, 3, 5, 20, 0, 0);
  EXPECT_EQ(plain.ToUniversal(), DateTime(2024, 3, 5, 12, 0, 0));
  EXPECT_EQ(plain.ToLocal(), DateTime(2024, 3, 6, 4, 0, 0));
  // The ends stop at the range, as a conversion is no error of the caller's.
  EXPECT_EQ(DateTime::MaxValue().WithKind(DateTimeKind::Utc).ToLocal(), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().WithKind(DateTimeKind::Local).ToUniversal(), DateTime::MinValue());
  wall.SetOffset(-5 * kHour);
  // The offset is read from the clock at each conversion, so the same value now gives 20:00 - 5 h
  // = 15:00.
  EXPECT_EQ(utc.ToLocal(), DateTime(2024, 3, 5, 15, 0, 0));
}

// One formatting case; an empty expected value means the format is malformed and must yield no
// text.
struct TextCase {
  DateTime time;
  const char* format;
  std::optional<std::string> expected;
};

TEST_F(DateTimeTest, TextForms) {
  const DateTime t = DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1234567);  // a Tuesday
  const DateTime utc = t.WithKind(DateTimeKind::Utc);
  // WithKind only relabels: the clock face stays 14:07:09. That is why "U", which converts to UTC,
  // shows 06:07:09 for this value.
  const DateTime local = t.WithKind(DateTimeKind::Local);
  const DateTime morning(2024, 3, 5, 0, 5, 0);
  // A format of one letter is read as a standard form, and a leading % makes it a custom one: "d"
  // is the whole date, "%d" just the 5. In "%dd" the % takes a single d, so the day appears twice.
  // FFF drops trailing zeros, and the point with them when nothing is left. "u" and "R" append
  // their UTC marks without converting the time.
  const std::vector<TextCase> cases = {
      {t, "yyyy-MM-dd HH:mm", "2024-03-05 14:07"},
      {t, "yyyy/MM/dd", "2024/03/05"},
      {t, "HH:mm:ss", "14:07:09"},
      {t, "MM/dd", "03/05"},
      {t, "dd/MM/yyyy HH:mm", "05/03/2024 14:07"},
      {t, "dd", "05"},
      {t, "ddd", "Tue"},
      {t, "dddd", "Tuesday"},
      {t, "MMM", "Mar"},
      {t, "MMMM", "March"},
      {t, "%d", "5"},
      {t, "%M", "3"},
      {t, "%dd", "55"},
      {t, "%y", "24"},
      {t, "yy", "24"},
      {t, "yyyyy", "02024"},
      {t, "h:mm tt", "2:07 PM"},
      {morning, "hh:mm t", "12:05 A"},
      {t, "HH:mm:ss.fff", "14:07:09.123"},
      {t, "ss.FFFFFFF", "09.1234567"},
      {DateTime(2024, 3, 5, 14, 7, 9), "ss.FFF", "09"},
      {t, "'Day' d", "Day 5"},
      {t, "\\d", "d"},
      {t, "g", "03/05/2024 14:07"},
      // Standard forms.
      {t, "d", "03/05/2024"},
      {t, "D", "Tuesday, 05 March 2024"},
      {t, "f", "Tuesday, 05 March 2024 14:07"},
      {t, "G", "03/05/2024 14:07:09"},
      {t, "M", "March 05"},
      {t, "s", "2024-03-05T14:07:09"},
      {t, "t", "14:07"},
      {t, "T", "14:07:09"},
      {t, "u", "2024-03-05 14:07:09Z"},
      {t, "Y", "2024 March"},
      {t, "R", "Tue, 05 Mar 2024 14:07:09 GMT"},
      {t, "o", "2024-03-05T14:07:09.1234567"},
      {utc, "o", "2024-03-05T14:07:09.1234567Z"},
      {local, "o", "2024-03-05T14:07:09.1234567+08:00"},
      {local, "U", "Tuesday, 05 March 2024 06:07:09"},
      {local, "zzz", "+08:00"},
      {local, "zz", "+08"},
      {local, "%z", "+8"},
      // Malformed.
      {t, "Q", std::nullopt},
      {t, "z", std::nullopt},  // a lone letter is a standard form, and z is none
      {t, "ffffffff", std::nullopt},
      {t, "'open", std::nullopt},
      {t, "%", std::nullopt},
      {t, "HH\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.time.ToString(c.format), c.expected) << c.format;
  EXPECT_EQ(t.ToString(), "03/05/2024 14:07:09");
  wall.SetOffset(-(5 * kHour + 30 * TimeSpan::kTicksPerMinute));
  // The sign is written once for the whole offset, and minutes follow as a plain 30. The text uses
  // the clock's offset at the time of formatting.
  EXPECT_EQ(local.ToString("zzz"), "-05:30");
  EXPECT_EQ(local.ToString("%K"), "-05:30");
  EXPECT_EQ(utc.ToString("%K"), "Z");
  EXPECT_EQ(t.ToString("%K"), "");
}

TEST_F(DateTimeTest, Iso8601ReadsWhatItWritesAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
    DateTimeKind kind;
  };
  const DateTime t(2024, 3, 5, 14, 7, 9);
  // A numeric offset is taken off to reach UTC, then the clock's eight hours are added:
  // 14:07:09+0100 is 13:07:09 UTC and 21:07:09 local, hence AddHours(7). Fraction digits past the
  // seventh are cut, not rounded, so .123456789 ends in 7. The year 1 case with +01:00 is refused
  // because its UTC time would lie before the first tick.
  const std::vector<Case> cases = {
      {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
      {"2024-03-05T14:07:09", t, DateTimeKind::Unspecified},
      {" 2024-03-05 14:07 ", DateTime(2024, 3, 5, 14, 7, 0), DateTimeKind::Unspecified},
      {"2024-03-05T14:07:09.1234567Z", t.AddTicks(1234567), DateTimeKind::Utc},
      {"2024-03-05T14:07:09.123456789Z", t.AddTicks(1234567), DateTimeKind::Utc},
      {"2024-03-05T14:07:09.5+08:00", t.AddMilliseconds(500), DateTimeKind::Local},
      {"2024-03-05T14:07:09+0100", t.AddHours(7), DateTimeKind::Local},
      {"2024-03-05T14:07:09-05", t.AddHours(13), DateTimeKind::Local},
      {"2024-02-30", std::nullopt, {}},
      {"2024-3-5", std::nullopt, {}},
      {"0000-01-01", std::nullopt, {}},
      {"2024-03-05T25:00", std::nullopt, {}},
      {"2024-03-05T14", std::nullopt, {}},
      {"2024-03-05T14:07:09.", std::nullopt, {}},
      {"2024-03-05T14:07:09Zjunk", std::nullopt, {}},
      {"2024-03-05T14:07:09+8", std::nullopt, {}},
      {"0001-01-01T00:00:00+01:00", std::nullopt, {}},
      {"", std::nullopt, {}},
      {"abcd-ef-gh", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    auto parsed = DateTime::ParseIso8601(c.text);
    EXPECT_EQ(parsed, c.expected) << c.text;
    if (parsed && c.expected) EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
  }
  // The suffix carries the kind through the text: none, Z or the offset. The local case reads back
  // unchanged because the clock still has the offset it was written with, and the 42 ticks show
  // that the smallest digits survive.
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
    DateTime time = t.AddTicks(42).WithKind(kind);
    auto back = DateTime::ParseIso8601(time.ToIso8601());
    ASSERT_TRUE(back.has_value()) << time.ToIso8601();
    EXPECT_EQ(*back, time);
    EXPECT_EQ(back->Kind(), kind);
  }
}

}  // namespace

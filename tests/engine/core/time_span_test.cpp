// Time spans: their parts, their limits and their text forms.
#include "engine/core/time_span.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::TimeSpan;

// Checks TimeSpan arithmetic, rounding, limits and text, mostly by comparing spans or their exact
// tick counts. A second has ten million ticks, so one millisecond is 10,000. The limit test reads
// a log capture next to the results, which makes the number and order of its operations part of
// what it checks. The text test runs a table through ToString, where an empty optional means that
// the pattern was refused.
constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;

TEST(TimeSpan, PartsCarryTheSignAndTotalsAreFractional) {
  // Three arguments are hours, minutes and seconds. -90 minutes splits toward zero into -1 hour
  // and -30 minutes, not into -2 hours and +30.
  TimeSpan span = TimeSpan(0, -90, 0);
  EXPECT_EQ(span.Hours(), -1);
  EXPECT_EQ(span.Minutes(), -30);
  EXPECT_DOUBLE_EQ(span.TotalHours(), -1.5);
  EXPECT_EQ(span.Duration(), TimeSpan(0, 90, 0));

  // Five arguments start at days and end at milliseconds. 1500 ms gives 1 s and 500 ms; 62 s gives
  // 1 min and 2 s; 62 min gives 1 h and 2 min; 26 h gives 1 day and 2 h, so 3 days become 4.
  TimeSpan carried = TimeSpan(3, 25, 61, 61, 1500);  // parts beyond their usual range carry over
  EXPECT_EQ(carried.Days(), 4);
  EXPECT_EQ(carried.Hours(), 2);
  EXPECT_EQ(carried.Minutes(), 2);
  EXPECT_EQ(carried.Seconds(), 2);
  EXPECT_EQ(carried.Milliseconds(), 500);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_LT(TimeSpan(0, 0, 59), TimeSpan(0, 1, 0));
}

// Halves round away from zero: 0.0005 s is half a millisecond and gives 10,000 ticks, its negative
// gives -10,000, and 0.0004 s gives none.
TEST(TimeSpan, FromUnitsRoundsToWholeMillisecondsAsTheGameRuntimeDoes) {
  struct Case {
    double seconds;
    int64_t ticks;
  };
  const std::vector<Case> cases = {
      {1.0, kTicksPerSecond},
      {1.0004, kTicksPerSecond},
      {0.0005, 10'000},
      {-0.0005, -10'000},
      {-1.25, -12'500'000},
      {0.0004, 0},
      {86400.0 * 2, 2 * TimeSpan::kTicksPerDay},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
  EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
  EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan(12, 0, 0));
  // Half-to-even would give 2 ms here, or 20,000 ticks.
  EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 30'000);
}

TEST(TimeSpan, OutOfRangeSaturatesWithALoggedError) {
  // Must exist before the first operation, since the counts below cover what is logged from here
  // on.
  engine::LogCapture log;
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  // The minimum lies one tick further from zero than the maximum, so its negation does not fit and
  // is clamped.
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromSeconds(-INFINITY), TimeSpan::MinValue());
  EXPECT_EQ(TimeSpan::FromSeconds(NAN), TimeSpan::Zero());
  // One error for each of the six checks above, including NaN, which becomes zero instead of a
  // limit.
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 6);
  EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MaxValue() - TimeSpan::MaxValue(), TimeSpan::Zero());
  // Still six: Duration clamps the minimum without logging, and the subtraction stays in range. A
  // new saturating check above changes both counts.
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 6);
}

struct TextCase {
  TimeSpan span;
  const char* format;
  std::optional<std::string> expected;
};

TEST(TimeSpan, TextForms) {
  const TimeSpan dayAndABit = TimeSpan(1, 2, 3, 4);
  const TimeSpan halfMinute = TimeSpan(0, 59, 30);
  // In custom patterns a colon or point must be escaped or quoted, so "hh:mm" is refused.
  // Lowercase f keeps trailing zeros and F drops them: 1.5 s with fff shows 500, 1.25 s with FFF
  // shows 25. Repeated d pads with zeros up to eight places, and nine are refused.
  const std::vector<TextCase> cases = {
      // The default form: days only when there are any, the fraction only when non-zero.
      {TimeSpan(1, 2, 3), "", "01:02:03"},
      {dayAndABit, "", "1.02:03:04"},
      {-dayAndABit, "", "-1.02:03:04"},
      {TimeSpan(0, 0, 0, 1, 500), "c", "00:00:01.5000000"},
      {TimeSpan(1), "", "00:00:00.0000001"},
      {TimeSpan(-1), "", "-00:00:00.0000001"},
      {TimeSpan::Zero(), "", "00:00:00"},
      {TimeSpan::MaxValue(), "", "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue(), "", "-10675199.02:48:05.4775808"},
      {TimeSpan(1, 2, 3, 4) + TimeSpan::FromMilliseconds(500), "g", "1:2:03:04.5"},
      {TimeSpan(2, 3, 4), "g", "2:03:04"},
      {TimeSpan(2, 3, 4), "G", "0:02:03:04.0000000"},
      // Custom patterns show unsigned parts within their unit.
      {halfMinute, "mm\\:ss", "59:30"},
      {TimeSpan(0, 90, 0), "mm\\:ss", "30:00"},
      {TimeSpan(0, 0, -5), "mm\\:ss", "00:05"},
      {dayAndABit, "hh\\:mm\\:ss", "02:03:04"},
      {dayAndABit, "d\\.hh", "1.02"},
      {TimeSpan(3, 0, 0, 0), "%d", "3"},
      {TimeSpan(3, 0, 0, 0), "dd", "03"},
      {TimeSpan(3, 0, 0, 0), "dddddddd", "00000003"},
      {TimeSpan(5, 0, 0), "h", "5"},
      {TimeSpan(5, 0, 0), "%h", "5"},
      {TimeSpan::FromSeconds(1.5), "ss\\.fff", "01.500"},
      {TimeSpan::FromSeconds(1.25), "ss\\.FFF", "01.25"},
      {TimeSpan(0, 0, 5), "'Time: 'mm\\:ss", "Time: 00:05"},
      {TimeSpan(0, 0, 5), "\"left \"s", "left 5"},
      // Malformed patterns.
      {halfMinute, "hh:mm", std::nullopt},
      {halfMinute, "hhh", std::nullopt},
      {halfMinute, "ddddddddd", std::nullopt},
      {halfMinute, "ffffffff", std::nullopt},
      {halfMinute, "'open", std::nullopt},
      {halfMinute, "mm\\", std::nullopt},
      {halfMinute, "%%", std::nullopt},
      {halfMinute, "x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.ToString(c.format), c.expected) << c.span.Ticks() << " ticks with \"" << c.format << '"';
  }
  EXPECT_EQ(dayAndABit.ToString(), "1.02:03:04");
}

}  // namespace

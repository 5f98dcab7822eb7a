// A moment on the calendar in 100-ns ticks since 0001-01-01 00:00, with a kind that tells whether it
// is UTC, local or unspecified: the form in which saves keep their times, timers stamp, and
// windows show dates ("dd/MM/yyyy HH:mm"). Now and the local zone come from the injected wall clock.
#pragma once

#include "engine/core/time_span.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  // 9999-12-31 23:59:59.9999999.
  static constexpr int64_t kMaxTicks = 3155378975999999999;

  // 0001-01-01 00:00, unspecified: the save's "never".
  constexpr DateTime() = default;
  // Ticks beyond [0, kMaxTicks] are clamped to the nearest end with a logged error.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // From calendar parts. Parts that name no moment (month 13, February 30, year 0) give
  // 0001-01-01 00:00 with a logged error; TryMake tells instead.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> TryMake(int year, int month, int day, int hour = 0, int minute = 0,
                                         int second = 0, int millisecond = 0,
                                         DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static constexpr DateTime MaxValue() { return DateTime(kMaxTicks, DateTimeKind::Unspecified, true); }
  // The wall clock's now, as UTC and as local time.
  static DateTime UtcNow();
  static DateTime Now();

  static bool IsLeapYear(int year);
  // 0 for a month or year out of range.
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  DateTime WithKind(DateTimeKind kind) const;

  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;  // 1 to 366
  engine::DayOfWeek DayOfWeek() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
  // Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }
  // Whole days since 0001-01-01: the day number of the new-day reset and the login week.
  int DayNumber() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerDay); }

  // Arithmetic keeps the kind. A result beyond the range is clamped to the nearest end with a
  // logged error. The double forms round to whole milliseconds, as the game's runtime does.
  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar months and years; the day is cut to the length of the month reached (Jan 31 + 1
  // month is Feb 28 or 29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const;
  // The difference of the ticks, whatever the kinds.
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

  // Comparison looks at the ticks only, not the kind.
  constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // Conversions through the wall clock's zone offset. An unspecified time counts as local for
  // ToUniversal and as UTC for ToLocal. Results beyond the range stop at its ends.
  DateTime ToUniversal() const;
  DateTime ToLocal() const;

  // "MM/dd/yyyy HH:mm:ss", the invariant general form.
  std::string ToString() const;
  // A standard form (d D f F g G m M o O r R s t T u U y Y) or a custom pattern: d dd ddd dddd,
  // M MM MMM MMMM, y yy yyy yyyy, h hh H HH m mm s ss, f.. and F.. (up to 7), t tt, g, z zz zzz,
  // K, ':' and '/', quoted literals, \x escapes and %x for a lone specifier. Other characters are
  // copied. Names are the invariant English ones. A malformed pattern gives nothing.
  std::optional<std::string> ToString(std::string_view format) const;

  // "2024-03-05T14:07:09.0000000Z" (the round-trip form; "Z" for UTC, the offset for local time,
  // nothing for unspecified).
  std::string ToIso8601() const;
  // Reads "yyyy-MM-dd", optionally followed by "T" or a blank and "HH:mm", ":ss" and a fraction,
  // then optionally "Z" (a UTC time) or an offset "+hh:mm", "+hhmm" or "+hh" (converted to a
  // local time). Without either the time is unspecified. Anything else gives nothing.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

 private:
  constexpr DateTime(int64_t ticks, DateTimeKind kind, bool) : ticks_(ticks), kind_(kind) {}

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine

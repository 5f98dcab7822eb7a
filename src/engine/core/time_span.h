// A length of time in 100-ns ticks, as the game's timers, travel times and saves count it, with
// its parts (days, hours, ...) and its text forms ("1.02:03:04", "mm\:ss").
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  // From parts, which may be negative or beyond their usual range (90 minutes is fine). A total
  // beyond the range saturates with a logged error.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

  // From a number of units. As in the game's runtime the value is rounded to whole milliseconds
  // (halves away from zero); NaN gives zero and a value beyond the range saturates, both with a
  // logged error.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

  constexpr int64_t Ticks() const { return ticks_; }
  // The parts carry the span's sign: -90 minutes has Hours -1 and Minutes -30.
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  // The absolute length; MinValue, which has no positive twin, gives MaxValue.
  TimeSpan Duration() const;

  // Sums and differences beyond the range saturate with a logged error.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]": days only when there are any, the fraction only when non-zero.
  std::string ToString() const;
  // Standard forms "c" (as above), "g" ("[-][d:]h:mm:ss[.FFFFFFF]") and "G"
  // ("[-]d:hh:mm:ss.fffffff"), or a custom pattern of d..dddddddd, h/hh, m/mm, s/ss, f..fffffff,
  // F..FFFFFFF (the fraction without trailing zeros), '...' or "..." literals and \x escapes.
  // Custom patterns show the parts without sign, and any other character fails: "hh\:mm" works,
  // "hh:mm" does not. A single specifier may stand alone ("h") or with % ("%h").
  std::optional<std::string> ToString(std::string_view format) const;

 private:
  int64_t ticks_ = 0;
};

}  // namespace engine

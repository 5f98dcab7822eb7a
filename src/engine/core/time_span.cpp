/*
 * Builds, adds, negates and prints spans held as one signed 64-bit tick count. Parts and unit
 * values are brought to milliseconds, checked against the range and only then multiplied up to
 * ticks. Conversions and operators whose result does not fit share one helper that logs and
 * returns the end of the range that was passed. For printing, the count is split once into a sign
 * and non-negative parts, which the standard forms and the custom pattern reader both write out.
 */
#include "engine/core/time_span.h"

#include "engine/core/log.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TimeSpan Saturated(bool positive, std::string_view what) {
  Log::Errorf("TimeSpan: {} is beyond the range of a time span; using the {} value", what,
              positive ? "largest" : "smallest");
  return positive ? TimeSpan::MaxValue() : TimeSpan::MinValue();
}

// The runtime's rule for TimeSpan.FromX(double): scale to milliseconds, round halves away from
// zero, then to ticks.
TimeSpan FromUnits(double value, double millisecondsPerUnit, std::string_view unit) {
  // NaN has to go first: it compares false with both limits below, and casting it to an integer is
  // undefined. Infinities need no case of their own, since they exceed the limit.
  if (std::isnan(value)) {
    Log::Errorf("TimeSpan: NaN {} is not a time span; using zero", unit);
    return TimeSpan::Zero();
  }
  // The cast below cuts toward zero, so adding half with the value's sign rounds halves outward:
  // -0.0625 seconds is -62.5, becomes -63 and gives -630,000 ticks.
  double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
  constexpr double kLimit = static_cast<double>(kMax / TimeSpan::kTicksPerMillisecond);
  if (milliseconds > kLimit || milliseconds < -kLimit) {
    return Saturated(value > 0, fmt::format("{} {}", value, unit));
  }
  return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond);
}

TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
  // Every part fits in 32 bits, so the sum in milliseconds cannot overflow 64 bits.
  int64_t total = (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
  // The limit is 922,337,203,685,477 whole milliseconds, so a total that passes can be multiplied
  // by 10,000 without overflow.
  constexpr int64_t kLimit = kMax / TimeSpan::kTicksPerMillisecond;
  if (total > kLimit || total < -kLimit) {
    return Saturated(total > 0, fmt::format("{} milliseconds", total));
  }
  return TimeSpan(total * TimeSpan::kTicksPerMillisecond);
}

// `width` is a minimum: 7 at width 2 gives 07, while 123 stays whole. The value must not be
// negative, or its minus sign would land after the zeros.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// The span split into its sign and unsigned parts; safe for MinValue, whose remainder after whole
// days is small.
struct Parts {
  bool negative;
  int64_t days;
  int64_t hours;
  int64_t minutes;
  int64_t seconds;
  int64_t fraction;  // ticks within the second
};

// Division cuts toward zero, so the quotient and remainder of a negative count are both zero or
// less and can be negated separately. Negating `ticks` itself would overflow for the smallest
// value.
Parts Split(int64_t ticks) {
  int64_t days = ticks / TimeSpan::kTicksPerDay;
  int64_t time = ticks % TimeSpan::kTicksPerDay;
  bool negative = ticks < 0;
  if (negative) {
    days = -days;
    time = -time;
  }
  return {negative,
          days,
          time / TimeSpan::kTicksPerHour % 24,
          time / TimeSpan::kTicksPerMinute % 60,
          time / TimeSpan::kTicksPerSecond % 60,
          time % TimeSpan::kTicksPerSecond};
}

int64_t PowerOfTen(int exponent) {
  int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

// The fraction as `digits` digits, truncated; with `trim`, trailing zeros are dropped and an
// all-zero fraction gives nothing.
void AppendFraction(std::string& out, int64_t fraction, int digits, bool trim) {
  // The fraction has seven digits, so `digits` must be at most 7. With 3, a fraction of 50,000
  // ticks is divided by 10,000 to give 5, then padded to 005.
  int64_t value = fraction / PowerOfTen(7 - digits);
  if (trim) {
    // Value and width shrink together, which keeps the leading zeros: 500,000 at 7 digits becomes
    // 5 at 2 digits, written 05.
    while (digits > 0 && value % 10 == 0) {
      value /= 10;
      --digits;
    }
    if (digits == 0) return;
  }
  AppendPadded(out, value, digits);
}

// Walks the pattern one run of equal characters at a time; for a specifier, the run's length is
// the padding width or the number of fraction digits. A malformed piece returns nullopt and
// discards what was written so far.
std::optional<std::string> FormatCustom(const Parts& parts, std::string_view format) {
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    char ch = format[i];
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == ch) ++run;
    int length = static_cast<int>(run);
    switch (ch) {
      case 'd':
        if (length > 8) return std::nullopt;
        AppendPadded(out, parts.days, length);
        break;
      case 'h':
        if (length > 2) return std::nullopt;
        AppendPadded(out, parts.hours, length);
        break;
      case 'm':
        if (length > 2) return std::nullopt;
        AppendPadded(out, parts.minutes, length);
        break;
      case 's':
        if (length > 2) return std::nullopt;
        AppendPadded(out, parts.seconds, length);
        break;
      case 'f':
      case 'F':
        if (length > 7) return std::nullopt;
        AppendFraction(out, parts.fraction, length, ch == 'F');
        break;
      case '\'':
      case '"': {
        // A quoted piece ends at the next quote of the same kind, whatever run was counted above,
        // so `length` is set again to cover both quotes: 'at' advances by 4.
        size_t end = format.find(ch, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        out.append(format.substr(i + 1, end - i - 1));
        length = static_cast<int>(end - i + 1);
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) return std::nullopt;
        // Takes the backslash and one character, however long the run was: two backslashes write
        // one.
        out += format[i + 1];
        length = 2;
        break;
      case '%':
        // "%h": one specifier standing alone; "%%" and a trailing % are malformed.
        if (i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
        length = 1;
        break;
      default: return std::nullopt;
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : TimeSpan(FromParts(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(FromParts(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, 86'400'000.0, "days"); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, 3'600'000.0, "hours"); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, 60'000.0, "minutes"); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, 1'000.0, "seconds"); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return FromUnits(milliseconds, 1.0, "milliseconds");
}

TimeSpan TimeSpan::Duration() const {
  // The smallest count has a magnitude one above the largest, so negating it would overflow.
  // Unlike the minus operator, this logs nothing.
  if (ticks_ == kMin) return MaxValue();
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum = 0;
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) {
    // A sum overflows only when both operands have the same sign, so the sign of either tells
    // which end was passed.
    return Saturated(other.ticks_ > 0, fmt::format("{} + {} ticks", ticks_, other.ticks_));
  }
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
    // A difference overflows only when the signs differ, and subtracting a negative span can only
    // overflow upward.
    return Saturated(other.ticks_ < 0, fmt::format("{} - {} ticks", ticks_, other.ticks_));
  }
  return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == kMin) return Saturated(true, "the negation of the smallest time span");
  return TimeSpan(-ticks_);
}

// The "c" branch returns a value for every span, so the optional is never empty here.
std::string TimeSpan::ToString() const { return *ToString("c"); }

std::optional<std::string> TimeSpan::ToString(std::string_view format) const {
  Parts parts = Split(ticks_);
  if (format.empty() || format == "c" || format == "t" || format == "T") {
    std::string out = parts.negative ? "-" : "";
    if (parts.days != 0) {
      out += std::to_string(parts.days);
      out += '.';
    }
    AppendPadded(out, parts.hours, 2);
    out += ':';
    AppendPadded(out, parts.minutes, 2);
    out += ':';
    AppendPadded(out, parts.seconds, 2);
    if (parts.fraction != 0) {
      out += '.';
      AppendPadded(out, parts.fraction, 7);
    }
    return out;
  }
  if (format == "g") {
    std::string out = parts.negative ? "-" : "";
    if (parts.days != 0) {
      out += std::to_string(parts.days);
      out += ':';
    }
    out += std::to_string(parts.hours);
    out += ':';
    AppendPadded(out, parts.minutes, 2);
    out += ':';
    AppendPadded(out, parts.seconds, 2);
    // A non-zero fraction keeps at least one digit after trimming, so the point never stands bare:
    // half a second gives .5 here and .5000000 in the "c" form.
    if (parts.fraction != 0) {
      out += '.';
      AppendFraction(out, parts.fraction, 7, true);
    }
    return out;
  }
  if (format == "G") {
    std::string out = parts.negative ? "-" : "";
    out += std::to_string(parts.days);
    out += ':';
    AppendPadded(out, parts.hours, 2);
    out += ':';
    AppendPadded(out, parts.minutes, 2);
    out += ':';
    AppendPadded(out, parts.seconds, 2);
    out += '.';
    AppendPadded(out, parts.fraction, 7);
    return out;
  }
  return FormatCustom(parts, format);
}

}  // namespace engine

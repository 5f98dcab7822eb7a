/*
 * Converts between a 64-bit count of 100-ns ticks since 0001-01-01 and calendar dates, and
 * formats, parses and shifts such moments. DateToTicks and SplitDate are the two directions of the
 * calendar conversion, and the calendar methods rest on them. Ticks stay between 0 and kMaxTicks:
 * arithmetic that would leave the range logs an error and stops at the nearest end, while TryMake
 * and parsing return nothing for bad input. Zone offsets and the current time come from the
 * installed wall clock, so results can change with it.
 */
#include "engine/core/date_time.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
// Leap days are included: 400 * 365 + 97, 100 * 365 + 24 and 4 * 365 + 1.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

// Entry m - 1 holds the days before month m, and entry m the days through its end, so their
// difference is the month's length. The thirteenth entry makes this work for December.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t ClampTicks(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return ticks;
}

// Counts the whole days before the date, adding a leap day per 4 years, less one per 100, plus one
// per 400. For 1970-01-01, y is 1969 and n is 718685 + 492 - 19 + 4 = 719162 days, which equals
// kUnixEpochTicks in clock.cpp. The day is checked against its own month, so February 29 passes
// only in a leap year.
std::optional<int64_t> DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  const auto& days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) return std::nullopt;
  int64_t y = year - 1;
  int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * kTicksPerDay;
}

struct YearMonthDay {
  int year;
  int month;
  int day;
  int dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks, leaving n as the zero-based day of the year. Ticks
// must not be negative. Day 146096 shows why the two caps are needed: y100 comes out as 4 and is
// cut to 3, leaving 36524; y4 is 24, leaving 1460; y1 comes out as 4 and is cut to 3, leaving 365.
// That is December 31 of year 400, not a day in year 401.
YearMonthDay SplitDate(int64_t ticks) {
  int n = static_cast<int>(ticks / kTicksPerDay);
  int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * 365;
  int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  const auto& days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int month = 1;
  while (n >= days[month]) ++month;
  return {year, month, n - days[month - 1] + 1, n + 1};
}

// The local zone's offset for a moment given in local time: the offset at the UTC moment that the
// first guess gives, which is right except within the hour of a daylight-saving change.
int64_t OffsetForLocal(int64_t localTicks) {
  auto& wall = Clocks::Wall();
  int64_t guess = wall.LocalOffsetTicks(ClampTicks(localTicks));
  return wall.LocalOffsetTicks(ClampTicks(localTicks - guess));
}

// A time of unspecified kind is treated as local here, just like one marked Local.
int64_t OffsetOf(const DateTime& time) {
  if (time.Kind() == DateTimeKind::Utc) return Clocks::Wall().LocalOffsetTicks(time.Ticks());
  return OffsetForLocal(time.Ticks());
}

// The width is a minimum: longer numbers are written in full. The value must not be negative, or
// the zeros would land before the minus sign.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// "+09:00" style with `length` 3 or more, "+09" with 2, "+9" with 1.
void AppendOffset(std::string& out, int64_t offsetTicks, int length) {
  out += offsetTicks < 0 ? '-' : '+';
  int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
  int64_t hours = magnitude / TimeSpan::kTicksPerHour;
  // Total minutes modulo 60; an offset of 5 h 30 min is 330 minutes and leaves 30. Working on the
  // magnitude keeps both parts positive, and seconds in the offset are dropped.
  int64_t minutes = magnitude / TimeSpan::kTicksPerMinute % 60;
  AppendPadded(out, hours, length >= 2 ? 2 : 1);
  if (length >= 3) {
    out += ':';
    AppendPadded(out, minutes, 2);
  }
}

// An empty result means the letter names no standard format. 'U' shares the pattern of 'F'; the
// shift to UTC is made by the caller, DateTime::ToString.
std::string_view StandardPattern(char letter) {
  switch (letter) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
    case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return {};
  }
}

// Each pass handles one specifier, normally a run of the same letter, and ends by moving i past
// `length` characters; cases that consume something other than the run overwrite `length`. The
// result is empty for an unclosed quote, a dangling backslash or percent sign, a doubled percent
// sign, or more than seven fraction digits.
std::optional<std::string> FormatCustom(const DateTime& time, std::string_view format) {
  YearMonthDay date = SplitDate(time.Ticks());
  int64_t fraction = time.Ticks() % TimeSpan::kTicksPerSecond;
  std::string out;
  size_t i = 0;
  bool lone = false;  // after %: the next specifier stands alone, whatever follows it
  while (i < format.size()) {
    char ch = format[i];
    int length = 1;
    // Without the run, "%dd" on the 5th is two separate specifiers and gives "55", where "dd"
    // gives "05".
    if (!lone) {
      while (i + length < format.size() && format[i + length] == ch) ++length;
    }
    lone = false;
    switch (ch) {
      case 'd':
        if (length <= 2) {
          AppendPadded(out, date.day, length);
        } else {
          out += (length == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(time.DayOfWeek())];
        }
        break;
      case 'M':
        if (length <= 2) {
          AppendPadded(out, date.month, length);
        } else {
          out += (length == 3 ? kMonthAbbreviations : kMonthNames)[date.month - 1];
        }
        break;
      // One or two letters keep the last two digits of the year, so 2005 is "5" or "05". With more
      // letters the full year is padded to that many digits.
      case 'y': AppendPadded(out, length <= 2 ? date.year % 100 : date.year, length); break;
      case 'h': {
        // Midnight and noon both leave 0 and are shown as 12.
        int hour = time.Hour() % 12;
        AppendPadded(out, hour == 0 ? 12 : hour, length >= 2 ? 2 : 1);
        break;
      }
      case 'H': AppendPadded(out, time.Hour(), length >= 2 ? 2 : 1); break;
      case 'm': AppendPadded(out, time.Minute(), length >= 2 ? 2 : 1); break;
      case 's': AppendPadded(out, time.Second(), length >= 2 ? 2 : 1); break;
      case 'f':
      case 'F': {
        // A tick is a ten-millionth of a second, so there are no digits past the seventh.
        if (length > 7) return std::nullopt;
        int digits = length;
        int64_t value = fraction;
        // Cuts the fraction to the requested digits without rounding: 1234567 with "fff" is
        // divided four times and gives 123.
        for (int k = 0; k < 7 - length; ++k) value /= 10;
        if (ch == 'F') {
          // 'F' also drops trailing zeros: half a second under "FFF" goes from 500 to 5 with one
          // digit left. The test on `digits` ends the loop for a zero fraction, which would
          // otherwise divide evenly forever.
          while (digits > 0 && value % 10 == 0) {
            value /= 10;
            --digits;
          }
        }
        if (digits > 0) {
          AppendPadded(out, value, digits);
        } else if (!out.empty() && out.back() == '.') {
          out.pop_back();  // "ss.FFF" of a whole second reads "05", not "05."
        }
        break;
      }
      case 't': out += length == 1 ? (time.Hour() < 12 ? "A" : "P") : (time.Hour() < 12 ? "AM" : "PM"); break;
      case 'g': out += "A.D."; break;
      case 'z': AppendOffset(out, OffsetOf(time), length); break;
      case 'K':
        if (time.Kind() == DateTimeKind::Utc) {
          out += 'Z';
        } else if (time.Kind() == DateTimeKind::Local) {
          AppendOffset(out, OffsetOf(time), 3);
        }
        // K takes no repeat count, so only one letter is consumed and a second K writes the zone
        // again.
        length = 1;
        break;
      case '\'':
      case '"': {
        // The scan starts right after the opening quote and ignores the run counted above, so two
        // adjacent quotes form an empty literal. A backslash inside copies the next character as
        // it is, even a quote of the same kind.
        size_t k = i + 1;
        for (;; ++k) {
          if (k >= format.size()) return std::nullopt;
          if (format[k] == ch) break;
          if (format[k] == '\\') {
            if (++k >= format.size()) return std::nullopt;
          }
          out += format[k];
        }
        // Covers both quotes and everything between them, so formatting resumes after the closing
        // one.
        length = static_cast<int>(k - i + 1);
        break;
      }
      case '%':
        if (i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
        lone = true;
        length = 1;
        break;
      case '\\':
        if (i + 1 >= format.size()) return std::nullopt;
        out += format[i + 1];
        length = 2;
        break;
      default:
        // ':' and '/' are the invariant separators, written as themselves like any other text.
        out.append(static_cast<size_t>(length), ch);
        break;
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

// Reads exactly `count` digits. `pos` moves only on success, but `value` may already hold a
// partial number on failure.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (int k = 0; k < count; ++k) {
    char c = text[pos + k];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<size_t>(count);
  return true;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {
  if (ticks_ != ticks) {
    Log::Errorf("DateTime: {} ticks are beyond 0001-01-01 to 9999-12-31; using the nearest end", ticks);
  }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  // On failure only the kind is assigned, so `ticks_` keeps its initial value.
  auto made = TryMake(year, month, day, hour, minute, second, millisecond, kind);
  if (!made) {
    Log::Errorf("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a moment; using 0001-01-01", year,
                month, day, hour, minute, second, millisecond);
    kind_ = kind;
    return;
  }
  *this = *made;
}

// Seconds stop at 59 and hours at 23, so a leap second or 24:00 yields no value instead of rolling
// over.
std::optional<DateTime> DateTime::TryMake(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond, DateTimeKind kind) {
  auto date = DateToTicks(year, month, day);
  if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  // The LL suffix makes the whole sum 64-bit; a day's ticks do not fit in 32 bits. 01:02:03.004 is
  // 3723 seconds and 4 milliseconds, or 37230040000 ticks.
  int64_t time = ((hour * 60LL + minute) * 60 + second) * TimeSpan::kTicksPerSecond +
                 millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime(*date + time, kind, true);
}

DateTime DateTime::UtcNow() { return DateTime(Clocks::Wall().UtcTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
  const auto& days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Changes only the label and leaves the ticks alone; ToUniversal and ToLocal are the ones that
// shift the time.
DateTime DateTime::WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind, true); }

int DateTime::Year() const { return SplitDate(ticks_).year; }
int DateTime::Month() const { return SplitDate(ticks_).month; }
int DateTime::Day() const { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDate(ticks_).dayOfYear; }

// 0001-01-01 was a Monday.
engine::DayOfWeek DateTime::DayOfWeek() const {
  // Day 0 gives 1, which is Monday in the order of kDayNames, and day 6 wraps to 0, Sunday.
  // FormatCustom uses this number as an index into the name tables.
  return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, true); }

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Both limits keep the sum within 64 bits.
  if (ticks > kMaxTicks - ticks_ || ticks < -ticks_) {
    Log::Errorf("DateTime: adding {} ticks to {} leaves 0001-01-01 to 9999-12-31; using the nearest end",
                ticks, ToIso8601());
    return DateTime(ticks > 0 ? kMaxTicks : 0, kind_, true);
  }
  return DateTime(ticks_ + ticks, kind_, true);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  // With the truncating cast below, this rounds to the nearest millisecond, halves away from zero:
  // 1.5 becomes 2 and -1.5 becomes -2.
  double rounded = milliseconds + (milliseconds >= 0 ? 0.5 : -0.5);
  // A coarse limit that keeps the cast and the multiplication below within 64 bits; AddTicks then
  // makes the exact range check. NaN needs its own test because it compares false against both
  // limits, and it leaves the time unchanged.
  constexpr double kLimit = static_cast<double>(kMaxTicks / TimeSpan::kTicksPerMillisecond) + 1;
  if (std::isnan(milliseconds) || rounded >= kLimit || rounded <= -kLimit) {
    Log::Errorf("DateTime: adding {} milliseconds to {} leaves 0001-01-01 to 9999-12-31", milliseconds,
                ToIso8601());
    if (std::isnan(milliseconds)) return *this;
    return DateTime(milliseconds > 0 ? kMaxTicks : 0, kind_, true);
  }
  return AddTicks(static_cast<int64_t>(rounded) * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000.0); }
DateTime DateTime::AddMinutes(double minutes) const { return AddMilliseconds(minutes * 60'000.0); }
DateTime DateTime::AddHours(double hours) const { return AddMilliseconds(hours * 3'600'000.0); }
DateTime DateTime::AddDays(double days) const { return AddMilliseconds(days * 86'400'000.0); }

DateTime DateTime::AddMonths(int months) const {
  YearMonthDay date = SplitDate(ticks_);
  // Months are counted from year 0, so index 12 is January of year 1, the earliest allowed.
  // January 2024 plus one month is 24289, which splits into year 2024 and remainder 1, February.
  int64_t index = int64_t{date.year} * 12 + (date.month - 1) + months;
  int64_t year = index / 12;
  int month = static_cast<int>(index % 12) + 1;
  if (index < 12 || year > 9999) {
    Log::Errorf("DateTime: adding {} months to {} leaves 0001-01-01 to 9999-12-31; using the nearest end",
                months, ToIso8601());
    return DateTime(index < 12 ? 0 : kMaxTicks, kind_, true);
  }
  // A day the target month lacks becomes its last day: January 31, 2024 plus one month is February
  // 29. Going back a month then gives January 29, not the 31st.
  int day = std::min(date.day, DaysInMonth(static_cast<int>(year), month));
  return DateTime(*DateToTicks(static_cast<int>(year), month, day) + ticks_ % kTicksPerDay, kind_, true);
}

DateTime DateTime::AddYears(int years) const {
  // Keeps `years * 12` from overflowing an int. 120000 months is 10000 years, enough to leave the
  // range from any date, so AddMonths still logs and stops at the proper end.
  if (years > 10000 || years < -10000) return AddMonths(years > 0 ? 120000 : -120000);
  return AddMonths(years * 12);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow. The
  // largest one passes the upper end just the same.
  if (span.Ticks() == INT64_MIN) return AddTicks(INT64_MAX);
  return AddTicks(-span.Ticks());
}

// An unspecified kind is read as local time here but as UTC in ToLocal, so either call shifts it.
// Set the kind first with WithKind when the meaning is known.
DateTime DateTime::ToUniversal() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ClampTicks(ticks_ - OffsetForLocal(ticks_)), DateTimeKind::Utc, true);
}

DateTime DateTime::ToLocal() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampTicks(ticks_ + Clocks::Wall().LocalOffsetTicks(ticks_)), DateTimeKind::Local, true);
}

// Dereferencing is valid because the 'G' pattern exists and contains nothing that FormatCustom
// rejects; the same holds for 'o' in ToIso8601.
std::string DateTime::ToString() const { return *FormatCustom(*this, StandardPattern('G')); }

std::optional<std::string> DateTime::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  // A single character always names a standard format: "d" gives the whole date, while "%d" gives
  // just the day number.
  if (format.size() == 1) {
    std::string_view pattern = StandardPattern(format[0]);
    if (pattern.empty()) return std::nullopt;
    return FormatCustom(format[0] == 'U' ? ToUniversal() : *this, pattern);
  }
  return FormatCustom(*this, format);
}

std::string DateTime::ToIso8601() const { return *FormatCustom(*this, StandardPattern('o')); }

// Accepts a date alone, or a date and time with optional seconds, fraction and zone. Without a
// zone the kind is Unspecified, 'Z' gives Utc, and a numeric offset gives the moment converted to
// local time. Anything left over after these parts makes the parse fail.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  // Advances only on a match, so it serves both for required separators and for probing optional
  // ones.
  auto expect = [&](char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  };
  if (!ReadDigits(text, pos, 4, year) || !expect('-') || !ReadDigits(text, pos, 2, month) || !expect('-') ||
      !ReadDigits(text, pos, 2, day)) {
    return std::nullopt;
  }
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !expect(':') || !ReadDigits(text, pos, 2, minute)) {
      return std::nullopt;
    }
    if (expect(':')) {
      if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
      if (expect('.') || expect(',')) {
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Digits beyond the seventh are read but dropped, not rounded.
          if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".5" is read as 5 and multiplied by ten six times,
        // giving 5000000.
        for (int k = digits; k < 7; ++k) fraction *= 10;
      }
    }
  }
  auto made = TryMake(year, month, day, hour, minute, second);
  if (!made) return std::nullopt;
  int64_t ticks = made->ticks_ + fraction;
  // This test must precede the ones below, which read text[pos].
  if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified, true);
  if ((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size()) {
    return DateTime(ticks, DateTimeKind::Utc, true);
  }
  if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
  bool negative = text[pos++] == '-';
  int offsetHours = 0, offsetMinutes = 0;
  if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
  if (pos < text.size()) {
    // The result is ignored because the colon is optional: "+09:30" and "+0930" mean the same, and
    // "+09" skips this block with zero minutes.
    expect(':');
    if (!ReadDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
  }
  if (pos != text.size() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
  int64_t offset = offsetHours * TimeSpan::kTicksPerHour + offsetMinutes * TimeSpan::kTicksPerMinute;
  // A positive offset is ahead of UTC and is subtracted: 12:00+02:00 is 10:00 UTC. An offset that
  // pushes the moment out of range fails the parse instead of being clamped.
  int64_t utc = ticks - (negative ? -offset : offset);
  if (utc < 0 || utc > kMaxTicks) return std::nullopt;
  return DateTime(utc, DateTimeKind::Utc, true).ToLocal();
}

}  // namespace engine

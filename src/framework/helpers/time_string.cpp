#include "framework/helpers/time_string.h"

#include "engine/core/format.h"
#include "framework/helpers/string_helpers.h"

#include <algorithm>

namespace Tavrin {
namespace {

struct ClockParts {
  int32_t seconds;
  int32_t minutes;  // within the hour
  int32_t hours;    // within the day
};

ClockParts Split(int32_t s) { return {s % 60, s / 60 - (s / 3600) * 60, s / 3600 - (s / 86400) * 24}; }

std::string Slot(int index, bool fillZero) { return "{" + std::to_string(index) + (fillZero ? ":D2}" : "}"); }

std::string_view MinuteWord(int32_t minutes) { return minutes > 1 ? "mins" : "min"; }
std::string_view SecondWord(int32_t seconds) { return seconds > 1 ? "secs" : "sec"; }

}  // namespace

std::string TimeString::SecToMinSec(int32_t second, bool fillZero, bool useEngInstead) {
  ClockParts parts = Split(second);
  int32_t fullMinutes = second / 60;
  StringBuildUtility::Clear();
  StringBuildUtility::Append(Slot(0, fillZero));
  StringBuildUtility::Append(useEngInstead ? MinuteWord(fullMinutes) : ":");
  StringBuildUtility::Append(Slot(1, fillZero));
  if (useEngInstead) StringBuildUtility::Append(SecondWord(parts.seconds));
  return engine::FormatOrPattern(StringBuildUtility::ToString(), std::min(fullMinutes, 99), parts.seconds);
}

std::string TimeString::SecToHrMinSec(int32_t second, bool fillZero, bool useEngInstead) {
  ClockParts parts = Split(second);
  std::string pattern = useEngInstead ? Slot(0, fillZero) + "h" + Slot(1, fillZero) +
                                            std::string(MinuteWord(parts.minutes)) + Slot(2, fillZero) +
                                            std::string(SecondWord(parts.seconds))
                                      : Slot(0, fillZero) + ":" + Slot(1, fillZero) + ":" + Slot(2, fillZero);
  return engine::FormatOrPattern(pattern, std::min(second / 3600, 99), parts.minutes, parts.seconds);
}

std::string TimeString::SecToDayHrMinSec(int32_t second, bool fillZero, bool useEngInstead) {
  ClockParts parts = Split(second);
  std::string pattern = useEngInstead ? Slot(0, fillZero) + "d" + Slot(1, fillZero) + "h" +
                                            Slot(2, fillZero) + std::string(MinuteWord(parts.minutes)) +
                                            Slot(3, fillZero) + std::string(SecondWord(parts.seconds))
                                      : Slot(0, fillZero) + ":" + Slot(1, fillZero) + ":" +
                                            Slot(2, fillZero) + ":" + Slot(3, fillZero);
  return engine::FormatOrPattern(pattern, std::min(second / 86400, 99), parts.hours, parts.minutes,
                                 parts.seconds);
}

std::string TimeString::FillZero(int32_t value, int length) {
  std::string digits = std::to_string(value);
  if (value >= 0) return FillZero(digits, length);
  return "-" + FillZero(std::string_view(digits).substr(1), length - 1);
}

std::string TimeString::FillZero(std::string_view value, int length) {
  auto size = static_cast<int64_t>(value.size());
  if (size >= length) return std::string(value);
  return std::string(static_cast<size_t>(length - size), '0') + std::string(value);
}

}  // namespace Tavrin

// Clock texts for counters and timers: "01:15", "1min15secs", "01h02mins05secs", and zero
// padding. The leading unit stops at 99.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin {

class TimeString {
 public:
  // Minutes and seconds; with fillZero every number has at least two digits; with
  // useEngInstead the units are written as words ("1min1sec", "2mins5secs") in place of ":".
  static std::string SecToMinSec(int32_t second, bool fillZero, bool useEngInstead);
  // Hours, minutes and seconds: "01:02:05", "1h2mins5secs".
  static std::string SecToHrMinSec(int32_t second, bool fillZero, bool useEngInstead);
  // Days, hours, minutes and seconds: "01:01:01:01", "1d1h1min1sec".
  static std::string SecToDayHrMinSec(int32_t second, bool fillZero, bool useEngInstead);

  // Zeros in front up to `length` characters; a longer text stays as it is. A negative number
  // keeps its sign in front: -7 to length 3 is "-07".
  static std::string FillZero(int32_t value, int length);
  static std::string FillZero(std::string_view value, int length);
};

}  // namespace Tavrin

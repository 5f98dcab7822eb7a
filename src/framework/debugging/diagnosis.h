// A stopwatch alone, for timing a stretch of code by hand: record, then log the seconds passed.
#pragma once

#include "framework/debugging/stopwatch.h"

#include <string_view>

namespace Tavrin::Debugging {

class Diagnosis {
 public:
  static void RecordTime() { Watch().RecordTime(); }
  static void LogUsedTimeSinceRecorded() { Watch().LogUsedTimeSinceRecorded(""); }
  static void LogUsedTimeSinceRecorded(std::string_view additionalLog) {
    Watch().LogUsedTimeSinceRecorded(additionalLog);
  }
  static float recordTime() { return Watch().recordTime(); }
  static void ResetRecordTime() { Watch().Reset(); }

 private:
  static detail::Stopwatch& Watch() {
    static detail::Stopwatch watch;
    return watch;
  }
};

}  // namespace Tavrin::Debugging

// The guarded clock through which every game timer reads the time. Its now never lies before the
// last time the save was written, so setting the device clock back cannot undo progress; the
// difference tells how far the device clock lies behind, so timers that subtract it measure on
// the device clock and make no progress until it passes their stamp again.
#pragma once

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"

namespace Aerivale {

class TimeManager {
 public:
  // The device's UTC now, from the injected wall clock.
  static engine::DateTime DeviceNowUTC() { return engine::DateTime::UtcNow(); }
  // The device's UTC now, or the current save's lastRunTime while the device clock is not
  // later than it; the device's now without a current save.
  static engine::DateTime NowUTC();
  // lastRunTime minus the device's now while the device clock lies before it, else zero (and
  // zero without a current save).
  static engine::TimeSpan TimeDiffLastRun();
};

}  // namespace Aerivale

// The stopwatch that each logger keeps: one recorded moment of real time, and a log line of the
// seconds passed since it. Each class that times owns its own instance, so they never interfere.
#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Debugging::detail {

class Stopwatch {
 public:
  // Records the real time since start. Recording at the very start counts as recorded too.
  void RecordTime();
  // "The time passed since last recorded: 0.5 seconds. Log: Clip Loading", or the hint that
  // nothing is recorded yet. Logging does not restart the stopwatch.
  void LogUsedTimeSinceRecorded(std::string_view additionalLog) const;
  // Seconds of real time since start at the last record; 0 until recorded.
  float recordTime() const { return static_cast<float>(recordTime_); }
  // Forgets the record, as at start.
  void Reset() {
    recordTime_ = 0;
    recorded_ = false;
  }

 private:
  double recordTime_ = 0;  // kept as double: a float loses milliseconds after a few hours
  bool recorded_ = false;
};

// The timing statics of a class that times by hand: `Owner` derives from it, and so owns one
// stopwatch of its own.
template <class Owner>
class TimingStatics {
 public:
  static void RecordTime() { Watch().RecordTime(); }
  static void LogUsedTimeSinceRecorded() { Watch().LogUsedTimeSinceRecorded(""); }
  static void LogUsedTimeSinceRecorded(std::string_view additionalLog) {
    Watch().LogUsedTimeSinceRecorded(additionalLog);
  }
  static float recordTime() { return Watch().recordTime(); }
  // Forgets the recorded time; part of the statics' reset at shutdown.
  static void ResetRecordTime() { Watch().Reset(); }

 private:
  static Stopwatch& Watch() {
    static Stopwatch watch;
    return watch;
  }
};

}  // namespace Tavrin::Debugging::detail

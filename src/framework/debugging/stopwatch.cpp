/*
 * Keeps one moment of real time and logs the seconds gone by since it, provided RecordTime ran
 * first.
 */
#include "framework/debugging/stopwatch.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Tavrin::Debugging::detail {

void Stopwatch::RecordTime() {
  recordTime_ = engine::Time::RealNow();
  recorded_ = true;
}

void Stopwatch::LogUsedTimeSinceRecorded(std::string_view additionalLog) const {
  if (!recorded_) {
    engine::Log::Info("No time is recorded yet. Call RecordTime() to record the current time.");
    return;
  }
  // Subtracting in double and narrowing only the difference keeps the milliseconds of a short
  // interval after hours of running.
  auto passed = static_cast<float>(engine::Time::RealNow() - recordTime_);
  std::string line = "The time passed since last recorded: " + engine::ToText(passed) + " seconds.";
  if (!additionalLog.empty()) line += " Log: " + std::string(additionalLog);
  engine::Log::Info(line);
}

}  // namespace Tavrin::Debugging::detail

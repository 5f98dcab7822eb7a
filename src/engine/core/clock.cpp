/*
 * Reads the monotonic, wall and processor clocks of the platform, and hands callers either the
 * real clocks or the ones last installed. The installed pointers are shared by the whole process
 * and carry no synchronization, so they have to be set before other threads ask for a clock.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

#include <sys/resource.h>

namespace engine {
namespace {

// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

FrameClock* installedFrame = nullptr;
WallClock* installedWall = nullptr;

}  // namespace

double SystemFrameClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::UtcTicks() {
  using namespace std::chrono;
  // Dividing nanoseconds by 100 below drops the remainder, so 250 ns counts as 2 ticks.
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + since / 100;
}

int64_t SystemWallClock::LocalOffsetTicks(int64_t utcTicks) {
  std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / 10000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<int64_t>(local.tm_gmtoff) * 10000000;
}

FrameClock& Clocks::Frame() {
  static SystemFrameClock system;
  return installedFrame ? *installedFrame : system;
}

WallClock& Clocks::Wall() {
  static SystemWallClock system;
  return installedWall ? *installedWall : system;
}

// Ownership stays with the caller: an installed clock must outlive its use here.
void Clocks::Install(FrameClock* frame, WallClock* wall) {
  installedFrame = frame;
  installedWall = wall;
}

double Clocks::ProcessCpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace engine

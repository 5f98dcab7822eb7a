// The clocks the engine reads. Nothing else reads the real ones: a test or the autoplayer
// injects manual clocks and drives time itself.
#pragma once

#include <cstdint>

namespace engine {

// Seconds for the frame loop, monotonic.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Now() = 0;
};

// The wall clock: 100-ns ticks since 0001-01-01 UTC, and the local zone's offset at a moment.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t UtcTicks() = 0;
  // Offset of local time from UTC in ticks at the given UTC moment.
  virtual int64_t LocalOffsetTicks(int64_t utcTicks) = 0;
};

class SystemFrameClock final : public FrameClock {
 public:
  double Now() override;
};

class SystemWallClock final : public WallClock {
 public:
  int64_t UtcTicks() override;
  int64_t LocalOffsetTicks(int64_t utcTicks) override;
};

class ManualFrameClock final : public FrameClock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t utcTicks, int64_t offsetTicks = 0)
      : ticks_(utcTicks), offset_(offsetTicks) {}
  int64_t UtcTicks() override { return ticks_; }
  int64_t LocalOffsetTicks(int64_t) override { return offset_; }
  void Set(int64_t utcTicks) { ticks_ = utcTicks; }
  void AdvanceSeconds(double seconds) { ticks_ += static_cast<int64_t>(seconds * 1e7); }
  void SetOffset(int64_t offsetTicks) { offset_ = offsetTicks; }

 private:
  int64_t ticks_;
  int64_t offset_;
};

// The clocks in force. Programs install the system ones; tests install manual ones.
struct Clocks {
  static FrameClock& Frame();
  static WallClock& Wall();
  static void Install(FrameClock* frame, WallClock* wall);  // nullptr restores the system clock
  // The processor seconds this process has used so far, on all its threads, user and system.
  static double ProcessCpuSeconds();
};

}  // namespace engine

// Frame time as the game sees it. The frame loop sets it once per frame from the frame clock.
#pragma once

namespace engine {

class Time {
 public:
  // Scaled seconds since the previous frame; 0 while the time scale is 0.
  static float DeltaTime() { return delta_; }
  static float UnscaledDeltaTime() { return unscaledDelta_; }
  // Scaled seconds since start.
  static double Now() { return scaled_; }
  // Real seconds since start, unaffected by the scale.
  static double RealNow() { return real_; }
  static long FrameCount() { return frame_; }

  static float TimeScale() { return scale_; }
  static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  // Frames per second the loop aims at; 0 or less runs as fast as presenting allows.
  static int TargetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Longest step a frame may take, so a stall does not leap the game forward.
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  // Called by the frame loop only.
  static void BeginFrame(double realSeconds);
  static void Reset();

 private:
  static inline float delta_ = 0;
  static inline float unscaledDelta_ = 0;
  static inline double scaled_ = 0;
  static inline double real_ = 0;
  static inline double lastReal_ = -1;
  static inline long frame_ = 0;
  static inline float scale_ = 1;
  static inline int targetFrameRate_ = 60;
};

}  // namespace engine

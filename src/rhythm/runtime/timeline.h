// The play clock: one position on the whole play, lead-in, song and lead-out, that judgement, note
// positions and the progress display read. It moves on frame time and is steered towards the
// audio by the play's clock step (PlayClock); the audio thread may snap it, so the position is an
// atomic word.
#pragma once

#include <atomic>

namespace Tavrin::Rhythm::Runtime {

class Timeline {
 public:
  Timeline(float inLength, float songLength, float outLength);

  const float inLength;    // the lead-in before the song: the chart's sheet length
  const float songLength;  // the song itself
  const float outLength;   // after the song: at least 2 s

  float CurrentTime() const { return currentTime.load(std::memory_order_relaxed); }

  float GetTotalTime() const { return inLength + songLength + outLength; }
  bool DuringInTime() const;
  bool DuringSongTime() const;
  // The upper end is included: the lead-out holds the very end of the play.
  bool DuringOutTime() const;
  // Song time clamped into the song.
  float GetCurrentSongTime() const;
  // Song time unclamped: negative in the lead-in, beyond the song in the lead-out.
  float GetCurrentSongTime(bool noClamp) const;

  // Every move clamps the position into [0, total].
  void SetTime(float time);
  // By the frame's scaled time.
  void Forward();
  // Slowed to 90 % while ahead of the audio, hurried to 105 % otherwise.
  void Forward(bool slow);

 private:
  std::atomic<float> currentTime{0};
};

}  // namespace Tavrin::Rhythm::Runtime

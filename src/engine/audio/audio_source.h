// A sound player on an object: one clip played, looped, paused or scheduled on the audio clock,
// one-shots that overlap on top, and a filter called on the audio thread for every buffer of
// the source while it is active.
//
//   music.SetClip(song);
//   music.SetTime(songTime);                      // where in the clip to begin
//   music.PlayScheduled(Mixer::Instance().Time() + 1);  // its first sample exactly one second on
//
// Deactivating the object stops its sound; destroying the source stops its voices, and its
// filter never runs after that.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Plays the clip when the source becomes active.
  bool playOnEnable = false;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A new clip stops the old one.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // 0 to 4, speed and pitch together; 1 plays samples exactly
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  AudioGroup Group() const { return group_; }
  void SetGroup(AudioGroup group);

  // Plays the clip from the set position (the start, unless SetTime was called). A clip whose
  // samples are let go is loaded again, and plays from its first frame back.
  void Play();
  // Plays the clip with its first sample on the given audio-clock time, exact to the sample even
  // in the middle of a buffer. A time already past plays at once.
  void PlayScheduled(double audioTime);
  // Stops the clip and the one-shots; the position returns to the start.
  void Stop();
  void Pause();
  void UnPause();
  // The clip plays or waits for its scheduled start or its samples (and is not paused).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

  // Position in the clip, in seconds and in sample frames. Set before a play, it is where the
  // play begins; set during one, the play jumps there.
  double Time() const;
  void SetTime(double seconds);
  int64_t TimeSamples() const;
  void SetTimeSamples(int64_t frames);

  // Plays a clip once on top of whatever plays; one-shots overlap each other.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // Called on the audio thread with every buffer of this source while it is active, playing or
  // not; the samples pass through unchanged unless the filter changes them. It must not allocate,
  // lock or call the mixer. When this returns, the previous filter is not running and never runs
  // again. Whatever the filter captures must outlive the source or be cleared first.
  void SetFilter(AudioFilter filter);
  bool HasFilter() const { return static_cast<bool>(filter_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool EnsureBus();
  void Release();
  bool CanPlay(const char* what);
  void StartMain(int64_t startSample);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
  AudioGroup group_ = AudioGroup::Effects;
  double pendingFrames_ = 0;  // where the next play begins
  // A play waits for the clip's samples; the number tells a later wait from an earlier one.
  bool waiting_ = false;
  int64_t waitingStart_ = -1;
  uint32_t waitNumber_ = 0;
  AudioFilter filter_;
  BusHandle bus_;
  VoiceHandle main_;
};

}  // namespace engine

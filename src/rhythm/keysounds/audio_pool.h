// Keysound voices: per lane and per clip, a pool of audio voices each with its own copy of the
// clip's samples, so that overlapping uses of one clip never cut each other. Pools are sized
// before play by counting how many uses can overlap and built while the play loads; during play
// a voice is taken for the length of its sound and given back by a timed release.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin::Rhythm {

class RGPlayerAudioPool {
 public:
  // A taken one-shot voice, kept by the note view to cut it short.
  struct LongAudio {
    engine::Weak<engine::AudioSource> source;
    engine::RoutineRef release;
  };
  // A taken repeating voice.
  struct RepeatAudio {
    engine::Weak<engine::AudioSource> source;
    engine::RoutineRef repeat;
    engine::RoutineRef release;
  };

  // A pool of one voice, not built yet. `group` is "PlayableTrack-" and the lane's number.
  static std::shared_ptr<RGPlayerAudioPool> Create(std::string clipName, std::string group,
                                                   std::shared_ptr<engine::AudioClip> clip);
  RGPlayerAudioPool(std::string clipName, std::string group, std::shared_ptr<engine::AudioClip> clip);
  ~RGPlayerAudioPool();
  RGPlayerAudioPool(const RGPlayerAudioPool&) = delete;
  RGPlayerAudioPool& operator=(const RGPlayerAudioPool&) = delete;

  const std::string clipName;
  const std::string group;
  int size = 1;
  std::shared_ptr<engine::AudioClip> referenceClip;
  engine::Weak<engine::Object> poolParent;
  std::vector<engine::Weak<engine::AudioSource>> poolObjects;  // in build order
  std::vector<engine::AudioSource*> scheduled;                 // the voices taken now
  bool built = false;
  bool killed = false;

  // Before building.
  void ChangeSize(int newSize) { size = newSize; }
  // Makes the voices one a frame, under a new object in `scene`.
  engine::Routine Build(engine::Scene& scene);
  static std::shared_ptr<engine::AudioClip> CloneAudioClip(const engine::AudioClip& clip, std::string name);

  bool ScheduledOrPlaying(const engine::AudioSource& source) const;
  // Plays the clip once on the first free voice; none when every voice is busy.
  std::optional<LongAudio> Play(float volume);
  // Restarts the clip every period for `length` seconds: 60 / bpm × `repeatRate` when the rate is
  // above 0 (the rate itself without a tempo), else the clip's own length.
  std::optional<RepeatAudio> PlayRepeat(float repeatRate, float length, float volume, float bpm);
  void FreeAudioSource(engine::AudioSource* source);
  // Ends the pool: running releases and repeats stop on their next frame, the voices go.
  void Dispose();

 private:
  engine::AudioSource* FirstFree() const;
  engine::Routine TimedRelease(engine::AudioSource* source, double seconds, engine::RoutineRef repeat);
  engine::Routine Repeat(engine::Weak<engine::AudioSource> source, double period);

  engine::Owner routines_;  // the releases and repeats end with the pool
};

}  // namespace Tavrin::Rhythm

// Short sound effects that must start without delay: a fixed set of tracks, each playing one
// sound, and a library of sounds by name. A play takes the next free track, or the one that
// started longest ago when all are busy, and is heard from the very next buffer the device asks
// for. Main thread only.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LowLatencyPlayer {
 public:
  LowLatencyPlayer() = default;
  ~LowLatencyPlayer();
  LowLatencyPlayer(const LowLatencyPlayer&) = delete;
  LowLatencyPlayer& operator=(const LowLatencyPlayer&) = delete;

  // Sets up `tracks` tracks (1 to 32); again, it stops what plays and starts over.
  void Initialise(int tracks);
  int Tracks() const { return static_cast<int>(tracks_.size()); }

  // Holds the clip's samples under a name; the caller may let its own reference go. A name
  // already held is refused with a warning.
  bool Load(const std::string& name, std::shared_ptr<AudioClip> clip);
  bool Unload(const std::string& name);
  bool Has(const std::string& name) const { return sounds_.count(name) > 0; }
  // Length in seconds; 0 for a name not held.
  double Length(const std::string& name) const;

  // Plays a held sound on the next free track. Gives the track, or -1 for an unknown name or
  // before Initialise.
  int Play(const std::string& name, float volume = 1);
  // The track's sound still plays.
  bool TrackBusy(int track) const;
  void StopAll();

  // Effect sounds by default; the group's volume applies on top of each play's volume.
  void SetGroup(AudioGroup group);

 private:
  struct Track {
    VoiceHandle voice;
    uint64_t started = 0;  // order of starts, for stealing the oldest
  };
  std::map<std::string, std::shared_ptr<AudioClip>> sounds_;
  std::vector<Track> tracks_;
  BusHandle bus_;
  AudioGroup group_ = AudioGroup::Effects;
  uint64_t starts_ = 0;
};

}  // namespace engine

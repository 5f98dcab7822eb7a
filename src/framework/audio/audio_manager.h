// The framework's sound organiser: one manager for the whole run that keeps sounds in named
// groups with a volume each, a library of audio sources by sound name, and short sounds held by
// the low-latency player instead. Sounds are loaded by a routine that waits frame by frame for
// each clip, played, paused and stopped by name, and unloaded by name or with their group.
//
// A group is a child object of the manager; a sound's name is its clip's (sounds loaded here)
// or its object's (sources found under a group at start).
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class LowLatencyPlayer;
class Object;
}  // namespace engine

namespace Tavrin {

class AudioManager : public engine::Component {
 public:
  class AudioGroup {
   public:
    explicit AudioGroup(engine::Object& groupTransform);

    engine::Weak<engine::Object> groupTransform;
    float volume = 1;
    // Sources elsewhere in the scene that follow the group's volume.
    std::vector<engine::Weak<engine::AudioSource>> externalMembers;

    void SetVolume(float volume);  // clamped to 0 ... 1
    void AddMember(engine::AudioSource& source);
    void RemoveMember(engine::AudioSource& source);
  };

  struct LowLatencySound {
    std::string pointer;  // the sound's handle in the low-latency player
    std::shared_ptr<AudioGroup> inGroup;
  };

  // A clip whose audio data may still be on its way: `loadAudioData` is asked once a frame and
  // gives the clip once it is there.
  struct ClipToLoad {
    std::string name;
    std::function<std::shared_ptr<engine::AudioClip>()> loadAudioData;
    // Set when the data cannot become a clip; the loading routine then skips it.
    std::function<bool()> failed;

    // A clip already in memory.
    static ClipToLoad Loaded(std::shared_ptr<engine::AudioClip> clip);
    // Encoded sound data, decoded off the main thread; a clip that cannot be decoded never
    // arrives, and the loading routine skips it with an error.
    static ClipToLoad Decoding(std::vector<uint8_t> bytes, std::string name, const engine::Component& owner);
  };

  static AudioManager* Instance() { return instance_.Get(); }

  std::map<std::string, std::shared_ptr<AudioGroup>> audioGroups;
  std::map<std::string, engine::Weak<engine::AudioSource>> audioLibrary;
  std::map<std::string, LowLatencySound> lowLatencyLibrary;
  bool initialized() const { return initialized_; }

  AudioManager();
  ~AudioManager() override;

  void CreateAudioGroup(const std::string& name);
  void UnloadAudioGroup(const std::string& group);
  AudioGroup* GetAudioGroup(const std::string& group) const;
  void AdjustAudioGroupVolume(const std::string& group, float volume);
  engine::AudioSource* GetAudioSource(const std::string& name) const;
  engine::AudioSource* GetAudioSource(const std::string& name, const std::string& group) const;

  // Loads the clips into a group ("General" by default), made when missing; into the
  // low-latency player with useNative. Clips whose names are loaded already are skipped.
  engine::Routine LoadAudios(std::vector<ClipToLoad> clips);
  engine::Routine LoadAudios(bool useNative, std::vector<ClipToLoad> clips);
  engine::Routine LoadAudios(std::string group, std::vector<ClipToLoad> clips);
  engine::Routine LoadAudios(std::string group, bool useNative, std::vector<ClipToLoad> clips);

  // Seconds: the library clip's length, else the low-latency sound's, else 0.
  float GetAudioLength(const std::string& name) const;
  // `loop` is kept for callers that pass it; a sound plays once.
  void PlayAudio(const std::string& name, bool loop);
  void PlayAudio(const std::string& name, const std::string& group, bool loop);
  void PauseAudio(const std::string& name);
  void StopAudio(const std::string& name);
  void PauseAudioGroup(const std::string& group);
  void StopAudioGroup(const std::string& group);
  void UnloadAudios(const std::vector<engine::AudioSource*>& sources);
  void UnloadAudios(const std::vector<std::string>& names);

  // The player that holds the low-latency sounds.
  engine::LowLatencyPlayer& LowLatency() { return *player_; }

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Object* GroupChild(const std::string& name) const;
  std::vector<engine::AudioSource*> SourcesUnder(const engine::Object& object, bool includeInactive) const;

  static inline engine::Weak<AudioManager> instance_;
  std::unique_ptr<engine::LowLatencyPlayer> player_;
  bool initialized_ = false;
};

}  // namespace Tavrin

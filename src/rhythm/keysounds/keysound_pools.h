// The play's keysound pools, in creation order, and the note views' ways to sound a keysound on
// a lane. Sizing walks each lane's nodes and counts how many uses of a clip can overlap, so that
// no voice and no copy of samples is ever made during play.
#pragma once

#include "rhythm/chart.h"
#include "rhythm/imported_audio.h"
#include "rhythm/keysounds/audio_pool.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Rhythm {

class KeysoundPools {
 public:
  // The group of a lane's pools.
  static std::string Group(int lane) { return "PlayableTrack-" + std::to_string(lane); }

  std::vector<std::shared_ptr<RGPlayerAudioPool>> audioPools;

  RGPlayerAudioPool* FindAudioPool(std::string_view clipName, std::string_view group) const;

  // Creates and sizes the pools of one lane.
  void ReadyAudio(const PlayableTrack& lane, const Project& project, const ImportedAudios& audios);
  // Builds every pool in order, each after the one before.
  engine::Routine BuildAll(engine::Scene& scene);
  void DisposeAll();

  std::optional<RGPlayerAudioPool::LongAudio> PlayAudioOnce(const std::string& name, int lane, float volume);
  std::optional<RGPlayerAudioPool::RepeatAudio> PlayRepeat(const std::string& name, int lane,
                                                           float repeatRate, float length, float volume,
                                                           float bpm);
  void FreeAudio(const std::string& name, int lane, engine::AudioSource* source);

 private:
  RGPlayerAudioPool& FindOrCreate(const std::string& clipName, const std::string& group,
                                  std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace Tavrin::Rhythm

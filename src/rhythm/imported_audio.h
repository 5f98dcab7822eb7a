// The audio clips of an open song package by clip name. Chart operations ask it for clip lengths,
// the keysound pools for the samples their voices copy.
#pragma once

#include "engine/audio/audio_clip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Rhythm {

struct ImportedAudio {
  std::string name;
  std::string tag;
  std::shared_ptr<engine::AudioClip> clip;
};

class ImportedAudios {
 public:
  // A later clip of the same name replaces the earlier one; names are unique within a package.
  void Add(ImportedAudio audio) {
    std::string key = audio.name;
    audios_[std::move(key)] = std::move(audio);
  }
  void Add(std::shared_ptr<engine::AudioClip> clip) {
    if (clip) Add(ImportedAudio{clip->Name(), {}, clip});
  }
  // The clip of that name, or null.
  const engine::AudioClip* FindImportedAudio(std::string_view name) const {
    auto it = audios_.find(name);
    return it == audios_.end() ? nullptr : it->second.clip.get();
  }
  std::shared_ptr<engine::AudioClip> FindClip(std::string_view name) const {
    auto it = audios_.find(name);
    return it == audios_.end() ? nullptr : it->second.clip;
  }
  void Clear() { audios_.clear(); }
  bool Empty() const { return audios_.empty(); }

 private:
  std::map<std::string, ImportedAudio, std::less<>> audios_;
};

}  // namespace Tavrin::Rhythm

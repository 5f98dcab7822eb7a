/*
 * Keeps sounds in two libraries by name: audio sources on objects below the manager, and short
 * sounds in the low-latency player. Start fills the groups and the source library from the
 * children already present; LoadAudios adds to them over several frames, so groups can change
 * between its steps. Playing, pausing and stopping look a name up in these maps, and the unload
 * methods take the entry out together with the sound. Sources are held weakly, since their scene
 * objects own them, while a low-latency sound shares ownership of its group.
 */
#include "framework/audio/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/low_latency_player.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/sole_instance.h"

#include <algorithm>

namespace Tavrin {

namespace {

constexpr const char* kGeneralGroup = "General";
// The low-latency player's tracks: enough for the effects that overlap in a busy moment.
constexpr int kLowLatencyTracks = 6;

}  // namespace

// ---- groups ---------------------------------------------------------------------------------

AudioManager::AudioGroup::AudioGroup(engine::Object& transform) : groupTransform(&transform) {}

void AudioManager::AudioGroup::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }

void AudioManager::AudioGroup::AddMember(engine::AudioSource& source) {
  externalMembers.emplace_back(&source);
}

void AudioManager::AudioGroup::RemoveMember(engine::AudioSource& source) {
  // Takes out all entries for the source and, on the way, those whose source no longer exists.
  std::erase_if(externalMembers, [&](const engine::Weak<engine::AudioSource>& member) {
    return !member || member.Get() == &source;
  });
}

// ---- clips to load ----------------------------------------------------------------------------

AudioManager::ClipToLoad AudioManager::ClipToLoad::Loaded(std::shared_ptr<engine::AudioClip> clip) {
  // A null clip gets an empty name and counts as failed from the start, so the loading routine
  // does not wait for it.
  std::string name = clip ? clip->Name() : std::string();
  return {std::move(name), [clip] { return clip; }, [clip] { return clip == nullptr; }};
}

AudioManager::ClipToLoad AudioManager::ClipToLoad::Decoding(std::vector<uint8_t> bytes, std::string name,
                                                            const engine::Component& owner) {
  // Shared by the decoder's callback and the two functions returned, so it lives until the last of
  // them is gone, even when the request is dropped before decoding ends.
  struct State {
    std::shared_ptr<engine::AudioClip> clip;
    bool done = false;
  };
  auto state = std::make_shared<State>();
  engine::AudioClip::DecodeAsync(std::move(bytes), name, owner,
                                 [state](std::shared_ptr<engine::AudioClip> clip) {
                                   state->clip = std::move(clip);
                                   state->done = true;
                                 });
  // Both conditions are needed: a missing clip alone may only mean that decoding still runs.
  // `name` is moved here, after DecodeAsync has been given it.
  return {std::move(name), [state] { return state->clip; }, [state] { return state->done && !state->clip; }};
}

// ---- lifecycle ------------------------------------------------------------------------------

AudioManager::AudioManager() : player_(std::make_unique<engine::LowLatencyPlayer>()) {}
// Defined here because the header only declares LowLatencyPlayer, and unique_ptr needs the whole
// type to delete it.
AudioManager::~AudioManager() = default;

void AudioManager::OnCreate() { engine::TakeSoleInstance(*this, instance_); }

void AudioManager::OnDestroy() {
  // A surplus manager being destroyed must not clear the pointer to the one in use.
  if (instance_.Get() == this) instance_ = nullptr;
}

void AudioManager::Start() {
  if (instance_.Get() != this) return;
  initialized_ = false;
  player_->Initialise(kLowLatencyTracks);
  for (const auto& child : GetObject().Children()) {
    audioGroups[child->name] = std::make_shared<AudioGroup>(*child);
    for (engine::AudioSource* source : SourcesUnder(*child, false)) {
      audioLibrary.try_emplace(source->GetObject().name, source);  // the first of a name wins
    }
  }
  initialized_ = true;
}

std::vector<engine::AudioSource*> AudioManager::SourcesUnder(const engine::Object& object,
                                                             bool includeInactive) const {
  std::vector<engine::AudioSource*> sources;
  object.GetAllInChildren<engine::AudioSource>(sources, includeInactive);
  return sources;
}

engine::Object* AudioManager::GroupChild(const std::string& name) const {
  for (const auto& child : GetObject().Children()) {
    // An object being destroyed can still be listed as a child, so after a group is replaced the
    // old one of the same name must be passed over.
    if (child->name == name && !child->Destroying()) return child.get();
  }
  return nullptr;
}

void AudioManager::CreateAudioGroup(const std::string& name) {
  // A group of the same name is replaced whole: its sounds are unloaded before the new, empty
  // group is added, which starts at volume 1.
  if (audioGroups.count(name)) UnloadAudioGroup(name);
  engine::Object& object = GetObject().AddChild(name);
  audioGroups[name] = std::make_shared<AudioGroup>(object);
}

void AudioManager::UnloadAudioGroup(const std::string& group) {
  if (!audioGroups.count(group)) return;
  // Low-latency sounds have no object under the group, so they are found through the name of the
  // group they were loaded into. erase returns the next element, which keeps the loop valid.
  for (auto it = lowLatencyLibrary.begin(); it != lowLatencyLibrary.end();) {
    const auto& owner = it->second.inGroup->groupTransform;
    if (owner && owner->name == group) {
      player_->Unload(it->second.pointer);
      it = lowLatencyLibrary.erase(it);
    } else {
      ++it;
    }
  }
  engine::Object* child = GroupChild(group);
  if (!child) return;
  // Inactive sources are included, unlike at Start, so their clips are let go too.
  UnloadAudios(SourcesUnder(*child, true));
  audioGroups.erase(child->name);
  engine::Destroy(child);
}

AudioManager::AudioGroup* AudioManager::GetAudioGroup(const std::string& group) const {
  auto found = audioGroups.find(group);
  return found == audioGroups.end() ? nullptr : found->second.get();
}

void AudioManager::AdjustAudioGroupVolume(const std::string& group, float volume) {
  AudioGroup* found = GetAudioGroup(group);
  if (!found) return;
  // The clamped value is what gets passed on: 1.5 reaches the sources as 1. Active sources under
  // the group and living external members take it now; for a low-latency sound the volume is
  // checked when it is played.
  found->SetVolume(volume);
  for (const auto& member : found->externalMembers) {
    if (member) member->SetVolume(found->volume);
  }
  if (found->groupTransform) {
    for (engine::AudioSource* source : SourcesUnder(*found->groupTransform, false))
      source->SetVolume(found->volume);
  }
}

engine::AudioSource* AudioManager::GetAudioSource(const std::string& name) const {
  auto found = audioLibrary.find(name);
  return found == audioLibrary.end() ? nullptr : found->second.Get();
}

engine::AudioSource* AudioManager::GetAudioSource(const std::string& name, const std::string& group) const {
  AudioGroup* found = GetAudioGroup(group);
  engine::AudioSource* source = GetAudioSource(name);
  if (!found || !source || !found->groupTransform) return nullptr;
  // Only a source on a direct child of the group's object matches; one deeper down gives null.
  return source->GetObject().Parent() == found->groupTransform.Get() ? source : nullptr;
}

// ---- loading --------------------------------------------------------------------------------

engine::Routine AudioManager::LoadAudios(std::vector<ClipToLoad> clips) {
  return LoadAudios(kGeneralGroup, false, std::move(clips));
}
engine::Routine AudioManager::LoadAudios(bool useNative, std::vector<ClipToLoad> clips) {
  return LoadAudios(kGeneralGroup, useNative, std::move(clips));
}
engine::Routine AudioManager::LoadAudios(std::string group, std::vector<ClipToLoad> clips) {
  return LoadAudios(std::move(group), false, std::move(clips));
}

engine::Routine AudioManager::LoadAudios(std::string group, bool useNative, std::vector<ClipToLoad> clips) {
  if (!audioGroups.count(group)) CreateAudioGroup(group);
  for (ClipToLoad& request : clips) {
    // Checked for each clip in turn, so of two clips with the same name in one call the second is
    // skipped once the first is in. The low-latency library counts only when loading into it.
    if (audioLibrary.count(request.name) || (useNative && lowLatencyLibrary.count(request.name))) continue;
    std::shared_ptr<engine::AudioClip> clip = request.loadAudioData();
    // A clip already in memory passes without a wait. Otherwise the routine sleeps a frame between
    // tries until the clip comes or the request reports failure; a request without `failed` is
    // simply asked again.
    while (!clip) {
      if (request.failed && request.failed()) break;
      co_await engine::NextFrame();
      clip = request.loadAudioData();
    }
    if (!clip) {
      engine::Log::Error("AudioManager: " + request.name + " could not be loaded");
      continue;
    }
    // The group may have been replaced while the clip loaded.
    auto target = audioGroups.find(group);
    if (target == audioGroups.end() || !target->second->groupTransform) {
      CreateAudioGroup(group);
      // The earlier iterator may point to an erased entry, since CreateAudioGroup unloads a group
      // it replaces.
      target = audioGroups.find(group);
    }
    if (useNative) {
      // The player keeps its own reference; ours goes, so the sound is held once.
      if (player_->Load(request.name, clip)) lowLatencyLibrary[request.name] = {request.name, target->second};
    } else {
      engine::Object& object = target->second->groupTransform->AddChild(request.name);
      auto& source = object.Add<engine::AudioSource>();
      // Switched off before the clip is set, so that loading does not start the sound.
      source.playOnEnable = false;
      source.SetClip(clip);
      source.SetVolume(target->second->volume);
      audioLibrary[request.name] = &source;
    }
  }
}

// ---- playing --------------------------------------------------------------------------------

float AudioManager::GetAudioLength(const std::string& name) const {
  if (engine::AudioSource* source = GetAudioSource(name); source && source->Clip())
    return static_cast<float>(source->Clip()->Length());
  auto found = lowLatencyLibrary.find(name);
  if (found != lowLatencyLibrary.end()) return static_cast<float>(player_->Length(found->second.pointer));
  return 0;
}

void AudioManager::PlayAudio(const std::string& name, bool /*loop*/) {
  auto low = lowLatencyLibrary.find(name);
  if (low != lowLatencyLibrary.end()) {
    // The group's volume acts as a switch here: at 0 the sound is not played, at 0.2 it is started
    // the same way as at 1.
    if (low->second.inGroup->volume > 0) player_->Play(low->second.pointer);
    return;
  }
  if (engine::AudioSource* source = GetAudioSource(name)) source->Play();
}

void AudioManager::PlayAudio(const std::string& name, const std::string& group, bool loop) {
  if (!GetAudioGroup(group)) {
    engine::Log::Error(name + " is not found in Audio Group " + group);
    return;
  }
  PlayAudio(name, loop);
}

void AudioManager::PauseAudio(const std::string& name) {
  if (engine::AudioSource* source = GetAudioSource(name)) source->Pause();
}

void AudioManager::StopAudio(const std::string& name) {
  if (engine::AudioSource* source = GetAudioSource(name)) source->Stop();
}

void AudioManager::PauseAudioGroup(const std::string& group) {
  AudioGroup* found = GetAudioGroup(group);
  if (!found || !found->groupTransform) return;
  // Goes by the objects directly under the group, not by the library, so external members are not
  // paused.
  for (const auto& child : found->groupTransform->Children()) {
    if (auto* source = child->Get<engine::AudioSource>()) source->Pause();
  }
}

void AudioManager::StopAudioGroup(const std::string& group) {
  AudioGroup* found = GetAudioGroup(group);
  if (!found || !found->groupTransform) return;
  for (const auto& child : found->groupTransform->Children()) {
    if (auto* source = child->Get<engine::AudioSource>()) source->Stop();
  }
}

// ---- unloading ------------------------------------------------------------------------------

void AudioManager::UnloadAudios(const std::vector<engine::AudioSource*>& sources) {
  for (engine::AudioSource* source : sources) {
    if (!source) continue;
    engine::Object& object = source->GetObject();
    auto listed = audioLibrary.find(object.name);
    // The library may list another source of the same name: with two called "click", unloading the
    // unlisted one leaves the other's entry in place.
    if (listed != audioLibrary.end() && listed->second.Get() == source) audioLibrary.erase(listed);
    source->SetClip(nullptr);  // lets the clip's samples go
    engine::Destroy(&object);
  }
}

void AudioManager::UnloadAudios(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    auto low = lowLatencyLibrary.find(name);
    if (low != lowLatencyLibrary.end()) {
      player_->Unload(low->second.pointer);
      lowLatencyLibrary.erase(low);
    } else if (engine::AudioSource* source = GetAudioSource(name)) {
      UnloadAudios(std::vector<engine::AudioSource*>{source});
    }
  }
}

}  // namespace Tavrin

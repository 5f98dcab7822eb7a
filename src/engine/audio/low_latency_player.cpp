/*
 * Holds clips by name and plays them on a fixed set of tracks, whose voices share one bus opened
 * by the first Play. Initialise has to come first, as Play gives -1 while there are no tracks. A
 * track is just a voice handle and a start number: the mixer is asked whether the voice is active,
 * so nothing has to be updated when a sound ends.
 */
#include "engine/audio/low_latency_player.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

LowLatencyPlayer::~LowLatencyPlayer() { Mixer::Instance().CloseBus(bus_); }

void LowLatencyPlayer::Initialise(int tracks) {
  // Voices are stopped first, because assign discards the handles needed to stop them.
  StopAll();
  // Asking for 0 makes 1 track, and asking for 40 makes 32.
  tracks_.assign(static_cast<size_t>(std::clamp(tracks, 1, 32)), Track{});
  if (tracks < 1 || tracks > 32)
    Log::Warningf("Low-latency player: {} tracks asked for, {} made.", tracks, tracks_.size());
}

bool LowLatencyPlayer::Load(const std::string& name, std::shared_ptr<AudioClip> clip) {
  if (!clip) {
    Log::Errorf("Low-latency player: no clip to load as '{}'.", name);
    return false;
  }
  // The clip already held stays; to replace it, Unload the name first.
  if (!sounds_.emplace(name, std::move(clip)).second) {
    Log::Warningf("Low-latency player: '{}' is loaded already.", name);
    return false;
  }
  return true;
}

bool LowLatencyPlayer::Unload(const std::string& name) {
  // A sound still playing keeps its samples until its voice ends; the mixer holds them.
  return sounds_.erase(name) > 0;
}

double LowLatencyPlayer::Length(const std::string& name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? 0.0 : it->second->Length();
}

int LowLatencyPlayer::Play(const std::string& name, float volume) {
  auto it = sounds_.find(name);
  if (it == sounds_.end() || tracks_.empty()) return -1;
  Mixer& mixer = Mixer::Instance();
  if (!mixer.BusValid(bus_)) bus_ = mixer.OpenBus(group_);
  // The first free track, else the one that started longest ago.
  int chosen = -1;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (!mixer.VoiceActive(tracks_[i].voice)) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  if (chosen < 0) {
    // With all tracks busy and start numbers 4, 2 and 3, track 1 is taken.
    auto oldest = std::min_element(tracks_.begin(), tracks_.end(),
                                   [](const Track& a, const Track& b) { return a.started < b.started; });
    chosen = static_cast<int>(oldest - tracks_.begin());
  }
  Track& track = tracks_[static_cast<size_t>(chosen)];
  // Ends the sound on a taken-over track before its handle is overwritten; for a voice already
  // gone it does nothing.
  mixer.StopVoice(track.voice);
  VoiceStart start;
  start.volume = volume;
  track.voice = mixer.StartVoice(bus_, it->second, start);
  track.started = ++starts_;
  // The mixer gives an empty handle when its voices are used up or the clip's samples are let go.
  return track.voice ? chosen : -1;
}

bool LowLatencyPlayer::TrackBusy(int track) const {
  if (track < 0 || track >= Tracks()) return false;
  return Mixer::Instance().VoiceActive(tracks_[static_cast<size_t>(track)].voice);
}

void LowLatencyPlayer::StopAll() {
  for (auto& track : tracks_) {
    Mixer::Instance().StopVoice(track.voice);
    track.voice = {};
  }
}

void LowLatencyPlayer::SetGroup(AudioGroup group) {
  // Kept for a bus opened later.
  group_ = group;
  Mixer::Instance().SetBusGroup(bus_, group);
}

}  // namespace engine

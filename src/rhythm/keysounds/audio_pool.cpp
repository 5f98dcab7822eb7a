/*
 * Keeps a set of voices, each an audio source with its own copy of one clip, and lends them out
 * for single or repeated playing. Build creates them over several frames, and Play and PlayRepeat
 * take the first free one. A lent voice stays in `scheduled` until TimedRelease gives it back
 * through FreeAudioSource. Dispose sets `killed`, which the waiting routines check when they
 * resume.
 */
#include "rhythm/keysounds/audio_pool.h"

#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace Tavrin::Rhythm {

std::shared_ptr<RGPlayerAudioPool> RGPlayerAudioPool::Create(std::string clipName, std::string group,
                                                             std::shared_ptr<engine::AudioClip> clip) {
  return std::make_shared<RGPlayerAudioPool>(std::move(clipName), std::move(group), std::move(clip));
}

RGPlayerAudioPool::RGPlayerAudioPool(std::string clip, std::string lanes,
                                     std::shared_ptr<engine::AudioClip> reference)
    : clipName(std::move(clip)), group(std::move(lanes)), referenceClip(std::move(reference)) {}

// Skips the work when Dispose has already run.
RGPlayerAudioPool::~RGPlayerAudioPool() {
  if (!killed) Dispose();
}

std::shared_ptr<engine::AudioClip> RGPlayerAudioPool::CloneAudioClip(const engine::AudioClip& clip,
                                                                     std::string name) {
  return clip.Clone(std::move(name));
}

engine::Routine RGPlayerAudioPool::Build(engine::Scene& scene) {
  poolObjects.clear();
  engine::Object& parent = scene.AddRoot("Pool - " + clipName + "(" + group + ")");
  poolParent = &parent;
  for (int i = 0; i < size; ++i) {
    // The pool may have been disposed of, or its parent object destroyed, while this waited for
    // the next frame; `built` then stays false.
    if (killed || !poolParent) co_return;
    engine::Object& voice = poolParent->AddChild("Pool Object - " + clipName + " no. " + std::to_string(i));
    auto& source = voice.Add<engine::AudioSource>();
    if (referenceClip) source.SetClip(CloneAudioClip(*referenceClip, clipName));
    source.playOnEnable = false;
    poolObjects.emplace_back(&source);
    // One copy of the samples a frame keeps loading smooth.
    co_await engine::NextFrame();
  }
  built = !killed;
}

// Both tests matter: a lent voice can fall silent before its release is due, and without
// `scheduled` it would be handed out twice.
bool RGPlayerAudioPool::ScheduledOrPlaying(const engine::AudioSource& source) const {
  return std::find(scheduled.begin(), scheduled.end(), &source) != scheduled.end() || source.IsPlaying();
}

// Returns null when all voices are taken; a sounding voice is not cut off for a new note.
engine::AudioSource* RGPlayerAudioPool::FirstFree() const {
  for (const auto& voice : poolObjects) {
    engine::AudioSource* source = voice.Get();
    if (source && !ScheduledOrPlaying(*source)) return source;
  }
  return nullptr;
}

// Returns nothing when no voice is free or the free one has no clip; otherwise the voice is held
// for the clip's length.
std::optional<RGPlayerAudioPool::LongAudio> RGPlayerAudioPool::Play(float volume) {
  engine::AudioSource* source = FirstFree();
  if (!source || !source->Clip()) return std::nullopt;
  source->SetLoop(false);
  source->SetVolume(volume);
  source->SetTime(0);
  source->Play();
  // Taken before the release starts: a clip of no length is given back at once.
  scheduled.push_back(source);
  LongAudio taken{source, {}};
  taken.release = engine::Scheduler::Instance().Start(TimedRelease(source, source->Clip()->Length(), {}),
                                                      routines_.Life());
  return taken;
}

std::optional<RGPlayerAudioPool::RepeatAudio> RGPlayerAudioPool::PlayRepeat(float repeatRate, float length,
                                                                            float volume, float bpm) {
  engine::AudioSource* source = FirstFree();
  if (!source || !source->Clip()) return std::nullopt;
  source->SetLoop(false);
  source->SetVolume(volume);
  double period = source->Clip()->Length();
  // With a tempo the rate counts beats, without one seconds: rate 0.5 at bpm 120 gives 60 / 120 *
  // 0.5 = 0.25 seconds, at bpm 0 it gives 0.5. A rate of 0 or less keeps the clip's length.
  if (repeatRate > 0) period = bpm > 0 ? 60.0 / bpm * repeatRate : repeatRate;
  source->SetTime(0);
  source->Play();
  scheduled.push_back(source);
  RepeatAudio taken{source, {}, {}};
  auto& scheduler = engine::Scheduler::Instance();
  // Started first, because the release needs its reference to stop it.
  taken.repeat = scheduler.Start(Repeat(source, period), routines_.Life());
  taken.release = scheduler.Start(TimedRelease(source, length, taken.repeat), routines_.Life());
  return taken;
}

engine::Routine RGPlayerAudioPool::TimedRelease(engine::AudioSource* source, double seconds,
                                                engine::RoutineRef repeat) {
  double timer = 0;
  while (timer < seconds && !killed) {
    co_await engine::NextFrame();
    // Time adds up in whole frames: 0.05 seconds at 0.02 a frame ends after the third, at 0.06.
    timer += engine::Time::DeltaTime();
  }
  // Must precede the freeing: if the voice were lent again at once, the old repeat would go on
  // restarting it for its new user.
  repeat.Stop();
  FreeAudioSource(source);
}

// Holds the voice weakly and looks it up again each frame, since it can be destroyed during the
// wait.
engine::Routine RGPlayerAudioPool::Repeat(engine::Weak<engine::AudioSource> voice, double period) {
  while (true) {
    co_await engine::NextFrame();
    engine::AudioSource* source = voice.Get();
    if (killed || !source || !source->IsPlaying()) co_return;
    if (source->Time() >= period) {
      source->SetTime(0);
      source->Play();
    }
  }
}

// `source` is compared as an address and not followed until a living voice matches it.
void RGPlayerAudioPool::FreeAudioSource(engine::AudioSource* source) {
  std::erase(scheduled, source);
  // The source may have gone with the pool's objects; only a living one is stopped.
  for (const auto& voice : poolObjects) {
    if (voice.Get() == source) source->Stop();
  }
}

void RGPlayerAudioPool::Dispose() {
  // Set first, so that Build, Repeat and TimedRelease stop at their next check.
  killed = true;
  scheduled.clear();
  // The voices are children of this object and go with it. A second call finds no parent and
  // destroys nothing.
  if (engine::Object* parent = poolParent.Get()) engine::Destroy(parent);
  poolParent.Reset();
  poolObjects.clear();
  built = false;
}

}  // namespace Tavrin::Rhythm

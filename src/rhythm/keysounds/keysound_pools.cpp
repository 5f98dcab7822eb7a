/*
 * Sizes the keysound pools of each lane, builds them while the play loads, and routes the note
 * views' requests to the right pool. ReadyAudio has to run for the lanes before BuildAll, because
 * a pool's size is set only before it is built. A pool is found by clip name and lane group
 * together, so one clip used on two lanes has two separate pools. DisposeAll ends the pools and
 * empties the list, after which requests find nothing.
 */
#include "rhythm/keysounds/keysound_pools.h"

#include "engine/core/log.h"

namespace Tavrin::Rhythm {

namespace {

// A use counts as overlapping another when it starts at most a second after the other's sound
// ends: every range is widened by a second before its start.
FloatRange Widen(const FloatRange& range) { return FloatRange(range.Min() - 1, range.Max()); }

void LogMissing(const std::string& clip) {
  engine::Log::Warning("Unable to load music " + clip + ": Maybe the audio is removed from the project.");
}

// Uses of `clip` in `nodes` that sound within `range`: every hold point that plays it, and
// every other node whose own clip it is.
int CountOverlaps(const NodeList& nodes, const PlayableTrackNode* self, const std::string& clipName,
                  const engine::AudioClip* clip, const FloatRange& range, const ImportedAudios& audios) {
  // Starts at 1 for the use being sized, so a clip that overlaps nothing still asks for one voice.
  int count = 1;
  for (const auto& other : nodes) {
    if (!other) continue;
    if (const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(other.get())) {
      for (const auto& point : hold->note->children) {
        if (point->subClip == clipName && Widen(hold->GetSubNodeClipTimeRange(clip, *point)).Overlap(range))
          ++count;
      }
    }
    // A node at 10 s with a half-second clip has the widened range 9 to 10.5, and another at 11.2
    // s has 10.2 to 11.7: they overlap, so the count becomes 2. When a node is sized it is skipped
    // here, as the starting 1 already stands for it.
    if (other.get() != self && other->GetClipName() == clipName &&
        Widen(other->GetClipTimeRange(audios)).Overlap(range)) {
      ++count;
    }
  }
  return count;
}

}  // namespace

RGPlayerAudioPool* KeysoundPools::FindAudioPool(std::string_view clipName, std::string_view group) const {
  for (const auto& pool : audioPools) {
    if (pool->clipName == clipName && pool->group == group) return pool.get();
  }
  return nullptr;
}

RGPlayerAudioPool& KeysoundPools::FindOrCreate(const std::string& clipName, const std::string& group,
                                               std::shared_ptr<engine::AudioClip> clip) {
  // An existing pool keeps the clip it was created with. The reference is to the pool itself, not
  // to its slot in the list, so it stays valid when later pools make the list grow.
  if (RGPlayerAudioPool* pool = FindAudioPool(clipName, group)) return *pool;
  audioPools.push_back(RGPlayerAudioPool::Create(clipName, group, std::move(clip)));
  return *audioPools.back();
}

void KeysoundPools::ReadyAudio(const PlayableTrack& lane, const Project& project,
                               const ImportedAudios& audios) {
  const std::string group = Group(lane.index);
  const NodeList nodes =
      lane.playSoundFromBackground ? lane.GetDisplayingNodesSet(project) : lane.GetModifyingNodesSet();
  for (const auto& node : nodes) {
    if (!node) continue;
    if (const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(node.get())) {
      for (const auto& point : hold->note->children) {
        if (point->subClip.empty()) continue;
        std::shared_ptr<engine::AudioClip> clip = audios.FindClip(point->subClip);
        // A missing clip gets no pool, so a later PlayAudioOnce for it logs an error and stays
        // silent, while the rest of the lane is still prepared.
        if (!clip) {
          LogMissing(point->subClip);
          continue;
        }
        const FloatRange range = Widen(hold->GetSubNodeClipTimeRange(clip.get(), *point));
        // The point meets itself among the hold points, so a point used once gets two voices.
        const int count = CountOverlaps(nodes, hold, point->subClip, clip.get(), range, audios);
        RGPlayerAudioPool& pool = FindOrCreate(point->subClip, group, clip);
        if (pool.size < count) pool.ChangeSize(count);
      }
    }
    // Holds reach this part too: their own clip is sized besides the clips of their points.
    const std::string name = node->GetClipName();
    if (name.empty()) continue;
    std::shared_ptr<engine::AudioClip> clip = audios.FindClip(name);
    if (!clip) {
      LogMissing(name);
      continue;
    }
    const float t = node->GetTiming();
    const FloatRange range = Widen(FloatRange(t, t + static_cast<float>(clip->Length())));
    const int count = CountOverlaps(nodes, node.get(), name, clip.get(), range, audios);
    RGPlayerAudioPool& pool = FindOrCreate(name, group, clip);
    // The size only grows, so counts of 2, 3 and 1 leave the pool with three voices.
    if (pool.size < count) pool.ChangeSize(count);
  }
}

engine::Routine KeysoundPools::BuildAll(engine::Scene& scene) {
  // By index: a pool added meanwhile is built too, and none is skipped.
  for (size_t i = 0; i < audioPools.size(); ++i) {
    // The copied pointer keeps the pool alive across the wait, even if DisposeAll empties the list
    // while this pool is still being built.
    std::shared_ptr<RGPlayerAudioPool> pool = audioPools[i];
    co_await pool->Build(scene);
  }
}

void KeysoundPools::DisposeAll() {
  for (const auto& pool : audioPools) pool->Dispose();
  audioPools.clear();
}

std::optional<RGPlayerAudioPool::LongAudio> KeysoundPools::PlayAudioOnce(const std::string& name, int lane,
                                                                         float volume) {
  if (name.empty()) return std::nullopt;
  RGPlayerAudioPool* pool = FindAudioPool(name, Group(lane));
  if (!pool) {
    engine::Log::Error("Failed to load track:" + name);
    return std::nullopt;
  }
  return pool->Play(volume);
}

std::optional<RGPlayerAudioPool::RepeatAudio> KeysoundPools::PlayRepeat(const std::string& name, int lane,
                                                                        float repeatRate, float length,
                                                                        float volume, float bpm) {
  if (name.empty()) return std::nullopt;
  RGPlayerAudioPool* pool = FindAudioPool(name, Group(lane));
  // Unlike PlayAudioOnce, a missing pool is passed over here without a log entry.
  if (!pool) return std::nullopt;
  return pool->PlayRepeat(repeatRate, length, volume, bpm);
}

void KeysoundPools::FreeAudio(const std::string& name, int lane, engine::AudioSource* source) {
  if (name.empty()) return;
  if (RGPlayerAudioPool* pool = FindAudioPool(name, Group(lane))) pool->FreeAudioSource(source);
}

}  // namespace Tavrin::Rhythm

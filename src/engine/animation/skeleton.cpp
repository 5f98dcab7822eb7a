/*
 * Reads a skeleton from JSON, holds its current pose and plays its clips on tracks.
 * SkeletonData::Parse turns the names of bones and slots into indexes, which the pose code then
 * uses unchecked. For each frame Update comes first, moving the clocks, firing callbacks and
 * starting queued entries; Apply then rebuilds the bones from the setup pose, lays the tracks over
 * it in index order and computes the world matrices. Apply finds the events to fire from the times
 * the last Update left.
 */
#include "engine/animation/skeleton.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

using nlohmann::json;

// Reads up to four pairs of hex digits as red, green, blue and alpha. Missing pairs stay at 1, so
// "ff0000" is opaque red. A pair that is not hex makes stoi throw, which Parse reports as a
// damaged skeleton.
glm::vec4 ParseColor(const std::string& hex) {
  glm::vec4 c{1, 1, 1, 1};
  for (size_t i = 0; i + 1 < hex.size() && i < 8; i += 2) {
    c[static_cast<int>(i / 2)] = static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
  }
  return c;
}

// An unknown curve name falls back to linear, but a curve that is not a string throws and fails
// the whole skeleton.
KeyCurve ParseCurve(const json& key) {
  std::string curve = key.value("curve", "linear");
  if (curve == "stepped") return KeyCurve::Stepped;
  if (curve == "sine") return KeyCurve::Sine;
  if (curve == "quad") return KeyCurve::Quad;
  return KeyCurve::Linear;
}

// Packs each kind into the one vec4: an angle in x, a translation or scale in x and y, a colour in
// all four. A missing scale part defaults to 1, not 0, because it multiplies the setup scale.
std::vector<ClipKey> ParseKeys(const json& keys, const char* kind) {
  std::vector<ClipKey> out;
  for (auto& k : keys) {
    ClipKey key;
    key.time = k.value("time", 0.0f);
    key.curve = ParseCurve(k);
    std::string_view what = kind;
    if (what == "rotate") {
      key.value.x = k.value("value", 0.0f);
    } else if (what == "translate") {
      key.value = {k.value("x", 0.0f), k.value("y", 0.0f), 0, 0};
    } else if (what == "scale") {
      key.value = {k.value("x", 1.0f), k.value("y", 1.0f), 0, 0};
    } else {
      key.value = ParseColor(k.value("color", std::string("ffffffff")));
    }
    out.push_back(key);
  }
  // Sample searches by time and the clip's duration is taken from the last key, so both depend on
  // this order.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return out;
}

float Shape(KeyCurve curve, float t) {
  switch (curve) {
    case KeyCurve::Linear: return t;
    // Zero progress holds the earlier key's value until the next key's time is reached.
    case KeyCurve::Stepped: return 0;
    case KeyCurve::Sine: return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    case KeyCurve::Quad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

// The keyed value at a time; the curve of a key shapes the way to the next key.
glm::vec4 Sample(const std::vector<ClipKey>& keys, float time) {
  // The keys must not be empty; Apply tests this before calling. Times outside the keys hold the
  // first or last value, which also guarantees that the search below finds a key with another one
  // before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float t = span > 0 ? (time - prev->time) / span : 1;
  // With linear keys of 10 at time 0 and 20 at time 2, time 0.5 gives t = 0.25 and a value of
  // 12.5.
  return glm::mix(prev->value, next->value, Shape(prev->curve, t));
}

// Works in degrees. From 350 to 10, delta is fmod(200, 360) - 180 = 20, so half way gives 360 and
// not 180. The result is not wrapped back into one turn.
float MixAngle(float from, float to, float alpha) {
  float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;  // the short way round
  return from + delta * alpha;
}

// Scales first, then rotates, then moves. glm takes the numbers column by column: the bone's x
// axis, its y axis, then its position.
glm::mat3 LocalMatrix(glm::vec2 position, float rotation, glm::vec2 scale) {
  float r = glm::radians(rotation);
  float c = std::cos(r), s = std::sin(r);
  return glm::mat3(c * scale.x, s * scale.x, 0, -s * scale.y, c * scale.y, 0, position.x, position.y, 1);
}

}  // namespace

// ---- data ---------------------------------------------------------------------------------------

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& name) {
  auto data = std::make_shared<SkeletonData>();
  data->name = name;
  // One handler covers the whole read: malformed JSON, a missing required key, a wrong type or an
  // unknown name is logged, the partly built data is dropped and the caller gets null.
  try {
    json root = json::parse(text);
    for (auto& b : root.at("bones")) {
      BoneData bone;
      bone.name = b.at("name").get<std::string>();
      if (b.contains("parent")) {
        // Only the bones read so far are searched, so a parent listed after its child is rejected.
        // UpdateWorld relies on this order.
        bone.parent = data->FindBone(b["parent"].get<std::string>());
        if (bone.parent < 0) throw std::runtime_error("bone " + bone.name + " has an unknown parent");
      } else if (!data->bones.empty()) {
        throw std::runtime_error("only the first bone may lack a parent");
      }
      bone.position = {b.value("x", 0.0f), b.value("y", 0.0f)};
      bone.rotation = b.value("rotation", 0.0f);
      bone.scale = {b.value("scaleX", 1.0f), b.value("scaleY", 1.0f)};
      data->bones.push_back(bone);
    }
    if (data->bones.empty()) throw std::runtime_error("no bones");
    json attachments = root.value("attachments", json::object());
    json slots = root.value("slots", json::array());
    for (auto& s : slots) {
      SlotData slot;
      slot.name = s.at("name").get<std::string>();
      slot.bone = data->FindBone(s.at("bone").get<std::string>());
      if (slot.bone < 0) throw std::runtime_error("slot " + slot.name + " names an unknown bone");
      slot.attachment = s.value("attachment", std::string());
      slot.color = ParseColor(s.value("color", std::string("ffffffff")));
      json own = attachments.value(slot.name, json::object());
      for (auto& [attachmentName, a] : own.items()) {
        AttachmentData attachment;
        // An attachment that names no sprite uses its own name as the sprite's.
        attachment.sprite = a.value("sprite", attachmentName);
        attachment.position = {a.value("x", 0.0f), a.value("y", 0.0f)};
        attachment.rotation = a.value("rotation", 0.0f);
        attachment.scale = {a.value("scaleX", 1.0f), a.value("scaleY", 1.0f)};
        slot.attachments.emplace(attachmentName, attachment);
      }
      data->slots.push_back(std::move(slot));
    }
    // Range loops over json values keep them in locals: items() of a temporary would dangle.
    json animations = root.value("animations", json::object());
    for (auto& [clipName, a] : animations.items()) {
      Clip clip;
      clip.name = clipName;
      // Stretches the clip to its latest key; the keys are already sorted, so the last one is
      // enough.
      auto grow = [&](const std::vector<ClipKey>& keys) {
        if (!keys.empty()) clip.duration = std::max(clip.duration, keys.back().time);
      };
      json boneTimelines = a.value("bones", json::object());
      for (auto& [boneName, timelines] : boneTimelines.items()) {
        BoneTimeline timeline;
        // Resolved and checked once here, which lets Skeleton::Apply index its bones without a
        // test; the slots below are treated the same way.
        timeline.bone = data->FindBone(boneName);
        if (timeline.bone < 0)
          throw std::runtime_error("clip " + clipName + " names an unknown bone " + boneName);
        timeline.rotate = ParseKeys(timelines.value("rotate", json::array()), "rotate");
        timeline.translate = ParseKeys(timelines.value("translate", json::array()), "translate");
        timeline.scale = ParseKeys(timelines.value("scale", json::array()), "scale");
        grow(timeline.rotate);
        grow(timeline.translate);
        grow(timeline.scale);
        clip.bones.push_back(std::move(timeline));
      }
      json slotTimelines = a.value("slots", json::object());
      for (auto& [slotName, timelines] : slotTimelines.items()) {
        SlotTimeline timeline;
        timeline.slot = data->FindSlot(slotName);
        if (timeline.slot < 0)
          throw std::runtime_error("clip " + clipName + " names an unknown slot " + slotName);
        json swaps = timelines.value("attachment", json::array());
        for (auto& k : swaps) {
          // A null name becomes the empty string, which hides the slot's attachment; a missing
          // name throws. These swaps stay in file order, and Apply takes the last one whose time
          // has come, so the file must list them by time.
          timeline.attachment.emplace_back(
              k.value("time", 0.0f), k.at("name").is_null() ? std::string() : k["name"].get<std::string>());
          clip.duration = std::max(clip.duration, timeline.attachment.back().first);
        }
        timeline.color = ParseKeys(timelines.value("color", json::array()), "color");
        grow(timeline.color);
        clip.slots.push_back(std::move(timeline));
      }
      json events = a.value("events", json::array());
      for (auto& e : events) {
        clip.events.push_back({e.value("time", 0.0f), e.value("name", std::string())});
        clip.duration = std::max(clip.duration, clip.events.back().time);
      }
      // A duration given in the file replaces the computed one, even when it is shorter than the
      // last key.
      clip.duration = a.value("duration", clip.duration);
      data->clips.push_back(std::move(clip));
    }
  } catch (const std::exception& e) {
    Log::Errorf("Skeleton {} is damaged: {}", name, e.what());
    return nullptr;
  }
  return data;
}

// The pointer leads into the clips vector, so it holds only while the data lives and its clips are
// not changed. With repeated names the first is found.
const Clip* SkeletonData::FindClip(std::string_view clipName) const {
  for (auto& clip : clips) {
    if (clip.name == clipName) return &clip;
  }
  return nullptr;
}

int SkeletonData::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == boneName) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == slotName) return static_cast<int>(i);
  }
  return -1;
}

// ---- pose ---------------------------------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // The data must not be null, although Parse can return null. The pose arrays match the data's
  // bones and slots index for index.
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorld();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    auto& setup = data_->bones[i];
    bones_[i].position = setup.position;
    bones_[i].rotation = setup.rotation;
    bones_[i].scale = setup.scale;
  }
}

// Kept apart from the bones because AnimationState::Apply resets only those; slots keep their
// attachment and colour from frame to frame.
void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].attachment = data_->slots[i].attachment;
    slots_[i].color = data_->slots[i].color;
  }
}

void Skeleton::UpdateWorld() {
  // Parents come before their children in the bone list.
  for (size_t i = 0; i < bones_.size(); ++i) {
    auto& bone = bones_[i];
    glm::mat3 local = LocalMatrix(bone.position, bone.rotation, bone.scale);
    int parent = data_->bones[i].parent;
    // A bone's world matrix is its parent's world matrix times its own local one, so the parent
    // must already be up to date in this same pass.
    bone.world = parent >= 0 ? bones_[static_cast<size_t>(parent)].world * local : local;
  }
}

const AttachmentData* Skeleton::Attachment(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  const std::string& name = slots_[static_cast<size_t>(slot)].attachment;
  if (name.empty()) return nullptr;
  auto& attachments = data_->slots[static_cast<size_t>(slot)].attachments;
  auto it = attachments.find(name);
  if (it != attachments.end()) return &it->second;
  // A slot without an entry for it shows the sprite of that name at the bone.
  static thread_local AttachmentData plain;
  // The one object per thread is overwritten by the next such lookup on that thread, from any
  // skeleton, so the pointer must be used before then and not stored.
  plain = AttachmentData{name, {0, 0}, 0, {1, 1}};
  return &plain;
}

void Skeleton::Apply(const Clip& clip, float time, bool loop, float alpha, float lastTime,
                     const std::function<void(const AnimationEventData&)>& onEvent) {
  // The clip must come from this skeleton's own data, since its bone and slot indexes are used
  // directly.
  float t = time;
  float last = lastTime;
  // Folds the time into one pass: with a duration of 2, time 5 samples at 1. A looping clip of
  // zero length takes the other branch, as fmod by 0 gives NaN. A negative last time is left alone
  // because it means that no events are wanted.
  if (loop && clip.duration > 0) {
    t = std::fmod(time, clip.duration);
    if (last >= 0) last = std::fmod(lastTime, clip.duration);
  } else {
    t = std::min(time, clip.duration);
  }
  for (auto& timeline : clip.bones) {
    auto& bone = bones_[static_cast<size_t>(timeline.bone)];
    auto& setup = data_->bones[static_cast<size_t>(timeline.bone)];
    if (!timeline.rotate.empty()) {
      // Keys are relative to the setup pose: a setup rotation of 30 with a key of 15 aims at 45.
      // Translations are added in the same way, while scales multiply. Alpha then blends from the
      // bone's present value, which may come from an earlier track.
      bone.rotation = MixAngle(bone.rotation, setup.rotation + Sample(timeline.rotate, t).x, alpha);
    }
    if (!timeline.translate.empty()) {
      bone.position =
          glm::mix(bone.position, setup.position + glm::vec2(Sample(timeline.translate, t)), alpha);
    }
    if (!timeline.scale.empty()) {
      bone.scale = glm::mix(bone.scale, setup.scale * glm::vec2(Sample(timeline.scale, t)), alpha);
    }
  }
  for (auto& timeline : clip.slots) {
    auto& slot = slots_[static_cast<size_t>(timeline.slot)];
    // A swap cannot be blended, so it takes effect only once the clip has at least half the
    // weight.
    if (!timeline.attachment.empty() && alpha >= 0.5f) {
      const std::string* shown = nullptr;
      for (auto& [at, name] : timeline.attachment) {
        if (at <= t) shown = &name;
      }
      // Before the first swap's time the slot keeps whatever it shows.
      if (shown) slot.attachment = *shown;
    }
    // Unlike the bone keys, a colour key is the final colour and is not combined with the setup
    // colour.
    if (!timeline.color.empty()) slot.color = glm::mix(slot.color, Sample(timeline.color, t), alpha);
  }
  if (onEvent && last >= 0) {
    for (auto& event : clip.events) {
      // For a looping clip that wrapped since the last frame, the window has two parts: with a
      // duration of 2, going from 1.9 to 0.1 takes the events after 1.9 and those up to 0.1. The
      // start is left out and the end included, so neighbouring frames do not share an event.
      bool passed =
          last <= t ? (event.time > last && event.time <= t) : (event.time > last || event.time <= t);
      if (passed) onEvent(event);
    }
  }
}

// ---- tracks -------------------------------------------------------------------------------------

AnimationState::Track& AnimationState::GetTrack(int track) {
  // Callers have ruled out negative tracks. Growing the vector can move the Track objects, so
  // references to them must not be kept across this call; the entries are held by pointer and stay
  // in place.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

std::unique_ptr<AnimationState::Entry> AnimationState::Make(std::string_view clipName, bool loop) {
  // The entry points at the clip inside the skeleton's data and does not own it.
  const Clip* clip = skeleton_->Data().FindClip(clipName);
  if (!clip) {
    Log::Errorf("Skeleton {} has no animation {}", skeleton_->Data().name, clipName);
    return nullptr;
  }
  auto entry = std::make_unique<Entry>();
  entry->clip = clip;
  entry->loop = loop;
  return entry;
}

AnimationState::Entry* AnimationState::SetAnimation(int track, std::string_view clipName, bool loop) {
  if (track < 0) return nullptr;
  // Made before anything is touched, so an unknown clip name leaves the playing animation and its
  // queue as they were.
  auto entry = Make(clipName, loop);
  if (!entry) return nullptr;
  auto& t = GetTrack(track);
  // Queued entries get their onEnd even though they never started, so each entry's owner hears
  // that it is gone.
  for (auto& queued : t.queue) {
    if (queued->onEnd) queued->onEnd();
  }
  t.queue.clear();
  // The old animation is not ended yet: it moves to previous, fades out under the new one and gets
  // its onEnd when the mix is over. Only one can fade at a time, so one still fading is ended now.
  // On an idle track there is nothing to mix from.
  if (t.current) {
    entry->mixDuration = defaultMix;
    if (t.previous && t.previous->onEnd) t.previous->onEnd();
    t.previous = std::move(t.current);
  }
  t.current = std::move(entry);
  return t.current.get();
}

AnimationState::Entry* AnimationState::AddAnimation(int track, std::string_view clipName, bool loop,
                                                    float delay) {
  if (track < 0) return nullptr;
  auto& t = GetTrack(track);
  // With nothing playing the clip starts at once and the delay is not used.
  if (!t.current) return SetAnimation(track, clipName, loop);
  auto entry = Make(clipName, loop);
  if (!entry) return nullptr;
  entry->delay = delay;
  entry->mixDuration = defaultMix;
  t.queue.push_back(std::move(entry));
  return t.queue.back().get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  auto& t = tracks_[static_cast<size_t>(track)];
  // The track is emptied before any callback runs, so an onEnd that starts a new animation on it
  // does not have that wiped out afterwards.
  auto ending = std::move(t);
  t = Track{};
  for (auto* entry : {ending.previous.get(), ending.current.get()}) {
    if (entry && entry->onEnd) entry->onEnd();
  }
  for (auto& queued : ending.queue) {
    if (queued->onEnd) queued->onEnd();
  }
}

void AnimationState::ClearTracks() {
  // The size is read again each round, because an onEnd can start an animation on a new track and
  // so grow the vector.
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

AnimationState::Entry* AnimationState::Current(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current.get();
}

std::string AnimationState::CurrentName(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return {};
  auto& current = tracks_[static_cast<size_t>(track)].current;
  return current ? current->Name() : std::string();
}

void AnimationState::Update(float dt) {
  dt *= timeScale;
  for (auto& t : tracks_) {
    if (!t.current) continue;
    Entry& current = *t.current;
    current.lastTime = current.time;
    // Both time scales apply to an entry's clock, but the mix below advances only by the state's,
    // so a slowed clip still fades in at the normal pace.
    current.time += dt * current.timeScale;
    if (t.previous) {
      t.previous->lastTime = t.previous->time;
      t.previous->time += dt * t.previous->timeScale;
      current.mixTime += dt;
      if (current.mixTime >= current.mixDuration) {
        // Taken off the track first, so the callback already sees the fade as finished.
        auto done = std::move(t.previous);
        if (done->onEnd) done->onEnd();
      }
    }
    float duration = current.clip->duration;
    // This branch reports the first time the end is reached; the next one reports later passes of
    // a loop. With a duration of 2, a step from 1.9 to 2.1 lands here, and one from 3.9 to 4.1
    // lands there because the count of whole passes rises from 1 to 2. A step that spans several
    // passes still makes one call.
    if (current.time >= duration &&
        (current.loop ? current.lastTime < duration || duration <= 0 : !current.completedOnce)) {
      current.completedOnce = true;
      if (current.onComplete) current.onComplete();
    } else if (current.loop && duration > 0 &&
               std::floor(current.time / duration) >
                   std::floor(std::max(0.0f, current.lastTime) / duration)) {
      if (current.onComplete) current.onComplete();
    }
    // A queued entry starts once the current one has played through (non-looping) or its
    // loop has ended after the delay.
    if (!t.current || t.queue.empty()) continue;
    Entry& next = *t.queue.front();
    // A looping clip also gives way after its first pass plus the delay. A negative delay starts
    // the next clip before the end.
    float startAt = (current.loop ? std::max(duration, 0.0f) : duration) + next.delay;
    if (current.time >= startAt) {
      auto finished = std::move(t.current);
      t.current = std::move(t.queue.front());
      t.queue.erase(t.queue.begin());
      // The overshoot carries over so that no time is lost: with a duration of 2, a delay of 0.5
      // and the clock at 2.6, the next clip starts at 0.1.
      t.current->time = current.time - startAt;
      if (t.previous && t.previous->onEnd) t.previous->onEnd();
      t.previous = std::move(finished);
    }
  }
}

void AnimationState::Apply() {
  // Without this reset, blends at partial weight would build on the previous frame's result and
  // bones that no clip keys any more would stay where they were left.
  skeleton_->SetBonesToSetupPose();
  for (auto& t : tracks_) {
    // The fading clip is laid down at full weight and the current one blended over it. The last
    // time of -1 keeps it from firing events.
    if (t.previous) skeleton_->Apply(*t.previous->clip, t.previous->time, t.previous->loop, 1, -1, {});
    if (!t.current) continue;
    Entry& current = *t.current;
    // With a mix of 0.2 seconds, 0.05 seconds in gives a weight of 0.25. With nothing to fade
    // from, or no mix time, the clip takes full weight at once.
    float alpha =
        t.previous && current.mixDuration > 0 ? std::min(1.0f, current.mixTime / current.mixDuration) : 1;
    skeleton_->Apply(*current.clip, current.time, current.loop, alpha, current.lastTime, onEvent);
  }
  // Once after all tracks, since each of them may still change the local values.
  skeleton_->UpdateWorld();
}

}  // namespace engine

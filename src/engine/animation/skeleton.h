// Cut-out skeletal animation: a tree of bones, slots that show one picture each in draw order,
// and named clips that key bone rotations, moves, scales, slot pictures and colours. A
// `Skeleton` is one posed instance of shared `SkeletonData`; an `AnimationState` plays clips on
// tracks over it, with queueing and short crossfades.
//
// The file format is JSON (`*.skel.json`), in world units (one unit is 53.33 px at 1080p):
//   { "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.9, "rotation": 0}],
//     "slots": [{"name": "cloak", "bone": "body", "attachment": "v-cloak", "color": "ffffffff"}],
//     "attachments": {"cloak": {"v-cloak": {"sprite": "v-cloak", "x": 0, "y": 0}}},
//     "animations": {"idle": {"bones": {"body": {"rotate": [{"time": 0, "value": 0},
//                                                           {"time": 2, "value": 3, "curve": "sine"}]}},
//                             "slots": {"face": {"attachment": [{"time": 1, "name": "v-look-sad"}]}},
//                             "events": [{"time": 0.5, "name": "step"}]}} }
// A slot without "attachments" entries shows the sprite named by its attachment.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;
  glm::vec2 position{0, 0};
  float rotation = 0;  // degrees
  glm::vec2 scale{1, 1};
};

struct AttachmentData {
  std::string sprite;  // the picture's name in its package
  glm::vec2 position{0, 0};
  float rotation = 0;
  glm::vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty shows nothing
  glm::vec4 color{1, 1, 1, 1};
  std::map<std::string, AttachmentData, std::less<>> attachments;
};

enum class KeyCurve { Linear, Stepped, Sine, Quad };

struct ClipKey {
  float time = 0;
  glm::vec4 value{0};  // rotation in x; move and scale in x, y; colour in all four
  KeyCurve curve = KeyCurve::Linear;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<ClipKey> rotate, translate, scale;
};

struct SlotTimeline {
  int slot = 0;
  std::vector<std::pair<float, std::string>> attachment;
  std::vector<ClipKey> color;
};

struct AnimationEventData {
  float time = 0;
  std::string name;
};

struct Clip {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<AnimationEventData> events;
};

class SkeletonData {
 public:
  // Parses the JSON format above; logs an error naming the skeleton and returns null when the
  // text is damaged or refers to bones or slots that do not exist.
  static std::shared_ptr<SkeletonData> Parse(std::string_view json, const std::string& name);

  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Clip> clips;

  const Clip* FindClip(std::string_view clipName) const;
  int FindBone(std::string_view boneName) const;
  int FindSlot(std::string_view slotName) const;
};

// One posed instance.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  struct Bone {
    glm::vec2 position;
    float rotation;
    glm::vec2 scale;
    glm::mat3 world{1};  // bone space to skeleton space
  };
  struct Slot {
    std::string attachment;
    glm::vec4 color;
  };

  const SkeletonData& Data() const { return *data_; }
  std::vector<Bone>& Bones() { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  const std::vector<Slot>& Slots() const { return slots_; }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Recomputes every bone's world matrix from the local poses.
  void UpdateWorld();
  // The attachment a slot shows now, or null.
  const AttachmentData* Attachment(int slot) const;
  bool HasClip(std::string_view clipName) const { return data_->FindClip(clipName) != nullptr; }

  // Applies a clip at a time, blended over the current pose by `alpha` (1 replaces it).
  void Apply(const Clip& clip, float time, bool loop, float alpha, float lastTime,
             const std::function<void(const AnimationEventData&)>& onEvent);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

// Clips on tracks. Track 0 is the base; higher tracks play over it.
class AnimationState {
 public:
  struct Entry {
    const Clip* clip = nullptr;
    bool loop = false;
    float time = 0;
    float lastTime = -1;
    float delay = 0;        // before a queued entry starts
    float mixDuration = 0;  // crossfade from the previous entry
    float mixTime = 0;
    float timeScale = 1;
    std::function<void()> onComplete;  // each time the clip reaches its end
    std::function<void()> onEnd;       // once, when the entry is replaced or cleared
    bool completedOnce = false;
    std::string Name() const { return clip ? clip->name : std::string(); }
  };

  explicit AnimationState(Skeleton& skeleton) : skeleton_(&skeleton) {}

  // Replaces what the track plays; null when the skeleton has no such clip (logged).
  Entry* SetAnimation(int track, std::string_view clip, bool loop);
  // Queues a clip after the track's last entry ends (plus the delay).
  Entry* AddAnimation(int track, std::string_view clip, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  Entry* Current(int track);
  // The name of the clip the track plays, or empty.
  std::string CurrentName(int track) const;

  float timeScale = 1;
  float defaultMix = 0.1f;  // seconds of crossfade when a clip replaces another
  std::function<void(const AnimationEventData&)> onEvent;

  // Advances time and poses the skeleton.
  void Update(float dt);
  void Apply();

 private:
  struct Track {
    std::unique_ptr<Entry> current;
    std::unique_ptr<Entry> previous;  // fading out
    std::vector<std::unique_ptr<Entry>> queue;
  };
  Track& GetTrack(int track);
  std::unique_ptr<Entry> Make(std::string_view clip, bool loop);

  Skeleton* skeleton_;
  std::vector<Track> tracks_;
};

}  // namespace engine

// A song chart: the object graph the chart editor writes, rooted at a Project, read from the
// song package's MS-NRBF stream. Each class states its streamed members in the order the editor
// writes them; the member initialisers are the values an older chart gets for the members it
// lacks, so reading starts from them and a present member overwrites its default.
//
// Charts built in code (the play tutorial, tests) use the New... factories, which give the
// editor's constructor values where these differ from the reading defaults.
#pragma once

#include "framework/values/ranges.h"
#include "platform/object_stream/object_stream.h"
#include "rhythm/imported_audio.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tavrin::Rhythm {

using platform::ClassDescription;
using NullableText = std::optional<std::string>;  // text the stream may hold as null

// ---- enumerations ----

enum class MeasureUnit : int32_t { TimeSecond = 0, Bar34 = 1, Bar44 = 2 };
enum class LongHoldRecordType : int32_t { OneShotLong = 0, Repeat = 1 };
enum class InterruptOption : int32_t { Undefined = 0, NoInterrupt = 1, InterruptByTheNextNode = 2 };
// Negative is a left (or up) swipe, Positive a right (or down) one.
enum class SwipeDirection : int32_t { Undefined = 0, Negative = 1, Positive = 2 };
enum class Playing : int32_t { PlayOnce = 0, Repeat = 1 };
// The engine's key codes as the editor stores them; play ignores them, so only the number is kept.
enum class KeyCode : int32_t { None = 0 };

constexpr platform::StreamEnumName StreamEnum(MeasureUnit) {
  return {"Tavrin.Rhythm.GameEditor.Project+MeasureUnit"};
}
constexpr platform::StreamEnumName StreamEnum(LongHoldRecordType) {
  return {"Tavrin.Rhythm.PlayableTrack+LongHoldRecordType"};
}
constexpr platform::StreamEnumName StreamEnum(InterruptOption) {
  return {"Tavrin.Rhythm.PlayableTrackNode+InterruptOption"};
}
constexpr platform::StreamEnumName StreamEnum(SwipeDirection) {
  return {"Tavrin.Rhythm.SwipeNote+Direction"};
}
constexpr platform::StreamEnumName StreamEnum(Playing) { return {"Tavrin.Rhythm.LongHoldNote+Playing"}; }
constexpr platform::StreamEnumName StreamEnum(KeyCode) { return {"Engine.KeyCode", "EngineCore"}; }

// ---- values ----

struct SerializableColor {
  float r = 1, g = 1, b = 1, a = 1;
  static void Describe(ClassDescription<SerializableColor>& d);
  friend bool operator==(const SerializableColor&, const SerializableColor&) = default;
};

struct TestConfiguration {
  float inputTimeOffset = 0;  // seconds of song time between a touch and its judgement
  float sheetLength = 4;      // the lead-in, and the span of notes on screen at speed 1
  int32_t speedMultiplier = 1;
  int32_t perfectCheckTiming = 8;  // divisors of a beat for the three windows
  int32_t normalCheckTiming = 4;
  int32_t hitCheckTiming = 2;
  int32_t basicScorePointTap = 400;
  int32_t basicScoreSwipe = 400;
  int32_t basicScoreLongHold = 600;
  bool playAtCurrentPointerPosition = true;
  bool autoPlay = false;

  static TestConfiguration GetDefault() { return {}; }
  static void Describe(ClassDescription<TestConfiguration>& d);
  friend bool operator==(const TestConfiguration&, const TestConfiguration&) = default;
};

// ---- note payloads ----

struct PointTapNote {
  std::string clipName;
  float timing = -1;  // seconds from the start of the song

  static PointTapNote GetEmptyNote() { return {}; }
  bool IsEmpty() const { return timing < 0; }
  static void Describe(ClassDescription<PointTapNote>& d);
};

struct SwipeNote {
  std::string clipName;
  float timing = -1;
  SwipeDirection direction = SwipeDirection::Undefined;

  static SwipeNote GetEmptyNote() { return {}; }
  bool IsEmpty() const { return timing < 0 && direction == SwipeDirection::Undefined; }
  static void Describe(ClassDescription<SwipeNote>& d);
};

// One chart point of a hold.
struct LongHoldData {
  std::string subClip;                // keysound of this point; may be empty
  int32_t onTrack = 0;                // the lane the finger reaches here
  float timingOffset = 0;             // seconds after the hold's start
  int32_t numberOfPointFromLast = 0;  // small points between the previous point and this one
  float volume = 1;
  SerializableColor colorTag;
  static void Describe(ClassDescription<LongHoldData>& d);
};

struct LongHoldNote {
  std::string clipName;
  Playing playingType = Playing::PlayOnce;
  float repeatRate = 1;
  float timing = -1;                                    // the hold's start
  std::vector<std::shared_ptr<LongHoldData>> children;  // in increasing timingOffset

  static LongHoldNote GetEmptyNote() { return {}; }
  bool IsEmpty() const { return timing < 0 || children.empty(); }
  int GetTotalTransitionPointCount() const;
  static void Describe(ClassDescription<LongHoldNote>& d);
};

// ---- nodes ----

class PlayableTrackNode {
 public:
  virtual ~PlayableTrackNode() = default;

  float scoreMultiplier = 1;
  float volume = 1;
  SerializableColor colorTag;
  int32_t trackIndex = 0;  // the lane it is played on; a hold's start lane
  NullableText fromBackground;
  bool transparent = false;  // not streamed: drawn faded in the displaying set

  virtual std::string GetClipName() const = 0;
  virtual void SetClipName(std::string name) = 0;
  virtual float GetTiming() const = 0;
  virtual void SetTiming(float timing) = 0;
  // Seconds during which the node's keysound sounds; a point when the clip was not imported.
  virtual FloatRange GetClipTimeRange(const ImportedAudios& audios) const;

  static void Describe(ClassDescription<PlayableTrackNode>& d);
};

class PlayablePointTapNode : public PlayableTrackNode {
 public:
  PointTapNote note;
  InterruptOption interruption = InterruptOption::NoInterrupt;

  std::string GetClipName() const override { return note.clipName; }
  void SetClipName(std::string name) override { note.clipName = std::move(name); }
  float GetTiming() const override { return note.timing; }
  void SetTiming(float timing) override { note.timing = timing; }
  static void Describe(ClassDescription<PlayablePointTapNode>& d);
};

class PlayableSwipeNode : public PlayableTrackNode {
 public:
  SwipeNote note;
  InterruptOption interruption = InterruptOption::NoInterrupt;

  std::string GetClipName() const override { return note.clipName; }
  void SetClipName(std::string name) override { note.clipName = std::move(name); }
  float GetTiming() const override { return note.timing; }
  void SetTiming(float timing) override { note.timing = timing; }
  static void Describe(ClassDescription<PlayableSwipeNode>& d);
};

class PlayableLongHoldNode : public PlayableTrackNode {
 public:
  // Never null in a node this model makes or reads; a stream's null reads as an empty hold.
  std::shared_ptr<LongHoldNote> note = std::make_shared<LongHoldNote>();

  std::string GetClipName() const override { return note->clipName; }
  void SetClipName(std::string name) override { note->clipName = std::move(name); }
  float GetTiming() const override { return note->timing; }
  void SetTiming(float timing) override { note->timing = timing; }
  // A Repeat hold sounds for its whole length, a PlayOnce hold for its clip's.
  FloatRange GetClipTimeRange(const ImportedAudios& audios) const override;
  // Where `point`'s keysound `clip` sounds; the hold's start when the point is not this hold's.
  FloatRange GetSubNodeClipTimeRange(const engine::AudioClip* clip, const LongHoldData& point) const;
  // The last point's offset; 0 for a hold without points.
  float GetTotalLength() const;
  static void Describe(ClassDescription<PlayableLongHoldNode>& d);
};

using NodeList = std::vector<std::shared_ptr<PlayableTrackNode>>;

std::shared_ptr<PlayablePointTapNode> NewPointTapNode();
std::shared_ptr<PlayableSwipeNode> NewSwipeNode();  // direction Negative
std::shared_ptr<PlayableLongHoldNode> NewLongHoldNode();

// ---- tracks ----

struct Track {
  float volume = 1;
  bool muted = false;  // editor only
  static void Describe(ClassDescription<Track>& d);
};

struct MusicTrack : Track {
  std::string musicAudioName;
  // Milliseconds: the clip's length, or 30 s without one.
  double GetLength(const ImportedAudios& audios) const;
  float GetFinalVolume(const struct Project& project) const;
  bool IsEmpty() const { return musicAudioName.empty(); }
  static void Describe(ClassDescription<MusicTrack>& d);
};

struct EventTrack : Track {
  std::string musicAudioName;
  static void Describe(ClassDescription<EventTrack>& d);
};

struct BackgroundTrack : Track {
  std::string name;
  SerializableColor trackColor;
  NodeList trackNodes;
  static void Describe(ClassDescription<BackgroundTrack>& d);
};

// One lane.
struct PlayableTrack : Track {
  NodeList trackNodes;
  KeyCode keyBinding = KeyCode::None;
  NullableText keyBindingClip;
  bool recording = false;
  NodeList recordingNodes;
  LongHoldRecordType longHoldRecordType = LongHoldRecordType::OneShotLong;
  KeyCode keyBindingRepeat = KeyCode::None;
  NullableText keyBindingClipRepeat;
  float keyBindingClipRepeatRate = 1;
  bool autoSnap = false;
  bool showNodeFromBackground = true;
  bool playSoundFromBackground = true;
  int32_t index = 0;  // equals its position in Project::playableTracks

  // The lane's own nodes, then the background nodes shown on it, in background-track order.
  NodeList GetTrackNodes(const struct Project& project) const;
  // The nodes the editor shows on the lane: the play set and the recorded set, one of them
  // marked transparent (which one depends on `recording`).
  NodeList GetDisplayingNodesSet(const struct Project& project) const;
  // The set the editor changes: the recorded nodes while recording, else the lane's own.
  const NodeList& GetModifyingNodesSet() const { return recording ? recordingNodes : trackNodes; }
  static void Describe(ClassDescription<PlayableTrack>& d);
};

std::shared_ptr<PlayableTrack> NewPlayableTrack(int32_t index);
std::shared_ptr<BackgroundTrack> NewBackgroundTrack(std::string name, SerializableColor color);

// ---- the root ----

struct Project {
  std::string name;
  std::string projectPath;
  std::string author;
  float inTime = 0;
  float outTime = 0;  // seconds after the song; the lead-out is at least 2 s
  float bpm = 0;
  int32_t beatMultiplier = 0;
  int32_t difficulty = 1;  // 1 easy; sets the lane tolerance of holds
  std::string previewName;
  int32_t divisions = 4;
  int32_t quantize = 16;
  platform::StreamArray<std::string> audioNames;
  MeasureUnit measureUnit = MeasureUnit::TimeSecond;
  bool showBeatLines = false;
  bool snapped = false;
  bool toggleBackgroundTracks = false;
  std::string generatedVersion = "0.7 Editor or before";
  std::string editedVersion = "0.7 Editor or before";
  float masterVolume = 1;
  bool consoleLogSystem = false;
  bool consoleLogErrors = true;
  bool consoleFullLogs = true;
  double pointerPosition = 0;
  double viewPosition = 0;
  int32_t verticalViewPosition = 0;
  float scale = 1;
  std::shared_ptr<TestConfiguration> testConfig = std::make_shared<TestConfiguration>();
  std::shared_ptr<MusicTrack> musicTrack = std::make_shared<MusicTrack>();
  std::vector<std::shared_ptr<BackgroundTrack>> backgroundTracks;
  std::shared_ptr<EventTrack> eventTrack = std::make_shared<EventTrack>();
  std::vector<std::shared_ptr<PlayableTrack>> playableTracks;

  // Reads a chart stream. A truncated or malformed stream, a root of another class or a missing
  // member that every chart has is an error, and no partial chart is given.
  static platform::StreamResult<std::shared_ptr<Project>> LoadProject(std::span<const uint8_t> bytes);
  // The stream the editor would write for this chart.
  platform::StreamResult<std::vector<uint8_t>> Write() const;

  static void Describe(ClassDescription<Project>& d);
};

}  // namespace Tavrin::Rhythm

/*
 * Maps the chart's object graph to its stream and answers the questions play and the editor ask of
 * it. The Describe functions tell the stream library which members each class has; LoadProject
 * reads through them, then replaces or removes the nulls that the later code does not check for.
 * The nodes turn their timing and the imported clips into time ranges, in seconds. The lanes
 * gather their own and the background tracks' nodes into lists that share the node objects with
 * the chart, so a change made through a list reaches the chart.
 */
#include "rhythm/chart.h"

#include <algorithm>
#include <unordered_set>

namespace Tavrin::Rhythm {

// ---- stream descriptions, members in the editor's order ----

void SerializableColor::Describe(ClassDescription<SerializableColor>& d) {
  // The names given here are the stream's class names, not the C++ ones, and have to stay as the
  // editor writes them even where they look inconsistent.
  d.Name("Tavrin.Rhythm.GameEditor.SerializableColor");
  d.Member("r", &SerializableColor::r).Required();
  d.Member("g", &SerializableColor::g).Required();
  d.Member("b", &SerializableColor::b).Required();
  d.Member("a", &SerializableColor::a).Required();
}

void TestConfiguration::Describe(ClassDescription<TestConfiguration>& d) {
  using C = TestConfiguration;
  d.Name("Tavrin.Rhythm.GameEditor.TestConfiguration");
  d.Member("inputTimeOffset", &C::inputTimeOffset).Required();
  // A member without Required() may be absent from an older chart and then keeps its initialiser,
  // here 4; a Required() member that is absent makes the whole load fail.
  d.Member("sheetLength", &C::sheetLength);
  d.Member("speedMultiplier", &C::speedMultiplier).Required();
  d.Member("perfectCheckTiming", &C::perfectCheckTiming).Required();
  d.Member("normalCheckTiming", &C::normalCheckTiming).Required();
  d.Member("hitCheckTiming", &C::hitCheckTiming);
  d.Member("basicScorePointTap", &C::basicScorePointTap).Required();
  d.Member("basicScoreSwipe", &C::basicScoreSwipe).Required();
  d.Member("basicScoreLongHold", &C::basicScoreLongHold).Required();
  d.Member("playAtCurrentPointerPosition", &C::playAtCurrentPointerPosition).Required();
  d.Member("autoPlay", &C::autoPlay).Required();
}

void PointTapNote::Describe(ClassDescription<PointTapNote>& d) {
  d.Name("Tavrin.Rhythm.PointTapNote");
  d.Member("clipName", &PointTapNote::clipName).Required();
  d.Member("timing", &PointTapNote::timing).Required();
}

void SwipeNote::Describe(ClassDescription<SwipeNote>& d) {
  d.Name("Tavrin.Rhythm.SwipeNote");
  d.Member("clipName", &SwipeNote::clipName).Required();
  d.Member("timing", &SwipeNote::timing).Required();
  d.Member("direction", &SwipeNote::direction).Required();
}

void LongHoldData::Describe(ClassDescription<LongHoldData>& d) {
  // The plus sign is how .NET names a nested class: the stream has this type inside LongHoldNote,
  // although in C++ it stands beside it.
  d.Name("Tavrin.Rhythm.LongHoldNote+LongHoldData");
  d.Member("subClip", &LongHoldData::subClip).Required();
  d.Member("onTrack", &LongHoldData::onTrack).Required();
  d.Member("timingOffset", &LongHoldData::timingOffset).Required();
  d.Member("numberOfPointFromLast", &LongHoldData::numberOfPointFromLast).Required();
  d.Member("volume", &LongHoldData::volume);
  d.Member("colorTag", &LongHoldData::colorTag);
}

void LongHoldNote::Describe(ClassDescription<LongHoldNote>& d) {
  d.Name("Tavrin.Rhythm.LongHoldNote");
  d.Member("clipName", &LongHoldNote::clipName).Required();
  d.Member("playingType", &LongHoldNote::playingType).Required();
  d.Member("repeatRate", &LongHoldNote::repeatRate);
  d.Member("timing", &LongHoldNote::timing).Required();
  d.Member("children", &LongHoldNote::children).Required();
}

void PlayablePointTapNode::Describe(ClassDescription<PlayablePointTapNode>& d) {
  // This name has the GameEditor part, while the swipe and hold nodes below do not.
  d.Name("Tavrin.Rhythm.GameEditor.PlayablePointTapNode");
  d.Member("note", &PlayablePointTapNode::note).Required();
  d.Member("interruption", &PlayablePointTapNode::interruption);
  // The base comes last because a derived object's own members precede the inherited ones in the
  // stream.
  d.Base<PlayableTrackNode>();
}

void PlayableSwipeNode::Describe(ClassDescription<PlayableSwipeNode>& d) {
  d.Name("Tavrin.Rhythm.PlayableSwipeNode");
  d.Member("note", &PlayableSwipeNode::note).Required();
  d.Member("interruption", &PlayableSwipeNode::interruption);
  d.Base<PlayableTrackNode>();
}

void PlayableLongHoldNode::Describe(ClassDescription<PlayableLongHoldNode>& d) {
  d.Name("Tavrin.Rhythm.PlayableLongHoldNode");
  d.Member("note", &PlayableLongHoldNode::note).Required();
  d.Base<PlayableTrackNode>();
}

// After its subclasses, which it names.
void PlayableTrackNode::Describe(ClassDescription<PlayableTrackNode>& d) {
  d.Name("Tavrin.Rhythm.PlayableTrackNode");
  d.Member("scoreMultiplier", &PlayableTrackNode::scoreMultiplier).Required();
  d.Member("volume", &PlayableTrackNode::volume);
  d.Member("colorTag", &PlayableTrackNode::colorTag);
  d.Member("trackIndex", &PlayableTrackNode::trackIndex);
  d.Member("fromBackground", &PlayableTrackNode::fromBackground);
  // Node lists hold pointers to this base, so the concrete class has to be picked from the
  // stream's class name. A new kind of node must be added here as well as given its own Describe.
  d.Subclasses<PlayablePointTapNode, PlayableSwipeNode, PlayableLongHoldNode>();
}

void Track::Describe(ClassDescription<Track>& d) {
  d.Name("Tavrin.Rhythm.Track");
  d.Member("volume", &Track::volume);
  d.Member("muted", &Track::muted);
}

void MusicTrack::Describe(ClassDescription<MusicTrack>& d) {
  d.Name("Tavrin.Rhythm.MusicTrack");
  d.Member("musicAudioName", &MusicTrack::musicAudioName).Required();
  d.Base<Track>();
}

void EventTrack::Describe(ClassDescription<EventTrack>& d) {
  d.Name("Tavrin.Rhythm.EventTrack");
  d.Member("musicAudioName", &EventTrack::musicAudioName).Required();
  d.Base<Track>();
}

void BackgroundTrack::Describe(ClassDescription<BackgroundTrack>& d) {
  d.Name("Tavrin.Rhythm.BackgroundTrack");
  d.Member("name", &BackgroundTrack::name).Required();
  d.Member("trackColor", &BackgroundTrack::trackColor).Required();
  d.Member("trackNodes", &BackgroundTrack::trackNodes).Required();
  d.Base<Track>();
}

void PlayableTrack::Describe(ClassDescription<PlayableTrack>& d) {
  using C = PlayableTrack;
  d.Name("Tavrin.Rhythm.PlayableTrack");
  d.Member("trackNodes", &C::trackNodes).Required();
  d.Member("keyBinding", &C::keyBinding);
  d.Member("keyBindingClip", &C::keyBindingClip);
  d.Member("recording", &C::recording);
  d.Member("recordingNodes", &C::recordingNodes);
  d.Member("longHoldRecordType", &C::longHoldRecordType);
  d.Member("keyBindingRepeat", &C::keyBindingRepeat);
  d.Member("keyBindingClipRepeat", &C::keyBindingClipRepeat);
  d.Member("keyBindingClipRepeatRate", &C::keyBindingClipRepeatRate);
  d.Member("autoSnap", &C::autoSnap);
  d.Member("showNodeFromBackground", &C::showNodeFromBackground);
  d.Member("playSoundFromBackground", &C::playSoundFromBackground);
  d.Member("index", &C::index).Required();
  d.Base<Track>();
}

void Project::Describe(ClassDescription<Project>& d) {
  using C = Project;
  d.Name("Tavrin.Rhythm.GameEditor.Project");
  d.Member("name", &C::name).Required();
  d.Member("projectPath", &C::projectPath).Required();
  d.Member("author", &C::author).Required();
  d.Member("inTime", &C::inTime).Required();
  d.Member("outTime", &C::outTime).Required();
  d.Member("bpm", &C::bpm).Required();
  d.Member("beatMultiplier", &C::beatMultiplier).Required();
  d.Member("difficulty", &C::difficulty);
  d.Member("previewName", &C::previewName);
  d.Member("divisions", &C::divisions);
  d.Member("quantize", &C::quantize);
  d.Member("audioNames", &C::audioNames).Required();
  d.Member("measureUnit", &C::measureUnit).Required();
  d.Member("showBeatLines", &C::showBeatLines).Required();
  d.Member("snapped", &C::snapped).Required();
  d.Member("toggleBackgroundTracks", &C::toggleBackgroundTracks);
  d.Member("generatedVersion", &C::generatedVersion);
  d.Member("editedVersion", &C::editedVersion);
  d.Member("masterVolume", &C::masterVolume);
  d.Member("consoleLogSystem", &C::consoleLogSystem);
  d.Member("consoleLogErrors", &C::consoleLogErrors);
  d.Member("consoleFullLogs", &C::consoleFullLogs);
  d.Member("pointerPosition", &C::pointerPosition);
  d.Member("viewPosition", &C::viewPosition);
  d.Member("verticalViewPosition", &C::verticalViewPosition);
  d.Member("scale", &C::scale);
  d.Member("testConfig", &C::testConfig);
  d.Member("musicTrack", &C::musicTrack).Required();
  d.Member("backgroundTracks", &C::backgroundTracks);
  d.Member("eventTrack", &C::eventTrack).Required();
  d.Member("playableTracks", &C::playableTracks).Required();
}

// ---- reading and writing ----

platform::StreamResult<std::shared_ptr<Project>> Project::LoadProject(std::span<const uint8_t> bytes) {
  auto read = platform::ReadObject<Project>(bytes);
  if (!read) return platform::StreamResult<std::shared_ptr<Project>>::Failure("chart: " + read.Error());
  // A reference into the object that `read` owns, so the repairs below show in the result returned
  // at the end.
  Project& project = *read.Value();
  // Every lane is walked in play; a lane the stream holds as null leaves no chart to play.
  for (size_t i = 0; i < project.playableTracks.size(); ++i) {
    // This check must precede the repairs, which dereference each lane without testing it.
    if (!project.playableTracks[i]) {
      return platform::StreamResult<std::shared_ptr<Project>>::Failure("chart: lane " + std::to_string(i) +
                                                                       " is missing");
    }
  }
  // A stream's null where play expects an object reads as that object's empty form, so play
  // never meets a null: the default settings, a song without music, a hold without points.
  if (!project.testConfig) project.testConfig = std::make_shared<TestConfiguration>();
  if (!project.musicTrack) project.musicTrack = std::make_shared<MusicTrack>();
  if (!project.eventTrack) project.eventTrack = std::make_shared<EventTrack>();
  auto mendHolds = [](NodeList& nodes) {
    for (auto& node : nodes) {
      // A null node gives a null cast and is passed over, so it stays in its list; GetTrackNodes
      // and GetDisplayingNodesSet leave such nodes out later.
      if (auto* hold = dynamic_cast<PlayableLongHoldNode*>(node.get())) {
        if (!hold->note) hold->note = std::make_shared<LongHoldNote>();
        // Drops null points and keeps the order of the rest. GetTotalLength and
        // GetTotalTransitionPointCount dereference the points unchecked and depend on this.
        std::erase(hold->note->children, nullptr);
      }
    }
  };
  for (auto& lane : project.playableTracks) {
    mendHolds(lane->trackNodes);
    mendHolds(lane->recordingNodes);
  }
  for (auto& background : project.backgroundTracks) {
    // A null background track is kept in the list, so code that walks backgroundTracks has to test
    // each entry, as GetTrackNodes does.
    if (background) mendHolds(background->trackNodes);
  }
  return read;
}

// Writes the graph as it now stands: after a load, the objects that replaced nulls are written,
// not the nulls.
platform::StreamResult<std::vector<uint8_t>> Project::Write() const { return platform::WriteObject(*this); }

// ---- nodes ----

namespace {

// The clip's length in seconds, or -1 when it was not imported. The negative value keeps a missing
// clip apart from an imported one of length 0.
float ClipLength(const ImportedAudios& audios, const std::string& name) {
  const engine::AudioClip* clip = audios.FindImportedAudio(name);
  return clip ? static_cast<float>(clip->Length()) : -1;
}

}  // namespace

// With a timing of 2 and a clip of 0.5 s the range is 2 to 2.5; without the clip it is the single
// point 2.
FloatRange PlayableTrackNode::GetClipTimeRange(const ImportedAudios& audios) const {
  const float timing = GetTiming();
  const float length = ClipLength(audios, GetClipName());
  return length < 0 ? FloatRange(timing) : FloatRange(timing, timing + length);
}

FloatRange PlayableLongHoldNode::GetClipTimeRange(const ImportedAudios& audios) const {
  const float length = ClipLength(audios, note->clipName);
  if (length < 0) return FloatRange(note->timing);
  // For a hold at 10 with a 0.5 s clip and its last point at offset 3, Repeat gives 10 to 13 and
  // PlayOnce 10 to 10.5. A hold whose clip is missing has already returned as a point, even when
  // it repeats.
  const float sounding = note->playingType == Playing::Repeat ? GetTotalLength() : length;
  return FloatRange(note->timing, note->timing + sounding);
}

FloatRange PlayableLongHoldNode::GetSubNodeClipTimeRange(const engine::AudioClip* clip,
                                                         const LongHoldData& point) const {
  // The point is recognised by address, not by value: a copy of one of the hold's points counts as
  // foreign. Pass a reference to the object held in children.
  const bool ours = std::any_of(note->children.begin(), note->children.end(),
                                [&](const auto& child) { return child.get() == &point; });
  if (!ours || !clip) return FloatRange(note->timing);
  // Point offsets count from the hold's start, so a point at offset 1.5 in a hold at 10 with a
  // 0.25 s clip sounds from 11.5 to 11.75.
  const float start = note->timing + point.timingOffset;
  return FloatRange(start, start + static_cast<float>(clip->Length()));
}

// Reads only the last point and so relies on children being in increasing timingOffset; code that
// adds points has to keep that order or the length comes out wrong.
float PlayableLongHoldNode::GetTotalLength() const {
  return note->children.empty() ? 0.0f : note->children.back()->timingOffset;
}

// Adds up the small points between chart points and leaves the chart points themselves out: three
// children with 0, 3 and 2 give 5.
int LongHoldNote::GetTotalTransitionPointCount() const {
  int count = 0;
  for (const auto& child : children) count += child->numberOfPointFromLast;
  return count;
}

std::shared_ptr<PlayablePointTapNode> NewPointTapNode() { return std::make_shared<PlayablePointTapNode>(); }

std::shared_ptr<PlayableSwipeNode> NewSwipeNode() {
  auto node = std::make_shared<PlayableSwipeNode>();
  // The reading default is Undefined. With a direction set, SwipeNote::IsEmpty() is false for this
  // node even while its timing is still -1.
  node->note.direction = SwipeDirection::Negative;
  return node;
}

// The node gets its own LongHoldNote from the member initialiser, so it can be filled at once;
// until it has a timing and a point, its note counts as empty.
std::shared_ptr<PlayableLongHoldNode> NewLongHoldNode() { return std::make_shared<PlayableLongHoldNode>(); }

// ---- tracks ----

double MusicTrack::GetLength(const ImportedAudios& audios) const {
  const engine::AudioClip* clip = musicAudioName.empty() ? nullptr : audios.FindImportedAudio(musicAudioName);
  // Clip lengths are in seconds, hence the factor: 95.5 s gives 95500. A name that matches no
  // imported clip gets the same 30000 as an empty name.
  return clip ? clip->Length() * 1000.0 : 30000.0;
}

// Master 0.5 and track 0.8 give 0.4. The muted flag has no part in it, being for the editor only.
float MusicTrack::GetFinalVolume(const Project& project) const { return project.masterVolume * volume; }

NodeList PlayableTrack::GetTrackNodes(const Project& project) const {
  // A stream's list may hold nulls; play makes a note of every node it is given.
  NodeList nodes;
  nodes.reserve(trackNodes.size());
  // The lane's own nodes are taken whatever their trackIndex says; only background nodes are
  // matched by it. The result is in list order and is not sorted by timing, and recordingNodes are
  // left out.
  for (const auto& node : trackNodes) {
    if (node) nodes.push_back(node);
  }
  for (const auto& background : project.backgroundTracks) {
    if (!background) continue;
    for (const auto& node : background->trackNodes) {
      // Lane 2 takes the background nodes whose trackIndex is 2, which is why index has to equal
      // the lane's position.
      if (node && node->trackIndex == index) nodes.push_back(node);
    }
  }
  return nodes;
}

NodeList PlayableTrack::GetDisplayingNodesSet(const Project& project) const {
  // The set being worked on comes first and opaque; the other follows, faded, unless the lane
  // hides it.
  NodeList played = GetTrackNodes(project);
  // Both references bind to existing lists without copying, so `played` has to remain a named
  // local for as long as they are used.
  const NodeList& first = recording ? recordingNodes : played;
  const NodeList& second = recording ? played : recordingNodes;
  // Nodes are told apart by address. One that is in both sets appears once, in its place in the
  // first set, and stays opaque: with A and B played and B and C recorded, an idle lane shows A, B
  // and a faded C, a recording one B, C and a faded A.
  std::unordered_set<const PlayableTrackNode*> seen;
  NodeList result;
  result.reserve(first.size() + second.size());
  for (const auto& node : first) {
    if (!node || !seen.insert(node.get()).second) continue;
    // The flag sits on the shared node, so this const method still changes the chart's nodes, and
    // a later call overwrites the marks of an earlier one.
    node->transparent = false;
    result.push_back(node);
  }
  // Only the second set is dropped. When the lane is not recording, background nodes still show,
  // because GetTrackNodes has put them in the first.
  if (!showNodeFromBackground) return result;
  for (const auto& node : second) {
    if (!node || !seen.insert(node.get()).second) continue;
    node->transparent = true;
    result.push_back(node);
  }
  return result;
}

// The caller passes the position the lane will have in playableTracks; nothing here adds it to a
// project.
std::shared_ptr<PlayableTrack> NewPlayableTrack(int32_t index) {
  auto track = std::make_shared<PlayableTrack>();
  track->index = index;
  return track;
}

std::shared_ptr<BackgroundTrack> NewBackgroundTrack(std::string name, SerializableColor color) {
  auto track = std::make_shared<BackgroundTrack>();
  track->name = std::move(name);
  track->trackColor = color;
  return track;
}

}  // namespace Tavrin::Rhythm

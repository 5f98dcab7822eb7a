// Charts: the sample streams of an independent writer read into the game's chart classes and dump
// as their JSON, older charts take the version defaults, broken streams are refused whole, and
// the lane operations that play builds on.
#include "rhythm/chart.h"

#include "platform/object_stream/json_equal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace Tavrin::Rhythm;

// Gives an empty vector when the file cannot be opened, so a caller that needs the bytes has to
// check for that itself.
std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/object_stream/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string ReadText(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFile(name);
  return {bytes.begin(), bytes.end()};
}

class SampleChart : public testing::TestWithParam<const char*> {};

// Runs once for each sample name. The chart is compared twice with the same expected JSON: as
// first loaded, and after its own written stream has been loaded again.
TEST_P(SampleChart, ReadsAsItsJsonAndAgainAfterWritingBack) {
  const std::string name = GetParam();
  const std::vector<uint8_t> bytes = ReadFile(name + ".chart");
  ASSERT_FALSE(bytes.empty());
  const std::string expected = ReadText(name + ".json");

  auto project = Project::LoadProject(bytes);
  ASSERT_TRUE(project.Ok()) << project.Error();
  auto dump = platform::DumpObject(*project.Value());
  ASSERT_TRUE(dump.Ok()) << dump.Error();
  // An empty difference means the two JSON texts agree; otherwise the returned text shows up in
  // the failure message.
  EXPECT_EQ(sample::JsonDifference(dump.Value(), expected), "");

  auto written = project.Value()->Write();
  ASSERT_TRUE(written.Ok()) << written.Error();
  auto again = Project::LoadProject(written.Value());
  ASSERT_TRUE(again.Ok()) << again.Error();
  // The rewritten chart is compared by its JSON and not byte by byte, so the game's writer may lay
  // out its stream differently from the sample's.
  EXPECT_EQ(sample::JsonDifference(platform::DumpObject(*again.Value()).Value(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleChart, testing::Values("full", "old", "extra-members"),
                         [](const auto& info) {
                           std::string n = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so extra-members becomes extramembers.
                           std::erase(n, '-');
                           return n;
                         });

TEST(ChartStream, AnOldChartTakesTheVersionDefaults) {
  auto project = Project::LoadProject(ReadFile("old.chart"));
  ASSERT_TRUE(project.Ok()) << project.Error();
  const Project& p = *project.Value();
  EXPECT_EQ(p.difficulty, 1);
  EXPECT_TRUE(p.backgroundTracks.empty());
  ASSERT_TRUE(p.testConfig);
  EXPECT_EQ(p.testConfig->sheetLength, 4);
  EXPECT_EQ(p.testConfig->perfectCheckTiming, 8);
  EXPECT_EQ(p.testConfig->normalCheckTiming, 4);
  EXPECT_EQ(p.testConfig->hitCheckTiming, 2);
  // With no lanes the loop below would check nothing and still pass.
  ASSERT_FALSE(p.playableTracks.empty());
  for (const auto& lane : p.playableTracks) {
    EXPECT_TRUE(lane->showNodeFromBackground);
    EXPECT_TRUE(lane->playSoundFromBackground);
    EXPECT_FALSE(lane->recording);
    EXPECT_TRUE(lane->recordingNodes.empty());
  }
}

TEST(ChartStream, BrokenStreamsAreRefusedWhole) {
  const std::vector<uint8_t> bytes = ReadFile("full.chart");
  // Cut short at several places.
  for (size_t keep : {size_t{0}, size_t{17}, bytes.size() / 3, bytes.size() - 2}) {
    // Takes only the first keep bytes: 0 gives an empty stream, and the last case lacks just the
    // final two bytes.
    auto cut = Project::LoadProject(std::span(bytes).first(keep));
    EXPECT_FALSE(cut.Ok()) << keep;
    EXPECT_FALSE(cut.Error().empty());
  }
  // A save is not a chart.
  EXPECT_FALSE(Project::LoadProject(ReadFile("fresh.sav")).Ok());

  // A chart without a member every chart has.
  auto project = Project::LoadProject(bytes);
  ASSERT_TRUE(project.Ok());
  auto document = platform::ToDocument(*project.Value());
  ASSERT_TRUE(document.Ok());
  // Rename the bpm member in the root's class layout, so the stream lacks it.
  platform::StreamNode* root = document.Value().root.node;
  // The layout is changed as a copy, so any other node that points to the old one keeps its member
  // names.
  platform::ClassLayout layout = *root->layout;
  for (auto& member : layout.memberNames) {
    if (member == "bpm") member = "tempo";
  }
  // The local layout is moved from here, so the root has to point to the one that AddLayout
  // returns.
  root->layout = &document.Value().AddLayout(std::move(layout));
  auto stream = platform::WriteStream(document.Value());
  ASSERT_TRUE(stream.Ok()) << stream.Error();
  auto missing = Project::LoadProject(stream.Value());
  EXPECT_FALSE(missing.Ok());
  // The error has to name the member the chart class looked for, not the unknown one found in its
  // place.
  EXPECT_NE(missing.Error().find("bpm"), std::string::npos) << missing.Error();
}

TEST(ChartStream, NullsWherePlayNeedsObjects) {
  // Streams may hold null in any object slot. Play walks every lane, so a missing lane makes the
  // chart unreadable; elsewhere a null reads as the object's empty form.
  Project project;
  project.playableTracks = {NewPlayableTrack(0)};
  auto hold = NewLongHoldNode();
  // Three nulls go through one write and read: the hold's note here, then the test config and the
  // music track. None of them may stop the chart from loading.
  hold->note = nullptr;
  project.playableTracks[0]->trackNodes = {hold};
  project.testConfig = nullptr;
  project.musicTrack = nullptr;
  auto read = Project::LoadProject(project.Write().Value());
  ASSERT_TRUE(read.Ok()) << read.Error();
  ASSERT_TRUE(read.Value()->testConfig);
  // The same sheet length that an old chart gets, so a null config reads as one with its defaults
  // filled in.
  EXPECT_EQ(read.Value()->testConfig->sheetLength, 4);
  ASSERT_TRUE(read.Value()->musicTrack);
  EXPECT_TRUE(read.Value()->musicTrack->IsEmpty());
  auto* empty = dynamic_cast<PlayableLongHoldNode*>(read.Value()->playableTracks[0]->trackNodes[0].get());
  // Both halves are needed before the lines below: the cast gives null for another kind of node,
  // and the note was written as null.
  ASSERT_TRUE(empty && empty->note);
  EXPECT_TRUE(empty->note->IsEmpty());
  // The empty note has no points, so the hold has no length.
  EXPECT_EQ(empty->GetTotalLength(), 0);

  // Lane 0 is still good, so the null sits at index 1, and the error counts lanes from zero.
  project.playableTracks.push_back(nullptr);
  auto missingLane = Project::LoadProject(project.Write().Value());
  EXPECT_FALSE(missingLane.Ok());
  EXPECT_NE(missingLane.Error().find("lane 1 is missing"), std::string::npos) << missingLane.Error();
}

// A chart of two lanes and a background track, built in code.
struct TwoLanes {
  Project project;
  // own0 and back0 never have their trackIndex set. A new node starts on lane 0, which is why
  // back0 is expected there.
  std::shared_ptr<PlayablePointTapNode> own0 = NewPointTapNode(), own1 = NewPointTapNode();
  std::shared_ptr<PlayablePointTapNode> back1 = NewPointTapNode(), back0 = NewPointTapNode(),
                                        stray = NewPointTapNode();
  std::shared_ptr<PlayableSwipeNode> recorded = NewSwipeNode();

  TwoLanes() {
    for (int i = 0; i < 2; ++i) project.playableTracks.push_back(NewPlayableTrack(i));
    project.playableTracks[0]->trackNodes = {own0, nullptr};  // a stream's list may hold a null
    project.playableTracks[1]->trackNodes = {own1};
    project.playableTracks[0]->recordingNodes = {recorded};
    back1->trackIndex = 1;
    stray->trackIndex = 7;  // names no lane
    auto drums = NewBackgroundTrack("Drums", {});
    // The nodes are mixed on purpose: lane 1's comes first and lane 0's last, with one between
    // them that matches neither, so each lane has to pick by trackIndex.
    drums->trackNodes = {back1, stray, back0};
    project.backgroundTracks = {drums};
  }
};

TEST(ChartLanes, TrackNodesAreTheLanesOwnThenBackgroundNodesOnIt) {
  TwoLanes chart;
  // The null in the lane's list is dropped, and back1 and stray are left out because their
  // trackIndex is not 0.
  EXPECT_EQ(chart.project.playableTracks[0]->GetTrackNodes(chart.project),
            (NodeList{chart.own0, chart.back0}));
  EXPECT_EQ(chart.project.playableTracks[1]->GetTrackNodes(chart.project),
            (NodeList{chart.own1, chart.back1}));
  // The background node of lane 7 is on no lane's list, so it is never played.
}

TEST(ChartLanes, DisplayingSetPutsTheWorkedOnSetFirst) {
  TwoLanes chart;
  PlayableTrack& lane = *chart.project.playableTracks[0];
  // While not recording, the lane's track nodes are worked on and come first, with the recorded
  // ones after them. The call also sets the transparent flag on the nodes themselves, so the flags
  // are checked after it.
  EXPECT_EQ(lane.GetDisplayingNodesSet(chart.project), (NodeList{chart.own0, chart.back0, chart.recorded}));
  EXPECT_FALSE(chart.own0->transparent);
  EXPECT_TRUE(chart.recorded->transparent);

  lane.recording = true;
  EXPECT_EQ(lane.GetDisplayingNodesSet(chart.project), (NodeList{chart.recorded, chart.own0, chart.back0}));
  EXPECT_FALSE(chart.recorded->transparent);
  EXPECT_TRUE(chart.own0->transparent);
  // Addresses are compared because the caller must get the lane's own list; nodes added to a copy
  // would be lost.
  EXPECT_EQ(&lane.GetModifyingNodesSet(), &lane.recordingNodes);

  lane.recording = false;
  // This hides the set that is not being worked on, here the recorded nodes. It does not hide
  // nodes of background tracks: back0 is still expected below.
  lane.showNodeFromBackground = false;
  lane.recordingNodes.push_back(chart.own0);  // also in both sets: never twice
  EXPECT_EQ(lane.GetDisplayingNodesSet(chart.project), (NodeList{chart.own0, chart.back0}));
}

TEST(ChartNodes, ClipRangesAndHoldLengths) {
  ImportedAudios audios;
  // The samples are interleaved, so 48000 floats on two channels are 24000 frames, half a second
  // at 48000 frames a second.
  std::vector<float> half(48000, 0.1f);  // half a second of stereo
  audios.Add(engine::AudioClip::FromSamples("key", half, 2));
  audios.Add(engine::AudioClip::FromSamples("song", std::vector<float>(48000 * 2 * 3, 0.f), 2));

  auto tap = NewPointTapNode();
  tap->note = {"key", 2};
  // The range runs from the note's timing for the clip's length: 2 + 0.5 = 2.5.
  EXPECT_EQ(tap->GetClipTimeRange(audios), Tavrin::FloatRange(2, 2.5f));
  tap->note.clipName = "gone";
  // Without its clip the note has no known length, so only its start is given.
  EXPECT_EQ(tap->GetClipTimeRange(audios), Tavrin::FloatRange(2));

  auto hold = NewLongHoldNode();
  hold->note->clipName = "key";
  hold->note->timing = 1;
  // Offsets count from the hold's start and not from the point before, so these two points lie at
  // 1.5 and 4 seconds for a hold at 1.
  for (float offset : {0.5f, 3.0f}) {
    auto point = std::make_shared<LongHoldData>();
    point->timingOffset = offset;
    point->numberOfPointFromLast = 2;
    hold->note->children.push_back(point);
  }
  // The length is the last point's offset, 3, not the sum of 3.5. Transition points do add up: 2 +
  // 2 = 4.
  EXPECT_EQ(hold->GetTotalLength(), 3);
  EXPECT_EQ(hold->note->GetTotalTransitionPointCount(), 4);
  // Played once, the hold sounds for its half-second clip, from 1 to 1.5. Set to repeat, it sounds
  // for its whole length, from 1 to 1 + 3 = 4.
  EXPECT_EQ(hold->GetClipTimeRange(audios), Tavrin::FloatRange(1, 1.5f));
  hold->note->playingType = Playing::Repeat;
  EXPECT_EQ(hold->GetClipTimeRange(audios), Tavrin::FloatRange(1, 4));
  const engine::AudioClip* key = audios.FindImportedAudio("key");
  // The second point starts at 1 + 3 = 4 and its clip lasts half a second.
  EXPECT_EQ(hold->GetSubNodeClipTimeRange(key, *hold->note->children[1]), Tavrin::FloatRange(4, 4.5f));
  LongHoldData foreign;
  // A point that is not among the hold's children falls back to the hold's own start with no
  // length.
  EXPECT_EQ(hold->GetSubNodeClipTimeRange(key, foreign), Tavrin::FloatRange(1));

  MusicTrack music;
  // With no audio named the length is a fixed 30000. The three-second song below gives 3000, so
  // lengths here are in milliseconds.
  EXPECT_EQ(music.GetLength(audios), 30000);
  music.musicAudioName = "song";
  EXPECT_EQ(music.GetLength(audios), 3000);
  Project project;
  project.masterVolume = 0.5f;
  music.volume = 0.5f;
  // The track's volume is scaled by the project's: 0.5 * 0.5. These values are exact in binary, so
  // comparing for equality is sound.
  EXPECT_EQ(music.GetFinalVolume(project), 0.25f);

  EXPECT_EQ(NewSwipeNode()->note.direction, SwipeDirection::Negative);
  EXPECT_TRUE(PointTapNote::GetEmptyNote().IsEmpty());
  EXPECT_TRUE(SwipeNote::GetEmptyNote().IsEmpty());
  EXPECT_TRUE(LongHoldNote::GetEmptyNote().IsEmpty());
}

}  // namespace

// Judgement through real touches: a table of timed touches on runtime notes shows the edges of
// each window, swipes, moving holds and the latency setting.
#include "rhythm/runtime/note_judge.h"

#include "engine/input/input.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavrin::Rhythm;
using Runtime::RuntimeNote;
using Runtime::RuntimeSubLongHoldData;
using Runtime::Timeline;

// Times are multiples of 1/64 s, so every sum below is exact in floats. At 120 bpm the windows
// are 1/16 s (Perfect), 1/8 s (Normal) and 1/4 s (hit).
constexpr float kFrame = 1.0f / 64;
constexpr float kInLength = 4;
constexpr float kNoteTime = 2;
constexpr float kLaneWidth = 480;

float LaneX(float lane) { return kLaneWidth * lane + kLaneWidth / 2; }

struct Recorder final : JudgementListener {
  std::vector<std::string> seen;
  void OnJudged(Judgement judgement, RuntimeNote&, RuntimeSubLongHoldData* point) override {
    static const char* names[] = {"Perfect", "Normal", "Poor", "Miss"};
    seen.push_back(std::string(names[static_cast<int>(judgement)]) + (point ? " point" : ""));
  }
};

// A touch action at a song time relative to the note: down, move or up at a lane position.
struct Touch {
  float at;
  enum Action { Down, Move, Up } action;
  float lane;
  int finger = 0;
};

enum class NoteKind { Tap, SwipeLeft, SwipeRight, Hold, TwoTaps };

struct Case {
  const char* name;
  NoteKind kind;
  std::vector<Touch> touches;
  std::vector<std::string> expected;
  float latency = 0;  // ms
  int difficulty = 1;
};

std::shared_ptr<PlayableTrackNode> MakeNote(NoteKind kind, float timing) {
  switch (kind) {
    case NoteKind::Tap:
    case NoteKind::TwoTaps: {
      auto tap = NewPointTapNode();
      tap->note.timing = timing;
      tap->trackIndex = 1;
      return tap;
    }
    case NoteKind::SwipeLeft:
    case NoteKind::SwipeRight: {
      auto swipe = NewSwipeNode();
      swipe->note.timing = timing;
      swipe->note.direction =
          kind == NoteKind::SwipeLeft ? SwipeDirection::Negative : SwipeDirection::Positive;
      swipe->trackIndex = 1;
      return swipe;
    }
    case NoteKind::Hold: {
      // From lane 1 over to lane 2 in half a second, with a small point half way, then a
      // second chart point on lane 2 half a second later.
      auto hold = NewLongHoldNode();
      hold->note->timing = timing;
      hold->trackIndex = 1;
      auto moving = std::make_shared<LongHoldData>();
      moving->onTrack = 2;
      moving->timingOffset = 0.5f;
      moving->numberOfPointFromLast = 1;
      auto staying = std::make_shared<LongHoldData>();
      staying->onTrack = 2;
      staying->timingOffset = 1.0f;
      hold->note->children = {moving, staying};
      return hold;
    }
  }
  return nullptr;
}

// A finger that slides from one lane to another over a time, a move a frame.
std::vector<Touch> Slide(float from, float to, float fromLane, float toLane, int finger = 0) {
  std::vector<Touch> moves;
  for (float t = from + kFrame; t <= to; t += kFrame) {
    const float f = (t - from) / (to - from);
    moves.push_back({t, Touch::Move, fromLane + (toLane - fromLane) * f, finger});
  }
  return moves;
}

class JudgementTable : public testing_support::WorldFixture, public testing::WithParamInterface<Case> {
 protected:
  JudgementTable() {
    for (int i = 0; i < 4; ++i) project.playableTracks.push_back(NewPlayableTrack(i));
    project.bpm = 120;
  }

  // Plays frames from half a second before the note to two seconds after it.
  void Play(const Case& c) {
    project.difficulty = c.difficulty;
    const NoteKind kind = c.kind;
    project.playableTracks[1]->trackNodes.push_back(MakeNote(kind, kNoteTime));
    if (kind == NoteKind::TwoTaps)
      project.playableTracks[1]->trackNodes.push_back(MakeNote(kind, kNoteTime + 0.125f));
    for (const auto& node : project.playableTracks[1]->trackNodes) {
      notes.push_back(std::make_unique<RuntimeNote>(node, 1));
    }
    NoteJudge judge(project, recorder);
    for (auto& lane : judge.inputs.mobileInputs) {
      const float left = kLaneWidth * static_cast<float>(lane.index);
      lane.laneRect = {{left, 0}, {left + kLaneWidth, 1080}};
      lane.holdDragArea = {{0, 0}, {1920, 1080}};
      lane.screenPosX = LaneX(static_cast<float>(lane.index));
    }
    judge.latency = c.latency;
    for (auto& note : notes) judge.activeNotes.push_back(note.get());
    judge.SetTimeline(&timeline);

    for (float s = kNoteTime - 0.5f; s <= kNoteTime + 2; s += kFrame) {
      for (const Touch& touch : c.touches) {
        if (touch.at + kNoteTime != s) continue;
        const glm::vec2 at{LaneX(touch.lane), 500};
        if (touch.action == Touch::Down) engine::Input::PointerDown(touch.finger, at);
        if (touch.action == Touch::Move) engine::Input::PointerMove(touch.finger, at);
        if (touch.action == Touch::Up) engine::Input::PointerUp(touch.finger, at);
      }
      Step(kFrame);
      timeline.SetTime(kInLength + s);
      judge.ReadInputs(false);
      judge.CheckHit();
    }
  }

  Project project;
  Timeline timeline{kInLength, 10, 2};
  std::vector<std::unique_ptr<RuntimeNote>> notes;
  Recorder recorder;
};

TEST_P(JudgementTable, TouchesGiveTheirJudgements) {
  Play(GetParam());
  EXPECT_EQ(recorder.seen, GetParam().expected);
  for (const auto& note : notes) EXPECT_TRUE(note->AllDone()) << "every note ends judged or missed";
}

std::vector<Touch> Then(std::vector<Touch> a, const std::vector<Touch>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Touch> TapAt(float at, float lane = 1) {
  return {{at, Touch::Down, lane}, {at + kFrame, Touch::Up, lane}};
}

// Moves the finger by a frame's worth in one direction after it touched down.
std::vector<Touch> SwipeAt(float at, float direction) {
  return {
      {at - kFrame, Touch::Down, 1}, {at, Touch::Move, 1 + 0.1f * direction}, {at + kFrame, Touch::Up, 1}};
}

INSTANTIATE_TEST_SUITE_P(
    Windows, JudgementTable,
    testing::Values(
        Case{"TapOnTime", NoteKind::Tap, TapAt(0), {"Perfect"}},
        Case{"TapAtPerfectEarlyEdge", NoteKind::Tap, TapAt(-0.0625f), {"Perfect"}},
        Case{"TapAtPerfectLateEdge", NoteKind::Tap, TapAt(0.0625f), {"Perfect"}},
        Case{"TapJustOutsidePerfect", NoteKind::Tap, TapAt(0.078125f), {"Normal"}},
        Case{"TapAtNormalEarlyEdge", NoteKind::Tap, TapAt(-0.125f), {"Normal"}},
        Case{"TapAtNormalLateEdge", NoteKind::Tap, TapAt(0.125f), {"Normal"}},
        Case{"TapInHitWindowOnlyIsPoor", NoteKind::Tap, TapAt(-0.1875f), {"Poor"}},
        Case{"TapAtHitWindowEdgeIsPoor", NoteKind::Tap, TapAt(-0.25f), {"Poor"}},
        Case{"TapBeforeHitWindowIsIgnored", NoteKind::Tap, TapAt(-0.3125f), {"Miss"}},
        Case{"TapInAnotherLaneIsIgnored", NoteKind::Tap, TapAt(0, 2), {"Miss"}},
        Case{"NoTouchIsMissed", NoteKind::Tap, {}, {"Miss"}},
        Case{"LatencyShiftsTheWindowsLater", NoteKind::Tap, TapAt(0.125f), {"Perfect"}, 125},
        Case{"LatencyMakesOnTimeNormal", NoteKind::Tap, TapAt(0), {"Normal"}, 125},
        Case{"NegativeLatencyShiftsEarlier", NoteKind::Tap, TapAt(-0.125f), {"Perfect"}, -125},
        Case{"TwoNotesTheEarlierFirst",
             NoteKind::TwoTaps,
             Then(TapAt(0.0625f), TapAt(0.125f)),
             {"Perfect", "Perfect"}},
        Case{"SwipeLeftOnTime", NoteKind::SwipeLeft, SwipeAt(0, -1), {"Perfect"}},
        Case{"SwipeLeftLate", NoteKind::SwipeLeft, SwipeAt(0.109375f, -1), {"Normal"}},
        Case{"SwipeRightOnTime", NoteKind::SwipeRight, SwipeAt(0, 1), {"Perfect"}},
        Case{"SwipeTheWrongWayIsIgnored", NoteKind::SwipeLeft, SwipeAt(0, 1), {"Miss"}},
        Case{"TapOnASwipeIsIgnored", NoteKind::SwipeRight, TapAt(0), {"Miss"}},
        Case{"HoldFollowedToTheEnd",
             NoteKind::Hold,
             Then(Then({{0, Touch::Down, 1}}, Slide(0, 0.5f, 1, 2)), {{1.125f, Touch::Up, 2}}),
             {"Perfect", "Perfect point", "Perfect point", "Perfect point"}},
        Case{"HoldStartedLateIsNormal",
             NoteKind::Hold,
             Then(Then({{0.09375f, Touch::Down, 1}}, Slide(0.09375f, 0.5f, 1, 2)), {{1.125f, Touch::Up, 2}}),
             {"Normal", "Perfect point", "Perfect point", "Perfect point"}},
        // A finger that stays a quarter lane off the start lane: within an easy chart's
        // tolerance of the whole path, but too far from the lane it moves to on a hard one.
        Case{"HoldOffItsPathIsLostOnAHardChart",
             NoteKind::Hold,
             {{0, Touch::Down, 1.25f}, {1.125f, Touch::Up, 1.25f}},
             {"Perfect", "Perfect point", "Poor point"},
             0,
             3},
        Case{"HoldOffItsPathIsFollowedOnAnEasyChart",
             NoteKind::Hold,
             {{0, Touch::Down, 1.25f}, {1.125f, Touch::Up, 1.25f}},
             {"Perfect", "Perfect point", "Perfect point", "Perfect point"}},
        Case{"HoldLeftEarlyIsLost",
             NoteKind::Hold,
             Then(Then({{0, Touch::Down, 1}}, Slide(0, 0.25f, 1, 1.5f)), {{0.25f, Touch::Up, 1.5f}}),
             {"Perfect", "Perfect point", "Poor point"}},
        Case{"HoldNeverTouchedIsLostWhole", NoteKind::Hold, {}, {"Poor"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(JudgementTable, ASecondFingerAtALanesEdgeNeverJudgesARunningHoldAgain) {
  // The first finger starts the hold at the lane's edge, so the lane keeps the hold as its
  // current note; a second finger touches down at the same edge while the hold runs and takes
  // the hold over to its end.
  const float edge = 1.45f;
  Case c{"",
         NoteKind::Hold,
         Then(Then({{0, Touch::Down, edge, 0}, {0.25f, Touch::Down, edge, 1}, {0.3125f, Touch::Up, edge, 0}},
                   Slide(0.375f, 0.5f, edge, 2, 1)),
              {{1.125f, Touch::Up, 2, 1}}),
         {}};
  Play(c);
  EXPECT_EQ(recorder.seen,
            (std::vector<std::string>{"Perfect", "Perfect point", "Perfect point", "Perfect point"}));
}

TEST_F(JudgementTable, FindTouchGivesTheFingerOrAnEmptyTouch) {
  engine::Input::PointerDown(3, {100, 200});
  Step(kFrame);
  EXPECT_EQ(NoteJudge::FindTouch(3).position, glm::vec2(100, 200));
  EXPECT_EQ(NoteJudge::FindTouch(4).id, -1);
}

TEST(RuntimeNotes, HoldsExpandIntoPointsAlongTheirPath) {
  auto node = std::static_pointer_cast<PlayableLongHoldNode>(MakeNote(NoteKind::Hold, 2));
  RuntimeNote hold(node, 1);
  ASSERT_EQ(hold.longHoldData.size(), 3u);
  EXPECT_FLOAT_EQ(hold.longHoldData[0].posX, 1.5f);
  EXPECT_FLOAT_EQ(hold.longHoldData[0].timing, 2.25f);
  EXPECT_FALSE(hold.longHoldData[0].isBig);
  EXPECT_TRUE(hold.longHoldData[1].isBig);
  EXPECT_FALSE(hold.longHoldData[1].isLastOne);
  EXPECT_TRUE(hold.longHoldData[2].isLastOne);
  EXPECT_EQ(hold.longHoldData[2].referenceLongHoldData, node->note->children[1].get());
  EXPECT_EQ(hold.longHoldData[2].referenceNote, &hold);

  EXPECT_EQ(hold.EvaluateCurrentTrack(-1), 1) << "before the start: the start lane";
  EXPECT_EQ(hold.EvaluateCurrentTrack(0.25f), 1.5f);
  EXPECT_EQ(hold.EvaluateCurrentTrack(0.75f), 2);
  EXPECT_EQ(hold.EvaluateCurrentTrack(5), 2) << "beyond the last point: its lane";

  hold.Done();
  EXPECT_FALSE(hold.AllDone());
  hold.Done(true);
  EXPECT_TRUE(hold.AllDone());
}

TEST(LaneInputsTest, HoldValueBetweenLaneCentres) {
  LaneInputs lanes;
  for (int i = 0; i < 4; ++i) {
    lanes.mobileInputs.emplace_back(i);
    lanes.mobileInputs.back().screenPosX = LaneX(static_cast<float>(i));
  }
  EXPECT_EQ(lanes.FindHoldValueAmongInput(0), 0) << "left of lane 0";
  EXPECT_EQ(lanes.FindHoldValueAmongInput(LaneX(1)), 1);
  EXPECT_EQ(lanes.FindHoldValueAmongInput(LaneX(1.25f)), 1.25f);
  EXPECT_EQ(lanes.FindHoldValueAmongInput(1919), 3) << "right of the last lane";
}

}  // namespace

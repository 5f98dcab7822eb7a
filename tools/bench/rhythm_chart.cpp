// The rhythm game: reading a chart as a song's start does, and one frame of play's logic (touches
// read, judgement, the clock) on a dense chart, as the frame step runs it.
#include "engine/input/input.h"
#include "rhythm/chart.h"
#include "rhythm/runtime/note_judge.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Tavrin::Rhythm;

// `count` nodes over four lanes at `perSecond`, every fifth a moving hold with small points,
// every seventh a swipe, the rest taps; each with a keysound.
std::shared_ptr<Project> DenseChart(int count, float perSecond) {
  auto project = std::make_shared<Project>();
  project->name = "Dense";
  project->bpm = 180;
  project->musicTrack->musicAudioName = "song";
  for (int lane = 0; lane < 4; ++lane) project->playableTracks.push_back(NewPlayableTrack(lane));
  for (int i = 0; i < count; ++i) {
    const int lane = i % 4;
    const float timing = 4 + static_cast<float>(i) / perSecond;
    std::shared_ptr<PlayableTrackNode> node;
    if (i % 5 == 0) {
      auto hold = NewLongHoldNode();
      hold->note->timing = timing;
      hold->note->clipName = "hold";
      for (int p = 1; p <= 3; ++p) {
        auto point = std::make_shared<LongHoldData>();
        point->timingOffset = 0.25f * static_cast<float>(p);
        point->onTrack = (lane + p) % 4;
        point->numberOfPointFromLast = 2;
        hold->note->children.push_back(point);
      }
      node = hold;
    } else if (i % 7 == 0) {
      auto swipe = NewSwipeNode();
      swipe->note = {"swipe", timing, i % 2 ? SwipeDirection::Negative : SwipeDirection::Positive};
      node = swipe;
    } else {
      auto tap = NewPointTapNode();
      tap->note = {"tap", timing};
      node = tap;
    }
    node->trackIndex = lane;
    project->playableTracks[static_cast<size_t>(lane)]->trackNodes.push_back(node);
  }
  return project;
}

void ChartDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = DenseChart(600, 8)->Write().Value();
  for (auto _ : state) {
    auto project = Project::LoadProject(bytes);
    benchmark::DoNotOptimize(project);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ChartDecode)->Unit(benchmark::kMicrosecond);

struct Quiet final : JudgementListener {
  int judged = 0;
  void OnJudged(Judgement, Runtime::RuntimeNote&, Runtime::RuntimeSubLongHoldData*) override { ++judged; }
};

// A chart of sixteen notes a second (the densest shipped chart has two), with two fingers on the
// lanes: each frame the views' list of notes in sight is brought up to date, the lanes read their
// touches, judgement runs and the Timeline moves on.
void RhythmFrameLogic(benchmark::State& state) {
  const std::shared_ptr<Project> project = DenseChart(1600, 16);
  Quiet listener;
  std::vector<std::unique_ptr<Runtime::RuntimeNote>> notes;
  auto timeline = std::make_unique<Runtime::Timeline>(4.0f, 110.0f, 2.0f);
  NoteJudge judge(*project, listener);
  for (auto& lane : judge.inputs.mobileInputs) {
    const float left = 480.0f * static_cast<float>(lane.index);
    lane.laneRect = {{left, 0}, {left + 480, 1080}};
    lane.holdDragArea = {{0, 0}, {1920, 1080}};
    lane.screenPosX = left + 240;
  }
  judge.SetTimeline(timeline.get());
  auto restart = [&] {
    notes.clear();
    for (const auto& lane : project->playableTracks) {
      for (const auto& node : lane->GetTrackNodes(*project)) {
        notes.push_back(std::make_unique<Runtime::RuntimeNote>(node, lane->index));
      }
    }
    timeline->SetTime(0);
  };
  restart();
  engine::Input::Reset();
  engine::Input::PointerDown(0, {720, 400});
  engine::Input::PointerDown(1, {1200, 400});
  float x = 720;
  for (auto _ : state) {
    if (timeline->CurrentTime() >= timeline->GetTotalTime()) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    x = x > 1800 ? 200 : x + 7;
    engine::Input::PointerMove(0, {x, 400});
    engine::Input::BeginFrame();
    const float s = timeline->GetCurrentSongTime(true);
    judge.activeNotes.clear();
    for (auto& note : notes) {
      const float t = note->Timing();
      if (!note->AllDone() && t <= s + 4 && t >= s - 2) judge.activeNotes.push_back(note.get());
    }
    judge.ReadInputs(false);
    judge.CheckHit();
    timeline->SetTime(timeline->CurrentTime() + 1.0f / 60);
    benchmark::DoNotOptimize(listener.judged);
  }
  state.counters["notes"] = static_cast<double>(notes.size());
}
BENCHMARK(RhythmFrameLogic)->Name("RhythmFrame/logic")->Unit(benchmark::kMillisecond);

}  // namespace

// The shipped charts of every song: each is read as the bake reads it, checked against the rules
// of a chart for play, and played through the real judgement core by one simulated finger, which
// must get every note Perfect; a finger that does nothing gets nothing. The song headers' difficulty
// numbers must follow the charts' density, and the baked song packages must hold the charts as
// their texts say.
//
// The one-finger rule: the chart's notes, all lanes together in time order, never overlap (no
// note starts while a hold runs, no two notes share a time), and from the end of one note (a tap's
// or swipe's time, a hold's last point) to the next note's time there are at least 0.18 s, and
// 0.06 s more for every lane the finger crosses. A hold moves at most four lanes a second.
#include "rhythm/chart_text.h"
#include "rhythm/runtime/note_judge.h"

#include "engine/assets/asset_package.h"
#include "engine/input/input.h"
#include "support/song_packages.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Tavrin::Rhythm;
using Runtime::RuntimeNote;
using Runtime::RuntimeSubLongHoldData;
using Runtime::Timeline;

const fs::path kSongs = testing_support::ContentFolder() / "songs";
constexpr float kMinGap = 0.18f;
constexpr float kLaneTravel = 0.06f;
constexpr float kHoldSpeed = 4;  // lanes a second
constexpr float kFrame = 1.0f / 60;
constexpr float kLaneWidth = 480;

float LaneX(float lane) { return kLaneWidth * lane + kLaneWidth / 2; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ChartFile {
  std::string song;
  std::string file;
  fs::path Path() const { return kSongs / song / file; }
};

void PrintTo(const ChartFile& c, std::ostream* os) { *os << c.song << "/" << c.file; }

// Both charts of every song of the pricing table, the Easy one first.
std::vector<ChartFile> AllCharts() {
  std::vector<ChartFile> charts;
  for (const std::string& song : testing_support::SongIds())
    for (const char* file : {"Project_Easy.rhythm", "Project_Hard.rhythm"}) charts.push_back({song, file});
  return charts;
}

// A note as the finger meets it: where and when it starts, and where and when it ends.
struct Reach {
  float start, end;
  float startLane, endLane;
  std::string what;
};

std::vector<std::unique_ptr<RuntimeNote>> RuntimeNotes(const Project& project) {
  std::vector<std::unique_ptr<RuntimeNote>> notes;
  for (const auto& lane : project.playableTracks)
    for (const auto& node : lane->GetTrackNodes(project))
      notes.push_back(std::make_unique<RuntimeNote>(node, lane->index));
  // In time order, lane by lane at one time (the order play meets them in).
  std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
    return std::pair(a->Timing(), a->track) < std::pair(b->Timing(), b->track);
  });
  return notes;
}

float HoldLength(const RuntimeNote& note) { return note.Hold()->GetTotalLength(); }

// Every judgement the chart can give: a tap or swipe one, a hold its start and each of its points.
size_t MaxCombo(const std::vector<std::unique_ptr<RuntimeNote>>& notes) {
  size_t combo = 0;
  for (const auto& note : notes) combo += 1 + note->longHoldData.size();
  return combo;
}

class SongCharts : public testing::TestWithParam<ChartFile> {};

TEST_P(SongCharts, FollowTheRulesOfAChartForPlay) {
  const ChartFile& c = GetParam();
  auto parsed = ParseChartText(ReadText(c.Path()));
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  const Project& chart = *parsed.Value();
  const float sheetLength = chart.testConfig->sheetLength;

  EXPECT_EQ(chart.musicTrack->musicAudioName, "music");
  EXPECT_EQ(chart.difficulty, c.file == "Project_Easy.rhythm" ? 1 : 3);
  ASSERT_GE(chart.playableTracks.size(), 2u);
  ASSERT_LE(chart.playableTracks.size(), 4u);

  const int lanes = static_cast<int>(chart.playableTracks.size());
  EXPECT_TRUE(chart.backgroundTracks.empty()) << "every note is on its own lane";
  std::set<std::string> kinds;
  for (int position = 0; position < lanes; ++position) {
    const auto& lane = chart.playableTracks[static_cast<size_t>(position)];
    EXPECT_EQ(lane->index, position);
    float last = -1;
    for (const auto& node : lane->trackNodes) {
      const float t = node->GetTiming();
      EXPECT_EQ(node->trackIndex, lane->index) << "the note at " << t << " belongs to another lane";
      EXPECT_GT(t, sheetLength) << "a note at " << t << " lies in the first visible span";
      EXPECT_GE(t, last) << "lane " << lane->index << " out of time order at " << t;
      last = t;
      const std::string clip = node->GetClipName();
      EXPECT_TRUE(fs::exists(kSongs / c.song / "keys" / (clip + ".score"))) << "no keysound " << clip;
      const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(node.get());
      if (!hold) continue;
      // A hold's points go forward on the lanes there are, its small points no closer than a
      // tenth of a second, so that each can be seen and followed.
      ASSERT_FALSE(hold->note->children.empty()) << "the hold at " << t << " has no points";
      float from = 0;
      for (const auto& point : hold->note->children) {
        EXPECT_GE(point->onTrack, 0) << "the hold at " << t << " leaves the lanes";
        EXPECT_LT(point->onTrack, lanes) << "the hold at " << t << " leaves the lanes";
        EXPECT_GE(point->numberOfPointFromLast, 0);
        EXPECT_GE(point->timingOffset - from,
                  0.1f * static_cast<float>(point->numberOfPointFromLast + 1) - 1e-4f)
            << "the hold at " << t << " has its points too close together";
        from = point->timingOffset;
      }
    }
  }

  auto notes = RuntimeNotes(chart);
  std::vector<Reach> reaches;
  for (const auto& note : notes) {
    const float t = note->Timing();
    const float lane = static_cast<float>(note->track);
    if (!note->IsLongHold()) {
      kinds.insert(note->IsPointTap() ? "tap" : note->IsSwipeLeft() ? "swipe left" : "swipe right");
      reaches.push_back({t, t, lane, lane, "note at " + std::to_string(t)});
      continue;
    }
    bool moves = false;
    float at = t, from = lane;
    for (const auto& point : note->longHoldData) {
      if (!point.isBig) continue;
      EXPECT_LE(std::abs(point.posX - from), kHoldSpeed * (point.timing - at) + 1e-4f)
          << "the hold at " << t << " moves faster than a finger follows";
      moves = moves || point.posX != lane;
      at = point.timing;
      from = point.posX;
    }
    if (moves) kinds.insert("moving hold");
    reaches.push_back(
        {t, t + HoldLength(*note), lane, note->longHoldData.back().posX, "hold at " + std::to_string(t)});
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"tap", "swipe left", "swipe right", "moving hold"}));

  for (size_t i = 1; i < reaches.size(); ++i) {
    const Reach& a = reaches[i - 1];
    const Reach& b = reaches[i];
    const float needed = kMinGap + kLaneTravel * std::abs(b.startLane - a.endLane);
    EXPECT_GE(b.start - a.end, needed - 1e-4f) << a.what << " leaves too little time for the " << b.what;
  }
}

// One finger plays the chart as written: it touches down on each note's time, swipes by a tenth
// of a lane, slides along each hold's path a frame at a time and lifts after its last point.
class OneFinger : public testing_support::WorldFixture, public JudgementListener {
 protected:
  void OnJudged(Judgement judgement, RuntimeNote&, RuntimeSubLongHoldData*) override {
    ++counts[static_cast<int>(judgement)];
  }

  struct Action {
    enum Kind { Down, Move, Up } kind;
    float lane;
  };

  // The finger's actions by frame, frame 0 at song time 0.
  std::multimap<int, Action> Plan(const std::vector<std::unique_ptr<RuntimeNote>>& notes) {
    std::multimap<int, Action> plan;
    auto frameOf = [](float t) { return static_cast<int>(std::lround(t / kFrame)); };
    for (const auto& note : notes) {
      const float lane = static_cast<float>(note->track);
      const int at = frameOf(note->Timing());
      if (note->IsPointTap()) {
        plan.insert({at, {Action::Down, lane}});
        plan.insert({at + 1, {Action::Up, lane}});
      } else if (note->IsSwipe()) {
        plan.insert({at - 1, {Action::Down, lane}});
        plan.insert({at, {Action::Move, lane + (note->IsSwipeLeft() ? -0.1f : 0.1f)}});
        plan.insert({at + 1, {Action::Up, lane}});
      } else {
        plan.insert({at, {Action::Down, lane}});
        const int end = static_cast<int>(std::ceil((note->Timing() + HoldLength(*note)) / kFrame));
        for (int f = at + 1; f <= end; ++f)
          plan.insert(
              {f,
               {Action::Move, note->EvaluateCurrentTrack(static_cast<float>(f) * kFrame - note->Timing())}});
        plan.insert({end + 1, {Action::Up, note->longHoldData.back().posX}});
      }
    }
    return plan;
  }

  // Plays from the song's start to two seconds after its last note; the notes get their views as
  // the play scene gives them (when they come within the sheet length) and lose them when judged.
  void Play(const Project& chart, std::vector<std::unique_ptr<RuntimeNote>>& notes, bool touch) {
    float last = 0;
    for (const auto& note : notes)
      last = std::max(last, note->Timing() + (note->IsLongHold() ? HoldLength(*note) : 0));
    const float inLength = chart.testConfig->sheetLength;
    Timeline timeline(inLength, last + 2, 2);
    NoteJudge judge(chart, *this);
    for (auto& lane : judge.inputs.mobileInputs) {
      const float left = kLaneWidth * static_cast<float>(lane.index);
      lane.laneRect = {{left, 0}, {left + kLaneWidth, 1080}};
      lane.holdDragArea = {{0, 0}, {kLaneWidth * static_cast<float>(judge.inputs.mobileInputs.size()), 1080}};
      lane.screenPosX = LaneX(static_cast<float>(lane.index));
    }
    judge.SetTimeline(&timeline);
    const auto plan = touch ? Plan(notes) : std::multimap<int, Action>{};
    const int frames = static_cast<int>((last + 2) / kFrame);
    for (int f = 0; f <= frames; ++f) {
      const float s = static_cast<float>(f) * kFrame;
      auto [from, to] = plan.equal_range(f);
      for (auto it = from; it != to; ++it) {
        const glm::vec2 at{LaneX(it->second.lane), 500};
        if (it->second.kind == Action::Down) engine::Input::PointerDown(0, at);
        if (it->second.kind == Action::Move) engine::Input::PointerMove(0, at);
        if (it->second.kind == Action::Up) engine::Input::PointerUp(0, at);
      }
      Step(kFrame);
      timeline.SetTime(inLength + s);
      std::erase_if(judge.activeNotes,
                    [](RuntimeNote* note) { return note->IsLongHold() ? note->AllDone() : note->done; });
      for (auto& note : notes) {
        const bool shown = std::find(judge.activeNotes.begin(), judge.activeNotes.end(), note.get()) !=
                           judge.activeNotes.end();
        if (!shown && !note->done && note->Timing() <= s + inLength) judge.activeNotes.push_back(note.get());
      }
      judge.ReadInputs(false);
      judge.CheckHit();
    }
    for (const auto& note : notes)
      EXPECT_TRUE(note->AllDone()) << "the note at " << note->Timing() << " was never judged";
  }

  int counts[4] = {};
};

class OneFingerPlays : public OneFinger, public testing::WithParamInterface<ChartFile> {};

TEST_P(OneFingerPlays, EveryNotePerfectOrNothingWithoutAFinger) {
  auto parsed = ParseChartText(ReadText(GetParam().Path()));
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  const Project& chart = *parsed.Value();

  auto notes = RuntimeNotes(chart);
  Play(chart, notes, true);
  EXPECT_EQ(counts[static_cast<int>(Judgement::Perfect)], static_cast<int>(MaxCombo(notes)));
  EXPECT_EQ(counts[static_cast<int>(Judgement::Normal)], 0);
  EXPECT_EQ(counts[static_cast<int>(Judgement::Poor)], 0);
  EXPECT_EQ(counts[static_cast<int>(Judgement::Miss)], 0);

  std::fill(std::begin(counts), std::end(counts), 0);
  auto untouched = RuntimeNotes(chart);
  Play(chart, untouched, false);
  EXPECT_EQ(counts[static_cast<int>(Judgement::Perfect)] + counts[static_cast<int>(Judgement::Normal)], 0);
}

std::string ChartName(const testing::TestParamInfo<ChartFile>& info) {
  return info.param.song + (info.param.file == "Project_Easy.rhythm" ? "_Easy" : "_Hard");
}

INSTANTIATE_TEST_SUITE_P(Shipped, SongCharts, testing::ValuesIn(AllCharts()), ChartName);
INSTANTIATE_TEST_SUITE_P(Shipped, OneFingerPlays, testing::ValuesIn(AllCharts()), ChartName);

// Notes a second, from the chart's first note to the end of its last.
double Density(const Project& chart) {
  auto notes = RuntimeNotes(chart);
  if (notes.empty()) return 0;
  float end = 0;
  for (const auto& note : notes)
    end = std::max(end, note->Timing() + (note->IsLongHold() ? HoldLength(*note) : 0));
  return static_cast<double>(notes.size()) / (end - notes.front()->Timing());
}

// The header's two numbers (easy, hard) tell the charts' density: a denser chart never has a smaller
// number, and each song's Hard chart has at least half as many notes a second again as its Easy.
TEST(SongChartsList, TheHeadersDifficultyFollowsHowDenseTheChartsAre) {
  struct Rated {
    std::string chart;
    double density;
    int number;
  };
  std::vector<Rated> rated;
  for (const ChartFile& c : AllCharts()) {
    std::istringstream meta(ReadText(kSongs / c.song / "header" / "meta.txt"));
    std::string id, author;
    int easy = 0, hard = 0;
    meta >> id >> author >> easy >> hard;
    ASSERT_TRUE(meta) << c.song << ": the header has no two difficulty numbers";
    auto parsed = ParseChartText(ReadText(c.Path()));
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const bool isHard = c.file == "Project_Hard.rhythm";
    rated.push_back({c.song + (isHard ? " Hard" : " Easy"), Density(*parsed.Value()), isHard ? hard : easy});
    EXPECT_GE(rated.back().number, 1) << rated.back().chart;
    if (isHard) {
      const Rated& easier = rated[rated.size() - 2];
      EXPECT_LT(easy, hard) << c.song;
      EXPECT_GE(rated.back().density, 1.5 * easier.density) << c.song << "'s Hard chart is hardly harder";
    }
  }
  std::sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) { return a.density < b.density; });
  for (size_t i = 1; i < rated.size(); ++i)
    EXPECT_LE(rated[i - 1].number, rated[i].number)
        << rated[i].chart << " (" << rated[i].density << " notes a second) is rated " << rated[i].number
        << ", below " << rated[i - 1].chart << " (" << rated[i - 1].density << ") at " << rated[i - 1].number;
}

TEST(SongChartsList, EverySongHasBothCharts) {
  const auto charts = AllCharts();
  EXPECT_EQ(charts.size(), 24u) << "the pricing table could not be read";
  for (const ChartFile& c : charts) EXPECT_TRUE(fs::exists(c.Path())) << c.Path();
}

// Every chart is baked into its song's package under the name play reads, and reads there as the
// text it was written from, with the music clip it names beside it.
TEST(SongChartsList, EveryChartIsInItsSongsPackage) {
  for (const std::string& id : testing_support::SongIds()) {
    auto package = testing_support::SongPackage(id);
    ASSERT_NE(package, nullptr) << "bake the content first: no package for " << id;
    for (const std::string name : {"Project_Easy", "Project_Hard"}) {
      SCOPED_TRACE(id + " " + name);
      auto asset = package->Load(name);
      ASSERT_NE(asset, nullptr) << "not in the package";
      auto baked = Project::LoadProject(asset->bytes);
      ASSERT_TRUE(baked.Ok()) << baked.Error();
      auto text = ParseChartText(ReadText(kSongs / id / (name + ".rhythm")));
      ASSERT_TRUE(text.Ok()) << text.Error();
      EXPECT_EQ(baked.Value()->Write().Value(), text.Value()->Write().Value()) << "baked from an older text";
      EXPECT_TRUE(package->Contains(baked.Value()->musicTrack->musicAudioName, engine::AssetType::Sound));
    }
  }
}

}  // namespace

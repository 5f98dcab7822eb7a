// Playing a song through real touches: a chart played to its end by one finger, with the score
// and the best complete rate stored; nothing played; pause, resume, play again and leave; charts
// that cannot be played; a table of timed touches over the lanes with the latency setting; and
// the first-play lesson passed, failed, retried and declined.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_package.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/dialogue/say_box.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/line_graphic.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool.h"
#include "home/main_ui.h"
#include "rhythm/chart_text.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/play/rg_player_note_controller.h"
#include "rhythm/play/rg_player_pnm_text.h"
#include "rhythm/songs/global_music_downloader.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "support/ink_contrast.h"
#include "support/song_packages.h"
#include "support/test_package.h"
#include "ui/windows/confirmation_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace {

using Tavrin::Rhythm::Difficulty;
using Tavrin::Rhythm::RGPlayer;
using Tavrin::Rhythm::Runtime::RuntimeNote;

constexpr double kFrame = 1.0 / 60;
constexpr int kAudioBuffer = 512;

// A mono 16-bit WAV of a soft tone, `seconds` long.
std::string Wav(double seconds, double hz = 220) {
  const int rate = 48000;
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::string out;
  const auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF";
  u32(36 + frames * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto sample = static_cast<int16_t>(2000 * std::sin(6.2831853 * hz * i / rate));
    u16(static_cast<uint16_t>(sample));
  }
  return out;
}

std::string ChartBytes(const std::string& text) {
  auto chart = Tavrin::Rhythm::ParseChartText(text);
  EXPECT_TRUE(chart) << chart.Error();
  if (!chart) return {};
  auto bytes = chart.Value()->Write();
  EXPECT_TRUE(bytes) << bytes.Error();
  return bytes ? std::string(bytes.Value().begin(), bytes.Value().end()) : std::string();
}

// A song of 16 s at 120 bpm whose notes start after the four-second lead-in: taps, both swipes
// and a hold that moves from lane 1 to lane 2.
const char* const kSong = R"(chart
name "Test Song"
bpm 120
audioNames "music" "key"
music "music"
lane 0
  tap 1 "key"
  tap 5 "key"
lane 1
  tap 2 "key"
  swipe 3 right "key"
  hold 6 "key"
    to 0.5 2 steps 1
    to 1 2
lane 2
  tap 2.5 "key"
  swipe 4 left "key"
lane 3
  tap 8 "key"
  tap 8.5 "key"
  tap 9 "key"
)";

struct SongFiles {
  std::string chart = kSong;
  bool music = true;
  double seconds = 12;
  std::optional<std::string> rawChart;  // bytes in place of the chart's stream
};

// A song of the given chart text and music length.
SongFiles Chart(std::string text, double seconds = 12);

std::string WriteSong(const std::string& name, const SongFiles& files) {
  std::vector<testing_support::PackageEntry> entries;
  entries.push_back({"Project_Easy.chart", files.rawChart ? *files.rawChart : ChartBytes(files.chart)});
  if (files.music) entries.push_back({"music.wav", Wav(files.seconds)});
  entries.push_back({"key.wav", Wav(0.2, 660)});
  return testing_support::WriteTestPackage(name, entries);
}

class RhythmPlayTest : public testing_support::GameHarness {
 protected:
  explicit RhythmPlayTest(int width = 1280, int height = 720) : GameHarness(width, height) {
    // The sound card takes whole buffers as time passes, as a device would.
    audioHook_ = world().AddHook(engine::FrameStage::Events, [this] {
      owed_ += engine::Time::UnscaledDeltaTime() * 48000.0;
      while (owed_ >= kAudioBuffer) {
        PullAudio(kAudioBuffer);
        owed_ -= kAudioBuffer;
      }
    });
    StartOnIsland();
  }
  ~RhythmPlayTest() override { world().RemoveHook(audioHook_); }

  // As the song menu and the downloader do: the statics, the package, the scene.
  void OpenSong(const std::string& id, const SongFiles& files = {}, bool tutorial = false,
                float latency = 0) {
    OpenPackage(id, engine::AssetPackage::Open(WriteSong(id, files)), Difficulty::Easy, tutorial, latency);
  }
  void OpenPackage(const std::string& id, std::shared_ptr<engine::AssetPackage> package,
                   Difficulty difficulty, bool tutorial = false, float latency = 0) {
    RGPlayer::ReadyGame(id, "Test Song", 1, latency, difficulty);
    RGPlayer::tutorialMode = tutorial;
    RGPlayer::loadedBundle = std::move(package);
    ASSERT_NE(RGPlayer::loadedBundle, nullptr);
    Manager().LoadScene(std::string(RGPlayer::kSceneName), {}, {});
    // The package is read on the worker thread in real time while the frames run on the manual
    // clock, so a busy machine needs many frames.
    ASSERT_TRUE(RunUntil([] { return RGPlayer::Instance() && !RGPlayer::Instance()->loading; }, 120));
    engine::AudioClip::WaitForDecodes();
  }

  RGPlayer& Player() { return *RGPlayer::Instance(); }
  float SongTime() { return Player().timeline ? Player().timeline->GetCurrentSongTime(true) : -99; }

  glm::vec2 LaneOnLine(float lane) {
    const auto& lanes = Player().judge->inputs.mobileInputs;
    const int left = std::clamp(static_cast<int>(std::floor(lane)), 0, static_cast<int>(lanes.size()) - 1);
    const int right = std::min(left + 1, static_cast<int>(lanes.size()) - 1);
    const float f = lane - static_cast<float>(left);
    const float x = lanes[left].screenPosX + (lanes[right].screenPosX - lanes[left].screenPosX) * f;
    return {x, CentreOf(*Player().perfectLine).y};
  }

  // One frame of one finger playing the chart: a tap or hold goes down in the frame nearest its
  // time, a swipe goes down a frame before and moves in it, a hold follows its path and lets go
  // at its end. `late` shifts every touch.
  void AutoplayFrame(float late = 0) {
    RGPlayer& player = Player();
    const float s = SongTime() - late - RGPlayer::latency / 1000.0f;
    const float half = static_cast<float>(kFrame) / 2;
    if (holding_) {
      const RuntimeNote& hold = *holding_;
      const float u = s - hold.Timing();
      if (u > hold.Hold()->GetTotalLength()) {
        holding_ = nullptr;
        Release();
      } else {
        Drag(LaneOnLine(hold.EvaluateCurrentTrack(u)), 0, 1);
      }
      return;
    }
    if (down_) {
      down_ = false;
      Release();
      return;
    }
    RuntimeNote* next = nullptr;  // the earliest note still to play
    for (const auto& owned : player.allNotes) {
      if (!owned->done && (!next || owned->Timing() < next->Timing())) next = owned.get();
    }
    if (next) {
      RuntimeNote& note = *next;
      const float t = note.Timing();
      if (note.IsSwipe()) {
        if (swiping_ == &note && s >= t - half) {
          const float step = note.IsSwipeRight() ? 30.0f : -30.0f;
          Drag(LaneOnLine(static_cast<float>(note.track)) + glm::vec2(step, 0), 0, 1);
          swiping_ = nullptr;
          down_ = true;
          return;
        }
        if (swiping_ != &note && s >= t - half - static_cast<float>(kFrame)) {
          swiping_ = &note;
          Press(LaneOnLine(static_cast<float>(note.track)));
          return;
        }
      } else if (s >= t - half) {
        Press(LaneOnLine(static_cast<float>(note.track)));
        if (note.IsLongHold()) {
          holding_ = &note;
        } else {
          down_ = true;
        }
        return;
      }
    }
    Step(kFrame);
  }

  // Every judgement text and hold line is held by one note view at most, and only while it is
  // out of its pool: one given back twice would be taken from under the view that has it now.
  ::testing::AssertionResult PoolsHoldTogether() {
    RGPlayer& player = Player();
    if (!player.playerNotePool || !player.playerPNMTextPool || !player.playerLineRendererPool)
      return ::testing::AssertionSuccess();
    const auto busy = [](const Tavrin::ObjectPool& pool, const engine::Object& object) {
      for (size_t i = 0; i < pool.pool.size(); ++i) {
        if (pool.pool[i].GameObject() == &object) return static_cast<bool>(pool.busyPool[i]);
      }
      return false;
    };
    std::set<const void*> texts, lines;
    const Tavrin::ObjectPool& views = *player.playerNotePool;
    for (size_t i = 0; i < views.pool.size(); ++i) {
      auto* view = views.pool[i].As<Tavrin::Rhythm::RGPlayerNoteController>();
      if (!view || !views.busyPool[i]) continue;
      const auto* text = view->attachedPNMText.Get();
      if (text && text->lease == view->attachedPNMLease && text->taken) {
        if (!texts.insert(text).second) return ::testing::AssertionFailure() << "a text held by two views";
        if (!busy(*player.playerPNMTextPool, text->GetObject()))
          return ::testing::AssertionFailure() << "a view holds a text that is back in its pool";
      }
      if (const auto* line = view->attachedLineRenderer.Get()) {
        if (!lines.insert(line).second) return ::testing::AssertionFailure() << "a line held by two views";
        if (!busy(*player.playerLineRendererPool, line->GetObject()))
          return ::testing::AssertionFailure() << "a view holds a line that is back in its pool";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // A finger still down from the last note goes up; false when none was down.
  bool LiftFinger() {
    if (!down_ && !holding_ && !swiping_) return false;
    down_ = false;
    holding_ = swiping_ = nullptr;
    Release();
    return true;
  }

  // Plays until the ending starts.
  bool AutoplayToTheEnd(float late = 0) {
    return RunUntil(
        [&] {
          if (Player().Ended()) return true;
          AutoplayFrame(late);
          EXPECT_TRUE(PoolsHoldTogether());
          return false;
        },
        60);
  }

  bool OnTheIsland() {
    return RunUntil(
        [&] { return MainUI::Instance() && MainUI::Instance()->ready && !Manager().InputIsBlocked(); }, 30);
  }

  static std::string DialogId() {
    const DialogControl* dialog = DialogControl::Instance();
    return dialog && dialog->currentDialog ? dialog->currentDialog->ID : std::string();
  }

  float BestRate(const std::string& id) {
    const auto* record = Aerivale::GameSave::currentSave->FindMusicGameRecord(id);
    return record ? record->completeRate : -1;
  }

  RuntimeNote* holding_ = nullptr;
  RuntimeNote* swiping_ = nullptr;
  bool down_ = false;

 private:
  int audioHook_ = 0;
  double owed_ = 0;
};

TEST_F(RhythmPlayTest, OneFingerPlaysTheSongPerfectlyAndTheBestRateIsKept) {
  OpenSong("Test01");
  RGPlayer& player = Player();
  EXPECT_EQ(player.maxCombo, 13) << "nine taps and swipes, and a hold of start, one small and two big points";
  EXPECT_EQ(player.songName->text, "Test Song - Easy");
  EXPECT_LT(SongTime(), -3.9f) << "the play starts with its lead-in";
  ASSERT_TRUE(RunUntil([&] {
    AutoplayFrame();
    return SongTime() > 2.45f;
  }));
  Screenshot("rhythm-play-low-combo");
  // The hold on lane 1 clears away as it is played: its start, held at 6 s, hides a second later,
  // and its small point, met at 6.25 s, a second after that.
  const auto playTo = [&](float songTime) {
    return RunUntil([&] {
      AutoplayFrame();
      return SongTime() >= songTime;
    });
  };
  RuntimeNote* hold = nullptr;
  for (const auto& note : player.allNotes) {
    if (note->IsLongHold()) hold = note.get();
  }
  ASSERT_NE(hold, nullptr);
  ASSERT_TRUE(playTo(6.85f));
  auto* holdView = player.activeNoteControllers.at(hold).Get();
  ASSERT_NE(holdView, nullptr);
  auto* smallPoint = holdView->childControllers.at(&hold->longHoldData[0]).Get();
  ASSERT_NE(smallPoint, nullptr);
  EXPECT_EQ(holdView->currentImage->color.a, 1);
  EXPECT_EQ(smallPoint->currentImage->color.a, 1);
  ASSERT_TRUE(playTo(7.15f));
  EXPECT_EQ(holdView->currentImage->color.a, 0);
  Screenshot("rhythm-hold-clearing");
  ASSERT_TRUE(playTo(7.4f));
  EXPECT_EQ(smallPoint->currentImage->color.a, 0);
  EXPECT_TRUE(AutoplayToTheEnd());
  EXPECT_EQ(player.perfectCount, player.maxCombo);
  EXPECT_EQ(player.combo, player.maxCombo);
  EXPECT_FLOAT_EQ(player.GetPercentScore(), 1);
  EXPECT_EQ(player.scoreText->text, "100.00 %");
  EXPECT_TRUE(player.endingParent->ActiveSelf());
  EXPECT_TRUE(player.perfectEnding->IsPlaying());
  EXPECT_FLOAT_EQ(BestRate("Test01"), 1) << "stored when the ending starts";
  ASSERT_TRUE(RunUntil([&] { return player.perfectText->ActiveSelf(); }));
  EXPECT_EQ(player.endingScore->text, "100.00 %");
  RunFor(0.6);
  Screenshot("rhythm-ending-perfect");
  ASSERT_TRUE(OnTheIsland()) << "the ending leaves for the island by itself";
  EXPECT_EQ(RGPlayer::loadedBundle, nullptr);
  ASSERT_TRUE(RunUntil([] { return MusicGameWindow::Instance() && MusicGameWindow::Instance()->open; }))
      << "the song menu opens again";

  // A worse play never lowers the best rate.
  OpenSong("Test01");
  ASSERT_TRUE(RunUntil([&] { return Player().Ended(); }, 40));
  EXPECT_FLOAT_EQ(Player().GetPercentScore(), 0);
  EXPECT_TRUE(Player().badEnding->IsPlaying());
  RunFor(1.5);
  Screenshot("rhythm-ending-bad");
  EXPECT_FLOAT_EQ(BestRate("Test01"), 1);
  ASSERT_TRUE(OnTheIsland());
}

// The heads-up display at the screen shapes the layout is made for: the progress bar runs between
// the song's name and the score without touching either, and keeps a useful length.
struct Shape {
  const char* name;
  int width, height;
};

class RhythmHudTest : public RhythmPlayTest, public testing::WithParamInterface<Shape> {
 protected:
  RhythmHudTest() : RhythmPlayTest(GetParam().width, GetParam().height) {}
};

TEST_P(RhythmHudTest, TheProgressBarRunsBetweenTheNameAndTheScore) {
  OpenSong("Test01");
  RGPlayer& player = Player();
  const auto* canvas = engine::Canvas::Of(*player.progresBar);
  ASSERT_NE(canvas, nullptr);
  const engine::Rect tag = canvas->ScreenRect(player.songName->GetObject().Parent()->transform);
  const engine::Rect bar = canvas->ScreenRect(player.progresBar->transform);
  const engine::Rect score = canvas->ScreenRect(player.scoreText->GetObject().transform);
  EXPECT_GT(bar.x, tag.x + tag.width) << "past the ribbon's tail";
  EXPECT_LT(bar.x + bar.width, score.x) << "short of the score";
  EXPECT_GE(bar.width, GetParam().width / 4.0f);
  ASSERT_TRUE(RunUntil([&] {
    AutoplayFrame();
    return SongTime() > 4;
  }));
  const engine::Rect pointer = canvas->ScreenRect(player.progressPointer->transform);
  const float middle = pointer.x + pointer.width / 2;
  EXPECT_GT(middle, bar.x);
  EXPECT_LT(middle, bar.x + bar.width);
  Screenshot(std::string("rhythm-hud-") + GetParam().name);
  // The score reads whatever cloud or sky lies behind it: where its letters are drawn, they
  // stand far from what the same pixels show without them.
  const auto lumas = [&] {
    std::vector<int> out;
    for (float y = score.y + 2; y < score.y + score.height - 2; y += 1)
      for (float x = score.x + 2; x < score.x + score.width - 2; x += 1) {
        const engine::Color32 c = Pixel(static_cast<int>(x), static_cast<int>(y));
        out.push_back((c.r * 3 + c.g * 6 + c.b) / 10);
      }
    return out;
  };
  const std::vector<int> with = lumas();
  player.scoreText->GetObject().SetActive(false);
  Step();
  const std::vector<int> without = lumas();
  player.scoreText->GetObject().SetActive(true);
  const auto ink = testing_support::Contrast(with, without);
  ASSERT_GT(ink.letters, 0) << "the score is drawn";
  EXPECT_GE(ink.mean, 120) << "the score's letters against their ground";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RhythmHudTest,
                         testing::Values(Shape{"16x9", 1280, 720}, Shape{"4x3", 1024, 768},
                                         Shape{"21x9", 1680, 720}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

// The sky behind the song stands still while the notes fall: it is kept from frame to frame, and
// every frame reads as if drawn whole.
TEST_F(RhythmPlayTest, TheSkyIsKeptAndEveryFrameReadsAsDrawnWhole) {
  OpenSong("Test01");
  ASSERT_TRUE(RunUntil([&] { return SongTime() > -0.5f; }));
  int kept = 0;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    const KeptDrawing drawing = CompareWithWholeDrawing();
    EXPECT_EQ(drawing.pixelsOff, 0) << "frame " << frame;
    kept += drawing.keptCalls > 0 ? 1 : 0;
  }
  EXPECT_GE(kept, 80);
  EXPECT_GT(SongTime(), 0) << "the notes fell meanwhile";
  Screenshot("rhythm-kept");
}

// More notes in view than the pool has views: the later notes wait for a view and are still
// played in time.
// The window is made narrower during the lead-in: the lanes move on the screen, and a tap on the
// first lane where it now stands plays its note.
TEST_F(RhythmPlayTest, AfterAResizeTheLanesTakeTouchesWhereTheyNowStand) {
  OpenSong("Resized");
  RGPlayer& player = Player();
  const float before = CentreOf(*player.playableTrackTransforms[0]).x;
  Resize(960, 720);
  const float after = CentreOf(*player.playableTrackTransforms[0]).x;
  ASSERT_GT(std::abs(after - before), 60) << "the lane has moved by more than its half width";
  ASSERT_TRUE(RunUntil([&] { return SongTime() >= 1 - 0.03f; }, 20));
  ASSERT_TRUE(RunUntil([&] { return SongTime() >= 1; }, 1, 0.001));
  Tap({after, CentreOf(*player.perfectLine).y});
  EXPECT_EQ(player.perfectCount, 1);
}

TEST_F(RhythmPlayTest, NotesWaitForAFreeViewWhenThePoolIsEmpty) {
  std::string chart = "chart\nbpm 120\nmusic \"music\"\ntest sheetLength 8\n";
  std::string lanes[4];
  for (int i = 0; i < 140; ++i) lanes[i % 4] += "  tap " + std::to_string(8.0 + 0.07 * i) + " \"\"\n";
  for (int lane = 0; lane < 4; ++lane) chart += "lane " + std::to_string(lane) + "\n" + lanes[lane];
  OpenSong("Dense", Chart(chart, 20));
  RGPlayer& player = Player();
  size_t most = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (player.Ended()) return true;
        AutoplayFrame();
        most = std::max(most, player.activeNoteControllers.size());
        EXPECT_TRUE(PoolsHoldTogether());
        return false;
      },
      60));
  EXPECT_EQ(most, 100u) << "every view of the pool was out at once";
  EXPECT_EQ(player.perfectCount, 140);
}

TEST_F(RhythmPlayTest, TheFirstSongsHardChartPlaysPerfectlyToAHighCombo) {
  OpenPackage(testing_support::kPreinstalledSong,
              testing_support::SongPackage(testing_support::kPreinstalledSong), Difficulty::Hard);
  RGPlayer& player = Player();
  EXPECT_TRUE(player.failure.empty()) << player.failure;
  ASSERT_TRUE(RunUntil(
      [&] {
        AutoplayFrame();
        return player.combo >= 60;
      },
      120));
  EXPECT_EQ(player.perfectCount, player.combo) << "every judgement so far Perfect";
  EXPECT_GT(player.currentAmbientPercent, 0.2f) << "the tree blossoms with the combo";
  // The petals fall over the lanes and under the song's name and score, which stay readable.
  const auto drawOrder = [](const engine::Renderable& r) {
    return std::pair(r.sortingLayer, r.orderInLayer);
  };
  const auto& hud = *engine::Canvas::Of(player.songName->GetObject());
  ASSERT_EQ(&hud, engine::Canvas::Of(player.scoreText->GetObject()));
  const auto& lanes = *engine::Canvas::Of(*player.playableTrackTransforms.front());
  for (const auto& petals : {player.butterflyL, player.butterflyM, player.butterflyR}) {
    EXPECT_TRUE(petals->IsPlaying());
    EXPECT_LT(drawOrder(*petals), drawOrder(hud));
    EXPECT_GT(drawOrder(*petals), drawOrder(lanes));
  }
  Screenshot("rhythm-play-high-combo");
  LiftFinger();
  TapWidget(player.playPauseStateBtn->GetObject());
  TapWidget(player.leaveButton->GetObject());
  ASSERT_TRUE(OnTheIsland());
}

// Judgements in quick succession on one lane: each new word takes the place of the one before,
// which would otherwise still be rising there, while a word on another lane stays.
TEST_F(RhythmPlayTest, ANewJudgementWordReplacesTheOneStillShowingAtItsPlace) {
  OpenSong("Run", Chart("chart\nbpm 120\nmusic \"music\"\nlane 1\n  tap 3 \"\"\n  tap 3.15 \"\"\n"
                        "  tap 3.3 \"\"\nlane 3\n  tap 3.45 \"\"\n"));
  RGPlayer& player = Player();
  // The words on screen, by the x of their place.
  const auto shown = [&] {
    std::vector<const Tavrin::Rhythm::RGPlayerPNMText*> words;
    for (const Tavrin::PoolEntry& entry : player.playerPNMTextPool->pool) {
      const auto* text = entry.As<Tavrin::Rhythm::RGPlayerPNMText>();
      if (text && text->taken && text->Showing() && text->text->color.a > 0) words.push_back(text);
    }
    return words;
  };
  const auto playUntil = [&](int judged) {
    return RunUntil(
        [&] {
          AutoplayFrame();
          return player.perfectCount >= judged;
        },
        20);
  };
  ASSERT_TRUE(playUntil(1));
  RunFor(0.1);
  ASSERT_EQ(shown().size(), 1u);
  const Tavrin::Rhythm::RGPlayerPNMText* first = shown().front();
  ASSERT_TRUE(playUntil(2));
  RunFor(0.05);
  Screenshot("rhythm-judgement-run");
  ASSERT_EQ(shown().size(), 1u) << "the first word gave way to the second";
  EXPECT_NE(shown().front(), first);
  EXPECT_TRUE(first->taken) << "a hidden word still goes back with its view";
  ASSERT_TRUE(playUntil(3));
  RunFor(0.05);
  ASSERT_EQ(shown().size(), 1u);
  const float lane1 = shown().front()->GetTransform().Position().x;
  ASSERT_TRUE(playUntil(4));
  RunFor(0.05);
  Screenshot("rhythm-judgement-two-lanes");
  const auto both = shown();
  ASSERT_EQ(both.size(), 2u) << "a word on another lane does not hide the last one";
  const float a = both[0]->GetTransform().Position().x, b = both[1]->GetTransform().Position().x;
  EXPECT_NEAR(std::min(std::abs(a - lane1), std::abs(b - lane1)), 0, 1e-3f) << "the lane's last word";
  EXPECT_TRUE(PoolsHoldTogether());
  ASSERT_TRUE(RunUntil([&] { return player.Ended(); }, 30));
  EXPECT_EQ(player.perfectCount, 4);
}

TEST_F(RhythmPlayTest, UntouchedSongScoresNothingAndLateTouchesScoreNormal) {
  OpenSong("Test02");
  ASSERT_TRUE(RunUntil([&] { return Player().Ended(); }, 40));
  EXPECT_EQ(Player().perfectCount + Player().normalCount, 0);
  EXPECT_FLOAT_EQ(Player().GetPercentScore(), 0);
  EXPECT_FLOAT_EQ(BestRate("Test02"), 0) << "the first play adds its record";
  EXPECT_FALSE(Player().barOfPerfectPoor.empty()) << "the progress bar marks where the poor play began";
  ASSERT_TRUE(OnTheIsland());

  // Every touch 80 ms late: outside the Perfect window (62.5 ms), inside the Normal one.
  OpenSong("Test02");
  ASSERT_TRUE(RunUntil([&] { return SongTime() > 0.5f; }));
  EXPECT_TRUE(AutoplayToTheEnd(0.08f));
  EXPECT_EQ(Player().normalCount, Player().maxCombo - 3) << "hold points are judged on their own time";
  const float p = Player().GetPercentScore();
  EXPECT_GT(p, 0.5f);
  EXPECT_LT(p, 1);
  EXPECT_TRUE(Player().normalEnding->IsPlaying());
  RunFor(1.5);
  Screenshot("rhythm-ending-normal");
  EXPECT_FLOAT_EQ(BestRate("Test02"), p);
}

// The island's music gives its samples up for the length of a song and plays again after it,
// decoded anew while the island loads.
TEST_F(RhythmPlayTest, TheIslandsMusicLetsItsSamplesGoDuringASongAndPlaysAgainAfterIt) {
  GlobalManager& shell = Manager();
  ASSERT_TRUE(RunUntil([&] { return shell.bgmPlayer->Clip() && shell.bgmPlayer->IsPlaying(); }));
  const std::shared_ptr<engine::AudioClip> theme = shell.bgmPlayer->Clip();
  ASSERT_TRUE(theme->SampleData());
  std::weak_ptr<const std::vector<int16_t>> samples = theme->SampleData();

  // As the song menu starts a song: the package is in the songs' folder, the downloader readies
  // the play, the player's scene loads.
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(MusicGameWindow::GetOfficialProjectPath()) / "Test04";
  fs::create_directories(folder);
  fs::copy_file(WriteSong("Test04", {}), folder / "test04", fs::copy_options::overwrite_existing);
  Aerivale::MusicGameHeader header;
  header.projectName = "Test04";
  header.nameLocalized = "Test Song";
  GlobalMusicDownloader* downloader = GlobalMusicDownloader::Instance();
  ASSERT_NE(downloader, nullptr);
  downloader->loading = true;
  downloader->GlobalStartGame(header, MusicGameWindow::GetOfficialProjectPath(),
                              MusicGameWindow::GetPreinstalledProjectPath(), 1, 0, Difficulty::Easy);
  ASSERT_NE(RGPlayer::loadedBundle, nullptr);
  RGPlayer::tutorialMode = false;  // the play itself, not its lesson
  EXPECT_FALSE(shell.bgmPlayer->IsPlaying());
  EXPECT_FALSE(theme->SampleData());
  EXPECT_TRUE(RunUntil([&] { return samples.expired(); }, 1))
      << "once the stopped voice has ended nothing holds the music's samples";
  shell.LoadScene(std::string(RGPlayer::kSceneName), {}, {});
  ASSERT_TRUE(RunUntil([] { return RGPlayer::Instance() && !RGPlayer::Instance()->loading; }, 120));
  ASSERT_TRUE(RunUntil([&] { return Player().Ended(); }, 40));
  EXPECT_FALSE(theme->SampleData()) << "nor at its end";

  // The ending leaves for the island; the music is decoded on the way and fades in with it.
  ASSERT_TRUE(OnTheIsland());
  engine::AudioClip::WaitForDecodes();
  RunFor(1.2);
  EXPECT_EQ(shell.bgmPlayer->Clip(), theme);
  EXPECT_EQ(theme->State(), engine::AudioClip::DataState::Loaded);
  EXPECT_TRUE(shell.bgmPlayer->IsPlaying());
  EXPECT_GT(shell.bgmPlayer->Time(), 0.5) << "it plays, not only waits";
  EXPECT_FLOAT_EQ(shell.bgmPlayer->Volume(), 0.5f) << "faded in";
}

TEST_F(RhythmPlayTest, PauseHoldsTheSongAndOffersLeaveAndPlayAgain) {
  OpenSong("Test03");
  RGPlayer& player = Player();
  ASSERT_TRUE(RunUntil([&] { return SongTime() > 1.5f; }));
  EXPECT_FALSE(player.leaveButton->GetObject().ActiveSelf()) << "only while paused";
  TapWidget(player.playPauseStateBtn->GetObject());
  ASSERT_TRUE(player.Paused());
  const float at = SongTime();
  RunFor(0.3);
  EXPECT_FLOAT_EQ(player.pauseObject->alpha, 1) << "faded in";
  EXPECT_TRUE(player.leaveButton->GetObject().ActiveSelf());
  EXPECT_FALSE(player.musicAudio->IsPlaying());
  RunFor(2);
  EXPECT_FLOAT_EQ(SongTime(), at) << "nothing moves while paused";
  Screenshot("rhythm-pause");

  // Resuming: the music comes back a second later, where the play stood.
  TapWidget(*player.pauseObject->GetObject().Find("Panel/Buttons/Resume"));
  EXPECT_TRUE(player.Playing());
  RunFor(0.3);
  EXPECT_FLOAT_EQ(player.pauseObject->alpha, 0);
  ASSERT_TRUE(RunUntil([&] { return SongTime() > at + 1.2f; }, 5));
  EXPECT_TRUE(player.musicAudio->IsPlaying());

  // Play again from the pause: the song starts over with nothing counted.
  TapWidget(player.playPauseStateBtn->GetObject());
  TapWidget(player.restartButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return RGPlayer::Instance() && !Player().loading && Player().Playing(); }, 15));
  EXPECT_LT(SongTime(), -2) << "back in the lead-in";
  EXPECT_EQ(Player().combo + Player().perfectCount + Player().normalCount, 0);

  ASSERT_TRUE(RunUntil([&] { return SongTime() > 0.5f; }));
  TapWidget(Player().playPauseStateBtn->GetObject());
  TapWidget(Player().leaveButton->GetObject());
  ASSERT_TRUE(OnTheIsland());
}

// Charts that cannot be played each show the message and go home with input free.
struct BadChart {
  const char* name;
  SongFiles files;
};

SongFiles Chart(std::string text, double seconds) {
  SongFiles files;
  files.chart = std::move(text);
  files.seconds = seconds;
  return files;
}
SongFiles Raw(std::string bytes) {
  SongFiles files;
  files.rawChart = std::move(bytes);
  return files;
}
// The stream can hold what the text form refuses: a hold with no points.
SongFiles HoldWithoutPoints() {
  auto chart = Tavrin::Rhythm::ParseChartText(kSong);
  for (const auto& lane : chart.Value()->playableTracks) {
    for (const auto& node : lane->trackNodes) {
      if (auto* hold = dynamic_cast<Tavrin::Rhythm::PlayableLongHoldNode*>(node.get()))
        hold->note->children.clear();
    }
  }
  auto bytes = chart.Value()->Write();
  return Raw(std::string(bytes.Value().begin(), bytes.Value().end()));
}

SongFiles Silent() {
  SongFiles files;
  files.music = false;
  return files;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

class BadChartTest : public RhythmPlayTest, public testing::WithParamInterface<BadChart> {};

TEST_P(BadChartTest, ShowsTheMessageAndGoesHome) {
  OpenSong("Broken", GetParam().files);
  RGPlayer& player = Player();
  EXPECT_FALSE(player.failure.empty());
  ConfirmationWindow& message = *player.messageWindow;
  ASSERT_TRUE(RunUntilReady(message));
  EXPECT_FALSE(Manager().InputIsBlocked());
  TapWidget(message.yesButton->GetObject());
  ASSERT_TRUE(OnTheIsland());
  EXPECT_EQ(RGPlayer::loadedBundle, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, BadChartTest,
    testing::Values(BadChart{"Unreadable", Raw("not a chart")}, BadChart{"NoMusic", Silent()},
                    BadChart{"FiveLanes", Chart(std::string(kSong) + "lane 4\n  tap 3 \"key\"\n")},
                    BadChart{"NoTempo", Chart(Replace(kSong, "bpm 120", "bpm 0"))},
                    BadChart{"NoDivisor",
                             Chart(Replace(kSong, "bpm 120", "bpm 120\ntest perfectCheckTiming 0"))},
                    BadChart{"AbsurdHold", Chart(Replace(kSong, "steps 1", "steps 100000"))},
                    BadChart{"HoldWithoutPoints", HoldWithoutPoints()}),
    [](const auto& info) { return std::string(info.param.name); });

// A table of timed touches on lane 1, each against a note of its own, played at three latency
// settings: both edges of the Perfect, Normal and hit windows (62.5 ms, 125 ms and 250 ms at
// 120 bpm) for a tap, swipes the right and the wrong way and late, a tap on a swipe note, and a
// hold that moves from lane 1 to lane 2, followed or left behind. The offsets are from the
// note's time shifted by the latency; the touch goes down at the first moment of play at or after
// it, which the frames near it reach to a millisecond.
struct TimedTouch {
  enum Kind { Tap, SwipeRight, SwipeLeft, HoldFollowed, HoldLeft } kind;
  float offset;  // seconds after the note; NAN for no touch
  const char* expected;
};

// The colour the note views give the marker of a finger that swiped well.
engine::Color SwipeColour(const RGPlayer& player) {
  for (const auto& entry : player.playerNotePool->pool) {
    if (const auto* view = entry.As<Tavrin::Rhythm::RGPlayerNoteController>()) return view->swipePurpleColor;
  }
  return engine::Color::White();
}

TEST_F(RhythmPlayTest, TimedTouchesMeetTheWindowsShiftedByTheLatency) {
  using T = TimedTouch;
  const std::vector<TimedTouch> touches = {
      {T::Tap, 0, "Perfect"},
      {T::Tap, -0.0605f, "Perfect"},
      {T::Tap, 0.0605f, "Perfect"},
      {T::Tap, -0.0645f, "Normal"},
      {T::Tap, 0.0645f, "Normal"},
      {T::Tap, -0.1235f, "Normal"},
      {T::Tap, 0.1235f, "Normal"},
      {T::Tap, -0.1265f, "Poor"},  // early, in the hit window: the note is lost
      {T::Tap, 0.1265f, "Miss"},   // the note was missed a moment before
      {T::Tap, -0.2485f, "Poor"},
      {T::Tap, -0.2515f, "Miss"},  // outside the hit window: the tap judges nothing
      {T::Tap, NAN, "Miss"},
      {T::SwipeRight, 0, "Perfect"},
      {T::SwipeRight, 0.1f, "Normal"},
      {T::SwipeLeft, 0, "Miss"},  // the wrong way judges nothing
      {T::Tap, 0, "Miss"},        // on a swipe note: nothing
      {T::HoldFollowed, 0, "Perfect"},
      {T::HoldLeft, 0, "Poor"},
  };
  const auto gap = [](size_t i) { return 2.0f + 1.25f * static_cast<float>(i); };
  // A hard chart: a hold's path is followed within 0.35 of a lane.
  std::string chart = "chart\nbpm 120\ndifficulty 3\nmusic \"music\"\nlane 0\nlane 1\n";
  for (size_t i = 0; i < touches.size(); ++i) {
    const auto kind = touches[i].kind;
    const bool swipeNote =
        kind == T::SwipeRight || kind == T::SwipeLeft || (i > 0 && touches[i - 1].kind == T::SwipeLeft);
    if (kind == T::HoldFollowed || kind == T::HoldLeft) {
      chart += "  hold " + std::to_string(gap(i)) + " \"\"\n    to 0.6 2 steps 2\n";
    } else {
      chart += std::string(swipeNote ? "  swipe " : "  tap ") + std::to_string(gap(i)) +
               (swipeNote ? " right" : "") + " \"\"\n";
    }
  }
  chart += "lane 2\nlane 3\n";

  for (float latency : {0.0f, 150.0f, -100.0f}) {
    OpenSong("Timed", Chart(chart, gap(touches.size()) + 2), false, latency);
    RGPlayer& player = Player();
    ASSERT_EQ(player.allNotes.size(), touches.size());
    const float shift = latency / 1000.0f;
    for (size_t i = 0; i < touches.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "row " << i << " at latency " << latency);
      const TimedTouch& touch = touches[i];
      RuntimeNote& note = *player.allNotes[i];
      const float t = note.Timing();
      const float due = t + shift + (std::isnan(touch.offset) ? 0 : touch.offset);
      const bool swipe = touch.kind == T::SwipeRight || touch.kind == T::SwipeLeft;
      const float lead = swipe ? static_cast<float>(kFrame) : 0;  // a swipe's finger is down a frame early
      const int perfect = player.perfectCount, normal = player.normalCount;
      ASSERT_TRUE(RunUntil([&] { return SongTime() >= due - lead - 0.03f; }, 20));
      ASSERT_TRUE(RunUntil([&] { return SongTime() >= due - lead; }, 1, 0.001));
      // A note missed before its touch stays a miss; one lost by the touch is a Poor.
      const bool missed = note.done;
      const char* seen = "open";
      const auto judged = [&] {
        return player.perfectCount > perfect ? "Perfect"
               : player.normalCount > normal ? "Normal"
               : missed                      ? "open"
               : note.done                   ? "Poor"
                                             : "open";
      };
      if (touch.kind == T::Tap && !std::isnan(touch.offset)) {
        Tap(LaneOnLine(1));
        seen = judged();
      } else if (swipe) {
        Press(LaneOnLine(1));
        ASSERT_TRUE(RunUntil([&] { return SongTime() >= due; }, 1, 0.001));
        Drag(LaneOnLine(1) + glm::vec2(touch.kind == T::SwipeRight ? 30.0f : -30.0f, 0), 0, 1);
        seen = judged();
        // A good swipe colours the marker under its finger; any other leaves it white.
        const bool good = std::strcmp(seen, "Perfect") == 0 || std::strcmp(seen, "Normal") == 0;
        ASSERT_EQ(player.rebates.size(), 1u);
        const auto* marker = player.rebates.begin()->second.Get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->color, good ? SwipeColour(player) : engine::Color::White());
        if (good && latency == 0) {
          RunFor(0.1);
          Screenshot("song-good-swipe-marker");
        }
        Release();
      } else if (touch.kind == T::HoldFollowed || touch.kind == T::HoldLeft) {
        Press(LaneOnLine(1));
        const float length = note.Hold()->GetTotalLength();
        ASSERT_TRUE(RunUntil(
            [&] {
              const float u = SongTime() - shift - t;
              if (u > length + 2 * static_cast<float>(kFrame)) return true;
              Drag(LaneOnLine(touch.kind == T::HoldFollowed ? note.EvaluateCurrentTrack(u) : 1), 0, 1);
              return false;
            },
            3));
        Release();
        const int good = player.perfectCount - perfect;
        seen = good == static_cast<int>(note.longHoldData.size()) + 1 ? "Perfect"
               : note.AllDone()                                       ? "Poor"
                                                                      : "open";
      }
      RunFor(0.4);
      // A note left alone is missed once its Normal window has gone.
      if (std::string(seen) == "open" && note.done && player.perfectCount == perfect &&
          player.normalCount == normal)
        seen = "Miss";
      EXPECT_STREQ(seen, touch.expected);
    }
    TapWidget(player.playPauseStateBtn->GetObject());
    TapWidget(player.leaveButton->GetObject());
    ASSERT_TRUE(OnTheIsland());
  }
}

// ---- the lesson ----

class RhythmLessonTest : public RhythmPlayTest {
 protected:
  enum class Answer { None, TryAgain, Cancel };

  // Plays the lesson: Veyla's lines are read, the steps listed in `miss` are left alone (once
  // each), the prompt is answered with `answer`; every other step is played by one finger.
  std::vector<std::string> PlayLesson(std::vector<int> miss, Answer answer) {
    std::vector<std::string> heard;
    RGPlayer& player = Player();
    ConfirmationWindow& prompt = *player.confirmationWindow;
    int step = -1;
    const bool done = RunUntil(
        [&] {
          if (!RGPlayer::tutorialMode) return true;
          DialogControl& dialog = *DialogControl::Instance();
          if ((dialog.playing || Ready(prompt)) && LiftFinger()) return false;
          if (dialog.playing) {
            if (heard.empty() || heard.back() != DialogId()) heard.push_back(DialogId());
            if (dialog.sayDialog->StoryText()->GetObject().ActiveInHierarchy()) TapDialogueBox();
            RunFor(0.2);
            return false;
          }
          if (Ready(prompt)) {
            heard.push_back("prompt");
            TapWidget((answer == Answer::TryAgain ? prompt.yesButton : prompt.noButton)->GetObject());
            RunFor(0.5);
            return false;
          }
          // The step shows in its one note: a tap, a hold, a swipe.
          if (!player.allNotes.empty()) {
            const RuntimeNote& note = *player.allNotes[0];
            step = note.IsPointTap() ? 0 : note.IsLongHold() ? 1 : 2;
          }
          const bool skip = std::find(miss.begin(), miss.end(), step) != miss.end();
          if (skip && player.timeline->CurrentTime() >= player.timeline->GetTotalTime() - 0.05f)
            miss.erase(std::find(miss.begin(), miss.end(), step));  // played when it comes again
          if (skip || !player.Playing()) {
            Step(kFrame);
          } else {
            AutoplayFrame();
          }
          return false;
        },
        120, kFrame);
    EXPECT_TRUE(done);

    return heard;
  }
};

TEST_F(RhythmLessonTest, PassedThenTheSongStartsAndTheIslandClosesIt) {
  OpenSong("Lesson1", {}, true);
  EXPECT_TRUE(RGPlayer::tutorialEnd);
  const auto heard = PlayLesson({}, Answer::None);
  EXPECT_EQ(heard, (std::vector<std::string>{"T086_D_01", "T087_D_01", "T087C_D_01", "T088_D_01",
                                             "T088B_D_01", "T089_D_01", "T090_D_01"}));
  RGPlayer& player = Player();
  EXPECT_EQ(player.allNotes.size(), 10u) << "the song's own notes are back";
  EXPECT_EQ(player.perfectCount + player.combo, 0);
  EXPECT_TRUE(player.Playing()) << "the song's lead-in runs";
  EXPECT_FLOAT_EQ(player.perfectLineImage->color.a, 1);
  // Leaving is refused during the lesson only; now it leaves, and the island says its word.
  TapWidget(player.playPauseStateBtn->GetObject());
  TapWidget(player.leaveButton->GetObject());
  ASSERT_TRUE(OnTheIsland());
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance() && DialogControl::Instance()->playing; }));
  EXPECT_EQ(DialogId(), "T091_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  // Both checkpoints are passed, so the lesson never runs again.
  EXPECT_TRUE(Aerivale::GameSave::currentSave->RequireTutorial(RGPlayer::kAfterTutorialCheckpoint));
  EXPECT_TRUE(Aerivale::GameSave::currentSave->RequireTutorial(RGPlayer::kTutorialCheckpoint));
}

TEST_F(RhythmLessonTest, FailedStepIsRetriedWithoutItsExplanation) {
  OpenSong("Lesson2", {}, true);
  const auto heard = PlayLesson({0}, Answer::TryAgain);
  EXPECT_EQ(heard, (std::vector<std::string>{"T086_D_01", "T087_D_01", "prompt", "T087B_D_01", "T087C_D_01",
                                             "T088_D_01", "T088B_D_01", "T089_D_01", "T090_D_01"}));
}

TEST_F(RhythmLessonTest, DeclinedRetryMovesOn) {
  OpenSong("Lesson3", {}, true);
  const auto heard = PlayLesson({1, 2}, Answer::Cancel);
  EXPECT_EQ(heard, (std::vector<std::string>{"T086_D_01", "T087_D_01", "T087C_D_01", "T088_D_01", "prompt",
                                             "T088B_D_01", "T089_D_01", "prompt", "T090_D_01"}));
  EXPECT_TRUE(Player().Playing());
}

}  // namespace

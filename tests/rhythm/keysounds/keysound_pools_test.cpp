// Keysound pools: sized by how many uses of a clip can overlap on a lane, built before play, and
// during play a voice taken per sound and given back when it has sounded.
#include "rhythm/keysounds/keysound_pools.h"

#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavrin::Rhythm;

constexpr int kRate = engine::Mixer::kRate;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
  return engine::AudioClip::FromSamples(
      name, std::vector<float>(static_cast<size_t>(seconds * kRate) * 2, 0.2f), 2);
}

std::shared_ptr<PlayablePointTapNode> Tap(float timing, const std::string& clip, int lane = 0) {
  auto tap = NewPointTapNode();
  tap->note = {clip, timing};
  tap->trackIndex = lane;
  return tap;
}

std::shared_ptr<PlayableLongHoldNode> Hold(float timing, const std::string& subClip) {
  auto hold = NewLongHoldNode();
  hold->note->timing = timing;
  auto point = std::make_shared<LongHoldData>();
  point->timingOffset = 0.5f;
  point->subClip = subClip;
  hold->note->children = {point};
  return hold;
}

class KeysoundPoolsTest : public testing_support::WorldFixture {
 protected:
  KeysoundPoolsTest() {
    audios.Add(Clip("key", 1.0));
    audios.Add(Clip("short", 0.25));
    for (int i = 0; i < 2; ++i) project.playableTracks.push_back(NewPlayableTrack(i));
  }
  ~KeysoundPoolsTest() override { pools.DisposeAll(); }

  void Ready() {
    for (const auto& lane : project.playableTracks) pools.ReadyAudio(*lane, project, audios);
  }
  int SizeOf(const std::string& clip, int lane) {
    RGPlayerAudioPool* pool = pools.FindAudioPool(clip, KeysoundPools::Group(lane));
    return pool ? pool->size : 0;
  }
  void Build() {
    built = engine::Scheduler::Instance().Start(pools.BuildAll(scene()), ownerLife.Life());
    RunUntil([&] { return !built.Running(); });
  }
  // A frame with its audio.
  void Frame(double dt = 1.0 / 60) {
    PullAudio(static_cast<int>(dt * kRate));
    Step(dt);
  }

  ImportedAudios audios;
  Project project;
  KeysoundPools pools;
  engine::Owner ownerLife;
  engine::RoutineRef built;
};

TEST_F(KeysoundPoolsTest, PoolsAreSizedByOverlappingUses) {
  struct Case {
    const char* name;
    NodeList lane0;
    NodeList lane1;
    int key0, key1;  // voices of "key" on each lane; 0 for no pool
  };
  const Case cases[] = {
      {"a lone tap", {Tap(1, "key")}, {}, 1, 0},
      {"two taps half a second apart", {Tap(1, "key"), Tap(1.5f, "key")}, {}, 2, 0},
      // The clip lasts a second and ranges are widened by a second before their start.
      {"a tap a second after the sound ends", {Tap(1, "key"), Tap(3, "key")}, {}, 2, 0},
      {"a tap further on", {Tap(1, "key"), Tap(3.5f, "key")}, {}, 1, 0},
      {"a hold point used once counts itself", {Hold(1, "key")}, {}, 2, 0},
      {"the same clip on two lanes", {Tap(1, "key")}, {Tap(1, "key", 1)}, 1, 1},
      {"no clip", {Tap(1, "")}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pools.DisposeAll();
    project.playableTracks[0]->trackNodes = c.lane0;
    project.playableTracks[1]->trackNodes = c.lane1;
    Ready();
    EXPECT_EQ(SizeOf("key", 0), c.key0);
    EXPECT_EQ(SizeOf("key", 1), c.key1);
  }
}

TEST_F(KeysoundPoolsTest, AMissingClipIsLoggedAndNeverSounds) {
  project.playableTracks[0]->trackNodes = {Tap(1, "gone")};
  Ready();
  EXPECT_TRUE(pools.audioPools.empty());
  EXPECT_TRUE(log.Contains("Unable to load music gone: Maybe the audio is removed from the project.",
                           engine::LogLevel::Warning));
  EXPECT_FALSE(pools.PlayAudioOnce("gone", 0, 1));
  EXPECT_TRUE(log.Contains("Failed to load track:gone", engine::LogLevel::Error));
}

TEST_F(KeysoundPoolsTest, VoicesAreTakenInBuildOrderAndGivenBackWhenTheyHaveSounded) {
  project.playableTracks[0]->trackNodes = {Tap(1, "key"), Tap(1.5f, "key")};
  Ready();
  Build();
  RGPlayerAudioPool& pool = *pools.FindAudioPool("key", KeysoundPools::Group(0));
  ASSERT_TRUE(pool.built);
  ASSERT_EQ(pool.poolObjects.size(), 2u);
  EXPECT_NE(pool.poolObjects[0]->Clip(), audios.FindClip("key")) << "each voice owns a copy";

  auto first = pools.PlayAudioOnce("key", 0, 0.5f);
  auto second = pools.PlayAudioOnce("key", 0, 0.5f);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->source.Get(), pool.poolObjects[0].Get());
  EXPECT_EQ(second->source.Get(), pool.poolObjects[1].Get());
  EXPECT_FALSE(pools.PlayAudioOnce("key", 0, 0.5f)) << "all busy: the sound is dropped";

  for (int i = 0; i < 70; ++i) Frame();  // a little over the clip's second
  EXPECT_TRUE(pool.scheduled.empty());
  auto again = pools.PlayAudioOnce("key", 0, 0.5f);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->source.Get(), pool.poolObjects[0].Get());

  // Cut short by the note view.
  pools.FreeAudio("key", 0, again->source.Get());
  again->release.Stop();
  EXPECT_FALSE(again->source->IsPlaying());

  pools.DisposeAll();
  Frame();
  EXPECT_FALSE(again->source) << "the voices go with their pool";
}

TEST_F(KeysoundPoolsTest, RepeatingHoldsRestartOnTheBeatForTheirLength) {
  project.bpm = 240;  // a beat every quarter second
  project.playableTracks[0]->trackNodes = {Tap(1, "key"), Tap(1, "short")};
  Ready();
  Build();

  // A clip longer than the period restarts every period and is released after the length.
  auto repeat = pools.PlayRepeat("key", 0, 1, 1.0f, 1, project.bpm);
  ASSERT_TRUE(repeat);
  double longest = 0;
  for (int i = 0; i < 50; ++i) {
    Frame();
    if (repeat->source->IsPlaying()) longest = std::max(longest, repeat->source->Time());
  }
  EXPECT_LT(longest, 0.25 + 2.0 / 60) << "never heard past one period";
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(repeat->source->IsPlaying()) << "released after the hold's length";
  EXPECT_FALSE(repeat->repeat.Running());

  // A clip shorter than the period ends before it is due again, and sounds only once.
  auto once = pools.PlayRepeat("short", 0, 2, 2.0f, 1, project.bpm);
  ASSERT_TRUE(once);
  for (int i = 0; i < 24; ++i) Frame();
  EXPECT_FALSE(once->source->IsPlaying());
  EXPECT_FALSE(once->repeat.Running());
}

}  // namespace

// The effect player: sounds by name on a few tracks, the oldest stolen when all are busy.
#include "engine/audio/low_latency_player.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

namespace {

using engine::LowLatencyPlayer;

class LowLatencyPlayerTest : public audio_test::MixerTest {};

TEST_F(LowLatencyPlayerTest, PlaysByNameFromTheNextBufferOnTheNextFreeTrack) {
  LowLatencyPlayer player;
  player.Initialise(3);
  auto tap = RampClip(2000, "tap");
  std::weak_ptr<engine::AudioClip> weakTap = tap;
  ASSERT_TRUE(player.Load("tap", tap));
  tap.reset();  // the player keeps the only copy
  EXPECT_FALSE(player.Load("tap", RampClip(10)));
  EXPECT_DOUBLE_EQ(player.Length("tap"), 2000.0 / 48000);
  EXPECT_EQ(player.Play("missing"), -1);

  Pull(100);
  EXPECT_EQ(player.Play("tap", 0.5f), 0);
  auto out = Pull(64);
  EXPECT_FLOAT_EQ(out[0], weakTap.lock()->Sample(0) * 0.5f)
      << "heard from the first frame of the next buffer";
  EXPECT_EQ(player.Play("tap"), 1);
  EXPECT_EQ(player.Play("tap"), 2);
  EXPECT_TRUE(player.TrackBusy(0) && player.TrackBusy(1) && player.TrackBusy(2));
  Pull(64);
  EXPECT_EQ(player.Play("tap"), 0) << "all busy: the oldest is taken";
  EXPECT_EQ(player.Play("tap"), 1);

  // Tracks free up when their sound ends; an unloaded sound plays out first.
  EXPECT_TRUE(player.Unload("tap"));
  EXPECT_FALSE(player.Has("tap"));
  Pull(2100);
  EXPECT_FALSE(player.TrackBusy(0) || player.TrackBusy(1) || player.TrackBusy(2));
  Step();
  EXPECT_TRUE(weakTap.expired());
}

// The track of a sound that ended is taken again before the main thread has had its frame to take
// the ended voice back: the stop of the old voice must not silence the new one in the same slot.
TEST_F(LowLatencyPlayerTest, ASoundPlayedAgainRightAfterItEndedIsHeard) {
  LowLatencyPlayer player;
  player.Initialise(1);
  ASSERT_TRUE(player.Load("tap", RampClip(2000, "tap")));
  player.Play("tap");
  Pull(4000);  // it ends within the pull; no frame runs afterwards
  ASSERT_EQ(player.Play("tap", 0.5f), 0);
  auto out = Pull(64);
  EXPECT_NE(out[2], 0.0f);
}

}  // namespace

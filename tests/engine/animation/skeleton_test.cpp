// Skeletons: parsing, bone chains, clips with curves and picture swaps, tracks and queueing.
#include "engine/animation/skeleton.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationState;
using engine::Skeleton;
using engine::SkeletonData;

// The tests address these by index: bones root 0, body 1, arm 2; slots body 0, face 1. Keep the
// order when adding more.
constexpr const char* kCreature = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 1},
            {"name": "arm", "parent": "body", "x": 1}],
  "slots": [{"name": "body", "bone": "body", "attachment": "c-body"},
            {"name": "face", "bone": "body", "attachment": "c-calm"}],
  "attachments": {"face": {"c-calm": {"y": 0.5}, "c-sad": {"sprite": "c-sad", "y": 0.5}}},
  "animations": {
    "turn": {"bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
             "events": [{"time": 0.5, "name": "step"}]},
    "sigh": {"slots": {"face": {"attachment": [{"time": 0.25, "name": "c-sad"}]}}, "duration": 0.5},
    "idle": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "sine"},
                                              {"time": 2, "x": 0, "y": 0.2}]}}}
  }})";

class SkeletonTest : public ::testing::Test {
 protected:
  // The next two members are built from this one and from each other, so the order of declaration
  // must stay.
  std::shared_ptr<SkeletonData> data = SkeletonData::Parse(kCreature, "creature");
  Skeleton skeleton{data};
  AnimationState state{skeleton};

  // The point (0, 0, 1) picks out the matrix's translation, so this is the arm bone's origin in
  // the world: (1, 1) in the setup pose, from the body's y of 1 and the arm's x of 1.
  glm::vec2 ArmTip() const { return glm::vec2(skeleton.Bones()[2].world * glm::vec3(0, 0, 1)); }
};

TEST_F(SkeletonTest, RotatingAParentCarriesItsChildren) {
  ASSERT_TRUE(data);
  EXPECT_NEAR(ArmTip().x, 1, 1e-5);
  EXPECT_NEAR(ArmTip().y, 1, 1e-5);
  state.SetAnimation(0, "turn", false);
  state.Update(1);
  state.Apply();
  // The body has turned by 90 degrees, so the arm's offset (1, 0) becomes (0, 1), and added to the
  // body at (0, 1) it gives (0, 2).
  EXPECT_NEAR(ArmTip().x, 0, 1e-5);
  EXPECT_NEAR(ArmTip().y, 2, 1e-5);
}

TEST_F(SkeletonTest, SineCurveEasesBetweenKeysAndPicturesSwapAtTheirTime) {
  state.SetAnimation(0, "idle", true);
  state.Update(0.5f);
  state.Apply();
  // Half a second into a 2 second gap is a quarter of the way, which the sine ease turns into
  // about 0.146. Of 0.2 that is 0.029, added to the setup height of 1.
  EXPECT_NEAR(skeleton.Bones()[1].position.y, 1 + 0.2f * (0.5f - 0.5f * std::cos(0.25f * 3.14159265f)), 1e-4);
  state.SetAnimation(1, "sigh", false);
  // Stops at 0.2, before the swap key at 0.25; the next 0.1 passes it.
  state.Update(0.2f);
  state.Apply();
  EXPECT_EQ(skeleton.Attachment(1)->sprite, "c-calm");
  state.Update(0.1f);
  state.Apply();
  EXPECT_EQ(skeleton.Attachment(1)->sprite, "c-sad");
  EXPECT_EQ(skeleton.Attachment(0)->sprite, "c-body");  // a plain attachment shows its own sprite
}

TEST_F(SkeletonTest, AQueuedLoopFollowsAOneShotAndCompletionAndEventsFire) {
  std::vector<std::string> seen;
  state.onEvent = [&](const engine::AnimationEventData& e) { seen.push_back(e.name); };
  auto* once = state.SetAnimation(0, "turn", false);
  once->onComplete = [&] { seen.push_back("turn done"); };
  state.AddAnimation(0, "idle", true);
  // Runs 1.2 seconds: the event comes at 0.5, the turn ends at 1, and the queued idle, which has
  // no events, takes over.
  for (int i = 0; i < 12; ++i) {
    state.Update(0.1f);
    state.Apply();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"step", "turn done"}));
  EXPECT_EQ(state.CurrentName(0), "idle");
  state.ClearTrack(0);
  EXPECT_EQ(state.CurrentName(0), "");
  skeleton.SetToSetupPose();
  // ArmTip reads world matrices, so they must be worked out again after the reset.
  skeleton.UpdateWorld();
  EXPECT_NEAR(ArmTip().x, 1, 1e-5);
}

TEST_F(SkeletonTest, DamagedOrInconsistentDataIsLoggedAndRefused) {
  // Must exist before the calls below, whose errors it is to catch.
  engine::LogCapture log;
  EXPECT_EQ(SkeletonData::Parse("{not json", "broken"), nullptr);
  EXPECT_EQ(SkeletonData::Parse(R"({"bones": [{"name": "a"}, {"name": "b", "parent": "x"}]})", "orphan"),
            nullptr);
  EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
  EXPECT_TRUE(log.Contains("broken", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("orphan", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("fly", engine::LogLevel::Error));
}

}  // namespace

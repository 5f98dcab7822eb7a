// Tweens on a manual clock: eases, sequences with callbacks, restarts by id, owners that die.
#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Tweens::MoveLocalX;

// An empty component that gives the tweens made by Value, NewSequence and Delay an owner.
class Host : public engine::Component {};

class TweenTest : public testing_support::WorldFixture {
 protected:
  // Must stay above host, which is added to it while the fixture is being built.
  engine::Object& frame = scene().AddRoot("Frame");
  Host& host = frame.Add<Host>();
  float X() const { return frame.transform.LocalPosition().x; }
};

TEST_F(TweenTest, EasesMatchTheirCurvesAtTheMidpoint) {
  struct Case {
    Ease ease;
    float mid;
  };
  // The Back eases leave the range 0 to 1 on the way, and OutBack mirrors InBack: 1 + 0.0876975 =
  // 1.0876975.
  for (auto [ease, mid] : std::vector<Case>{{Ease::Linear, 0.5f},
                                            {Ease::InQuad, 0.25f},
                                            {Ease::OutQuad, 0.75f},
                                            {Ease::InOutQuad, 0.5f},
                                            {Ease::InBack, -0.0876975f},
                                            {Ease::OutBack, 1.0876975f}}) {
    EXPECT_NEAR(engine::Evaluate(ease, 0.5f), mid, 1e-5f) << static_cast<int>(ease);
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 0), 0);
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1), 1);
  }
}

TEST_F(TweenTest, MovesFromTheValueFoundWhenReachedWithTheDefaultEase) {
  frame.transform.SetLocalPosition(glm::vec3(-100, 0, 0));
  bool done = false;
  MoveLocalX(frame.transform, 0, 1)->OnComplete([&] { done = true; });
  RunFor(0.5);
  EXPECT_NEAR(X(), -25, 1);  // quadratic out: three quarters of the way at half time
  // Runs to 1.1 seconds in all, past the end, so the exact check below also shows that the value
  // stops on the target instead of overshooting.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

// The world axes move under a moved and scaled parent to the world place asked, each leaving the
// other axis where it was.
TEST_F(TweenTest, WorldAxisMovesReachTheirWorldTargetUnderAParent) {
  frame.transform.SetLocalPosition(glm::vec3(100, 50, 0));
  frame.transform.SetLocalScale(glm::vec3(2));
  auto& child = frame.AddChild("Child");
  // Under the parent's scale of 2 the child starts at the world place (100 + 2 * 10, 50 + 2 * 10)
  // = (120, 70).
  child.transform.SetLocalPosition(glm::vec3(10, 10, 0));
  engine::Tweens::MoveX(child.transform, 0, 1);
  engine::Tweens::MoveY(child.transform, -20, 0.5f);
  // The y move has ended at 0.5 while the x move still runs, so the later checks catch an x move
  // that disturbs y.
  RunFor(0.6);
  EXPECT_NEAR(child.transform.Position().y, -20, 1e-3);
  EXPECT_GT(child.transform.Position().x, 0);  // still on its way
  RunFor(0.5);
  EXPECT_NEAR(child.transform.Position().x, 0, 1e-3);
  EXPECT_NEAR(child.transform.Position().y, -20, 1e-3);
  // World x 0 under a parent at 100 with scale 2 is (0 - 100) / 2 = -50 locally.
  EXPECT_NEAR(child.transform.LocalPosition().x, -50, 1e-3);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledButNotUnscaledTweens) {
  MoveLocalX(frame.transform, 10, 1)->SetEase(Ease::Linear);
  float y = 0;
  engine::Tweens::Value(host, 0, 10, 1, [&](float v) { y = v; })->SetEase(Ease::Linear).SetUnscaled(true);
  engine::Time::SetTimeScale(0);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(X(), 0);
  // Half of the way from 0 to 10, with room for the size of a frame step.
  EXPECT_NEAR(y, 5, 0.2);
}

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbacksInOrder) {
  std::vector<std::string> events;
  float a = 0, b = 0;
  auto seq = engine::Tweens::NewSequence(host);
  // Join starts b together with a, so both take the first 0.5 seconds, the interval lasts until 1,
  // and then the callback comes before the completion.
  seq->Append(engine::Tweens::Value(host, 0, 1, 0.5f, [&](float v) { a = v; }))
      .Join(engine::Tweens::Value(host, 0, 2, 0.5f, [&](float v) { b = v; }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { events.push_back("callback"); });
  seq->OnComplete([&] { events.push_back("complete"); });
  seq->Pause();
  RunFor(1);
  EXPECT_EQ(a, 0);  // paused until played
  seq->Play();
  // At 0.6 both values have arrived but the interval is still running, so no event may have come
  // yet.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 2);
  EXPECT_TRUE(events.empty());
  RunFor(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(TweenTest, KillingStopsWhereItStandsAndCompleteJumpsToTheEnd) {
  auto tween = MoveLocalX(frame.transform, 10, 1);
  tween->SetEase(Ease::Linear);
  RunFor(0.5);
  // A plain Kill leaves the value where it is, about halfway.
  tween->Kill();
  float at = X();
  RunFor(1);
  EXPECT_FLOAT_EQ(X(), at);
  bool done = false;
  auto second = MoveLocalX(frame.transform, 20, 1);
  second->OnComplete([&] { done = true; });
  // With true the tween jumps to its target and runs its completion at once; no time passes before
  // the checks.
  second->Kill(true);
  EXPECT_FLOAT_EQ(X(), 20);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, NamedAnimationRestartsFromItsStartValues) {
  auto pop = engine::Tweens::Scale(frame.transform, 1.2f, 0.2f);
  // Without SetAutoKill(false) the tween would be gone once finished, and RestartById, called
  // after its 0.2 seconds are over, would find nothing.
  pop->SetId("OwnTextPop").SetAutoKill(false);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(frame.transform.LocalScale().x, 1.2f);
  EXPECT_EQ(engine::Tweens::RestartById("OwnTextPop"), 1);
  // The start scale is back straight after the restart, before any frame has run.
  EXPECT_FLOAT_EQ(frame.transform.LocalScale().x, 1.0f);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(frame.transform.LocalScale().x, 1.2f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  auto tween = MoveLocalX(frame.transform, 10, 1);
  // Two loops of one second: out to 10, then back. At 1.5 seconds it is halfway home at 5, and at
  // 2.1 it rests at 0.
  tween->SetEase(Ease::Linear).SetLoops(2, engine::LoopKind::Yoyo);
  RunFor(1.5);
  EXPECT_NEAR(X(), 5, 0.3);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveOwnersAndDieWithThem) {
  auto tween = MoveLocalX(frame.transform, 10, 1);
  frame.SetActive(false);
  RunFor(0.5);
  EXPECT_GT(X(), 0);
  bool ran = false;
  tween->OnComplete([&] { ran = true; });
  engine::Destroy(&frame);
  Step();
  // Long enough for the remaining half second to have finished, so a completion that still fired
  // would be seen.
  RunFor(1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ACompletionThatDestroysItsOwnerAndStartsAnotherTweenIsSafe) {
  bool second = false;
  // A separate root, so that the second tween's owner outlives frame.
  auto& other = scene().AddRoot("Other").Add<Host>();
  MoveLocalX(frame.transform, 10, 0.2f)->OnComplete([&] {
    // The owner goes while its own tween is still inside the completion callback, and a new tween
    // is added in the same call.
    engine::DestroyNow(&frame);
    engine::Tweens::Delay(other, 0.2f, [&] { second = true; });
  });
  // The move takes 0.2 seconds and the delay another 0.2, which leaves a margin.
  RunFor(0.6);
  EXPECT_TRUE(second);
}

}  // namespace

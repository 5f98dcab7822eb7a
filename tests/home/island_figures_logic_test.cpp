// Veyla's choices and moves, the grass balls' dashes and chases and the cloud creatures' marks,
// on a small island of their own with a new save over the shipped tables.
#include "app/save/game_save.h"
#include "data/csv/csv_factory.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/random_dialog.h"
#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "home/cloud_creature_controller.h"
#include "home/grassball_ai_controller.h"
#include "home/veyla_ai_controller.h"
#include "home/visitor_figure.h"
#include "story/dialog_data.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using Behaviour = VEYLAAIController::VEYLABehaviour;
using Ball = GrassballAIController::Behaviour;

// A missing file reads as empty text, so the failure appears in the table or skeleton loaded from
// it.
std::string Content(const std::string& path) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/../../content/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A visitor's figure that notes how it was greeted.
class FakeVisitor final : public VisitorFigure {
 public:
  // The same id that ListVisitor writes into the save and that the greeting test gives a
  // friendship, so the three refer to one friend.
  std::string id = "F1";
  std::vector<std::string> calls;
  const std::string& FriendID() const override { return id; }
  void LookVeyla() override { calls.push_back("LookVeyla"); }
  // Both flags go into the note, so a test can compare whole calls: a heart without a sound reads
  // "Happy heart -".
  void Happy(bool withHeart, bool withSound) override {
    calls.push_back(std::string("Happy ") + (withHeart ? "heart" : "-") + (withSound ? " sound" : " -"));
  }
  void Smile(bool withHeart) override {
    calls.push_back(std::string("Smile ") + (withHeart ? "heart" : "-"));
  }
};

// Gives each test a new save over the loaded tables and an island without figures; the helpers add
// just those a test needs. The fixed seed makes the counted draws repeat from run to run.
class IslandLogicTest : public testing_support::WorldFixture {
 protected:
  IslandLogicTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::Random::Seed(7);
    Tabra::CSVFactory factory;
    Aerivale::HarvestData::LoadHarvestCSV(Content("tables/harvests.csv"), factory);
    // One factory reads both tables, so the first is cleared out before the second is loaded.
    factory.Reset();
    Aerivale::FriendData::LoadFriendCSV(Content("tables/friends.csv"), factory);
    Aerivale::GameSave::SetCurrent(Aerivale::GameSave::New());
    veylaSkeleton = engine::SkeletonData::Parse(Content("skeletons/veyla.skel.json"), "veyla");
    island = &scene().AddRoot("Island");
  }
  // The save is global to the process; clearing it keeps one test's visitors and friendships out
  // of the next.
  ~IslandLogicTest() override { Aerivale::GameSave::SetCurrent(nullptr); }

  static Aerivale::GameSave& Save() { return *Aerivale::GameSave::currentSave; }

  // Depth is set equal to height, as for the figures, so that spots and figures lie on the same
  // slanted plane.
  engine::Object& Spot(glm::vec2 at) {
    auto& spot = island->AddChild("Spot");
    spot.transform.SetLocalPosition(glm::vec3(at, at.y));
    return spot;
  }
  // Veyla at a place, with one idle spot and one ducking spot of the test's choosing.
  VEYLAAIController& AddVeyla(glm::vec2 at, glm::vec2 idleSpot = {-3, -5}, glm::vec2 duckSpot = {3, -5}) {
    auto& object = island->AddChild("Veyla");
    object.transform.SetLocalPosition(glm::vec3(at, at.y));
    auto& figure = object.Add<engine::SkeletonRenderer>();
    figure.skeleton.SetData(veylaSkeleton);
    auto& ducking = object.AddChild("Ducking");
    auto& duckingFigure = ducking.Add<engine::SkeletonRenderer>();
    auto& bubble = object.AddChild("Bubble");
    auto& veyla = object.Add<VEYLAAIController>();
    veyla.meshRenderer = veyla.normalSkel = &figure;
    veyla.duckingSkel = &duckingFigure;
    veyla.duckingVEYLA = &ducking;
    veyla.randomDialogBubble = &bubble;
    veyla.idlePositions = {&Spot(idleSpot)};
    veyla.duckingPositions = {&Spot(duckSpot)};
    veyla.portalPositions = {&Spot({-1, -5.3f})};
    return veyla;
  }
  FakeVisitor& AddVisitor(glm::vec2 at) {
    auto& object = island->AddChild("Visitor");
    object.transform.SetLocalPosition(glm::vec3(at, at.y));
    return object.Add<FakeVisitor>();
  }
  // Touches only the save, while AddVisitor adds only the figure. Keeping them apart allows a
  // friend who is listed but not on the island.
  void ListVisitor() {
    Save().currentVisitingFriends.push_back(
        std::make_shared<Aerivale::Friend>("F1", engine::DateTime::UtcNow()));
  }
  // No slot of the field has grown anything.
  void NothingRipe() {
    // Growth counts from the last harvest, so stamping each slot with the present leaves nothing
    // to pick. Without this call the odds cases treat the field of a new save as ripe.
    for (auto& slot : Save().currentDandelions)
      slot.lastHarvestTime = Aerivale::ToStreamTime(engine::DateTime::UtcNow());
  }
  // Makes a ball whose follower spots all lie one unit to its left. It is not marked ready here,
  // so a test can set its behaviour by hand and have it stay where it is.
  GrassballAIController& AddBall(glm::vec2 at, int followerSpots = 1) {
    auto& object = island->AddChild("Ball");
    object.transform.SetLocalPosition(glm::vec3(at, at.y));
    auto& ball = object.Add<GrassballAIController>();
    for (int i = 0; i < followerSpots; ++i) {
      auto& place = object.AddChild("Trace Place");
      place.transform.SetLocalPosition(glm::vec3(-1, 0, 0));
      ball.tracePlaces.emplace_back(&place);
    }
    // Followers are recorded by the index of their spot, so this list has to be as long as
    // tracePlaces; empty entries are free spots.
    ball.tracingObjects.assign(ball.tracePlaces.size(), {});
    ball.walkSpeed = 1;
    ball.runSpeed = 3;
    return ball;
  }

  // Runs until her start-up walk (to the ducking spot) or any other move has ended.
  void Settle(VEYLAAIController& veyla) {
    Step();
    // A failed assertion leaves only this helper, not the calling test, though the test still
    // counts as failed.
    ASSERT_TRUE(RunUntil([&] { return !veyla.startWalkingRunning; }, 30));
  }

  std::shared_ptr<engine::SkeletonData> veylaSkeleton;
  engine::Object* island = nullptr;
};

// ---- Veyla ------------------------------------------------------------------------------------

struct OddsCase {
  const char* name;
  // Whether a friend is in the save's list, whether its figure is on the island, and whether the
  // field has something to pick.
  bool listed, present, ripe;
  // Expected shares of the draws; they add up to 1 in each case.
  float greet, duck, idle;
};

// Adds the parameter to the common fixture in a class of its own, so the plain tests can go on
// using IslandLogicTest.
class VeylaOddsTest : public IslandLogicTest, public testing::WithParamInterface<OddsCase> {};

TEST_P(VeylaOddsTest, OneDrawDecidesBetweenGreetingCrouchingAndIdling) {
  const auto& c = GetParam();
  auto& veyla = AddVeyla({0, -5});
  if (c.listed) ListVisitor();
  if (c.present) AddVisitor({5, -5});
  if (!c.ripe) NothingRipe();
  Step();
  std::map<Behaviour, int> ends;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    veyla.NextBehaviour();
    // No step runs between draws, so she does not arrive anywhere. What was chosen is therefore
    // read from the behaviour due at the end of the walk, not from the current one.
    ++ends[veyla.onEndWalkingRunningBehaviour];
    EXPECT_GE(veyla.duration, 37);
    EXPECT_LE(veyla.duration, 42);
  }
  // The standard error at 4000 draws is below 0.008 for these shares, so 0.025 is more than three
  // of them. A behaviour that was never drawn counts as 0, since the map creates the missing
  // entry.
  EXPECT_NEAR(ends[Behaviour::Bow] / float(kDraws), c.greet, 0.025f);
  EXPECT_NEAR(ends[Behaviour::Duck] / float(kDraws), c.duck, 0.025f);
  EXPECT_NEAR(ends[Behaviour::Idle] / float(kDraws), c.idle, 0.025f);
}

// In the last case the greeting's 0.3 finds nobody and is drawn again, so the other shares are
// spread over the remaining 0.7: 0.1 / 0.7 is about 0.14 for ducking and 0.6 / 0.7 about 0.86 for
// idling.
INSTANTIATE_TEST_SUITE_P(
    Cases, VeylaOddsTest,
    testing::Values(OddsCase{"Neither", false, false, false, 0, 0, 1},
                    OddsCase{"VisitorsOnly", true, true, false, 0.3f, 0, 0.7f},
                    OddsCase{"RipeOnly", false, false, true, 0, 0.4f, 0.6f},
                    OddsCase{"Both", true, true, true, 0.3f, 0.1f, 0.6f},
                    // A visitor in the save whose figure is not on the island: the greeting draws again.
                    OddsCase{"ListedButAbsent", true, false, true, 0, 0.1f / 0.7f, 0.6f / 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IslandLogicTest, AGreetingStopsShortOfTheFriendAndTheFriendAnswersByFriendship) {
  for (float friendship : {0.5f, 1.0f}) {
    SCOPED_TRACE(friendship);
    Save().friendships = {Aerivale::Friendship("F1", friendship)};
    auto& veyla = AddVeyla({0, -5});
    auto& visitor = AddVisitor({4, -4.5f});
    Step();
    // Forcing the greeting takes the draw out of the test. The visitor is not in the save's list;
    // its figure on the island is enough here.
    veyla.NextBehaviour(Behaviour::Bow);
    ASSERT_EQ(veyla.currentBehaviour, Behaviour::Walk);
    ASSERT_TRUE(RunUntil([&] { return !veyla.startWalkingRunning; }, 20));
    EXPECT_EQ(veyla.currentBehaviour, Behaviour::Bow);
    // Came from the left: she stops 1.5 to its left, and faces it.
    EXPECT_NEAR(veyla.GetTransform().LocalPosition().x, 2.5f, 0.1f);
    EXPECT_NEAR(veyla.GetTransform().LocalPosition().y, -4.5f, 0.1f);
    EXPECT_FALSE(veyla.lookingLeft);
    // The match is exact and ordered: first the look, then one answer. Below full friendship that
    // is a smile without a heart, at 1 a happy reaction with a heart but no sound.
    EXPECT_THAT(visitor.calls,
                testing::ElementsAre("LookVeyla", friendship >= 1 ? "Happy heart -" : "Smile -"));
    // The next round adds a new pair, and a leftover visitor could be greeted in place of the new
    // one. Both references are dead after this.
    engine::DestroyNow(&veyla.GetObject());
    engine::DestroyNow(&visitor.GetObject());
    Step();
  }
}

TEST_F(IslandLogicTest, WalksEndInsideTheBandAtTheClampedHeight) {
  for (float y : {-8.0f, -2.0f}) {
    SCOPED_TRACE(y);
    auto& veyla = AddVeyla({0, -5});
    Step();
    veyla.WalkTowards(Spot({2, y}).transform, Behaviour::Idle, false);
    ASSERT_TRUE(RunUntil([&] { return !veyla.startWalkingRunning; }, 20));
    const glm::vec3 at = veyla.GetTransform().LocalPosition();
    // Both targets lie outside the band she may walk in: -8 is raised to -5.97 and -2 lowered to
    // -3.65. Depth has to follow the clamped height, not the target's.
    EXPECT_NEAR(at.y, y < -5 ? -5.97f : -3.65f, 0.1f);
    EXPECT_FLOAT_EQ(at.z, at.y);
    EXPECT_EQ(veyla.currentBehaviour, Behaviour::Idle);
    engine::DestroyNow(&veyla.GetObject());
    Step();
  }
}

TEST_F(IslandLogicTest, TheStayIsCountedFromTheArrivalNotTheChoice) {
  // With nothing ripe and no visitor, every draw gives idling, so the unforced choice below is
  // certain.
  NothingRipe();
  // Her only idle spot is 20 units off: about 26 s of walking.
  auto& veyla = AddVeyla({-10, -5}, {10, -5});
  Step();
  veyla.NextBehaviour();
  const double chosen = engine::Time::Now();
  ASSERT_TRUE(RunUntil([&] { return !veyla.startWalkingRunning; }, 40));
  const double arrived = engine::Time::Now();
  EXPECT_GT(arrived - chosen, 25);
  // The next choice comes its duration after the arrival; the same spot is reached at once, so
  // the new stay shows as a timer started again.
  const float duration = veyla.duration;
  RunFor(duration - 0.5);
  EXPECT_EQ(veyla.currentBehaviour, Behaviour::Idle);
  EXPECT_GT(veyla.time, duration - 1);
  RunFor(1);
  EXPECT_LT(veyla.time, 1);
}

TEST_F(IslandLogicTest, ForcingAStateWithoutAnActivityLeavesHerStanding) {
  auto& veyla = AddVeyla({0, -5});
  Settle(veyla);
  veyla.ChangeBehaviour(Behaviour::Idle);
  // Switched on by hand so that the check below can see the forced call switch it off.
  veyla.startCountDown = true;
  veyla.NextBehaviour(Behaviour::Walk);
  EXPECT_EQ(veyla.currentBehaviour, Behaviour::Idle);
  EXPECT_FALSE(veyla.startCountDown);
  EXPECT_FALSE(veyla.startWalkingRunning);
  // Longer than the longest stay of 42 s, so a count-down still running would have brought a new
  // choice by now.
  RunFor(60);
  EXPECT_EQ(veyla.currentBehaviour, Behaviour::Idle);
}

// A ball running past while she idles draws her after it, unless it has no free follower spot.
TEST_F(IslandLogicTest, ARunningBallDrawsHerAfterItWhenASpotIsFree) {
  for (bool slotFree : {true, false}) {
    SCOPED_TRACE(slotFree);
    // The ducking spot is where she already stands, so the start-up walk ends at once and she is
    // beside the ball's place.
    auto& veyla = AddVeyla({0, -5}, {-3, -5}, {0, -5});
    Settle(veyla);
    auto& ball = AddBall({0.05f, -5.2f});
    // The ball has a single spot and any object can fill it; the island serves as the follower.
    if (!slotFree) ball.AddToTracePlace(*island);
    Step();
    // State and count-down are set by hand, so she is idle beside the ball now, without waiting
    // for a draw.
    veyla.ChangeBehaviour(Behaviour::Idle);
    veyla.startCountDown = true;
    ball.currentBehaviour = Ball::Run;  // held in place: the ball is not started
    ASSERT_TRUE(RunUntil([&] { return veyla.currentBehaviour != Behaviour::Idle; }, 2));
    EXPECT_EQ(veyla.currentBehaviour, Behaviour::Follow);
    RunFor(0.2);  // the follow starts 0.15 s later
    if (slotFree) {
      EXPECT_TRUE(veyla.following);
      EXPECT_EQ(veyla.traceIndex, 0);
      EXPECT_EQ(ball.tracingObjects[0].Get(), &veyla.GetObject());
      ASSERT_TRUE(RunUntil([&] { return !veyla.startWalkingRunning; }, 5));
      EXPECT_EQ(veyla.currentBehaviour, Behaviour::Idle);
      // The ball stands at 0.05 and its follower spot is one unit to the left, which gives -0.95.
      EXPECT_NEAR(veyla.GetTransform().LocalPosition().x, -0.95f, 0.1f);
    } else {
      // The refused request leaves no index behind, and she walks off on her own instead of
      // staying in Follow.
      EXPECT_EQ(veyla.traceIndex, -1);
      EXPECT_EQ(veyla.currentBehaviour, Behaviour::Walk);
    }
    engine::DestroyNow(&veyla.GetObject());
    engine::DestroyNow(&ball.GetObject());
    Step();
  }
}

TEST_F(IslandLogicTest, AScriptedPoseHoldsHerAndCancelsWhatWasAboutToStart) {
  auto& veyla = AddVeyla({0, -5}, {-3, -5}, {0, -5});
  Settle(veyla);
  auto& ball = AddBall({0, -5});
  Step();
  veyla.ChangeBehaviour(Behaviour::Idle);
  ball.currentBehaviour = Ball::Run;
  // Stops at the first step that shows Follow, while the delayed start of 0.15 s is still pending.
  ASSERT_TRUE(RunUntil([&] { return veyla.currentBehaviour == Behaviour::Follow; }, 2));
  veyla.StopMovement();  // before the follow has begun
  // Far longer than that delay, so a start that was not cancelled would show as a walk or a taken
  // follower spot.
  RunFor(5);
  EXPECT_EQ(veyla.currentBehaviour, Behaviour::Missing);
  EXPECT_FALSE(veyla.startWalkingRunning);
  EXPECT_FALSE(ball.tracingObjects[0]);
  EXPECT_EQ(veyla.normalSkel->State()->CurrentName(0), "idle");
}

// A line that no dialogue table holds would hold her still for good: nothing would end it.
TEST(VeylaLinesTest, EveryLineOfHersIsADialogueInBothLanguages) {
  Tabra::CSVFactory factory;
  Aerivale::RandomDialog::LoadRandomDialogCSV(Content("tables/random_dialogues.csv"), factory);
  std::vector<std::string> ids;
  for (const auto& line : Aerivale::RandomDialog::randomDialogs)
    if (line->type == "Veyla") ids.push_back(line->id);
  // The exact count also guards the loops below: if the filter matched nothing, they would pass
  // without checking a line.
  EXPECT_EQ(ids.size(), 12u);
  for (const char* language : {"ENG", "SC"}) {
    SCOPED_TRACE(language);
    factory.Reset();
    // Without emptying the table here, a line found in the first language could hide its absence
    // from the second.
    DialogData::ResetAll();
    DialogData::LoadDialogCSV(Content(std::string("text/Dialog_") + language + ".csv"), factory);
    for (const auto& id : ids) {
      auto row = DialogData::dialogList.find(id);
      ASSERT_NE(row, DialogData::dialogList.end()) << id;
    }
  }
  DialogData::ResetAll();
  Aerivale::RandomDialog::ResetAll();
}

// ---- grass balls ------------------------------------------------------------------------------

TEST_F(IslandLogicTest, ABallDashesFromRestOnlyWhileNoOtherRuns) {
  auto& ball = AddBall({0, -5});
  auto& other = AddBall({-5, -5});
  ball.idlePositions = {&Spot({-2, -5})};
  // From the ball at (0, -5) the first spot is exactly 9 away and the second slightly more because
  // of its height, so the farthest is the one at x = 9.
  ball.runPositions = {&Spot({-9, -5}), &Spot({9, -5.5f})};
  Step();
  for (bool otherRuns : {false, true}) {
    other.currentBehaviour = otherRuns ? Ball::Run : Ball::Idle;
    int dashes = 0;
    for (int i = 0; i < 3000; ++i) {
      // Each draw starts again from rest, and as no step runs the ball stays at its place, so the
      // farthest spot does not change.
      ball.ChangeBehaviour(Ball::Idle);
      ball.NextBehaviour();
      if (ball.currentBehaviour == Ball::Run) {
        ++dashes;
        // To the farthest run spot.
        EXPECT_EQ(ball.walkRunTargetTransform->transform.LocalPosition().x, 9);
      }
      EXPECT_TRUE(ball.duration == 3 || ball.duration == 4 || ball.duration == 5) << ball.duration;
    }
    // A dash is expected in a tenth of the draws, about 300 of 3000, and 240 to 360 pass.
    if (otherRuns)
      EXPECT_EQ(dashes, 0);
    else
      EXPECT_NEAR(dashes / 3000.0, 0.1, 0.02);
  }
}

TEST_F(IslandLogicTest, AFollowerKeepsToItsSpotUntilTheChasedBallStops) {
  auto& chased = AddBall({0, -5});
  auto& follower = AddBall({-3, -5});
  follower.idlePositions = {&Spot({-6, -5})};
  // Marked ready by hand, so both can move without going through their own start and its choices.
  chased.ready = follower.ready = true;
  auto& far = Spot({8, -5});
  // Eight units at a run speed of 3 take about 2.7 s, which is how long the chase below lasts.
  chased.RunTowards(far.transform, Ball::Idle);
  follower.duration = 4;  // the rest of its last choice
  follower.traceTarget = &chased;
  follower.TraceTarget();
  ASSERT_EQ(follower.currentBehaviour, Ball::Follow);
  EXPECT_EQ(follower.traceIndex, 0);
  // It catches the spot but goes on chasing while the chased ball runs.
  while (chased.currentBehaviour == Ball::Run) {
    Step();
    // The state is asked again because the step may have brought the chased ball to its goal, and
    // from then on the follower is free to stop.
    if (chased.currentBehaviour == Ball::Run) ASSERT_EQ(follower.currentBehaviour, Ball::Follow);
  }
  EXPECT_FALSE(chased.tracingObjects[0]) << "the chased ball frees its spots on arrival";
  ASSERT_TRUE(RunUntil([&] { return follower.currentBehaviour == Ball::Idle; }, 5));
  // The chased ball stops at 8 and its spot lies one unit to the left, hence 7.
  EXPECT_NEAR(follower.GetTransform().LocalPosition().x, 7, 0.15f);
  const double stopped = engine::Time::Now();
  ASSERT_TRUE(RunUntil([&] { return follower.currentBehaviour != Ball::Idle; }, 10));
  // The follower then rests for the 4 s set above: the chase has not replaced its duration.
  EXPECT_NEAR(engine::Time::Now() - stopped, 4, 0.1);
}

TEST_F(IslandLogicTest, FollowerSlotsFillInOrderAndAreFreedTogether) {
  auto& ball = AddBall({0, -5}, 2);
  auto& a = island->AddChild("A");
  auto& b = island->AddChild("B");
  auto& c = island->AddChild("C");
  EXPECT_EQ(ball.AddToTracePlace(a), 0);
  EXPECT_EQ(ball.AddToTracePlace(b), 1);
  EXPECT_EQ(ball.AddToTracePlace(c), -1);
  // All spots are emptied at once, so the object just refused with -1 now gets the first.
  ball.ReleaseAllTracing();
  EXPECT_EQ(ball.AddToTracePlace(c), 0);
}

// ---- cloud creatures --------------------------------------------------------------------------

struct MarkCase {
  const char* name;
  float mark;    // minutes
  int from, to;  // seconds of the hour
  bool fires;
};

class CloudMarkTest : public testing::TestWithParam<MarkCase> {};

TEST_P(CloudMarkTest, AMarkFiresInTheCheckThatPassesIt) {
  const auto& c = GetParam();
  // The start of the interval counts and the end does not, so checks that follow on from each
  // other fire a mark once: 1798 to 1800 misses the mark at 1800 s, and 1800 to 1801 has it.
  EXPECT_EQ(CloudCreatureController::MarkBetween({c.mark}, c.from, c.to), c.fires);
}

// Marks may be fractions: 12.5 minutes is 750 s, inside 749 to 751. A check that runs over the
// full hour, from 3599 to 0, does not fire the mark at 0; the next one, from 0 to 1, does.
INSTANTIATE_TEST_SUITE_P(Cases, CloudMarkTest,
                         testing::Values(MarkCase{"BeforeItsMinute", 30, 1797, 1799, false},
                                         MarkCase{"EndingOnIt", 30, 1798, 1800, false},
                                         MarkCase{"StartingOnIt", 30, 1800, 1801, true},
                                         MarkCase{"AcrossIt", 30, 1799, 1801, true},
                                         MarkCase{"AfterIt", 30, 1801, 1803, false},
                                         MarkCase{"HalfAMinute", 12.5f, 749, 751, true},
                                         MarkCase{"TheFullHourPassing", 0, 3599, 0, false},
                                         MarkCase{"TheHoursFirstSecond", 0, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IslandLogicTest, TheFishCrossesAtItsMarkAndMarksPassedWhileAwayAreSkipped) {
  auto& sky = island->AddChild("Sky");
  auto& fishObject = sky.AddChild("Fish");
  auto& fish = fishObject.Add<engine::SkeletonRenderer>();
  auto& clouds = sky.Add<CloudCreatureController>();
  clouds.fishInstance = clouds.fishRenderer = &fish;
  clouds.fishTime = {30};
  Step();
  EXPECT_FALSE(fish.Enabled()) << "hidden until its first mark";

  const engine::DateTime hour(2026, 3, 1, 10, 0, 0, engine::DateTimeKind::Utc);
  // Sets the last check to 1794 s into the hour and the clock to about 1801 s, so the mark at 1800
  // s falls between them.
  clouds.lastTick = hour.AddMinutes(29.9);
  wallClock.Set(hour.AddMinutes(30.02).Ticks());
  clouds.CheckCloudCreatureTime();
  Step();
  EXPECT_TRUE(fish.Enabled());

  // Hidden again by hand, so that a second crossing would be visible.
  fish.SetEnabled(false);
  clouds.lastTick = hour.AddMinutes(29.9);
  // Measured from the last tick at 1794 s, this check would also pass the mark. Coming back
  // therefore has to move the start of the interval beyond it.
  wallClock.Set(hour.AddMinutes(30.5).Ticks());
  world().paused.Invoke(true);  // away over the mark, and back
  world().paused.Invoke(false);
  clouds.CheckCloudCreatureTime();
  Step();
  EXPECT_FALSE(fish.Enabled());
}

}  // namespace

// Friends' figures on their own: the places of each kind and the half-minute smile of a full
// friendship.
#include "home/friend_controller.h"
#include "app/save/game_save.h"
#include "data/csv/csv_factory.h"
#include "data/records/friend_data.h"
#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "home/friend_position.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using Position = FriendPosition::Position;

// A file that cannot be opened gives empty text instead of an error, so a wrong path shows up
// later, in whatever reads the content.
std::string Content(const std::string& path) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/../../content/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets up an island with two spots for grounded giants and none for the other kinds. The tests
// rely on that number: two giants fill the places and a third finds no room.
class FriendControllerTest : public testing_support::WorldFixture {
 protected:
  FriendControllerTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::Random::Seed(3);
    Tabra::CSVFactory factory;
    Aerivale::FriendData::LoadFriendCSV(Content("tables/friends.csv"), factory);
    Aerivale::GameSave::SetCurrent(Aerivale::GameSave::New());
    skeleton = engine::SkeletonData::Parse(Content("skeletons/mossa.skel.json"), "mossa");
    engine::World::Build build;
    island = &scene().AddRoot("Island");
    places = &island->AddChild("Places").Add<FriendPosition>();
    for (float x : {-4.0f, 4.0f}) {
      auto& spot = island->AddChild("Giant Spot");
      spot.transform.SetLocalPosition({x, -5, -5});
      places->groundedGiantPositions.emplace_back(&spot);
    }
  }
  // The current save is shared by the whole process, so it is cleared to keep it from the next
  // test.
  ~FriendControllerTest() override { Aerivale::GameSave::SetCurrent(nullptr); }

  // Depth follows height: a friend at (0, -5.5) is placed at (0, -5.5, -5.5). When a spot of its
  // kind is free, Setup moves the friend there and this position is lost.
  FriendController& AddFriend(const std::string& id, Position position, glm::vec2 at = {0, -5.5f}) {
    auto& object = island->AddChild("Friend " + id);
    object.transform.SetLocalPosition(glm::vec3(at, at.y));
    auto& figure = object.Add<engine::SkeletonRenderer>();
    figure.skeleton.SetData(skeleton);
    auto& controller = object.Add<FriendController>();
    controller.friendID = id;
    controller.position = position;
    controller.spineAnim = &figure;
    // Setup comes last because the id, the kind of place and the figure have to be set by then. It
    // takes the table row that the constructor loaded.
    controller.Setup(Aerivale::FriendData::Find(id));
    return controller;
  }
  static std::string Clip(FriendController& friendFigure) {
    return friendFigure.spineAnim->State()->CurrentName(0);
  }

  // Parsed once and shared by every figure a test adds, whatever the friend's id.
  std::shared_ptr<engine::SkeletonData> skeleton;
  engine::Object* island = nullptr;
  FriendPosition* places = nullptr;
};

TEST_F(FriendControllerTest, AFriendWhoseKindIsFullStaysWhereItWasMade) {
  Step();
  // The places become ready in the step above. Friends added before that could not be expected to
  // find a spot, so the test stops here if they are not.
  ASSERT_TRUE(places->ready);
  auto& first = AddFriend("F8", Position::GroundedGiant);
  auto& second = AddFriend("F9", Position::GroundedGiant);
  EXPECT_NE(first.GetObject().Parent(), second.GetObject().Parent()) << "each takes a spot of its own";
  // The parent is now the spot, so a local zero means standing exactly on it.
  EXPECT_EQ(first.GetTransform().LocalPosition(), glm::vec3(0));
  EXPECT_TRUE(places->CheckFull(Position::GroundedGiant));

  auto& third = AddFriend("F5", Position::GroundedGiant, {1, -5.2f});
  EXPECT_EQ(third.GetObject().Parent(), island);
  EXPECT_EQ(third.GetTransform().LocalPosition(), glm::vec3(1, -5.2f, -5.2f));
  EXPECT_EQ(places->currentGameObjectsOnPositions.size(), 2u);
  EXPECT_TRUE(places->CheckFull(Position::Flying)) << "a kind without spots has no room";
  EXPECT_TRUE(places->CheckFull(Position::None));

  first.Disappear();
  EXPECT_FALSE(places->CheckFull(Position::GroundedGiant)) << "leaving frees the spot";
  // The lookup has to forget the friend at once, before the next step; the list of controllers is
  // checked after it.
  EXPECT_EQ(FriendController::FindControllerByID("F8"), nullptr);
  EXPECT_EQ(FriendController::FindControllerByID("F9"), &second);
  Step();
  EXPECT_THAT(FriendController::currentControllers, testing::ElementsAre(&second, &third));
}

// A full friendship shows as a smile with hearts every 30 s, from a friend without a cheer of its
// own; one that has a cheer never smiles by the clock.
TEST_F(FriendControllerTest, AFullFriendshipSmilesEveryHalfMinuteUnlessTheFriendCanCheer) {
  Step();
  auto& quiet = AddFriend("F1", Position::None);
  auto& cheerful = AddFriend("F2", Position::None);
  // The entry is null because only a list that is not empty matters here: it marks the friend as
  // one that can cheer.
  cheerful.happyVoices.push_back(nullptr);
  // No second idle gets in the way of the clock.
  quiet.nextTargetTimeIdle2 = cheerful.nextTargetTimeIdle2 = 1000;
  Step();
  RunFor(31);
  EXPECT_NE(Clip(quiet), "smile") << "friendship below full";

  auto& save = *Aerivale::GameSave::currentSave;
  save.AddFriendship("F1", 2);
  save.AddFriendship("F2", 2);
  EXPECT_FLOAT_EQ(save.FindFriendship("F1"), 1.0f) << "a friendship is full at most";
  // The clock already stood past 30 s when the friendship became full, so the smile comes almost
  // at once instead of half a minute later.
  RunFor(0.1);
  EXPECT_EQ(Clip(quiet), "smile") << "the time had long passed";
  EXPECT_NE(Clip(cheerful), "smile");
  RunFor(25);
  EXPECT_NE(Clip(quiet), "smile") << "the smile is over and the next not yet due";
  // About 31 s have now passed since the first smile began, just over the interval; at the check
  // before, it was about 25 s.
  RunFor(6);
  EXPECT_EQ(Clip(quiet), "smile");
  EXPECT_NE(Clip(cheerful), "smile");
}

}  // namespace

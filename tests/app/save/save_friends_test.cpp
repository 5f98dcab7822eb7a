// Visitors arriving, renewing and leaving, the video visitor's wait, and friendships.
#include "data/records/memory_data.h"
#include "save_fixture.h"

namespace save_test {
namespace {

using Aerivale::Friend;
using Aerivale::GameSave;

std::shared_ptr<Friend> Visitor(const std::string& id, engine::DateTime at) {
  return std::make_shared<Friend>(id, at);
}

TEST_F(SaveTest, AFriendArrivingAgainRenewsItsStayAndIsPlacedOnce) {
  GameSave& save = NewCurrentSave();
  FakeHome home;
  const engine::DateTime first = Now();
  notices = 0;
  save.FriendVisit(Visitor("F1", first));
  EXPECT_EQ(home.calls, std::vector<std::string>{"CreateFriendObjectsIfNotExistYet"});
  EXPECT_EQ(notices, 2);  // a visit and a new kind

  save.FriendVisit(Visitor("F1", first.AddHours(5)));
  EXPECT_EQ(home.calls.size(), 1u);
  ASSERT_EQ(save.currentVisitingFriends.size(), 1u);
  EXPECT_EQ(save.currentVisitingFriends[0]->VisitTime(), first.AddHours(5));
  EXPECT_EQ(save.VisitorsCame(), 2);
  EXPECT_EQ(save.kindsOfVisitor, std::vector<std::string>{"F1"});
  EXPECT_EQ(notices, 3);

  // Lookups reach the visitors, the companions and the video visitor, in that order.
  EXPECT_EQ(save.FindFriend("F1"), save.currentVisitingFriends[0]);
  EXPECT_EQ(save.FindFriend("F11"), save.animalFriends[1]);
  EXPECT_EQ(save.FindFriend("F9"), save.bearCatFriend);
  EXPECT_EQ(save.FindFriend("F5"), Friend::Empty());
  save.currentVisitingFriends[0]->cooldownTime = 2.5f;
  EXPECT_EQ(save.FindFriendCooldown("F1"), 2.5f);
  EXPECT_EQ(save.FindFriendCooldown("F5"), 0.0f);
}

TEST_F(SaveTest, VisitorsLeaveWhenTheirStayLengthenedByFriendshipIsOver) {
  GameSave& save = NewCurrentSave();
  const engine::DateTime arrived = Now();
  // F1 stays 24 hours; full friendship adds half of it, so at 0.5 the stay is 30 hours.
  save.FriendVisit(Visitor("F1", arrived));
  save.FriendVisit(Visitor("F7", arrived));  // 18 hours, no friendship
  save.AddFriendship("F1", 0.5f);
  EXPECT_FLOAT_EQ(save.GetBuffedStayTime("F1"), 0.25f);
  EXPECT_FLOAT_EQ(save.GetBuffedGift("F1"), 0.25f);

  struct Case {
    double hours;
    std::vector<std::string> staying;
  };
  for (const Case& c : {Case{17.9, {"F1", "F7"}}, Case{18.1, {"F1"}}, Case{29.9, {"F1"}}, Case{30.1, {}}}) {
    SetClock(arrived.AddHours(c.hours));
    save.RemoveOverdueFriends();
    std::vector<std::string> staying;
    for (const auto& f : save.currentVisitingFriends) staying.push_back(f->id);
    EXPECT_EQ(staying, c.staying) << c.hours << " hours";
  }
  // The companions and the video visitor never leave this way.
  EXPECT_EQ(save.animalFriends.size(), 3u);
}

TEST_F(SaveTest, FriendshipStaysWithinZeroAndOne) {
  GameSave& save = NewCurrentSave();
  save.AddFriendship("F3", 0.7f);
  save.AddFriendship("F3", 0.7f);
  EXPECT_EQ(save.FindFriendship("F3"), 1.0f);
  save.AddFriendship("F3", -3.0f);
  EXPECT_EQ(save.FindFriendship("F3"), 0.0f);
  save.AddFriendship("F99", 0.5f);  // no record: nothing
  EXPECT_EQ(save.FindFriendship("F99"), 0.0f);
}

TEST_F(SaveTest, TheVideoVisitorReturnsAfterItsWaitWithEnoughMemories) {
  GameSave& save = NewCurrentSave();
  // F9 waits 24 hours (full friendship halves it) and needs 18 memories.
  for (const auto& [id, row] : Aerivale::MemoryData::memoryList) {
    if (save.ownMemoryList.size() == 18) break;
    save.ownMemoryList.push_back(std::make_shared<Aerivale::Memory>(id));
  }
  EXPECT_TRUE(save.ShouldDisplayADFriend());  // it never left
  const engine::DateTime left = Now();
  save.ADFriendByeBye();

  struct Case {
    float friendship;
    double hours;
    bool back;
  };
  for (const Case& c : {Case{0, 23.9, false}, Case{0, 24, false}, Case{0, 24.01, true}, Case{1, 11.9, false},
                        Case{1, 12.01, true}, Case{0.5f, 17.9, false}, Case{0.5f, 18.01, true}}) {
    save.friendships = Aerivale::Friendship::GetDefault();
    save.AddFriendship("F9", c.friendship);
    SetClock(left.AddHours(c.hours));
    EXPECT_EQ(save.ShouldDisplayADFriend(), c.back) << c.friendship << " after " << c.hours;
  }
  save.ownMemoryList.pop_back();
  EXPECT_FALSE(save.ShouldDisplayADFriend());

  // Its visit counts its kind once and is written.
  save.BearCatVisit();
  save.BearCatVisit();
  EXPECT_EQ(save.kindsOfVisitor, std::vector<std::string>{"F9"});
  EXPECT_EQ(save.VisitorsCame(), 0);
  EXPECT_EQ(GameSave::Load()->kindsOfVisitor, std::vector<std::string>{"F9"});
}

}  // namespace
}  // namespace save_test

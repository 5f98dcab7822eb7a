// Status effects run out with time and call back once, in list order; removal by hand says
// whether time remained.
#include "framework/rpg/character_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::RPG::CharacterStatus;
using Status = CharacterStatus::Status;

// Callbacks made here write into one shared list, so its order is the order in which statuses were
// removed across the whole character.
class CharacterStatusTest : public ::testing::Test {
 protected:
  // A status that records its removals as "id:early" or "id:ended".
  std::shared_ptr<Status> Make(const std::string& id, float duration) {
    // The status is only built here, not added. Its callback captures the fixture and a copy of
    // the id, so the entry can be written after Make has returned.
    auto status = std::make_shared<Status>(id, id + " effect", Status::EffectType::Debuff, duration);
    status->SetOnStatusRemoved(
        [this, id](bool earlyRemoval) { removals.push_back(id + (earlyRemoval ? ":early" : ":ended")); });
    return status;
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& status : character.statusList()) ids.push_back(status->statusID);
    return ids;
  }

  CharacterStatus character;
  std::vector<std::string> removals;
};

TEST_F(CharacterStatusTest, OneStatusPerIdAndTheFirstKeepsItsTime) {
  EXPECT_EQ(character.GetStatus(Status::Stun), nullptr);
  auto first = Make(Status::Stun, 5);
  EXPECT_TRUE(character.AddStatus(first));
  // The id decides, not the object: the second Stun is refused, and its 9 neither replaces nor
  // extends the 5 that remain.
  EXPECT_FALSE(character.AddStatus(Make(Status::Stun, 9)));
  EXPECT_EQ(character.GetStatus("Stun"), first);
  EXPECT_FLOAT_EQ(character.GetStatus("Stun")->duration(), 5);
  EXPECT_EQ(character.GetStatus(Status::Poison), nullptr);
  EXPECT_FALSE(character.AddStatus(nullptr));
  EXPECT_EQ(character.statusList().size(), 1u);
}

TEST_F(CharacterStatusTest, TimeRunsOutAndTheCallbackRunsOnce) {
  character.AddStatus(Make(Status::Poison, 2));
  character.PassTime(1.5f);
  EXPECT_FLOAT_EQ(character.GetStatus("Poison")->duration(), 0.5f);
  EXPECT_TRUE(removals.empty());
  // 0.5 is left and 1 passes, so the time overshoots zero. That still counts as ended, not as an
  // early removal.
  character.PassTime(1);
  EXPECT_EQ(character.GetStatus("Poison"), nullptr);
  EXPECT_EQ(removals, std::vector<std::string>{"Poison:ended"});
  character.PassTime(1);
  EXPECT_EQ(removals.size(), 1u);
}

TEST_F(CharacterStatusTest, StatusesEndingTogetherLeaveInListOrder) {
  character.AddStatus(Make("A", 1));
  character.AddStatus(Make("B", 3));
  // C has the least time, yet A is reported first: both end within the same call, and the list
  // order decides. B goes on with 3 - 1 = 2.
  character.AddStatus(Make("C", 0.5f));
  character.PassTime(1);
  EXPECT_EQ(removals, (std::vector<std::string>{"A:ended", "C:ended"}));
  EXPECT_EQ(Ids(), std::vector<std::string>{"B"});
  EXPECT_FLOAT_EQ(character.GetStatus("B")->duration(), 2);
}

TEST_F(CharacterStatusTest, ACallbackMayChangeTheList) {
  auto a = Make("A", 1);
  // This replaces the recording callback from Make, so A leaves no entry of its own. It adds one
  // status and removes another while PassTime is still at work. B runs out in the same call, and
  // its callback still reports it as ended.
  a->SetOnStatusRemoved([this](bool) {
    character.AddStatus(Make("Aftershock", 2));
    character.RemoveStatus(std::string("B"));
  });
  character.AddStatus(a);
  character.AddStatus(Make("B", 1));
  character.PassTime(1);
  EXPECT_EQ(Ids(), std::vector<std::string>{"Aftershock"});
  EXPECT_EQ(removals, std::vector<std::string>{"B:ended"});
}

TEST_F(CharacterStatusTest, RemovingByHandSaysWhetherTimeRemained) {
  auto stun = Make(Status::Stun, 3);
  auto hypnosis = Make(Status::Hypnosis, 3);
  character.AddStatus(stun);
  character.AddStatus(hypnosis);
  character.RemoveStatus(stun);
  EXPECT_EQ(removals, std::vector<std::string>{"Stun:early"});
  character.RemoveStatus(std::string(Status::Hypnosis));
  EXPECT_EQ(removals.size(), 1u) << "removing by id calls no callback";
  EXPECT_TRUE(character.statusList().empty());

  auto spent = Make("Spent", 1);
  character.AddStatus(spent);
  // Time passes on the status itself, not through the character, so it is spent but still listed.
  // Removing it by hand then reports ended, since no time remained.
  spent->PassTime(5);
  character.RemoveStatus(spent);
  EXPECT_EQ(removals.back(), "Spent:ended");

  // Three removals that find nothing: a status never added, a null pointer and an unknown id. The
  // count stays at "Stun:early" and "Spent:ended".
  character.RemoveStatus(Make("Elsewhere", 1));
  character.RemoveStatus(std::shared_ptr<Status>());
  character.RemoveStatus(std::string("Nobody"));
  EXPECT_EQ(removals.size(), 2u) << "a status this character does not have is left alone";
}

TEST_F(CharacterStatusTest, StatusesWithoutCallbacksAndReset) {
  auto quiet = std::make_shared<Status>("Quiet", "Silence", Status::EffectType::NoEffect, 1);
  quiet->SetData("strength", 3);
  // Setting a key again overwrites it, so three calls leave two entries. The value must be read
  // back as the type it was stored with, or std::any_cast throws.
  quiet->SetData("strength", 4);
  quiet->SetData("source", std::string("Bell"));
  EXPECT_EQ(std::any_cast<int>(quiet->data().at("strength")), 4);
  EXPECT_EQ(quiet->data().size(), 2u);
  EXPECT_EQ(quiet->effectName(), "Silence");
  EXPECT_EQ(quiet->effectType(), Status::EffectType::NoEffect);
  character.AddStatus(quiet);
  character.PassTime(2);
  EXPECT_TRUE(character.statusList().empty());

  character.AddStatus(Make("A", 1));
  // A still has time left and a callback, yet Reset drops it without calling back.
  character.Reset();
  EXPECT_TRUE(character.statusList().empty());
  EXPECT_TRUE(removals.empty());
  EXPECT_TRUE(CharacterStatus::EmptyStatusList.empty());
}

}  // namespace

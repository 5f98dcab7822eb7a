// The friend, achievement, login-bonus and memory puzzle tables.
#include "data/records/achievement_data.h"
#include "data/records/friend_data.h"
#include "data/records/login_bonus_data.h"
#include "data/records/memory_puzzle_data.h"
#include "data/records/record_test_support.h"
#include "data/records/table_records.h"
#include "data/records/table_text.h"
#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Aerivale;
using records_test::FakeProgress;
using records_test::Fixture;
using testing::ElementsAre;

class SideActivityTablesTest : public records_test::RecordsTest {
 protected:
  // Two languages of stage texts; a key without a text stands for itself.
  void UseLanguage(std::map<std::string, std::string, std::less<>> texts) {
    // The lookup owns the moved map, so the caller's braced texts may die at once. A later call
    // replaces the lookup whole; nothing of the earlier language stays behind. RecordsTest takes
    // it out again around each test.
    TableText::SetLookup([texts = std::move(texts)](std::string_view key) {
      auto it = texts.find(key);
      return it == texts.end() ? std::string(key) : it->second;
    });
  }
  // Reduces stages to their ids and keeps their order, so that ElementsAre checks which stages
  // were chosen as well as their sequence.
  static std::vector<std::string> Stages(const std::vector<AchievementData::AchievementDetail>& details) {
    std::vector<std::string> ids;
    for (auto& detail : details) ids.push_back(detail.stageIdentifier);
    return ids;
  }
};

TEST_F(SideActivityTablesTest, FriendRowsReadEveryColumn) {
  engine::LogCapture log;
  FriendData::LoadFriendCSV(Fixture("friends.csv"), factory);
  std::vector<std::string> ids;
  for (auto& [id, row] : FriendData::friendList) ids.push_back(id);
  // Sorted as strings, the ids would run F1, F10, F11, F9, so this expectation fails if the
  // container falls back to plain string order.
  EXPECT_THAT(ids, ElementsAre("F1", "F9", "F10", "F11"));

  auto& first = *FriendData::friendList.at("F1");
  EXPECT_EQ(first.name, "F1_Name");
  EXPECT_EQ(first.receiveSouvenirA, "Souvenir_01");
  EXPECT_EQ(first.receiveSouvenirB, "Souvenir_02");
  EXPECT_EQ(first.returnGiftA.resourceName, "Dandelion");
  EXPECT_EQ(first.returnGiftA.amount, 50);
  EXPECT_EQ(first.returnGiftB.resourceName, "Item_01");
  EXPECT_EQ(first.returnGiftC.amount, -20);  // the loader does not clamp
  EXPECT_FLOAT_EQ(first.stayTimeHours, 4);
  EXPECT_FLOAT_EQ(first.giftCooldown, 2);
  EXPECT_FLOAT_EQ(first.giftEffectivenessBonus, 0.5f);
  EXPECT_FLOAT_EQ(first.stayTimeEffectivenessBonus, 0.25f);
  EXPECT_FLOAT_EQ(first.reduceTravelTimeBonus, 0);  // blank Float
  EXPECT_FLOAT_EQ(first.giftAFriendshipContribute, 0.1f);
  EXPECT_FLOAT_EQ(first.giftBFriendshipContribute, 0.1f);
  EXPECT_FLOAT_EQ(first.giftCFriendshipContribute, 0.2f);  // 20%
  EXPECT_EQ(first.requireMemoryCount, 0);
  EXPECT_EQ(first.ToString(), "F1");
  EXPECT_EQ(first.returnGiftA.ToString(), "Gift: Dandelion Amount: 50");

  auto& video = *FriendData::friendList.at("F9");
  EXPECT_EQ(video.receiveSouvenirA, "Video");
  // A gift that is not there reads as an empty name with amount 0, and the row itself still loads.
  EXPECT_EQ(video.returnGiftB.resourceName, "");
  EXPECT_EQ(video.returnGiftB.amount, 0);
  EXPECT_FLOAT_EQ(video.reduceAppearTimeEffectivenessBonus, 0.5f);
  EXPECT_EQ(video.requireMemoryCount, 10);
  EXPECT_FLOAT_EQ(video.appearCooldown, 24);
  EXPECT_FLOAT_EQ(FriendData::friendList.at("F10")->reduceTravelTimeBonus, 0.2f);

  auto& broken = *FriendData::friendList.at("F11");
  // Cells that cannot be read do not drop the row: the integers take the CSV utility's
  // EmptyIntegerValue, the float takes 0, and the offending text is logged as an error.
  EXPECT_EQ(broken.returnGiftA.amount, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_FLOAT_EQ(broken.stayTimeHours, 0);
  EXPECT_EQ(broken.requireMemoryCount, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_TRUE(log.Contains("\"soon\"", engine::LogLevel::Error));

  // The constructor raises -3 to 0, whereas the loaded row above keeps its -20. Code that reads
  // loaded amounts must therefore expect negative ones.
  EXPECT_EQ(FriendData::FriendReturnGift("Dandelion", -3).amount, 0);
  // An id that is not in the table gives null from Find, where at() on the list would throw.
  EXPECT_EQ(FriendData::Find("F2"), nullptr);
}

// No friend table is loaded here, so the mapping cannot depend on friend rows; F12 is not even in
// the fixture. Equipment without a companion, and a blank id, give an empty string.
TEST_F(SideActivityTablesTest, CompanionsOfAnimalEquipment) {
  EXPECT_EQ(FriendData::AnimationToID("Item_23"), "F10");
  EXPECT_EQ(FriendData::AnimationToID("Item_24"), "F11");
  EXPECT_EQ(FriendData::AnimationToID("Item_25"), "F12");
  EXPECT_EQ(FriendData::AnimationToID("Item_26"), "");
  EXPECT_EQ(FriendData::AnimationToID(""), "");
}

TEST_F(SideActivityTablesTest, RepeatedKeysAndMissingColumnsStopTheLoad) {
  std::string friends = Fixture("friends.csv");
  // Appends the fixture's own rows a second time, cutting off the header by starting after the
  // first newline. The text has to end in a newline, or its last row and the first repeated one
  // would run together.
  EXPECT_THROW(FriendData::LoadFriendCSV(friends + friends.substr(friends.find('\n') + 1), factory),
               TableError);
  // A missing column raises the CSV reader's CSVOutOfRange, while a repeated key raises
  // TableError; the two kinds of failure stay distinct.
  EXPECT_THROW(FriendData::LoadFriendCSV("ID,Name\nF1,a\n", factory), Tabra::CSVOutOfRange);
  EXPECT_THROW(MemoryPuzzleData::LoadMemoryPuzzleCSV(
                   "Memory Rarity,Size,Turn,Seconds,Reward,Video Add Seconds,Video Add Turn,Skip Item\n"
                   "R,,,,,,,\n1,,,,,,,\n",
                   factory),
               TableError);  // R by name and by number
  // The row has as many cells as its header, but the header stops at stage 1. The columns of the
  // later stages must exist even where an achievement leaves them blank.
  EXPECT_THROW(
      AchievementData::LoadAchievementCSV(
          "ID,Completed Description,Non Complete Description,Stage1 Requirement,Stage1 Reward\nA,,,,\n",
          factory),
      Tabra::CSVOutOfRange);
  std::string achievements = Fixture("achievements.csv");
  EXPECT_THROW(AchievementData::LoadAchievementCSV(
                   achievements + achievements.substr(achievements.find('\n') + 1), factory),
               TableError);
  EXPECT_THROW(LoginBonusData::LoadLoginBonusCSV("day\n1\n", factory), Tabra::CSVOutOfRange);
}

TEST_F(SideActivityTablesTest, AchievementStagesAreLocalisedWhileRead) {
  UseLanguage({{"A_Travel_Stage", "Travel {0} times"},
               {"A_Dispel_Stage", "Dispel {0} memories"},
               {"A_Odd_Stage", "Odd {1}"}});
  AchievementData::LoadAchievementCSV(Fixture("achievements.csv"), factory);
  std::vector<std::string> ids;
  for (auto& [id, row] : AchievementData::achievementList) ids.push_back(id);
  // This is not alphabetical order, which would put A_Dispel first. GetFirstCanClaim relies on the
  // same order when several achievements qualify.
  EXPECT_THAT(ids, ElementsAre("A_Travel", "A_Dispel", "A_Odd"));

  auto& travel = *AchievementData::achievementList.at("A_Travel");
  // The language above has no text for this key, so the key itself is expected.
  EXPECT_EQ(travel.completeAchievementDescription, "A_Travel_Done");
  // A stage id is the achievement id followed by "S" and the stage number: "A_Travel" and 1 give
  // "A_TravelS1". The save's notified set is keyed by these ids.
  EXPECT_EQ(travel.achievementDetail1.stageIdentifier, "A_TravelS1");
  EXPECT_EQ(travel.achievementDetail4.stageIdentifier, "A_TravelS4");
  // The stage's required amount fills {0}: "Travel {0} times" with 5 becomes "Travel 5 times". The
  // text is built during the load, so the lookup must be set before it.
  EXPECT_EQ(travel.achievementDetail2.description, "Travel 5 times");
  EXPECT_EQ(travel.achievementDetail2.requireObjective, "TravelAmount");
  EXPECT_EQ(travel.achievementDetail2.requireAmount, 5);
  EXPECT_EQ(travel.achievementDetail2.completeReward, "Dandelion");
  EXPECT_EQ(travel.achievementDetail2.rewardAmount, 20);
  EXPECT_EQ(travel.achievementDetail1.ToString(),
            "Description: Travel 1 times Require: TravelAmount Amount: 1 reward: Dandelionamount :10");
  EXPECT_THAT(travel.ToString(),
              testing::StartsWith("A_Travel\n- Achievement1: Description: Travel 1 times "));
  EXPECT_THAT(travel.ToString(),
              testing::HasSubstr("amount :10\n- Achievement2: Description: Travel 5 times"));
  EXPECT_THAT(travel.ToString(), testing::EndsWith("\n- Achievement4: Description: Travel 20 times Require: "
                                                   "TravelAmount Amount: 20 reward: Dandelionamount :40"));

  auto& odd = *AchievementData::achievementList.at("A_Odd");
  EXPECT_EQ(odd.achievementDetail1.description, "Odd {1}");  // a placeholder it cannot fill
  EXPECT_EQ(odd.achievementDetail2.requireObjective, "");    // a blank stage
  EXPECT_EQ(odd.achievementDetail2.requireAmount, 0);
  EXPECT_EQ(odd.achievementDetail3.requireAmount, 0);  // -4, clamped
  EXPECT_EQ(odd.achievementDetail3.rewardAmount, 0);   // -1, clamped

  // A language change reads the table again with the new texts.
  UseLanguage({{"A_Travel_Stage", "Reise {0} Mal"}});
  // Loading again replaces the rows. Ids from the earlier load do not count as repeated; only
  // repeats within one table raise TableError.
  AchievementData::LoadAchievementCSV(Fixture("achievements.csv"), factory);
  EXPECT_EQ(AchievementData::achievementList.at("A_Travel")->achievementDetail3.description, "Reise 10 Mal");
  // The second language has no text for this key. Reading the bare key shows that the earlier
  // "Dispel {0} memories" was not kept.
  EXPECT_EQ(AchievementData::achievementList.at("A_Dispel")->achievementDetail1.description,
            "A_Dispel_Stage");
}

TEST_F(SideActivityTablesTest, StageProgressByObjective) {
  FakeProgress progress;
  progress.memoryCount = 7;
  // The ten statistics get 2 to 11 in turn, and those not yet reached read as 0. An objective
  // wired to another statistic in the list would therefore show a different count.
  int32_t value = 1;
  const std::pair<std::string, PlayerStatistic> statistics[] = {
      {"TravelAmount", PlayerStatistic::TravelAmount},
      {"DandelionHarvest", PlayerStatistic::DandelionHarvest},
      {"DandelionConsumed", PlayerStatistic::DandelionConsumed},
      {"SouvenirAmount", PlayerStatistic::SouvenirAmount},
      {"VisitorCame", PlayerStatistic::VisitorCame},
      {"PlanetVisited", PlayerStatistic::PlanetVisited},
      {"PuzzleCount", PlayerStatistic::PuzzleCount},
      {"KindOfSouvenir", PlayerStatistic::KindOfSouvenir},
      {"KindOfVisitor", PlayerStatistic::KindOfVisitor},
      {"DispelCount", PlayerStatistic::DispelCount},
  };
  for (auto& [objective, statistic] : statistics) {
    progress.statistics[statistic] = ++value;  // each statistic its own value
    AchievementData::AchievementDetail detail("S", "", objective, value, "Dandelion", 1);
    EXPECT_EQ(detail.GetTotalCount(), value) << objective;
    EXPECT_TRUE(detail.CanClaim()) << objective;
    // A stage is reached at equality: with 2 journeys a requirement of 2 can be claimed and one of
    // 3 cannot.
    detail.requireAmount = value + 1;
    EXPECT_FALSE(detail.CanClaim()) << objective;
  }
  // MemoryAmount has no entry in the statistics; its count comes from TotalMemoryCount, here the
  // fixed 7.
  AchievementData::AchievementDetail memories("S", "", "MemoryAmount", 7, "", 0);
  EXPECT_EQ(memories.GetTotalCount(), 7);
  EXPECT_TRUE(memories.CanClaim());
  EXPECT_EQ(memories.GetProgressText(), "(7/7)");

  // Overwrites the 11 the loop left behind, so the stage is first one short of its 3 and then
  // exactly there.
  progress.statistics[PlayerStatistic::DispelCount] = 2;
  AchievementData::AchievementDetail dispel("S", "", "DispelCount", 3, "", 0);
  EXPECT_FALSE(dispel.CanClaim());
  EXPECT_EQ(dispel.GetProgressText(), "(2/3)");
  progress.statistics[PlayerStatistic::DispelCount] = 3;
  EXPECT_TRUE(dispel.CanClaim());
  EXPECT_EQ(dispel.GetProgressText(), "(3/3)");

  // Objective names are matched by exact case, so "travelAmount" is as unknown as "Sunshine" or a
  // blank. Comparing 0 with 0 would pass; an unknown objective has to be refused separately, and
  // its progress text is empty instead of "(0/0)".
  for (std::string objective : {"Sunshine", "", "travelAmount"}) {
    AchievementData::AchievementDetail unknown("S", "", objective, 0, "", 0);
    EXPECT_EQ(unknown.GetTotalCount(), 0) << objective;
    EXPECT_FALSE(unknown.CanClaim()) << objective;  // even with nothing required
    EXPECT_EQ(unknown.GetProgressText(), "") << objective;
  }
}

TEST_F(SideActivityTablesTest, ClaimableStages) {
  FakeProgress progress;
  AchievementData::LoadAchievementCSV(Fixture("achievements.csv"), factory);
  // Starts as true so that the false below proves the call writes its output even when it finds
  // nothing.
  bool canClaim = true;
  EXPECT_EQ(AchievementData::GetFirstCanClaim(), nullptr);
  EXPECT_TRUE(AchievementData::CheckAnyCanClaim(canClaim).empty());
  EXPECT_FALSE(canClaim);

  // Six journeys reach stages 1 and 2 of A_Travel; without a record it counts as none passed.
  progress.statistics[PlayerStatistic::TravelAmount] = 6;
  ASSERT_NE(AchievementData::GetFirstCanClaim(), nullptr);
  EXPECT_EQ(AchievementData::GetFirstCanClaim()->achievementID, "A_Travel");
  EXPECT_TRUE(AchievementData::CheckAnyCanClaim(canClaim).empty());  // no record: skipped
  EXPECT_FALSE(canClaim);

  // With one stage passed, stage 2 is next, and its 5 journeys are covered by the 6 made. The list
  // also holds stage 1, because it goes by what is reached and not yet notified, not by what has
  // been passed.
  progress.achievementStages["A_Travel"] = 1;
  EXPECT_THAT(Stages(AchievementData::CheckAnyCanClaim(canClaim)), ElementsAre("A_TravelS1", "A_TravelS2"));
  EXPECT_TRUE(canClaim);
  // Marking a stage as notified removes it from the list alone; the count of passed stages is
  // untouched.
  progress.notified.insert("A_TravelS1");
  EXPECT_THAT(Stages(AchievementData::CheckAnyCanClaim(canClaim)), ElementsAre("A_TravelS2"));

  progress.achievementStages["A_Travel"] = 2;  // stage 3 needs 10 journeys
  EXPECT_EQ(AchievementData::GetFirstCanClaim(), nullptr);
  // The list and the flag answer different questions: stage 2 still awaits its notice, while the
  // next stage to claim is short by 4 journeys.
  EXPECT_THAT(Stages(AchievementData::CheckAnyCanClaim(canClaim)), ElementsAre("A_TravelS2"));
  EXPECT_FALSE(canClaim);

  // All four passed: never claimable, but reached stages not yet announced are still listed.
  progress.statistics[PlayerStatistic::TravelAmount] = 50;
  progress.achievementStages["A_Travel"] = 4;
  EXPECT_EQ(AchievementData::GetFirstCanClaim(), nullptr);
  // Stage 1 is absent because it was marked as notified earlier in this test.
  EXPECT_THAT(Stages(AchievementData::CheckAnyCanClaim(canClaim)),
              ElementsAre("A_TravelS2", "A_TravelS3", "A_TravelS4"));
  EXPECT_FALSE(canClaim);

  // A_Odd's stage 3 asks for 0 owned memories (clamped from -4); its stage 1 objective is unknown.
  progress.achievementStages["A_Odd"] = 2;
  EXPECT_EQ(AchievementData::GetFirstCanClaim()->achievementID, "A_Odd");
  EXPECT_THAT(Stages(AchievementData::CheckAnyCanClaim(canClaim)),
              ElementsAre("A_TravelS2", "A_TravelS3", "A_TravelS4", "A_OddS3"));
  EXPECT_TRUE(canClaim);

  // A_Odd can still be claimed, but A_Dispel comes earlier in the table and so is returned
  // instead.
  progress.achievementStages["A_Dispel"] = 0;
  progress.statistics[PlayerStatistic::DispelCount] = 3;
  EXPECT_EQ(AchievementData::GetFirstCanClaim()->achievementID, "A_Dispel");  // table order
}

TEST_F(SideActivityTablesTest, LoginBonusDays) {
  LoginBonusData::LoadLoginBonusCSV(Fixture("login_bonus.csv"), factory);
  ASSERT_EQ(LoginBonusData::loginBonusList.size(), 5u);  // repeated days are kept
  // The reward cell is kept as its raw text; the loader does not split name and amount.
  EXPECT_EQ(LoginBonusData::FindByDay(1)->rewards, "dandelion:100");
  EXPECT_EQ(LoginBonusData::FindByDay(2)->rewards, "item:Item_01");
  EXPECT_EQ(LoginBonusData::FindByDay(3)->rewards, "dandelion:200");  // the first of two
  EXPECT_EQ(LoginBonusData::FindByDay(7)->rewards, "item:Item_02");
  // Days match exactly: a gap such as 4 does not fall back to day 3, and 8, beyond the last day,
  // does not wrap round to 1.
  EXPECT_EQ(LoginBonusData::FindByDay(4), nullptr);
  EXPECT_EQ(LoginBonusData::FindByDay(8), nullptr);
  LoginBonusData::LoadLoginBonusCSV("day,reward\n,x\n", factory);
  EXPECT_EQ(LoginBonusData::FindByDay(0)->rewards, "x");  // blank day: 0
}

TEST_F(SideActivityTablesTest, PuzzleSettingsByRarity) {
  engine::LogCapture log;
  MemoryPuzzleData::LoadMemoryPuzzleCSV(Fixture("puzzles.csv"), factory);
  std::vector<MemoryData::Rarity> rarities;
  for (auto& [rarity, row] : MemoryPuzzleData::puzzleSettings) rarities.push_back(rarity);
  // The fixture has no row for R, and the map then simply lacks that key, so at() would throw for
  // it.
  EXPECT_THAT(rarities, ElementsAre(MemoryData::Rarity::N, MemoryData::Rarity::SR, MemoryData::Rarity::SSR));

  auto& normal = *MemoryPuzzleData::puzzleSettings.at(MemoryData::Rarity::N);
  EXPECT_EQ(normal.size, 3);
  EXPECT_EQ(normal.turn, 10);
  EXPECT_FLOAT_EQ(normal.seconds, 10.0f);
  EXPECT_EQ(normal.videoAddSeconds, 10);
  EXPECT_EQ(normal.videoAddTurns, 10);
  auto& super = *MemoryPuzzleData::puzzleSettings.at(MemoryData::Rarity::SR);
  EXPECT_EQ(super.size, 5);
  EXPECT_EQ(super.turn, 30);
  EXPECT_FLOAT_EQ(super.seconds, 90.5f);
  EXPECT_EQ(super.videoAddSeconds, 20);
  EXPECT_EQ(super.videoAddTurns, 5);

  struct Case {
    MemoryData::Rarity rarity;
    std::string reward;
    int32_t rewardAmount;
    std::string skip;
    int32_t skipAmount;
  } cases[] = {
      {MemoryData::Rarity::N, "Dandelion", 0, "Item_01", 1},  // no number after the colon
      {MemoryData::Rarity::SR, "Item_02", 3, "Item_01", 0},   // "x" is no number
      {MemoryData::Rarity::SSR, "Dandelion", 50, "", 0},      // a trailing ";" and a blank skip
  };
  for (auto& c : cases) {
    auto& settings = *MemoryPuzzleData::puzzleSettings.at(c.rarity);
    // No case expects "?" or -1, so each check passes only if the call has written both outputs.
    // The skip call then reuses the same variables: for SSR they hold "Dandelion" and 50, which a
    // blank skip must overwrite with an empty id and 0.
    std::string id = "?";
    int32_t amount = -1;
    settings.GetRewardAndAmount(id, amount);
    EXPECT_EQ(id, c.reward);
    EXPECT_EQ(amount, c.rewardAmount);
    settings.GetSkipAndAmount(id, amount);
    EXPECT_EQ(id, c.skip);
    EXPECT_EQ(amount, c.skipAmount);
  }
  // The capture spans the load and the getters, so neither may log an error for these cells,
  // unlike the unreadable cells of the friend table.
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);  // amounts that are no number are not logged
}

}  // namespace

// The planet, memory and souvenir tables with their queries, draws and lock states.
#include "data/records/memory_data.h"
#include "data/records/planet_data.h"
#include "data/records/record_test_support.h"
#include "data/records/souvenir_data.h"
#include "data/records/table_records.h"
#include "data/records/table_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Aerivale;
using records_test::FakeProgress;
using records_test::Fixture;
using testing::ElementsAre;
using testing::Pair;

// Checks the planet, memory and souvenir tables, the random souvenir draw, and the queries that
// decide which memories can be drawn, are unlocked or have been earned. The tests load all three
// tables into static lists and read the rows back from there. Owned and dispelled memories, the
// memory count and the unlock-all switch come from a FakeProgress, which the tests change between
// calls to move a row from one state to the next. Draws are predicted by seeding the engine
// generator twice with the same number.
class PlanetMemoryRecordsTest : public records_test::RecordsTest {
 protected:
  // Fills all three lists, as some answers cross tables: a souvenir reports the planet it comes
  // from, and memories are filtered by planet.
  void LoadAll() {
    PlanetData::LoadPlanetCSV(Fixture("planets.csv"), factory);
    MemoryData::LoadMemoryCSV(Fixture("memories.csv"), factory);
    SouvenirData::LoadSouvenirCSV(Fixture("souvenirs.csv"), factory);
  }
  // Returns the ids in the order of the query, so the expectations also fix that order.
  static std::vector<std::string> Ids(const MemoryData::List& rows) {
    std::vector<std::string> ids;
    for (auto& row : rows) ids.push_back(row->memoryID);
    return ids;
  }
};

TEST_F(PlanetMemoryRecordsTest, PlanetRowsReadEveryColumn) {
  engine::LogCapture log;
  LoadAll();
  std::vector<std::string> ids;
  for (auto& [id, planet] : PlanetData::planetList) ids.push_back(id);
  EXPECT_THAT(ids, ElementsAre("Planet_01", "Planet_02", "Planet_03", "Planet_04", "Planet_05"));

  auto& first = *PlanetData::planetList.at("Planet_01");
  EXPECT_EQ(first.name, "P1_Name");
  EXPECT_EQ(first.description, "P1_Desc");
  EXPECT_EQ(first.distance, PlanetData::Distance::Close);
  EXPECT_EQ(first.travelTime, Tabra::CSVRange(2, 4));
  EXPECT_EQ(first.element, PlanetData::Element::Water);
  EXPECT_EQ(first.souvenirA.souvenirID, "Souvenir_01");
  EXPECT_EQ(first.souvenirA.weight, 30);
  EXPECT_EQ(first.souvenirB.weight, 10);
  EXPECT_THAT((std::vector<std::pair<MemoryData::Rarity, int32_t>>(first.memoryGetRarityWeights->begin(),
                                                                   first.memoryGetRarityWeights->end())),
              ElementsAre(Pair(MemoryData::Rarity::N, 60), Pair(MemoryData::Rarity::R, 30),
                          Pair(MemoryData::Rarity::SR, 10)));
  EXPECT_EQ(first.atLeastGetSouvenir, "Souvenir_01");
  EXPECT_EQ(first.planetAppearWeighting, 50);
  EXPECT_EQ(first.ToString(), "Planet_01 name=P1_Name desc=P1_Desc element=Water distance=Close");

  auto& third = *PlanetData::planetList.at("Planet_03");
  EXPECT_EQ(third.distance, PlanetData::Distance::Near);  // by number
  // This range has an upper end alone; the missing lower end reads as kOpenMin and not as 0.
  EXPECT_EQ(third.travelTime.Max(), 12);
  EXPECT_EQ(third.travelTime.Min(), Tabra::CSVRange::kOpenMin);
  EXPECT_TRUE(third.memoryGetRarityWeights->empty());
  EXPECT_EQ(PlanetData::planetList.at("Planet_04")->souvenirB.weight, -3);           // not clamped
  EXPECT_EQ(PlanetData::planetList.at("Planet_04")->travelTime, Tabra::CSVRange());  // blank: open

  // Malformed cells keep the typed empty values, logged.
  auto& fifth = *PlanetData::planetList.at("Planet_05");
  EXPECT_EQ(fifth.travelTime, Tabra::CSVUtility::EmptyRangeValue);
  EXPECT_EQ(fifth.element, PlanetData::Element::None);
  EXPECT_EQ(fifth.souvenirA.souvenirID, "");
  // A malformed souvenir cell gives a blank id and the typed empty integer as its weight, and
  // DrawSouvenir() then returns a blank id for this planet.
  EXPECT_EQ(fifth.souvenirA.weight, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_TRUE(fifth.memoryGetRarityWeights->empty());
  // A lower bound and not an exact count, because the memory and souvenir tables loaded by the
  // same call log errors of their own.
  EXPECT_GE(log.CountAt(engine::LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains("\"Watr\"", engine::LogLevel::Error));

  // The constructor raises a negative weight to 0, whereas the loader keeps the -3 of Planet_04.
  EXPECT_EQ(PlanetData::PlanetSouvenirWeight("S", -4).weight, 0);
  EXPECT_EQ(first.souvenirA.ToString(), "Souvenir ID: Souvenir_01 Weight: 30");
}

TEST_F(PlanetMemoryRecordsTest, SouvenirDrawsFollowTheRunningSum) {
  LoadAll();
  auto& first = *PlanetData::planetList.at("Planet_01");  // 30 and 10
  int drawnA = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    engine::Random::Seed(seed);
    // The weights 30 and 10 add up to 40, so the draw lies between 0 and 39. Values 0 to 29 fall
    // to the first souvenir and 30 to 39 to the second.
    int r = engine::Random::Range(0, 40);
    // Puts the generator back, so that DrawSouvenir() sees the number just predicted.
    engine::Random::Seed(seed);
    std::string drawn = first.DrawSouvenir();
    EXPECT_EQ(drawn, r < 30 ? "Souvenir_01" : "Souvenir_02");
    drawnA += drawn == "Souvenir_01";
  }
  // Three in four of 400 draws would be 300. The seeds are fixed, so the count is the same on each
  // run and the wide limits cannot fail by chance.
  EXPECT_GT(drawnA, 250);
  EXPECT_LT(drawnA, 350);
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random::Seed(seed);
    // The results of this group do not depend on the draw, so it does not matter that one seed
    // serves all four calls.
    EXPECT_EQ(PlanetData::planetList.at("Planet_02")->DrawSouvenir(), "Souvenir_03");  // A blank
    EXPECT_EQ(PlanetData::planetList.at("Planet_03")->DrawSouvenir(), "");             // none
    EXPECT_EQ(PlanetData::planetList.at("Planet_04")->DrawSouvenir(), "Souvenir_05");  // 0 and -3
    EXPECT_EQ(PlanetData::planetList.at("Planet_05")->DrawSouvenir(), "");             // a malformed weight
  }
}

TEST_F(PlanetMemoryRecordsTest, PlanetQueriesHandOutCopies) {
  LoadAll();
  auto weights = PlanetData::GetPlanetWeightingsByDistance(PlanetData::Distance::Near);
  std::vector<std::pair<std::string, int32_t>> near;
  for (auto& [planet, weight] : weights) near.emplace_back(planet->planetID, weight);
  EXPECT_THAT(near, ElementsAre(Pair("Planet_02", 20), Pair("Planet_03", 10), Pair("Planet_05", 7)));
  // Any is a distance of its own, not a wildcard: the query returns the one row marked with it,
  // not all the planets.
  auto any = PlanetData::GetPlanetWeightingsByDistance(PlanetData::Distance::Any);
  ASSERT_EQ(any.size(), 1u);
  EXPECT_EQ(any.begin()->first->planetID, "Planet_04");
  EXPECT_EQ(PlanetData::GetPlanetsByDistance(PlanetData::Distance::Far).size(), 0u);
  EXPECT_EQ(PlanetData::GetPlanetsByDistance(PlanetData::Distance::Near).size(), 3u);

  auto& second = *PlanetData::planetList.at("Planet_02");
  auto rarities = second.GetMemoryWeightingsForCalculation();
  // Raises the weight in the returned table; the planet's own entry must stay at 20.
  rarities[MemoryData::Rarity::SSR] += 100;
  EXPECT_EQ(second.memoryGetRarityWeights->at(MemoryData::Rarity::SSR), 20);
  // SSR comes first because the cell lists it first; the table is not sorted by rarity.
  EXPECT_EQ(rarities.begin()->first, MemoryData::Rarity::SSR);  // the cell's order
  EXPECT_TRUE(second.IsElementPlanet());
  EXPECT_FALSE(PlanetData::planetList.at("Planet_05")->IsElementPlanet());
}

TEST_F(PlanetMemoryRecordsTest, MemoryRowsReadEveryColumn) {
  engine::LogCapture log;
  int listsBuilt = 0;
  // Set before the load, since the loader calls it. The size check inside shows that it runs after
  // the last row has been stored, and the counter that it runs once and not per row.
  MemoryData::onMemoryListLoaded = [&] {
    ++listsBuilt;
    EXPECT_EQ(MemoryData::memoryList.size(), 9u);  // the save sees the whole table
  };
  LoadAll();
  EXPECT_EQ(listsBuilt, 1);
  auto& first = *MemoryData::memoryList.at("Memory_001");
  EXPECT_EQ(first.fromPlanet, "Planet_01");
  EXPECT_EQ(first.rarity, MemoryData::Rarity::N);
  EXPECT_EQ(first.refundAmount, 15);
  EXPECT_EQ(first.appearFriendWeights->at("F1"), 10);
  EXPECT_EQ(first.costume, "Costume_A");
  EXPECT_EQ(first.startingDialogID, "Dialog_001");
  EXPECT_EQ(first.replayDialogID, "Replay_001");
  EXPECT_FALSE(first.isEnding);
  EXPECT_EQ(first.earnRequirements, Tabra::CSVUtility::EmptyDictionaryValue());
  EXPECT_TRUE(first.keyUnlockRequirements.IsEmpty());

  auto& key = *MemoryData::memoryList.at("Memory_500");
  EXPECT_EQ(key.type, MemoryData::Type::Dark);
  // A key memory names the item and the amount it takes to unlock it: three of Item_01.
  EXPECT_EQ(key.keyUnlockRequirements.resourceID, "Item_01");
  EXPECT_EQ(key.keyUnlockRequirements.requireAmount, 3);
  EXPECT_TRUE(MemoryData::memoryList.at("Memory_515")->isEnding);
  EXPECT_EQ(MemoryData::memoryList.at("Memory_802")->type, MemoryData::Type::Earth);  // by number

  auto& broken = *MemoryData::memoryList.at("Memory_004");
  // A rarity the enum does not know falls back to N, so this row still turns up in draws for N
  // memories.
  EXPECT_EQ(broken.rarity, MemoryData::Rarity::N);
  EXPECT_EQ(broken.refundAmount, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_EQ(broken.appearFriendWeights, Tabra::CSVUtility::EmptyIntDictionaryValue());
  EXPECT_TRUE(log.Contains("\"Mythic\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"maybe\"", engine::LogLevel::Error));
  EXPECT_EQ(broken.ToString(), "Memory_004:  // rarity=N");

  auto copy = first.GetMemoryFriendWeightingsForCalculation();
  copy["F1"] = 99;
  EXPECT_EQ(first.appearFriendWeights->at("F1"), 10);
  // The changed entry keeps its place between F0 and F2, and the row's own weight is still 10.
  EXPECT_THAT((std::vector<std::pair<std::string, int32_t>>(copy.begin(), copy.end())),
              ElementsAre(Pair("F0", 50), Pair("F1", 99), Pair("F2", 10)));

  MemoryData::Ref row;
  EXPECT_TRUE(MemoryData::TryGetMemoryData("Memory_002", row));
  EXPECT_EQ(row->rarity, MemoryData::Rarity::R);
  // As with items, a miss replaces the row found before with a blank one.
  EXPECT_FALSE(MemoryData::TryGetMemoryData("Memory_999", row));
  EXPECT_EQ(row->memoryID, "");
}

TEST_F(PlanetMemoryRecordsTest, SouvenirRowsAndTheirPlanets) {
  engine::LogCapture log;
  LoadAll();
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_01")->limit, 99);  // blank Limit
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_02")->limit, 10);
  // A limit that is no number does not get the default of 99 but the typed empty integer.
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_03")->limit, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_TRUE(log.Contains("\"lots\"", engine::LogLevel::Error));
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_02")->ToString(), "Souvenir_02: S2_Desc");

  SouvenirData::Ref row;
  EXPECT_FALSE(SouvenirData::TryGetSouvenirData("Souvenir_77", row));
  // The blank row handed out on a miss has limit 0. The 99 is thus what the loader puts in for a
  // blank cell, not the default of the type.
  EXPECT_EQ(row->limit, 0);
  ASSERT_TRUE(SouvenirData::TryGetSouvenirData("Souvenir_03", row));
  // Souvenir_03 is the one Planet_02 yields in the draw test. Souvenir_09 belongs to no planet and
  // gives a blank id.
  EXPECT_EQ(row->FindFromPlanet(), "Planet_02");
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_02")->FindFromPlanet(), "Planet_01");
  EXPECT_EQ(SouvenirData::souvenirList.at("Souvenir_09")->FindFromPlanet(), "");
}

TEST_F(PlanetMemoryRecordsTest, RepeatedIdsAndMissingColumnsStopTheLoad) {
  EXPECT_THROW(
      PlanetData::LoadPlanetCSV("ID,Name,Description,Distance,Travel Time,Element,Souvenirs A,Souvenirs B,"
                                "Memory Rarity,At Least Souvenir,Appear Weighting\n"
                                "Planet_01,,,,,,,,,,\nPlanet_01,,,,,,,,,,\n",
                                factory),
      TableError);
  // The "Limit" column is missing, which stops the load, while a blank cell in that column would
  // have meant 99.
  EXPECT_THROW(SouvenirData::LoadSouvenirCSV("ID,Name,Description\nSouvenir_01,a,b\n", factory),
               Tabra::CSVOutOfRange);
  EXPECT_THROW(SouvenirData::LoadSouvenirCSV("ID,Name,Description,Limit\nS,a,b,1\nS,c,d,2\n", factory),
               TableError);
  // Row S was valid until the second S arrived, yet it is not kept.
  EXPECT_TRUE(SouvenirData::souvenirList.empty());
  // A header without columns the loader defines still loads when the table has no rows.
  MemoryData::LoadMemoryCSV("ID\n", factory);
  EXPECT_TRUE(MemoryData::memoryList.empty());
}

TEST_F(PlanetMemoryRecordsTest, EligibleMemoriesForDraws) {
  FakeProgress progress;
  LoadAll();
  // Memory_500 is a key that is not dispelled yet, and may be drawn all the same. The ids follow
  // the table, which has Memory_004 after Memory_500.
  EXPECT_THAT(Ids(MemoryData::GetEligibleMemoriesByRarityAndPlanet(MemoryData::Rarity::N, "Planet_01")),
              ElementsAre("Memory_001", "Memory_500", "Memory_004"));  // never Memory_034 or _515
  EXPECT_THAT(Ids(MemoryData::GetEligibleMemoriesByRarityAndPlanet(MemoryData::Rarity::SR, "Planet_02")),
              ElementsAre());  // its key memory is not dispelled
  // The fake is read on each query, so the change takes effect without loading the tables again.
  progress.dispelled.insert("Memory_500");
  EXPECT_THAT(Ids(MemoryData::GetEligibleMemoriesByRarityAndPlanet(MemoryData::Rarity::SR, "Planet_02")),
              ElementsAre("Memory_801"));
  EXPECT_THAT(Ids(MemoryData::GetEligibleMemoriesByRarityAndPlanet(MemoryData::Rarity::N, "Planet_01")),
              ElementsAre("Memory_001", "Memory_500", "Memory_004"));  // Memory_515 stays out
  // Without the rarity filter Memory_002, which is of rarity R, joins the list; the other
  // exclusions still hold.
  EXPECT_THAT(Ids(MemoryData::GetEligibleMemoriesByPlanet("Planet_01")),
              ElementsAre("Memory_001", "Memory_002", "Memory_500", "Memory_004"));
}

TEST_F(PlanetMemoryRecordsTest, LockStates) {
  FakeProgress progress;
  LoadAll();
  auto& locked = *MemoryData::memoryList.at("Memory_801");  // key Memory_500
  auto& key = *MemoryData::memoryList.at("Memory_500");
  auto& plain = *MemoryData::memoryList.at("Memory_001");
  progress.ownedMemories = {"Memory_801", "Memory_001"};

  struct State {
    bool drawn, unlocked, fromDispel, keyNotDispelled;
  };
  // Asks the four questions in the order of the fields of State, which is filled by position.
  auto state = [](const MemoryData& memory) {
    return State{memory.UnlockedForDrawn(), memory.IsUnlocked(), memory.UnlockedFromDispel(),
                 memory.IsKeyAndNotDispeled()};
  };
  auto expect = [](State got, State want, const char* when) {
    EXPECT_EQ(got.drawn, want.drawn) << when;
    EXPECT_EQ(got.unlocked, want.unlocked) << when;
    EXPECT_EQ(got.fromDispel, want.fromDispel) << when;
    EXPECT_EQ(got.keyNotDispelled, want.keyNotDispelled) << when;
  };
  // Owning a memory is not enough: while its key is not dispelled, it counts as locked. The last
  // flag is false because Memory_801 is not a key itself.
  expect(state(locked), {false, false, false, false}, "owned, key not dispelled");
  // A key can be drawn before it is dispelled, but IsUnlocked() also wants it to be owned.
  expect(state(key), {true, false, true, true}, "a key memory not owned");
  expect(state(plain), {true, true, true, false}, "owned, no key");
  progress.unlockAll = true;
  // The switch opens the memory for viewing but not for drawing: UnlockedForDrawn() still waits
  // for the key.
  expect(state(locked), {false, true, true, false}, "unlock-all");
  progress.unlockAll = false;
  progress.dispelled.insert("Memory_500");
  expect(state(locked), {true, true, true, false}, "key dispelled");
  // Dispelling clears the last flag and nothing else; the key is still not owned and so not
  // unlocked.
  expect(state(key), {true, false, true, false}, "the key itself dispelled");
  EXPECT_EQ(MemoryData::GetUnlockedMemoryByDispel("Memory_500"), 2);
  EXPECT_EQ(MemoryData::GetUnlockedMemoryByDispel("Memory_001"), 0);
}

TEST_F(PlanetMemoryRecordsTest, EarnedMemories) {
  FakeProgress progress;
  LoadAll();
  // Memory_002: 12 owned and Memory_001 owned; Memory_801: all rows but one (8 of 9);
  // Memory_803: 3 owned, but it also has a "byTime" entry.
  struct Case {
    // The amounts are inclusive bounds, hence the pairs 7 and 8, and 11 and 12. At 12 without
    // Memory_001 the second condition of Memory_002 fails, so Memory_801 is alone. With both
    // earned, the ids come in table order.
    int32_t count;
    bool ownsFirst;
    std::vector<std::string> earned;
  } cases[] = {
      {0, false, {}},
      {7, true, {}},
      {8, false, {"Memory_801"}},
      {11, true, {"Memory_801"}},
      {12, false, {"Memory_801"}},
      {12, true, {"Memory_002", "Memory_801"}},
  };
  for (auto& c : cases) {
    // The fake keeps the count apart from the set of owned ids, so a case can claim 12 memories
    // while owning one by name.
    progress.memoryCount = c.count;
    // The fake lives through the whole loop; without this, Memory_001 would stay owned in the
    // cases that leave it out.
    progress.ownedMemories.clear();
    if (c.ownsFirst) progress.ownedMemories.insert("Memory_001");
    EXPECT_EQ(MemoryData::CheckIfEarnMemories(), c.earned) << c.count << " " << c.ownsFirst;
  }
  progress.memoryCount = 12;
  progress.ownedMemories = {"Memory_001", "Memory_002"};
  EXPECT_THAT(MemoryData::CheckIfEarnMemories(), ElementsAre("Memory_801"));  // an owned one is skipped
  progress.ownedMemories.insert("Memory_801");
  EXPECT_THAT(MemoryData::CheckIfEarnMemories(), ElementsAre());

  EXPECT_THAT(Ids(MemoryData::GetNonOwnedByTimeMemory()), ElementsAre("Memory_802"));  // not "false"
  progress.ownedMemories.insert("Memory_802");
  EXPECT_THAT(Ids(MemoryData::GetNonOwnedByTimeMemory()), ElementsAre());

  progress.memoryCount = 2;
  // Memory_001 is owned at this point, so the count of 2 against 12 is what fails.
  EXPECT_FALSE(MemoryData::memoryList.at("Memory_002")->UnlockedFromRequirement());
  EXPECT_TRUE(MemoryData::memoryList.at("Memory_001")->UnlockedFromRequirement());
  EXPECT_TRUE(MemoryData::memoryList.at("Memory_802")->UnlockedFromRequirement());  // no memoryAmount
  progress.memoryCount = 8;
  // The row is already owned by now, but this check does not mind: 8 reaches the 9 - 1 it asks
  // for.
  EXPECT_TRUE(MemoryData::memoryList.at("Memory_801")->UnlockedFromRequirement());
}

TEST_F(PlanetMemoryRecordsTest, QueriesByType) {
  FakeProgress progress;
  LoadAll();
  EXPECT_THAT(Ids(MemoryData::GetMemoryDataByType(MemoryData::Type::Earth)),
              ElementsAre("Memory_801", "Memory_802", "Memory_803"));
  progress.ownedMemories = {"Memory_802"};
  EXPECT_THAT(Ids(MemoryData::GetNonOwnedMemoryDataByType(MemoryData::Type::Earth)),
              ElementsAre("Memory_801", "Memory_803"));
  // Memory_515 is an ending and stays out of draws, but this query does not leave endings out.
  EXPECT_THAT(Ids(MemoryData::GetNonOwnedMemoryDataByTypeAndPlanet(MemoryData::Type::Dark, "Planet_01")),
              ElementsAre("Memory_500", "Memory_515"));
  EXPECT_THAT(Ids(MemoryData::GetNonOwnedMemoryDataByTypeAndPlanet(MemoryData::Type::Dark, "Planet_02")),
              ElementsAre());
}

TEST_F(PlanetMemoryRecordsTest, ShortIdsRarityNamesAndDandelions) {
  // The short id is the number after the first underscore less an offset for the type, padded to
  // three digits: 515 - 500 gives "015" for Dark and 801 - 800 gives "001" for Earth. A part that
  // is no number counts as 0, and an id without an underscore comes back whole. A number below its
  // offset turns negative: 34 - 500 = -466. The unclamped form takes off no offset.
  struct Case {
    std::string id;
    MemoryData::Type type;
    std::string shortID, unclamped;
  } cases[] = {
      {"Memory_515", MemoryData::Type::Dark, "015", "515"},
      {"Memory_034", MemoryData::Type::Origin, "034", "034"},
      {"Memory_801", MemoryData::Type::Earth, "001", "801"},
      {"Memory_7", MemoryData::Type::Origin, "007", "007"},
      {"Memory_012_b", MemoryData::Type::Origin, "012", "012"},
      {"Memory_x", MemoryData::Type::Origin, "000", "000"},
      {"Photo", MemoryData::Type::Earth, "Photo", "Photo"},
      {"Memory_034", MemoryData::Type::Dark, "-466", "034"},
  };
  for (auto& c : cases) {
    MemoryData memory;
    memory.memoryID = c.id;
    memory.type = c.type;
    EXPECT_EQ(memory.GetShortID(), c.shortID) << c.id;
    EXPECT_EQ(memory.GetShortIDUnclamped(), c.unclamped) << c.id;
  }

  EXPECT_EQ(MemoryData::GetRareName(MemoryData::Rarity::SR), "SuperRareMemory_Name");  // no lookup: the key
  // Wraps the key in brackets, so the results below show both which key was asked for and that the
  // text came through the lookup.
  TableText::SetLookup([](std::string_view key) { return "<" + std::string(key) + ">"; });
  EXPECT_EQ(MemoryData::GetRareName(MemoryData::Rarity::N), "<NormalMemory_Name>");
  EXPECT_EQ(MemoryData::GetRareName(MemoryData::Rarity::R), "<RareMemory_Name>");
  EXPECT_EQ(MemoryData::GetRareName(MemoryData::Rarity::SSR), "<SSRMemory_Name>");
  // A value outside the enum gives a blank name and not a default one; the dandelion price for
  // such a value is 0.
  EXPECT_EQ(MemoryData::GetRareName(static_cast<MemoryData::Rarity>(7)), "");

  // The N price equals the refund of 15 that Memory_001 carries in its row.
  EXPECT_EQ(MemoryData::TurnDandelionByRarity(MemoryData::Rarity::N), 15);
  EXPECT_EQ(MemoryData::TurnDandelionByRarity(MemoryData::Rarity::R), 30);
  EXPECT_EQ(MemoryData::TurnDandelionByRarity(MemoryData::Rarity::SR), 150);
  EXPECT_EQ(MemoryData::TurnDandelionByRarity(MemoryData::Rarity::SSR), 500);
  EXPECT_EQ(MemoryData::TurnDandelionByRarity(static_cast<MemoryData::Rarity>(-1)), 0);

  MemoryData memory;
  memory.memoryID = "Memory_001";
  // With no photo source set, the call gives null, so callers must expect that.
  EXPECT_EQ(memory.GetPhoto(), nullptr);
  std::string asked;
  MemoryData::photoSource = [&](std::string_view name) {
    // Copies the name into a string, because the view need not outlive the call that passed it.
    asked = name;
    return std::shared_ptr<const engine::Sprite>();
  };
  // The result is dropped: what counts is that the source is asked by the memory id.
  memory.GetPhoto();
  EXPECT_EQ(asked, "Memory_001");
}

}  // namespace

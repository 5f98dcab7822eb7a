// The item tables and the effect rules a journey applies with crystals and worn equipment.
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/record_test_support.h"
#include "data/records/table_records.h"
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

// Checks the crystal, equipment and power-up tables and the effect rules that their rows carry.
// The table tests load CSV text through the inherited factory and then read the static lists and
// the shared lookup. The rule tests build a bare row instead, set the few fields in question and
// pass it a weight table or a number, which the rule changes in place. Tests of random rolls seed
// the engine generator twice with the same number: once to work out the expected draw, once for
// the call itself.
class ItemRecordsTest : public records_test::RecordsTest {
 protected:
  // Loads the crystals first, then equipment, then power-ups. The test of the shared lookup
  // expects the ids in this same order.
  void LoadAll() {
    ItemData::LoadCrystalCSV(Fixture("crystals.csv"), factory);
    ItemData::LoadEquipmentCSV(Fixture("equipment.csv"), factory);
    ItemData::LoadPowerUpCSV(Fixture("power_ups.csv"), factory);
  }
  // Sets the effects cell alone; type, rarity effect and chances keep their defaults, so a test
  // sees the named effects and nothing else.
  static CrystalData Crystal(std::string effects) {
    CrystalData crystal;
    crystal.otherEffects = Effects(std::move(effects));
    return crystal;
  }
  // The id matters to ProcessTimeEffect(), which grants some ids a friendship bonus. The default
  // Item_10 is one that gets none, so tests of other effects can ignore it.
  static EquipmentData Equipment(std::string effects, std::string id = "Item_10") {
    EquipmentData equipment;
    equipment.ID = std::move(id);
    equipment.otherEffects = Effects(std::move(effects));
    return equipment;
  }
  // Runs the text through the CSV cell parser, so the cases use the same "key:value;key:value"
  // form as a table. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value. A blank text has to parse as well, since several tests pass one.
  static Tabra::Shared<Tabra::StringMap> Effects(const std::string& cell) {
    Tabra::Shared<Tabra::StringMap> map;
    EXPECT_TRUE(Tabra::CSVUtility::CSVLineToDictionary(cell, map)) << cell;
    return map;
  }
  // Copies the table into a plain vector in iteration order, so a comparison covers the order of
  // the entries as well as their weights.
  static std::vector<std::pair<int32_t, int32_t>> Entries(const CountWeights& weights) {
    return {weights.begin(), weights.end()};
  }
  static std::vector<std::pair<std::string, int32_t>> Entries(const FriendWeights& weights) {
    return {weights.begin(), weights.end()};
  }
};

TEST_F(ItemRecordsTest, CrystalRowsReadEveryColumnAndItsDefaults) {
  // Must be in place before the load, because the bad price is reported while the rows are read.
  engine::LogCapture log;
  LoadAll();
  // Fatal on purpose: the lines below dereference the rows.
  ASSERT_EQ(CrystalData::crystalList.size(), 3u);
  auto& first = *CrystalData::crystalList.at("Item_01");
  EXPECT_EQ(first.type, ItemData::Type::Crystal);  // blank Type
  EXPECT_EQ(first.name, "C1_Name");
  EXPECT_EQ(first.price, 100);
  EXPECT_EQ(first.description, "C1_Desc");
  EXPECT_EQ(first.unlockRequirement.requireObject, "MemoryAmount");
  EXPECT_EQ(first.unlockRequirement.amount, 3);
  EXPECT_FLOAT_EQ(first.extraMemory, 0.5f);
  EXPECT_FLOAT_EQ(first.extraSouvenir, 0.25f);
  EXPECT_EQ(first.limit, 0);  // blank Limit: not unlimited
  // The value stays text in the row; it is turned into a number when an effect is applied.
  EXPECT_EQ(first.otherEffects->at("memorySeed"), "1.5");
  // A parsed weight of exactly 0 gives the empty effect, whatever rarity it named.
  EXPECT_EQ(first.rarityEffect.rarity, MemoryData::Rarity::N);
  EXPECT_EQ(first.rarityEffect.weight, 0);
  EXPECT_TRUE(first.rarityEffect.IsEmpty());

  auto& second = *CrystalData::crystalList.at("Item_02");
  EXPECT_EQ(second.rarityEffect.rarity, MemoryData::Rarity::R);  // a negative weight is kept
  EXPECT_EQ(second.rarityEffect.weight, -5);
  // A weight of -5 also counts as empty although its rarity R is kept, so IsEmpty() is not merely
  // a test for the default value.
  EXPECT_TRUE(second.rarityEffect.IsEmpty());
  EXPECT_EQ(second.price, 0);
  EXPECT_EQ(second.unlockRequirement.requireObject, "");
  EXPECT_EQ(second.otherEffects, Tabra::CSVUtility::EmptyDictionaryValue());

  auto& third = *CrystalData::crystalList.at("Item_03");
  EXPECT_EQ(third.type, ItemData::Type::Crystal);  // by number
  // A price that is no number becomes the typed empty integer and is logged; the rest of the row
  // still loads.
  EXPECT_EQ(third.price, Tabra::CSVUtility::EmptyIntegerValue);
  EXPECT_TRUE(log.Contains("Error occurred when parsing csv line to integer: The value \"cheap\"",
                           engine::LogLevel::Error));
  EXPECT_EQ(third.unlockRequirement.amount, -2);  // the loader does not clamp
  EXPECT_FALSE(third.rarityEffect.IsEmpty());
  EXPECT_EQ(ItemData::UnlockRequirement("x", -2).amount, 0);  // the constructor does
}

TEST_F(ItemRecordsTest, EquipmentAndPowerUpRowsReadTheirColumns) {
  LoadAll();
  auto& bulb = *EquipmentData::equipmentList.at("Item_10");
  EXPECT_EQ(bulb.type, ItemData::Type::BulbEquipment);
  // The distance is parsed on load, but "Water,10" stays one text. ProcessElementEffect() splits
  // it into element and amount when the effect runs.
  EXPECT_THAT(
      (std::vector<std::pair<PlanetData::Distance, std::string>>(bulb.elementEffect->begin(),
                                                                 bulb.elementEffect->end())),
      ElementsAre(Pair(PlanetData::Distance::Near, "Water,10"), Pair(PlanetData::Distance::Far, "Fire,5")));
  EXPECT_FLOAT_EQ(bulb.timeEffect, 1.0f);  // blank Time Effect
  EXPECT_FLOAT_EQ(EquipmentData::equipmentList.at("Item_11")->timeEffect, 0.8f);
  EXPECT_EQ(EquipmentData::equipmentList.at("Item_24")->type, ItemData::Type::Crystal);  // blank Type
  // A malformed element-effect cell keeps an empty table of its own.
  EXPECT_TRUE(EquipmentData::equipmentList.at("Item_24")->elementEffect->empty());

  ASSERT_EQ(PowerUpData::powerUpList.size(), 2u);  // no "Effect" column: no harm
  // The type does not tell which table a row came from: Item_41 sits among the power-ups with the
  // type Crystal.
  EXPECT_EQ(PowerUpData::powerUpList.at("Item_41")->type, ItemData::Type::Crystal);
  EXPECT_EQ(PowerUpData::powerUpList.at("Item_40")->type, ItemData::Type::PowerUp);
}

TEST_F(ItemRecordsTest, TheSharedLookupHoldsAllThreeTablesInOrder) {
  LoadAll();
  std::vector<std::string> ids;
  for (auto& [id, item] : ItemData::itemList) ids.push_back(id);
  EXPECT_THAT(ids, ElementsAre("Item_01", "Item_02", "Item_03", "Item_10", "Item_11", "Item_23", "Item_24",
                               "Item_40", "Item_41"));

  ItemData::Ref row;
  ASSERT_TRUE(ItemData::TryGetItemData("Item_23", row));
  EXPECT_EQ(row->type, ItemData::Type::AnimalEquipment);
  // Compares addresses: the shared lookup and the equipment list hold one and the same object, not
  // two equal copies.
  EXPECT_EQ(row.get(), EquipmentData::equipmentList.at("Item_23").get());
  // The miss also overwrites row, which still held Item_23, with a blank default row. Callers
  // therefore have to go by the returned bool and not by a null check.
  EXPECT_FALSE(ItemData::TryGetItemData("Item_99", row));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->type, ItemData::Type::Crystal);
  EXPECT_EQ(row->ID, "");
  EXPECT_EQ(row->price, 0);
}

TEST_F(ItemRecordsTest, RepeatedIdsAndMissingColumnsStopTheLoad) {
  ItemData::LoadCrystalCSV(Fixture("crystals.csv"), factory);
  // Across tables: the crystal ids are in the shared lookup already.
  EXPECT_THROW(ItemData::LoadCrystalCSV(Fixture("crystals.csv"), factory), TableError);
  // The rejected second load neither added rows nor removed the three that were there.
  EXPECT_EQ(ItemData::itemList.size(), 3u);
  // Item_02 is already a crystal, so a power-up may not use it: ids are unique over the tables
  // that share the lookup.
  EXPECT_THROW(
      ItemData::LoadPowerUpCSV("ID,Type,Name,Price,Description,Unlock Requirement\nItem_02,,,,,\n", factory),
      TableError);
  // Within one table.
  EXPECT_THROW(ItemData::LoadPowerUpCSV("ID,Type,Name,Price,Description,Unlock Requirement\nItem_50,,,,,\n"
                                        "Item_50,,,,,\n",
                                        factory),
               TableError);
  // The first Item_50 row is valid by itself, yet it does not stay in the lookup once its table
  // has failed.
  EXPECT_EQ(ItemData::itemList.count("Item_50"), 0u);
  // The equipment table without its "Time Effect" column.
  EXPECT_THROW(ItemData::LoadEquipmentCSV("ID,Type,Name,Price,Description,Unlock Requirement,Element Effect,"
                                          "Other Effects\nItem_60,,,,,,,\n",
                                          factory),
               Tabra::CSVOutOfRange);
  // The factory is ready for the next table after a failed load.
  ItemData::LoadPowerUpCSV(Fixture("power_ups.csv"), factory);
  // Exactly the two fixture rows; nothing from the failed power-up tables is left among them.
  EXPECT_EQ(PowerUpData::powerUpList.size(), 2u);
}

TEST_F(ItemRecordsTest, AnUnreadableTableLeavesItsKindEmpty) {
  engine::LogCapture log;
  // Fills the list first, so that the emptiness checked below is the work of the second load.
  ItemData::LoadEquipmentCSV(Fixture("equipment.csv"), factory);
  // The header names two fields and the row has one value, which makes the whole table unreadable.
  // The rows of the earlier load are gone as well.
  ItemData::LoadEquipmentCSV("ID,Type\nItem_70\n", factory);
  EXPECT_TRUE(EquipmentData::equipmentList.empty());
  EXPECT_TRUE(log.Contains("Values are missing", engine::LogLevel::Error));
  EXPECT_FALSE(log.Contains("Please define fields", engine::LogLevel::Error));
}

TEST_F(ItemRecordsTest, UnlockRequirementKnowsOnlyMemoryAmount) {
  FakeProgress progress;
  progress.memoryCount = 3;
  // The fake reports 3 memories: amount 3 passes and 4 fails, so the bound is inclusive. The name
  // is matched with its case, and the other names tried here stay locked even at amount 0, the
  // blank one included.
  struct Case {
    std::string object;
    int32_t amount;
    bool unlocked;
  } cases[] = {
      {"MemoryAmount", 3, true},
      {"MemoryAmount", 4, false},
      {"MemoryAmount", 0, true},
      {"memoryAmount", 3, false},
      {"", 0, false},
      {"Item_01", 0, false},
  };
  for (auto& c : cases) {
    ItemData::UnlockRequirement requirement;
    requirement.requireObject = c.object;
    requirement.amount = c.amount;
    EXPECT_EQ(requirement.CheckUnlocked(), c.unlocked) << c.object << " " << c.amount;
  }
  EXPECT_EQ(ItemData::UnlockRequirement("MemoryAmount", 7).ToString(), "Require: MemoryAmount Amount: 7");
}

TEST_F(ItemRecordsTest, CountFactorsMultiplyTheCountsAboveZero) {
  // The key is a count and the value its weight; the weight of count 0 is left alone. With 1.5,
  // the weight 10 becomes 15 and 3 becomes 4.5, cut to 4. A factor that is no number acts as 0, so
  // 10 drops to 0, and a product beyond int32 stops at the largest value.
  struct Case {
    std::string effects;
    CountWeights weights;
    std::vector<std::pair<int32_t, int32_t>> expected;
  } cases[] = {
      {"memorySeed:1.5", {{0, 5}, {1, 10}, {2, 3}}, {{0, 5}, {1, 15}, {2, 4}}},
      {"memorySeed:1.5", {{0, 7}}, {{0, 7}}},
      {"memorySeed:half", {{0, 5}, {1, 10}}, {{0, 5}, {1, 0}}},
      {"memorySeed:0.5", {{1, 5}}, {{1, 2}}},              // one entry that is not the count 0
      {"memorySeed:-0.5", {{2, 5}}, {{2, -2}}},            // truncated toward zero
      {"memorySeed:1e30", {{1, 5}}, {{1, 2147483647}}},    // beyond the integer range
      {"souvenir:3", {{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}},  // another key: unchanged
      {"memorySeed:2", {}, {}},
  };
  for (auto& c : cases) {
    // The rules write into the table they get, so crystal and equipment each need a fresh copy.
    // Both must give the same result for the same cell.
    CountWeights crystalWeights = c.weights, equipmentWeights = c.weights;
    Crystal(c.effects).ProcessMemoryEffect(crystalWeights);
    Equipment(c.effects).ProcessMemoryEffect(equipmentWeights);
    EXPECT_EQ(Entries(crystalWeights), c.expected) << c.effects;
    EXPECT_EQ(Entries(equipmentWeights), c.expected) << c.effects;
  }
  CountWeights souvenirs{{0, 4}, {1, 10}, {3, 1}};
  // The memorySeed factor of 9 must not reach the souvenir counts: 10 x 2 = 20 and 1 x 2 = 2,
  // while count 0 keeps its 4.
  Crystal("memorySeed:9;souvenir:2").ProcessSouvenirEffect(souvenirs);
  EXPECT_THAT(Entries(souvenirs), ElementsAre(Pair(0, 4), Pair(1, 20), Pair(3, 2)));
  // Works on the result of the crystal, as effects stack by multiplying: 20 x 0.5 = 10 and 2 x 0.5
  // = 1.
  Equipment("souvenir:0.5").ProcessSouvenirEffect(souvenirs);
  EXPECT_THAT(Entries(souvenirs), ElementsAre(Pair(0, 4), Pair(1, 10), Pair(3, 1)));
}

TEST_F(ItemRecordsTest, RarityEffectAddsToAnExistingRarityOnly) {
  CrystalData crystal;
  crystal.rarityEffect = {MemoryData::Rarity::SR, 40};
  RarityWeights weights{{MemoryData::Rarity::N, 60}, {MemoryData::Rarity::SR, 10}};
  // Adds instead of scaling: 10 + 40 = 50.
  crystal.ProcessRarityEffect(weights);
  EXPECT_EQ(weights.at(MemoryData::Rarity::SR), 50);
  crystal.rarityEffect = {MemoryData::Rarity::SSR, 40};
  // SSR has no entry in the table, so nothing is added and no entry is created. An item can
  // strengthen a rarity that is on offer but cannot bring in a new one.
  crystal.ProcessRarityEffect(weights);
  EXPECT_EQ(weights.size(), 2u);
  EXPECT_EQ(weights.at(MemoryData::Rarity::N), 60);
}

TEST_F(ItemRecordsTest, ElementEffectsAddToPlanetsOfTheirDistanceAndElement) {
  engine::LogCapture log;
  auto planet = [](std::string id, PlanetData::Distance distance, PlanetData::Element element) {
    auto row = std::make_shared<PlanetData>();
    row->planetID = std::move(id);
    row->distance = distance;
    row->element = element;
    return PlanetData::Ref(row);
  };
  auto nearWater = planet("A", PlanetData::Distance::Near, PlanetData::Element::Water);
  auto nearFire = planet("B", PlanetData::Distance::Near, PlanetData::Element::Fire);
  auto farWater = planet("C", PlanetData::Distance::Far, PlanetData::Element::Water);
  auto nearWater2 = planet("D", PlanetData::Distance::Near, PlanetData::Element::Water);
  auto closeNone = planet("E", PlanetData::Distance::Close, PlanetData::Element::None);

  // An entry needs both distance and element to match. "Near:Water,10" lifts A and D to 20; C is
  // water but far and B is near but fire, so both stay at 10. The extra "Far:Fire,5" finds no
  // planet here. Negative amounts are allowed: 10 - 4 = 6 for C.
  struct Case {
    std::string cell;               // the "Element Effect" cell
    std::vector<int32_t> expected;  // weights of A to E, each starting at 10
  } cases[] = {
      {"Near:Water,10", {20, 10, 10, 20, 10}},
      {"Near:Water,10;Far:Fire,5", {20, 10, 10, 20, 10}},
      {"Far:Water,-4", {10, 10, 6, 10, 10}},
      {"Near:Fire,x", {10, 10, 10, 10, 10}},     // an amount that is no number counts as 0
      {"Near:Water", {10, 10, 10, 10, 10}},      // no comma: the effect is skipped
      {"Near:Water,2,9", {12, 10, 10, 12, 10}},  // the second part is the amount
      {"Close:,7", {10, 10, 10, 10, 17}},        // a blank element is None
      {"Near:Steam,5", {10, 10, 10, 10, 10}},    // an unknown element matches none
  };
  for (auto& c : cases) {
    Tabra::Shared<EquipmentData::ElementEffects> effects;
    ASSERT_TRUE(Tabra::CSVUtility::CSVLineToEnumKeyDictionary(c.cell, effects, effects)) << c.cell;
    EquipmentData equipment;
    equipment.elementEffect = effects;
    // Built anew for each case because the effect changes the weights in place.
    PlanetWeights weights{{nearWater, 10}, {nearFire, 10}, {farWater, 10}, {nearWater2, 10}, {closeNone, 10}};
    equipment.ProcessElementEffect(weights);
    std::vector<int32_t> got;
    // The expected numbers are matched by position, so this relies on the table being walked in
    // the order A to E in which it was filled.
    for (auto& [row, weight] : weights) got.push_back(weight);
    EXPECT_EQ(got, c.expected) << c.cell;
  }
  EXPECT_TRUE(log.Contains("Steam", engine::LogLevel::Error));  // the cell rule logs the bad element
}

TEST_F(ItemRecordsTest, TimeEffectsAndReductions) {
  FakeProgress progress;
  FriendData::LoadFriendCSV(Fixture("friends.csv"), factory);
  progress.friendships["F10"] = 0.5f;
  progress.friendships["F11"] = 1.0f;
  // F12 has full friendship, so its missing friend row is what keeps the bonus from Item_25.
  progress.friendships["F12"] = 1.0f;
  struct Case {
    std::string id;
    float timeEffect;
    float factor;
  } cases[] = {
      {"Item_23", 0.9f, 0.8f},  // 0.9 - 0.5 x 0.2 (F10)
      {"Item_24", 0.9f, 0.8f},  // 0.9 - 1 x 0.1 (F11)
      {"Item_25", 0.9f, 0.9f},  // F12 has no friend row: no bonus
      {"Item_10", 0.9f, 0.9f}, {"Item_26", 1.0f, 1.0f},
  };
  for (auto& c : cases) {
    EquipmentData equipment = Equipment("", c.id);
    equipment.timeEffect = c.timeEffect;
    // Starting from 1 shows the factor itself; the second run from 10 shows that it is multiplied
    // in and not subtracted: 10 x 0.8 = 8.
    float time = 1;
    equipment.ProcessTimeEffect(time);
    EXPECT_NEAR(time, c.factor, 1e-6) << c.id;
    time = 10;
    equipment.ProcessTimeEffect(time);
    EXPECT_NEAR(time, 10 * c.factor, 1e-5) << c.id;
  }

  // This effect subtracts hours: 5 - 1.5 = 3.5. A missing key or a value that is no number takes
  // nothing off, so the two calls after it leave 3.5.
  float hours = 5;
  Equipment("reduceTime:1.5").ProcessReduceTime(hours);
  EXPECT_FLOAT_EQ(hours, 3.5f);
  Equipment("").ProcessReduceTime(hours);
  EXPECT_FLOAT_EQ(hours, 3.5f);
  Equipment("reduceTime:soon").ProcessReduceTime(hours);
  EXPECT_FLOAT_EQ(hours, 3.5f);
  EXPECT_FLOAT_EQ(Equipment("reduceTime:0.25").ReducingTravelTime(), 0.25f);
}

TEST_F(ItemRecordsTest, FriendAndNoFriendEffects) {
  // The friend amount is shared among the entries other than F0 and cut toward zero: 25 / 2 gives
  // 12, so 10 becomes 22; -7 / 3 gives -2, so 0 becomes -2. With nobody to share among, the table
  // stays as it is. For noFriend, the values below 1 set F0 to 0 and those from 1 up leave it, but
  // F0 keeps its weight when no other friend is in the table.
  struct Case {
    std::string effects;
    FriendWeights weights;
    std::vector<std::pair<std::string, int32_t>> expected;
  } cases[] = {
      {"friend:25", {{"F0", 50}, {"F1", 10}, {"F2", 10}}, {{"F0", 50}, {"F1", 22}, {"F2", 22}}},
      {"friend:25", {{"F0", 50}}, {{"F0", 50}}},
      {"friend:-7", {{"F1", 10}, {"F2", 10}, {"F3", 0}}, {{"F1", 8}, {"F2", 8}, {"F3", -2}}},
      {"friend:25", {}, {}},
      {"friend:x", {{"F1", 10}}, {{"F1", 10}}},
      {"noFriend:0", {{"F0", 50}, {"F1", 10}}, {{"F0", 0}, {"F1", 10}}},
      {"noFriend:1", {{"F0", 50}, {"F1", 10}}, {{"F0", 50}, {"F1", 10}}},
      {"noFriend:5", {{"F0", 50}, {"F1", 10}}, {{"F0", 50}, {"F1", 10}}},
      {"noFriend:0.5", {{"F0", 50}, {"F1", 10}}, {{"F0", 0}, {"F1", 10}}},
      {"noFriend:-3", {{"F1", 10}, {"F0", -5}}, {{"F1", 10}, {"F0", 0}}},
      {"noFriend:0", {{"F0", 50}}, {{"F0", 50}}},  // nobody else: unchanged
      {"noFriend:0", {{"F1", 10}}, {{"F1", 10}}},
  };
  for (auto& c : cases) {
    FriendWeights weights = c.weights;
    EquipmentData equipment = Equipment(c.effects);
    // Each case names one of the two keys, so the call for the other key must change nothing.
    equipment.ProcessNoFriendEffect(weights);
    equipment.ProcessFriendEffect(weights);
    EXPECT_EQ(Entries(weights), c.expected) << c.effects;
  }
}

TEST_F(ItemRecordsTest, ChanceRollsSucceedAboveOneMinusTheChance) {
  for (float chance : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
    CrystalData crystal;
    crystal.extraMemory = chance;
    crystal.extraSouvenir = chance;
    EquipmentData equipment = Equipment("extraSouvenir:" + std::to_string(chance));
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random::Seed(seed);
      // Predicts the roll from the same seed, which works as long as each rule compares its first
      // draw this way. The comparison is strict: chance 0 would need a draw above 1, and at chance
      // 1 a draw of exactly 0 would still fail.
      bool expected = engine::Random::Value() > 1.0f - chance;
      engine::Random::Seed(seed);
      EXPECT_EQ(crystal.ExtraMemory(), expected);
      engine::Random::Seed(seed);
      EXPECT_EQ(crystal.ExtraSouvenir(), expected);
      engine::Random::Seed(seed);
      EXPECT_EQ(equipment.EarnExtraSouvenir(), expected);
      if (chance == 0.0f) EXPECT_FALSE(expected);
    }
  }
  EXPECT_FALSE(Equipment("").EarnExtraSouvenir());
}

TEST_F(ItemRecordsTest, NonRepeatFlagsRollForTheHalfFlag) {
  // The half flag makes the call roll, and it does so even when the full flag has already settled
  // the result. The case of "true" does not matter.
  struct Case {
    std::string effects;
    bool rolls;
    bool always;  // true whatever the roll
  } cases[] = {
      {"", false, false},
      {"nonRepeatMemory:true", false, true},
      {"nonRepeatMemory:TRUE", false, true},
      {"nonRepeatMemory:yes", false, false},  // only true and false are flags
      {"halfNonRepeatMemory:false", false, false},
      {"halfNonRepeatMemory:True", true, false},
      {"nonRepeatMemory:true;halfNonRepeatMemory:true", true, true},
  };
  for (auto& c : cases) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      engine::Random::Seed(seed);
      // The upper bound is exclusive, so the draw is 0 or 1, and 1 is the success.
      bool draw = engine::Random::Range(0, 2) == 1;
      engine::Random::Seed(seed);
      // A new capture for each seed, so a line logged by an earlier roll cannot satisfy the check.
      engine::LogCapture log;
      bool result = Equipment(c.effects).NonRepeatMemory();
      EXPECT_EQ(result, c.always || (c.rolls && draw)) << c.effects;
      std::string line = std::string("HalfForNotRepeat: result - ") + (draw ? "success" : "failed");
      // The line names the predicted outcome, so finding it proves both that a roll took place and
      // which way it fell. Cases that do not roll must not log it.
      EXPECT_EQ(log.Contains(line, engine::LogLevel::Info), c.rolls) << c.effects;
    }
  }
}

}  // namespace

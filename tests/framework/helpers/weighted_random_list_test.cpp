// Weighted draws: each entry is drawn with the chance weight / total, weights never fall below
// 0, and entries keep a stable order in which a later entry takes a freed place.
#include "framework/helpers/weighted_random_list.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Table = WeightedRandomList<std::string>;

TEST(WeightedRandomListTest, WeightsStayNonNegativeAndTheTotalFollows) {
  Table table;
  table.Add("A", 3);
  table.Add("A", -5);
  EXPECT_EQ(table.Weight("A"), 0);
  EXPECT_EQ(table.TotalWeight(), 0);
  table.Add("B", -2);
  EXPECT_EQ(table.Weight("B"), 0);
  table.Add("C", 4);
  table.Add("C", 2);
  EXPECT_EQ(table.TotalWeight(), 6);
  EXPECT_FALSE(table.Remove("D"));
  EXPECT_EQ(table.TotalWeight(), 6);
  EXPECT_TRUE(table.Remove("C"));
  EXPECT_EQ(table.TotalWeight(), 0);
  EXPECT_EQ(table.Weight("C"), std::nullopt);
}

TEST(WeightedRandomListTest, EachDrawPicksTheFirstEntryWhoseRunningSumExceedsIt) {
  Table table;
  table.Add("A", 1);
  table.Add("Z", 0);
  table.Add("B", 3);
  EXPECT_EQ(table.Pick(0), "A");
  for (int roll : {1, 2, 3}) EXPECT_EQ(table.Pick(roll), "B") << roll;

  // A later entry takes the place of the entry removed last: C that of B, then D that of A.
  table.Remove("A");
  table.Remove("B");
  table.Add("C", 2);
  table.Add("D", 2);
  EXPECT_EQ(table.Pick(0), "D");
  EXPECT_EQ(table.Pick(2), "C");
}

TEST(WeightedRandomListTest, NothingToDrawGivesNothing) {
  Table empty;
  EXPECT_EQ(empty.GetRandom(), std::nullopt);
  Table weightless;
  weightless.Add("A", 0);
  EXPECT_EQ(weightless.GetRandom(), std::nullopt);
}

TEST(WeightedRandomListTest, DrawsFollowTheWeights) {
  engine::Random::Seed(3);
  Table table;
  table.Add("A", 1);
  table.Add("never", 0);
  table.Add("B", 3);
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[*table.GetRandom()];
  EXPECT_EQ(counts.count("never"), 0u);
  EXPECT_NEAR(counts["A"], 1000, 120);
  EXPECT_NEAR(counts["B"], 3000, 120);
}

TEST(WeightedRandomListTest, TotalsPastTheIntegerRangeDoNotOverflow) {
  engine::Random::Seed(5);
  WeightedRandomList<int> table;
  table.Add(1, 2147483647);
  table.Add(1, 100);  // saturates
  table.Add(2, 2147483647);
  EXPECT_EQ(table.Weight(1), 2147483647);
  EXPECT_EQ(table.TotalWeight(), int64_t{2} * 2147483647);
  EXPECT_EQ(table.Pick(2147483646), 1);
  EXPECT_EQ(table.Pick(2147483647), 2);
  bool sawOne = false, sawTwo = false;
  for (int i = 0; i < 100; ++i) {
    int drawn = *table.GetRandom();
    sawOne |= drawn == 1;
    sawTwo |= drawn == 2;
  }
  EXPECT_TRUE(sawOne && sawTwo);
}

}  // namespace

// A gauge clamps its value to the bounds that do not overflow, maps it through its integer mode,
// follows its partitions, and moves its value by policy when a bound moves.
#include "framework/values/gauge.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Gauge;

// The starting value isn't passed in: the constructor takes the maximum first and then the
// minimum, and the gauge begins at its maximum.
TEST(GaugeTest, StartsFullAndConsumesByPortionInItsIntegerMode) {
  Gauge plain(10.0f, 0.0f);
  EXPECT_TRUE(plain.IsFull());
  // A quarter of 10 is 2.5, and without an integer mode the result 7.5 is kept as it is.
  plain.ConsumeByPortion(0.25f);
  EXPECT_FLOAT_EQ(plain.CurrentValue(), 7.5f);
  EXPECT_EQ(plain.ToString(), "7.5 / 10");

  struct Case {
    Gauge::GaugeType type;
    float afterQuarter;
  };
  // 7.5 lies exactly between two integers and has an exact float form, so one consumption tells
  // the modes apart: floor gives 7, while ceil and round give 8.
  const Case cases[] = {
      {Gauge::GaugeType::Default, 7.5f},
      {Gauge::GaugeType::ForceFloorInteger, 7},
      {Gauge::GaugeType::ForceCeilInteger, 8},
      {Gauge::GaugeType::ForceRoundInteger, 8},  // 7.5 to the even neighbour
  };
  for (const auto& c : cases) {
    // A new gauge per row starts again from 10, so no mode works on a value that another has
    // already mapped.
    Gauge gauge(10, 0, c.type);
    gauge.ConsumeByPortion(0.25f);
    EXPECT_FLOAT_EQ(gauge.CurrentValue(), c.afterQuarter) << static_cast<int>(c.type);
  }
  Gauge rounding(10, 0, Gauge::GaugeType::ForceRoundInteger);
  // 6.5 goes down to 6 while 7.5 in the table above goes up to 8: ties go to the even integer. 6.6
  // is no tie and goes to the nearest, 7.
  rounding.SetCurrentValue(6.5f);
  EXPECT_FLOAT_EQ(rounding.CurrentValue(), 6);
  rounding.SetCurrentValue(6.6f);
  EXPECT_FLOAT_EQ(rounding.CurrentValue(), 7);
}

TEST(GaugeTest, BoundsAreOrderedAndTheIntegerConstructorMapsThem) {
  // The arguments are in the wrong order here. The constructor sorts them, so the maximum is 10
  // and the capacity 10 - 0 = 10 rather than -10.
  Gauge swapped(0.0f, 10.0f);
  EXPECT_FLOAT_EQ(swapped.maxValue(), 10);
  EXPECT_FLOAT_EQ(swapped.minValue(), 0);
  EXPECT_FLOAT_EQ(swapped.Capacity(), 10);
  Gauge integer(3, 8, Gauge::GaugeType::ForceFloorInteger);
  EXPECT_FLOAT_EQ(integer.maxValue(), 8);
  EXPECT_FLOAT_EQ(integer.CurrentValue(), 8);
}

// Overflow is set per bound, with the minimum's flag first and the maximum's second. Both are
// plain bools, so the compiler won't notice a swap; the two getters below pin the order down.
TEST(GaugeTest, OverflowLetsTheValuePassOnlyTheChosenBound) {
  Gauge gauge(10.0f, 0.0f);
  // The gauge is already full, so 10 + 5 is cut back to 10.
  gauge.RefillByPortion(0.5f);
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 10);

  gauge.SetOverflow(false, true);
  EXPECT_TRUE(gauge.allowOverflowMax());
  EXPECT_FALSE(gauge.allowOverflowMin());
  // The same refill now reaches 10 + 0.5 × 10 = 15. IsFull holds there too, so it can't be a test
  // for equality with the maximum.
  gauge.RefillByPortion(0.5f);
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 15);
  EXPECT_TRUE(gauge.IsFull());
  gauge.SetCurrentValue(-4);
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 0);
  EXPECT_TRUE(gauge.IsEmpty());

  gauge.SetOverflow(true, false);
  gauge.SetCurrentValue(-4);
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), -4);
  // RefillAll and ConsumeAll go to the bounds themselves. Adding the capacity to -4 would stop at
  // 6, not 10.
  gauge.RefillAll();
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 10);
  gauge.ConsumeAll();
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 0);
}

TEST(GaugeTest, MovingABoundFollowsThePolicy) {
  struct Case {
    Gauge::ScalePolicy policy;
    float start;
    bool moveMax;
    float newBound;
    float after;
  };
  // Scale multiplies the value by the bound's relative change, 5 × 20 / 10 = 10. Additive adds the
  // bound's shift, 2 + (15 - 10) = 7 or 5 + (2 - 0) = 7. Unchanged leaves the value alone.
  const Case cases[] = {
      {Gauge::ScalePolicy::Scale, 5, true, 20, 10},
      {Gauge::ScalePolicy::Additive, 2, true, 15, 7},
      {Gauge::ScalePolicy::Additive, 10, true, 15, 10},  // clamped to the old maximum
      {Gauge::ScalePolicy::Unchanged, 4, true, 15, 4},
      {Gauge::ScalePolicy::Unchanged, 5, false, 2, 5},
      {Gauge::ScalePolicy::Additive, 5, false, 2, 7},
      {Gauge::ScalePolicy::Scale, 5, false, 2, 5},  // a minimum of 0 scales nothing
  };
  for (const auto& c : cases) {
    Gauge gauge(10.0f, 0.0f);
    // The policy and the start value must be in place before the bound moves, because the move
    // itself applies the policy to the value of that moment.
    gauge.SetScalePolicy(c.policy);
    gauge.SetCurrentValue(c.start);
    if (c.moveMax) {
      gauge.ChangeMaxValue(c.newBound);
      EXPECT_FLOAT_EQ(gauge.maxValue(), c.newBound);
      EXPECT_FLOAT_EQ(gauge.minValue(), 0);
    } else {
      gauge.ChangeMinValue(c.newBound);
      EXPECT_FLOAT_EQ(gauge.minValue(), c.newBound);
      EXPECT_FLOAT_EQ(gauge.maxValue(), 10);
    }
    EXPECT_FLOAT_EQ(gauge.CurrentValue(), c.after)
        << "policy " << static_cast<int>(c.policy) << " from " << c.start;
  }
  // Under Additive 10 + 5 would fill the new maximum of 15, but the value is held at 10, so
  // raising the maximum of a full gauge leaves it no longer full.
  Gauge full(10.0f, 0.0f);
  full.SetScalePolicy(Gauge::ScalePolicy::Additive);
  full.ChangeMaxValue(15);
  EXPECT_FALSE(full.IsFull());

  // The result 3 is below the old minimum of 4, so that old bound doesn't hold the value up.
  Gauge scaledMin(10.0f, 4.0f);
  scaledMin.SetScalePolicy(Gauge::ScalePolicy::Scale);
  scaledMin.SetCurrentValue(6);
  scaledMin.ChangeMinValue(2);
  EXPECT_FLOAT_EQ(scaledMin.CurrentValue(), 3);  // 6 × (1 + (2 - 4) / 4)
}

TEST(GaugeTest, ProportionsAndPercentText) {
  Gauge gauge(8.0f, 0.0f);
  gauge.SetCurrentValue(1);
  EXPECT_FLOAT_EQ(gauge.GetProportion(), 0.125f);
  // 1 / 8 is 12.5 percent. The text rounds the half up to 13%, while ToPercentage keeps the exact
  // 0.125.
  EXPECT_EQ(gauge.ToPercentageString(), "13%");
  EXPECT_FLOAT_EQ(gauge.ToPercentage().floatingNumber, 0.125f);

  // Equal bounds leave a capacity of 0. The proportion is then defined as 0 instead of the NaN
  // that 0 / 0 would give.
  Gauge flat(3.0f, 3.0f);
  EXPECT_FLOAT_EQ(flat.GetProportion(), 0);
  EXPECT_FLOAT_EQ(flat.GetPartitionalGaugeProgress(), 0);
}

TEST(GaugeTest, PartitionsFromFormulasFollowTheValue) {
  // Three partitions of width 10 over [0, 30]: partition p spans [10p, 10p + 10).
  Gauge gauge(30.0f, 0.0f);
  // The first formula gets the gauge's minimum and the second its maximum, each with the
  // partition's index. For p = 1 they give 0 + 10 = 10 and 30 - 30 + 20 = 20.
  gauge.SetPartitions(
      3, [](float min, int p) { return min + 10.0f * static_cast<float>(p); },
      [](float max, int p) { return max - 30.0f + 10.0f * static_cast<float>(p + 1); });
  EXPECT_EQ(gauge.partitions(), 3);
  EXPECT_EQ(gauge.currentPartition(), 0) << "a full gauge is in no partition and keeps the old one";
  gauge.SetCurrentValue(14);
  EXPECT_EQ(gauge.currentPartition(), 1);
  // 14 lies 4 above its partition's lower end of 10, and 4 of a width of 10 is 0.4.
  EXPECT_FLOAT_EQ(gauge.GetPartitionalGaugeProgress(), 0.4f);
  EXPECT_FLOAT_EQ(gauge.GetPartitionalCurrentValue(), 4);
  // 29 must come before 30: it moves the gauge into partition 2, which 30, outside the last
  // half-open span, then keeps.
  gauge.SetCurrentValue(29);
  EXPECT_EQ(gauge.currentPartition(), 2);
  gauge.SetCurrentValue(30);
  EXPECT_EQ(gauge.currentPartition(), 2);

  // The default formulas: every partition is the whole gauge and the last one wins.
  Gauge plain(10.0f, 0.0f);
  plain.SetPartitions(4, nullptr, nullptr);
  plain.SetCurrentValue(5);
  EXPECT_EQ(plain.currentPartition(), 3);
  EXPECT_FLOAT_EQ(plain.GetPartitionalGaugeProgress(), 0.5f);
}

// The mode is applied on reading: currentValue gives the stored 7.5 and CurrentValue the mapped 7.
// ToString also shows the stored value.
TEST(GaugeTest, ChangingTheTypeDoesNotMapTheStoredValue) {
  Gauge gauge(10.0f, 0.0f);
  gauge.SetCurrentValue(7.5f);
  gauge.SetGaugeType(Gauge::GaugeType::ForceFloorInteger);
  EXPECT_FLOAT_EQ(gauge.currentValue(), 7.5f);
  EXPECT_FLOAT_EQ(gauge.CurrentValue(), 7);
  // Floor goes toward negative infinity; a cut toward zero would give 0 here.
  EXPECT_FLOAT_EQ(gauge.IntegerByType(-0.5f), -1);
  EXPECT_EQ(gauge.ToString(), "7.5 / 10");
}

}  // namespace

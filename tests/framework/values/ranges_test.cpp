// Ranges keep their ends in order, write the range text with open ends, and their integer
// arithmetic wraps instead of overflowing.
#include "framework/values/ranges.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Tavrin::FloatRange;
using Tavrin::IntegerRange;

// An open end is stored as an ordinary value in the range, and the texts below recognise that
// value and name it.
constexpr float kLow = FloatRange::kOpenMin;
constexpr float kHigh = FloatRange::kOpenMax;
constexpr int32_t kIntLow = IntegerRange::kOpenMin;
constexpr int32_t kIntHigh = IntegerRange::kOpenMax;

TEST(FloatRangeTest, EndsComeOutInOrderAndOperatorsKeepThem) {
  EXPECT_EQ(FloatRange(5, 2), FloatRange(2, 5));
  EXPECT_EQ(FloatRange(3), FloatRange(3, 3));
  // The factor turns the ends into (-1, -2), so they have to be sorted again after the
  // multiplication.
  EXPECT_EQ(FloatRange(1, 2) * -1, FloatRange(-2, -1));
  EXPECT_EQ(FloatRange(1, 5) - 2, FloatRange(-1, 3));
  // Two ranges combine end by end, the minimums together and the maximums together: 1 - 10 and 5 +
  // 0.
  EXPECT_EQ(FloatRange(1, 5) + FloatRange(-10, 0), FloatRange(-9, 5));
  // The right operand is sorted to (0, 4) first, so the ends are 1 - 0 and 5 - 4. This is not the
  // span of all possible differences, which would be (-3, 5).
  EXPECT_EQ(FloatRange(1, 5) - FloatRange(4, 0), FloatRange(1, 1));
  EXPECT_EQ(FloatRange(1, 5) + IntegerRange(1, 2), FloatRange(2, 7));
  EXPECT_EQ(FloatRange(1, 5) - IntegerRange(1, 2), FloatRange(0, 3));

  FloatRange a(1, 2);
  (void)(a * 3);
  EXPECT_EQ(a, FloatRange(1, 2)) << "operands are not changed";
}

// ClampMin can only raise the lower end, so -5 changes nothing. A limit beyond the other end, such
// as 12 against 10, moves both ends there and so keeps them in order.
TEST(FloatRangeTest, ClampingPullsTheOtherEndAlong) {
  FloatRange range(0, 10);
  range.ClampMin(-5);
  EXPECT_EQ(range, FloatRange(0, 10));
  range.ClampMin(4);
  EXPECT_EQ(range, FloatRange(4, 10));
  range.ClampMin(12);
  EXPECT_EQ(range, FloatRange(12, 12));
  range = FloatRange(0, 10);
  range.ClampMax(-3);
  EXPECT_EQ(range, FloatRange(-3, -3));
}

TEST(FloatRangeTest, MembershipAndOverlap) {
  struct Case {
    FloatRange a, b;
    bool overlap;
  };
  // Ends belong to the range, so a shared end overlaps. Containment is tested both ways round
  // because a check of only the first range's ends would miss the range that encloses the other.
  const Case cases[] = {
      {FloatRange(0, 1), FloatRange(1, 2), true},   // shared end
      {FloatRange(0, 1), FloatRange(2, 3), false},  // apart
      {FloatRange(2, 3), FloatRange(0, 10), true},  // inside the other
      {FloatRange(0, 10), FloatRange(2, 3), true},  // the other inside
      {FloatRange(0, 2), FloatRange(1, 5), true},   // crossing
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.a.Overlap(c.b), c.overlap) << c.a.ToString() << " with " << c.b.ToString();

  FloatRange window(1, 2);
  EXPECT_TRUE(window.InRange(1.0f));
  EXPECT_TRUE(window.InRange(2.0f));
  EXPECT_FALSE(window.InRange(2.0001f));
  // InRange with a range asks for the whole of it: (1.5, 3) overlaps (1, 2) but leaves out its
  // start.
  EXPECT_TRUE(FloatRange(0, 3).InRange(window));
  EXPECT_FALSE(FloatRange(1.5f, 3).InRange(window));
  EXPECT_FLOAT_EQ(FloatRange(1, 4).Mean(), 2.5f);
  EXPECT_FLOAT_EQ(FloatRange(1, 4).GetRangeSize(), 3);
}

TEST(FloatRangeTest, TextsNameTheOpenEnds) {
  struct Case {
    FloatRange range;
    const char* serialized;
    const char* text;
  };
  // Equal ends serialize as one number, and an open end as nothing beside the tilde. One third
  // comes first in the last row because the ends were sorted, and floats are written with seven
  // significant digits.
  const Case cases[] = {
      {FloatRange(3), "3", "Range from (3) to (3)"},
      {FloatRange(kLow, kHigh), "~", "Range from (Min) to (Max)"},
      {FloatRange(3, kHigh), "3~", "Range from (3) to (Max)"},
      {FloatRange(kLow, 7), "~7", "Range from (Min) to (7)"},
      {FloatRange(1, 5), "1~5", "Range from (1) to (5)"},
      {FloatRange(0.5f, 1.0f / 3), "0.3333333~0.5", "Range from (0.3333333) to (0.5)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.range.Serialize(), c.serialized);
    EXPECT_EQ(c.range.ToString(), c.text);
  }
}

TEST(FloatRangeTest, RandomValuesStayInsideEvenForTheOpenRange) {
  // A fixed seed repeats the same draws on each run, so a failure can be reproduced.
  engine::Random::Seed(7);
  // FloatRange(4) has no width and can only give 4. For the open range a width too large for a
  // float would become infinity, which the isfinite check catches.
  for (FloatRange range : {FloatRange(2, 3), FloatRange(4), FloatRange(kLow, kHigh)}) {
    for (int i = 0; i < 500; ++i) {
      float value = range.GetRandomValue();
      ASSERT_TRUE(std::isfinite(value));
      ASSERT_TRUE(range.InRange(value)) << value << " outside " << range.ToString();
    }
  }
}

TEST(IntegerRangeTest, SizeMeanAndTexts) {
  IntegerRange single(3, 3);
  // An integer range counts its members, 3 - 3 + 1 = 1, where a float range measures the distance
  // between its ends.
  EXPECT_EQ(single.GetRangeSize(), 1);
  EXPECT_EQ(single.Mean(), 3);
  EXPECT_EQ(single.Serialize(), "3");
  // Halves go up, toward positive infinity: 2.5 becomes 3 and -1.5 becomes -1. So the open range's
  // mean of -0.5 is 0 further down.
  EXPECT_EQ(IntegerRange(1, 4).Mean(), 3);
  EXPECT_EQ(IntegerRange(-3, 0).Mean(), -1);
  EXPECT_EQ(IntegerRange(2000000000, 2100000000).Mean(), 2050000000) << "the sum passes the 32-bit range";

  IntegerRange open(kIntLow, kIntHigh);
  EXPECT_EQ(open.Serialize(), "~");
  EXPECT_EQ(open.ToString(), "Range from (Min) to (Max)");
  // The full range has 4294967296 members, one more than even an unsigned 32-bit integer can hold,
  // so the size has to be 64 bits wide.
  EXPECT_EQ(open.GetRangeSize(), int64_t{1} << 32);
  EXPECT_EQ(open.Mean(), 0);
  EXPECT_EQ(IntegerRange(-4, kIntHigh).Serialize(), "-4~");
  EXPECT_EQ(IntegerRange(kIntLow, 9).Serialize(), "~9");
  EXPECT_EQ(IntegerRange(9, 2).Serialize(), "2~9");
}

TEST(IntegerRangeTest, ArithmeticWrapsAndFloatEndsTruncate) {
  EXPECT_EQ(IntegerRange(1, 5) - 2, IntegerRange(-1, 3));
  EXPECT_EQ(IntegerRange(1, 5) + IntegerRange(10, 20), IntegerRange(11, 25));
  // The ends come out as 1 - 10 = -9 and 5 - 20 = -15. The expected range is written in that order
  // too, and its constructor sorts it to (-15, -9).
  EXPECT_EQ(IntegerRange(1, 5) - IntegerRange(10, 20), IntegerRange(-9, -15));
  // Two's complement: the largest integer plus one is the smallest, and the ends are reordered.
  EXPECT_EQ(IntegerRange(0, kIntHigh) + 1, IntegerRange(kIntLow, 1));
  // 0 - 1 is -1 and the smallest integer minus one wraps to the largest, so the old lower end
  // becomes the upper one.
  EXPECT_EQ(IntegerRange(kIntLow, 0) - 1, IntegerRange(-1, kIntHigh));
  // Ends computed in floats, truncated toward zero; beyond the range they stop at its ends.
  EXPECT_EQ(IntegerRange(1, 5) + FloatRange(0.9f, -1.5f), IntegerRange(0, 5));  // (-0.5, 5.9)
  // Both ends fall far below the integer range and stop at its minimum. Only integer operands
  // wrap; converting such a float directly would be undefined in C++.
  EXPECT_EQ(IntegerRange(1, 5) - FloatRange(1e20f), IntegerRange(kIntLow, kIntLow));
  EXPECT_EQ(IntegerRange(1, 5) + FloatRange(kLow, kHigh), IntegerRange(kIntLow, kIntHigh));
}

TEST(IntegerRangeTest, ClampingAndRandomValuesIncludeBothEnds) {
  IntegerRange range(0, 10);
  // The limit lies below the lower end, which is pulled down with the upper one.
  range.ClampMax(-2);
  EXPECT_EQ(range, IntegerRange(-2, -2));

  engine::Random::Seed(11);
  // Seeing both ends proves the upper one is included: a half-open draw over (1, 3) would stay
  // inside the range and still never give 3.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 400; ++i) {
    int32_t value = IntegerRange(1, 3).GetRandomValue();
    ASSERT_TRUE(value >= 1 && value <= 3) << value;
    sawLow |= value == 1;
    sawHigh |= value == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // The largest integer is reachable, also when the range is open at both ends.
  IntegerRange top(kIntHigh - 1, kIntHigh);
  bool sawTop = false;
  for (int i = 0; i < 200; ++i) {
    int32_t value = top.GetRandomValue();
    ASSERT_TRUE(top.InRange(value));
    sawTop |= value == kIntHigh;
  }
  EXPECT_TRUE(sawTop);
  bool sawNegative = false, sawPositive = false;
  // The open range's 4294967296 members become 0 when cut to 32 bits. Draws of both signs show
  // that its width survives.
  for (int i = 0; i < 200; ++i) {
    int32_t value = IntegerRange(kIntLow, kIntHigh).GetRandomValue();
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

}  // namespace

// The checked helpers: every input gives a defined result, and the sanitizer build proves no
// undefined conversion or overflow happens on the way.
#include "engine/core/checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds the numeric helpers values at and just past the ends of the 32 and 64 bit ranges and
// compares exact results. Conversions and rounding run through tables, one row per input with a
// column for each policy, while wrapping, saturating and clamping are checked call by call. The
// limits below are shared by the tests, which keep no other state and can run in any order.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Checked, FloatToIntegerConversions) {
  struct Case {
    double value;
    int32_t saturated;
    int32_t orMin;
  };
  // The fraction is dropped before the range counts, so 2147483647.9 still fits as kMax in both
  // columns. From 2147483648.0 up they part: one sticks at kMax, the other gives kMin for whatever
  // does not fit, NaN included.
  const std::vector<Case> cases = {
      {1.9, 1, 1},
      {-1.9, -1, -1},
      {-2.7, -2, -2},
      {0.0, 0, 0},
      {2147483647.9, kMax, kMax},
      {-2147483648.9, kMin, kMin},
      {2147483648.0, kMax, kMin},
      {-2147483649.0, kMin, kMin},
      {3e9, kMax, kMin},
      {-3e9, kMin, kMin},
      {kInf, kMax, kMin},
      {-kInf, kMin, kMin},
      {kNaN, 0, kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ToIntSaturated(c.value), c.saturated) << c.value;
    EXPECT_EQ(engine::ToIntOrMin(c.value), c.orMin) << c.value;
  }
  EXPECT_EQ(engine::ToIntSaturated(std::numeric_limits<float>::max()), kMax);
  EXPECT_EQ(engine::ToIntOrMin(3e38f), kMin);

  EXPECT_EQ(engine::ToInt64Saturated(9.2e18), int64_t{9200000000000000000});
  EXPECT_EQ(engine::ToInt64Saturated(1e19), kMax64);
  EXPECT_EQ(engine::ToInt64Saturated(-1e19), kMin64);
  // Exactly -2^63, which a double holds without error, so this is the lowest input still in range
  // and not a saturated one.
  EXPECT_EQ(engine::ToInt64Saturated(-9223372036854775808.0), kMin64);
  EXPECT_EQ(engine::ToInt64Saturated(kNaN), 0);
  EXPECT_EQ(engine::ToInt64OrMin(1e19), kMin64);
  EXPECT_EQ(engine::ToInt64OrMin(kNaN), kMin64);
  EXPECT_EQ(engine::ToInt64OrMin(-12.5), -12);
}

TEST(Checked, WrappingArithmeticIsTwosComplement) {
  EXPECT_EQ(engine::WrappingAdd(kMax, 1), kMin);
  EXPECT_EQ(engine::WrappingSub(kMin, 1), kMax);
  EXPECT_EQ(engine::WrappingMul(65536, 65536), 0);
  // The product 123456789000 less 28 * 2^32 leaves 3197704712, which read as a signed 32 bit value
  // is -1097262584.
  EXPECT_EQ(engine::WrappingMul(123456789, 1000), -1097262584);
  // 2^31 has no positive int32_t, so negating kMin wraps back to kMin.
  EXPECT_EQ(engine::WrappingMul(kMin, -1), kMin);
  EXPECT_EQ(engine::WrappingNeg(kMin), kMin);
  EXPECT_EQ(engine::WrappingAdd(-3, 5), 2);
  EXPECT_EQ(engine::WrappingAdd(kMax64, int64_t{1}), kMin64);
  EXPECT_EQ(engine::WrappingSub(kMin64, int64_t{1}), kMax64);
  EXPECT_EQ(engine::WrappingMul(kMin64, int64_t{-1}), kMin64);
  EXPECT_EQ(engine::WrappingNeg(kMin64), kMin64);
}

TEST(Checked, SaturatingArithmeticStopsAtTheEnds) {
  EXPECT_EQ(engine::SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(engine::SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(engine::SaturatingAdd(5, -7), -2);
  EXPECT_EQ(engine::SaturatingSub(kMin, 1), kMin);
  // The true result, 2^31, is one above kMax. Negating kMin first and then adding would already
  // overflow.
  EXPECT_EQ(engine::SaturatingSub(0, kMin), kMax);
  EXPECT_EQ(engine::SaturatingMul(65536, 65536), kMax);
  EXPECT_EQ(engine::SaturatingMul(-65536, 65536), kMin);
  EXPECT_EQ(engine::SaturatingMul(-6, 7), -42);
  EXPECT_EQ(engine::SaturatingAdd(kMax64, int64_t{5}), kMax64);
  EXPECT_EQ(engine::SaturatingAdd(kMin64, int64_t{-5}), kMin64);
  EXPECT_EQ(engine::SaturatingSub(kMin64, int64_t{1}), kMin64);
  EXPECT_EQ(engine::SaturatingSub(int64_t{0}, kMin64), kMax64);
  EXPECT_EQ(engine::SaturatingSub(int64_t{10}, int64_t{3}), 7);
}

TEST(Checked, Rounding) {
  struct Case {
    double value;
    int32_t halfEven;
    int32_t awayFromZero;
    int32_t floor;
    int32_t ceil;
  };
  // The halves tell the four modes apart: 2.5 gives 2, 3, 2, 3 and -2.5 gives -2, -3, -3, -2.
  // 0.49999999999999994 catches rounding done as floor(x + 0.5), since that sum rounds up to 1.0
  // in a double.
  const std::vector<Case> cases = {
      {0.5, 0, 1, 0, 1},
      {1.5, 2, 2, 1, 2},
      {2.5, 2, 3, 2, 3},
      {-0.5, 0, -1, -1, 0},
      {-1.5, -2, -2, -2, -1},
      {-2.5, -2, -3, -3, -2},
      {2.4999, 2, 2, 2, 3},
      {2.5000001, 3, 3, 2, 3},
      {0.49999999999999994, 0, 0, 0, 1},
      {2.0, 2, 2, 2, 2},
      {1e10, kMax, kMax, kMax, kMax},
      {-1e12, kMin, kMin, kMin, kMin},
      {kNaN, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::RoundToInt(c.value), c.halfEven) << c.value;
    EXPECT_EQ(engine::RoundToIntAwayFromZero(c.value), c.awayFromZero) << c.value;
    EXPECT_EQ(engine::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(engine::CeilToInt(c.value), c.ceil) << c.value;
  }
  EXPECT_EQ(engine::RoundHalfEven(3.5), 4.0);
  EXPECT_EQ(engine::RoundHalfEven(-3.5), -4.0);
  // Doubles this large are one apart, so adding a half here would round on to 2^52 + 2.
  EXPECT_EQ(engine::RoundHalfEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1 is whole
  EXPECT_EQ(engine::RoundHalfAwayFromZero(-0.5), -1.0);
  EXPECT_EQ(engine::RoundToInt(2.5f), 2);
  EXPECT_EQ(engine::RoundToInt64(5e9 + 0.5), int64_t{5000000000});
  EXPECT_EQ(engine::FloorToInt64(-1e30), kMin64);
  EXPECT_EQ(engine::CeilToInt64(1.1), 2);
}

TEST(Checked, Clamp) {
  EXPECT_EQ(engine::Clamp(5, 0, 3), 3);
  EXPECT_EQ(engine::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(engine::Clamp(2, 0, 3), 2);
  EXPECT_EQ(engine::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(engine::Clamp01(-0.5), 0.0);
  // NaN passes through instead of turning into a bound; isnan is needed because NaN compares
  // unequal even to itself.
  EXPECT_TRUE(std::isnan(engine::Clamp(kNaN, 0.0, 1.0)));
  // Evaluated by the compiler, so these helpers must stay constexpr, and signed overflow inside
  // them would fail the build.
  static_assert(engine::Clamp(7, 0, 5) == 5);
  static_assert(engine::WrappingAdd(kMax, 1) == kMin);
  static_assert(engine::ToIntSaturated(1e100) == kMax);
}

}  // namespace

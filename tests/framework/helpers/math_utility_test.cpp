// Floor modulo for index wrapping, sign operations, near-integer snapping and Bezier curves
// walked by length.
#include "framework/helpers/math_utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using Tavrin::MathUtility;
using Tavrin::PrimitiveExtensions;

// The two ends of the 32-bit range show overflow: the magnitude of kMin is one larger than kMax,
// so neither its negation nor kMin / -1 fits in an int32_t.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The result is a - b × floor(a / b). For -1 mod 5 the floor is -1, giving -1 + 5 = 4, which is
// what wraps an index backwards; C++'s own % would give -1. For 1 mod -5 the floor is also -1,
// giving 1 - 5 = -4. An integer divisor of 0 yields 0.
TEST(ModTest, TakesTheSignOfTheDivisor) {
  struct Case {
    int32_t a, b, result;
  };
  const Case cases[] = {
      {-1, 5, 4},        {7, 5, 2},        {5, 5, 0}, {-5, 5, 0},
      {1, -5, -4},       {-7, -5, -2},     {3, 0, 0}, {kMin, -1, 0},  // the quotient would overflow
      {16777217, 10, 7},                                              // beyond float precision, still exact
      {kMin, 7, 5},      {kMax, kMin, -1},                            // -2147483648 = -306783379 × 7 + 5
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrimitiveExtensions::Mod(c.a, c.b), c.result) << c.a << " mod " << c.b;
    EXPECT_EQ(MathUtility::Mod(c.a, c.b), c.result) << c.a << " mod " << c.b;
  }
  // The quotient -1.5 floors to -2, so -7.5 + 10 leaves 2.5. With the signs swapped, 7.5 - 10
  // leaves -2.5.
  EXPECT_FLOAT_EQ(PrimitiveExtensions::Mod(-7.5f, 5.0f), 2.5f);
  EXPECT_FLOAT_EQ(MathUtility::Mod(7.5f, -5.0f), -2.5f);
  EXPECT_DOUBLE_EQ(PrimitiveExtensions::Mod(-7.5, 5.0), 2.5);
  // Here 1e10 is 3 × 3333333333 + 1. A float cannot hold that quotient exactly, so narrowing it
  // would lose the remainder of 1.
  EXPECT_DOUBLE_EQ(PrimitiveExtensions::Mod(1e10, 3.0), 1.0) << "the quotient keeps double precision";
  // Unlike the integer form, which answers 0, a floating-point divisor of 0 gives NaN.
  EXPECT_TRUE(std::isnan(PrimitiveExtensions::Mod(1.0f, 0.0f)));
}

// Negative means minus the magnitude, not a change of sign, so both 3 and -3 give -3. That
// direction fits every int32_t, while Absolute has to saturate at kMax for kMin. The vector forms
// work on each component separately.
TEST(SignTest, AbsolutePositiveNegative) {
  EXPECT_EQ(PrimitiveExtensions::Negative(3), -3);
  EXPECT_EQ(PrimitiveExtensions::Negative(-3), -3);
  EXPECT_EQ(PrimitiveExtensions::Negative(kMin), kMin);
  EXPECT_EQ(PrimitiveExtensions::Negative(kMax), -kMax);
  EXPECT_FLOAT_EQ(PrimitiveExtensions::Positive(-2.5f), 2.5f);
  EXPECT_DOUBLE_EQ(MathUtility::Absolute(-2.5), 2.5);
  EXPECT_DOUBLE_EQ(MathUtility::Negative(2.5), -2.5);
  EXPECT_EQ(PrimitiveExtensions::Absolute(-7), 7);
  EXPECT_EQ(PrimitiveExtensions::Absolute(kMin), kMax) << "the smallest integer has no positive twin";
  EXPECT_EQ(MathUtility::Positive(glm::vec3(-1, 2, -3)), glm::vec3(1, 2, 3));
  EXPECT_EQ(MathUtility::Negative(glm::vec3(-1, 2, -3)), glm::vec3(-1, -2, -3));
}

TEST(RoundToIntegerApproximatelyTest, SnapsOnlyFloatNoise) {
  struct Case {
    float value, result;
  };
  const Case cases[] = {{2.0000001f, 2},   {2.4f, 2.4f}, {1.9999999f, 2},
                        {-3.0000002f, -3}, {2.5f, 2.5f}, {0, 0},
                        {1e-30f, 1e-30f},  {1e9f, 1e9f}, {123456.7f, 123456.7f}};
  for (const auto& c : cases)
    EXPECT_EQ(PrimitiveExtensions::RoundToIntegerApproximately(c.value), c.result) << c.value;
  EXPECT_EQ(PrimitiveExtensions::RoundToIntegerApproximately(2.00000001), 2.0);
  EXPECT_EQ(PrimitiveExtensions::RoundToIntegerApproximately(2.4), 2.4) << "the double keeps its own value";
  // 1e300 lies far beyond both the float and the integer range, so a detour through either would
  // spoil it.
  EXPECT_EQ(PrimitiveExtensions::RoundToIntegerApproximately(1e300), 1e300);
}

TEST(MathUtilityTest, NearAnglesAndProjections) {
  EXPECT_TRUE(MathUtility::Near(1.0f, 1.05f, 0.1f));
  // These numbers are exact in binary: the difference is precisely 0.5, so the strict comparison
  // is tested without rounding.
  EXPECT_FALSE(MathUtility::Near(1.0f, 1.5f, 0.5f)) << "the bound itself is not near";
  // The angle is that of the step from the first point to the second, counter-clockwise from the
  // positive x axis and signed: from (1, 1) to (0, 1) the step is (-1, 0), hence 180, and straight
  // down gives -90.
  EXPECT_FLOAT_EQ(MathUtility::Vector2Angle({0, 0}, {1, 1}), 45);
  EXPECT_FLOAT_EQ(MathUtility::Vector2Angle({1, 1}, {0, 1}), 180);
  EXPECT_FLOAT_EQ(MathUtility::Vector2Angle({0, 0}, {0, -2}), -90);
  EXPECT_EQ(MathUtility::ToVector2({1, 2, 3}), glm::vec2(1, 2));
}

class BezierTest : public ::testing::Test {
 protected:
  // A straight line from (0, 0) to (3, 0) with evenly spaced control points: length 3 and
  // uniform speed, so distances along it are easy to check.
  std::vector<glm::vec2> straight{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  std::vector<glm::vec2> arch{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
};

TEST_F(BezierTest, PointsAndLength) {
  EXPECT_EQ(MathUtility::CubicBezierCurve2D(arch, 0), glm::vec2(0, 0));
  EXPECT_EQ(MathUtility::CubicBezierCurve2D(arch, 1), glm::vec2(2, 0));
  // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths: x = (3 × 2 + 2) / 8 = 1 and y = (3 × 2
  // + 3 × 2) / 8 = 1.5.
  glm::vec2 middle = MathUtility::CubicBezierCurve2D(arch, 0.5f);
  EXPECT_FLOAT_EQ(middle.x, 1);
  EXPECT_FLOAT_EQ(middle.y, 1.5f);
  for (int precision : {2, 3, 10, 100}) {
    EXPECT_FLOAT_EQ(MathUtility::ApproximateLengthOfCubicBezierCurve2D(straight, precision), 3) << precision;
  }
  // The precision counts samples, not segments, so a single sample has nothing to measure.
  EXPECT_EQ(MathUtility::ApproximateLengthOfCubicBezierCurve2D(straight, 1), 0);
  float coarse = MathUtility::ApproximateLengthOfCubicBezierCurve2D(arch, 3);
  float fine = MathUtility::ApproximateLengthOfCubicBezierCurve2D(arch, 200);
  EXPECT_LT(coarse, fine) << "a polyline of more samples follows the arch closer";
  // The speed along the arch is 6 - 12t(1 - t), which integrates to exactly 4. Three samples give
  // only 2 × √3.25, about 3.61.
  EXPECT_NEAR(fine, 4.0f, 0.3f);
}

TEST_F(BezierTest, PathAndPointOfAFraction) {
  // Seven samples: one every half unit.
  std::vector<glm::vec2> path = MathUtility::GetBezierCurvePathOfFraction(straight, 0.5f, 3, 7);
  ASSERT_EQ(path.size(), 4u) << "p0 and the samples up to the one that reaches 1.5";
  EXPECT_FLOAT_EQ(path.back().x, 1.5f);
  // The whole length returns every sample. A fraction of 0, or a precision of 1, leaves just the
  // start point.
  EXPECT_EQ(MathUtility::GetBezierCurvePathOfFraction(straight, 1, 3, 7).size(), 7u);
  EXPECT_EQ(MathUtility::GetBezierCurvePathOfFraction(straight, 0, 3, 7).size(), 1u);
  EXPECT_EQ(MathUtility::GetBezierCurvePathOfFraction(straight, 0.5f, 3, 1).size(), 1u);

  struct Case {
    float fraction;
    int precision;
    float x;
  };
  // The point is interpolated inside the segment that reaches the distance: 0.6 × 3 = 1.8 lies
  // between the samples at 1.5 and 2. With two samples the single segment still gives 0.75. A
  // negative fraction or a single sample yields the start.
  const Case cases[] = {{0.5f, 7, 1.5f}, {0.6f, 7, 1.8f}, {1.0f, 7, 3}, {0.25f, 2, 0.75f},
                        {0, 7, 0},       {-0.5f, 7, 0},   {0.5f, 1, 0}};
  for (const auto& c : cases) {
    glm::vec2 point = MathUtility::CubicBezierCurve2DOfFraction(straight, c.fraction, 3, c.precision);
    EXPECT_NEAR(point.x, c.x, 1e-5f) << c.fraction << " at precision " << c.precision;
    EXPECT_FLOAT_EQ(point.y, 0);
  }
  // A curve that does not move: its last segment has no length, and the walk ends on its point
  // instead of dividing by that length.
  std::vector<glm::vec2> still(4, glm::vec2(1, 1));
  EXPECT_EQ(MathUtility::CubicBezierCurve2DOfFraction(still, 0.5f, 1, 5), glm::vec2(1, 1));
}

TEST_F(BezierTest, FewerThanFourPointsIsAnError) {
  std::vector<glm::vec2> three{{0, 0}, {1, 0}, {2, 0}};
  EXPECT_THROW(MathUtility::CubicBezierCurve2D(three, 0.5f), std::invalid_argument);
  // An empty list is refused like a short one.
  EXPECT_THROW(MathUtility::GetBezierCurvePathOfFraction({}, 0.5f, 3, 7), std::invalid_argument);
  // EXPECT_THROW checks only the type, so the text is read in a catch block, and FAIL reports a
  // call that returns normally.
  try {
    MathUtility::CubicBezierCurve2DOfFraction(three, 0.5f, 3, 7);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Points for Cubic Bezier Curve requires 4 input");
  }
}

}  // namespace

/*
 * Number helpers and cubic Bezier curves in the plane. The curve methods share one sampling
 * scheme: `precision` points evenly spaced in the parameter, joined by straight chords.
 * ApproximateLengthOfCubicBezierCurve2D sums those chords, and the two fraction methods walk them
 * again until f times the given length is covered. Pass them a length measured with the same
 * precision, so that a fraction of 1 matches the end of the walk.
 */
#include "framework/helpers/math_utility.h"

#include "engine/core/checked.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tavrin {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

void RequireFourPoints(std::span<const glm::vec2> p) {
  if (p.size() < 4) throw std::invalid_argument("Points for Cubic Bezier Curve requires 4 input");
}

// The curve in power form: at t = 0 only p[0] is left, and at t = 1 the terms add up to p[3]. It
// indexes four points unchecked, so RequireFourPoints must run first.
glm::vec2 BezierPoint(std::span<const glm::vec2> p, float t) {
  glm::vec2 c = 3.0f * (p[1] - p[0]);
  glm::vec2 b = 3.0f * (p[2] - p[1]) - c;
  glm::vec2 a = p[3] - p[0] - c - b;
  return a * (t * t * t) + b * (t * t) + c * t + p[0];
}

// A precision of 5 gives 0, 0.25, 0.5, 0.75 and 1. A precision of 1 would divide by zero, so
// callers return before sampling.
float SampleParameter(int i, int precision) {
  return static_cast<float>(i) / static_cast<float>(precision - 1);
}

// Approximate equality relative to the larger magnitude, with a floor for values near zero.
bool Approximately(float a, float b) {
  // Near 100 the tolerance is about 0.0001, so 100.00005 counts as 100.
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

int32_t PrimitiveExtensions::Mod(int32_t a, int32_t b) {
  // Exact in integers: -1 as divisor leaves no remainder and is excluded because the smallest
  // integer divided by it overflows.
  if (b == 0 || b == -1) return 0;
  int32_t r = a % b;
  // The % operator follows the sign of the dividend, and this moves the result to the sign of the
  // divisor: -7 mod 3 goes from -1 to 2, and 7 mod -3 from 1 to -2.
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

// A zero divisor gives NaN here, not the 0 of the integer overload.
float PrimitiveExtensions::Mod(float a, float b) { return a - std::floor(a / b) * b; }

double PrimitiveExtensions::Mod(double a, double b) { return a - std::floor(a / b) * b; }

int32_t PrimitiveExtensions::Absolute(int32_t value) {
  // The smallest integer has no positive counterpart, and negating it would overflow.
  if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return value < 0 ? -value : value;
}
float PrimitiveExtensions::Absolute(float value) { return std::fabs(value); }
double PrimitiveExtensions::Absolute(double value) { return std::fabs(value); }

int32_t PrimitiveExtensions::Negative(int32_t value) { return value < 0 ? value : -value; }
float PrimitiveExtensions::Negative(float value) { return -std::fabs(value); }
double PrimitiveExtensions::Negative(double value) { return -std::fabs(value); }

float PrimitiveExtensions::RoundToIntegerApproximately(float value) {
  auto nearest = static_cast<float>(engine::RoundHalfEven(value));
  return Approximately(nearest, value) ? nearest : value;
}

double PrimitiveExtensions::RoundToIntegerApproximately(double value) {
  // Judged as a float, the precision the callers' beat counts have. A double beyond the float
  // range is no near-integer to snap.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return value;
  auto asFloat = static_cast<float>(value);
  auto nearest = static_cast<float>(engine::RoundHalfEven(asFloat));
  // When nothing is snapped, the original double is returned rather than its float copy, so no
  // precision is lost.
  return Approximately(nearest, asFloat) ? double{nearest} : value;
}

glm::vec3 MathUtility::Absolute(glm::vec3 value) {
  return {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
}

glm::vec3 MathUtility::Negative(glm::vec3 value) {
  return {-std::fabs(value.x), -std::fabs(value.y), -std::fabs(value.z)};
}

bool MathUtility::Near(float a, float b, float maximumAcceptableDiff) {
  // The comparison is strict, so a limit of 0 rejects even equal values.
  return std::fabs(a - b) < maximumAcceptableDiff;
}

float MathUtility::Vector2Angle(glm::vec2 a, glm::vec2 b) {
  return std::atan2(b.y - a.y, b.x - a.x) * kDegreesPerRadian;
}

glm::vec2 MathUtility::CubicBezierCurve2D(std::span<const glm::vec2> p, float t) {
  RequireFourPoints(p);
  return BezierPoint(p, t);
}

float MathUtility::ApproximateLengthOfCubicBezierCurve2D(std::span<const glm::vec2> p, int precision) {
  // Fewer than two samples form no chord. This comes before the point check, so too few points do
  // not throw in that case.
  if (precision < 2) return 0;
  RequireFourPoints(p);
  float length = 0;
  glm::vec2 previous = p[0];
  for (int i = 1; i < precision; ++i) {
    glm::vec2 sample = BezierPoint(p, SampleParameter(i, precision));
    length += glm::distance(previous, sample);
    previous = sample;
  }
  return length;
}

std::vector<glm::vec2> MathUtility::GetBezierCurvePathOfFraction(std::span<const glm::vec2> p, float f,
                                                                 float lengthOfCurve, int precision) {
  RequireFourPoints(p);
  std::vector<glm::vec2> path{p[0]};
  float target = f * lengthOfCurve;
  if (precision <= 1 || !(target > 0)) return path;
  float walked = 0;
  glm::vec2 previous = p[0];
  for (int i = 1;; ++i) {
    glm::vec2 sample = BezierPoint(p, SampleParameter(i, precision));
    path.push_back(sample);
    // The last sample ends the walk whatever distance is covered, so the parameter never passes 1.
    if (i + 1 >= precision) break;
    walked += glm::distance(previous, sample);
    previous = sample;
    if (walked >= target) break;
  }
  return path;
}

glm::vec2 MathUtility::CubicBezierCurve2DOfFraction(std::span<const glm::vec2> p, float f,
                                                    float lengthOfCurve, int precision) {
  RequireFourPoints(p);
  float target = f * lengthOfCurve;
  // Nothing to walk: the start of the curve (a negative target would otherwise extrapolate
  // along the chord from the end point).
  if (precision <= 1 || !(target > 0)) return p[0];
  float walked = 0;
  glm::vec2 previous = p[0];
  glm::vec2 current = p[0];
  for (int i = 1;; ++i) {
    previous = current;
    current = BezierPoint(p, SampleParameter(i, precision));
    walked += glm::distance(previous, current);
    if (i + 1 >= precision || walked >= target) break;
  }
  float segment = glm::distance(previous, current);
  if (segment == 0) return current;  // a stationary last step has no direction to interpolate along
  // Goes back from the end of the last chord by the overshoot: with a chord of 4, 10 walked and a
  // target of 9, the factor is (4 - 1) / 4 = 0.75.
  return previous + (current - previous) * ((segment - (walked - target)) / segment);
}

}  // namespace Tavrin

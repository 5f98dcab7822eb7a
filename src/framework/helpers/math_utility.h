// Number helpers: floor modulo for wrapping indices, sign operations, near-integer snapping, and
// cubic Bezier curves walked by length. `PrimitiveExtensions` takes the number as its first
// argument; `MathUtility` offers the same as plain functions, with the vector and curve helpers.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Tavrin {

class PrimitiveExtensions {
 public:
  // Floor modulo: the result takes the sign of b (-1 mod 5 is 4). The integer form is exact and
  // gives 0 for a zero divisor; the floating forms give NaN for it.
  static int32_t Mod(int32_t a, int32_t b);
  static float Mod(float a, float b);
  static double Mod(double a, double b);

  // The absolute value. The smallest integer has none; it gives the largest.
  static int32_t Absolute(int32_t value);
  static float Absolute(float value);
  static double Absolute(double value);
  static int32_t Positive(int32_t value) { return Absolute(value); }
  static float Positive(float value) { return Absolute(value); }
  static double Positive(double value) { return Absolute(value); }
  // Minus the absolute value.
  static int32_t Negative(int32_t value);
  static float Negative(float value);
  static double Negative(double value);

  // The nearest integer (halves to even) when the value is within float noise of it (relative
  // 1e-6), else the value unchanged: 2.0000001 gives 2, 2.4 stays.
  static float RoundToIntegerApproximately(float value);
  static double RoundToIntegerApproximately(double value);
};

class MathUtility {
 public:
  static int32_t Mod(int32_t a, int32_t b) { return PrimitiveExtensions::Mod(a, b); }
  static float Mod(float a, float b) { return PrimitiveExtensions::Mod(a, b); }

  static int32_t Absolute(int32_t value) { return PrimitiveExtensions::Absolute(value); }
  static float Absolute(float value) { return PrimitiveExtensions::Absolute(value); }
  static double Absolute(double value) { return PrimitiveExtensions::Absolute(value); }
  static int32_t Positive(int32_t value) { return PrimitiveExtensions::Positive(value); }
  static float Positive(float value) { return PrimitiveExtensions::Positive(value); }
  static double Positive(double value) { return PrimitiveExtensions::Positive(value); }
  static int32_t Negative(int32_t value) { return PrimitiveExtensions::Negative(value); }
  static float Negative(float value) { return PrimitiveExtensions::Negative(value); }
  static double Negative(double value) { return PrimitiveExtensions::Negative(value); }
  static glm::vec3 Absolute(glm::vec3 value);
  static glm::vec3 Positive(glm::vec3 value) { return Absolute(value); }
  static glm::vec3 Negative(glm::vec3 value);

  // |a - b| < maximumAcceptableDiff, strictly.
  static bool Near(float a, float b, float maximumAcceptableDiff);
  // Direction from point a to point b in degrees, in (-180, 180].
  static float Vector2Angle(glm::vec2 a, glm::vec2 b);
  static glm::vec2 ToVector2(glm::vec3 v) { return {v.x, v.y}; }

  // The cubic Bezier curve with control points p[0] to p[3]. The functions that take the points
  // throw std::invalid_argument "Points for Cubic Bezier Curve requires 4 input" when fewer are
  // given: a curve without its points is a mistake in the caller, not data.
  static glm::vec2 CubicBezierCurve2D(std::span<const glm::vec2> p, float t);
  // The curve's length as a polyline through `precision` evenly spaced samples; 0 below 2.
  static float ApproximateLengthOfCubicBezierCurve2D(std::span<const glm::vec2> p, int precision);
  // The samples from p[0] up to and including the one that reaches f × lengthOfCurve.
  static std::vector<glm::vec2> GetBezierCurvePathOfFraction(std::span<const glm::vec2> p, float f,
                                                             float lengthOfCurve, int precision);
  // The point at f × lengthOfCurve along the sampled curve; p[0] for a length of 0 or less.
  static glm::vec2 CubicBezierCurve2DOfFraction(std::span<const glm::vec2> p, float f, float lengthOfCurve,
                                                int precision);
};

}  // namespace Tavrin

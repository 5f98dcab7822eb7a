#include "framework/helpers/vector_extensions.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

// Angle from the dot product; the root of the squared lengths guards against zero vectors,
// and the clamp against a cosine that rounding pushed past 1.
template <class V>
float AngleBetween(V source, V target) {
  double root = std::sqrt(double{glm::dot(source, source)} * double{glm::dot(target, target)});
  if (root < 1e-15) return 0;
  double cosine = std::clamp(double{glm::dot(source, target)} / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * kDegreesPerRadian;
}

}  // namespace

glm::vec2 Vector2Extensions::Rotate(glm::vec2 source, float degrees) {
  float r = degrees * kRadiansPerDegree;
  float c = std::cos(r);
  float s = std::sin(r);
  return {source.x * c - source.y * s, source.x * s + source.y * c};
}

glm::vec2 Vector2Extensions::RotateAroundPoint(glm::vec2 source, float degrees, glm::vec2 point) {
  return point + Rotate(source - point, degrees);
}

float Vector2Extensions::VectorAngleWith(glm::vec2 source, glm::vec2 target) {
  return AngleBetween(source, target);
}

float Vector2Extensions::PointAngleWith(glm::vec2 source, glm::vec2 target) {
  float t = -kDegreesPerRadian * std::atan2(target.y - source.y, target.x - source.x) - 270.0f;
  return std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f);
}

glm::vec2 Vector2Extensions::Absolute(glm::vec2 source) { return {std::fabs(source.x), std::fabs(source.y)}; }

glm::vec2 Vector2Extensions::Negative(glm::vec2 source) {
  return {-std::fabs(source.x), -std::fabs(source.y)};
}

glm::vec3 Vector3Extensions::Rotate(glm::vec3 source, float degrees, glm::vec3 up) {
  float length = glm::length(up);
  if (!(length > 0) || !std::isfinite(length)) return source;
  glm::quat rotation = glm::angleAxis(degrees * kRadiansPerDegree, up / length);
  return rotation * source;
}

float Vector3Extensions::VectorAngleWith(glm::vec3 source, glm::vec3 target) {
  return AngleBetween(source, target);
}

glm::vec3 Vector3Extensions::Absolute(glm::vec3 source) {
  return {std::fabs(source.x), std::fabs(source.y), std::fabs(source.z)};
}

glm::vec3 Vector3Extensions::Negative(glm::vec3 source) {
  return {-std::fabs(source.x), -std::fabs(source.y), -std::fabs(source.z)};
}

}  // namespace Tavrin

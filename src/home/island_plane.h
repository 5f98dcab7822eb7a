// The island's local plane, in which its figures (Veyla, the grass balls, the visitors) move: a
// walkable band of heights, straight steps at a fixed speed, arrival by distance, and depth
// from height so that figures lower on the island are drawn in front.
#pragma once

#include "engine/scene/transform.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace island_plane {

constexpr float kBandLow = -5.97f;
constexpr float kBandHigh = -3.65f;
// A figure has arrived when it is nearer than this to its target, in (x, y).
constexpr float kArrival = 0.1f;

inline float ClampToBand(float y) { return std::clamp(y, kBandLow, kBandHigh); }

// Where a target stands in the island's plane. A follower spot is a child of a moving figure,
// itself a child of the island, so a chase reads it in its grandparent's frame.
inline glm::vec3 TargetPoint(const engine::Transform& target, bool following) {
  if (!following) return target.LocalPosition();
  const engine::Transform* figure = target.Parent();
  const engine::Transform* island = figure ? figure->Parent() : nullptr;
  return island ? island->InverseTransformPoint(target.Position()) : target.Position();
}

// One straight step of `maxStep` from `from` towards `to` in (x, y), never past it.
inline glm::vec2 StepTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
  const glm::vec2 delta = to - from;
  const float distance = glm::length(delta);
  if (distance <= maxStep || distance <= 0) return to;
  return from + delta / distance * maxStep;
}

// Moves a figure one step in the plane, then sets its depth to its height.
inline void StepFigure(engine::Transform& figure, glm::vec2 to, float maxStep) {
  const glm::vec2 at = StepTowards(glm::vec2(figure.LocalPosition()), to, maxStep);
  figure.SetLocalPosition(glm::vec3(at, at.y));
}

inline bool Arrived(const engine::Transform& figure, glm::vec2 target) {
  return glm::distance(glm::vec2(figure.LocalPosition()), target) < kArrival;
}

// Facing is the sign of the local scale's x.
inline void Face(engine::Transform& figure, bool left) {
  glm::vec3 scale = figure.LocalScale();
  scale.x = left ? -std::abs(scale.x) : std::abs(scale.x);
  figure.SetLocalScale(scale);
}

}  // namespace island_plane

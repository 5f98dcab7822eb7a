/*
 * Turns the stored local points into one mesh in a single premultiplied colour: first a quad for
 * each segment, then a disc at each point, which fills the gaps between turning segments and
 * rounds the line's ends.
 */
#include "engine/widgets/line_graphic.h"

#include "engine/scene/object.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kJoinSegments = 10;

// A fan around the centre: each rim vertex makes a triangle with the one before it, and the last
// triangle closes the ring.
void Disc(Mesh& mesh, glm::vec2 centre, float radius, Color32 colour) {
  const int middle = mesh.Add(centre, colour, {0.5f, 0.5f});
  int first = -1, previous = -1;
  for (int i = 0; i < kJoinSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kJoinSegments;
    const int v = mesh.Add(centre + radius * glm::vec2(std::cos(a), std::sin(a)), colour, {0.5f, 0.5f});
    if (previous >= 0) mesh.Triangle(middle, previous, v);
    if (first < 0) first = v;
    previous = v;
  }
  if (first >= 0) mesh.Triangle(middle, previous, first);
}
}  // namespace

void LineGraphic::SetWorldPositions(const std::vector<glm::vec3>& positions) {
  points_.clear();
  points_.reserve(positions.size());
  const Transform& own = GetTransform();
  // Converted once, at the call: if the widget moves later, the line moves with it.
  for (const glm::vec3& p : positions) points_.push_back(glm::vec2(own.InverseTransformPoint(p)));
}

void LineGraphic::Populate(Mesh& mesh, Color tint) {
  if (points_.size() < 2 || width <= 0) return;
  const Color32 colour = tint.Premultiplied();
  const float half = width / 2;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const glm::vec2 a = points_[i], b = points_[i + 1];
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    // Equal neighbours have no direction, and the next line would divide by zero.
    if (length <= 0) continue;
    // Half the width, at right angles to the segment: along (10, 0) with width 12 gives (0, 6).
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * half;
    const int v0 = mesh.Add(a - side, colour, {0.5f, 0.5f});
    const int v1 = mesh.Add(a + side, colour, {0.5f, 0.5f});
    const int v2 = mesh.Add(b + side, colour, {0.5f, 0.5f});
    const int v3 = mesh.Add(b - side, colour, {0.5f, 0.5f});
    mesh.Quad(v0, v1, v2, v3);
  }
  for (const glm::vec2& p : points_) Disc(mesh, p, half, colour);
}

}  // namespace engine

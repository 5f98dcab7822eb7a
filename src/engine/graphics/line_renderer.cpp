/*
 * Turns a list of points into one triangle strip, with optional half discs at the ends, and hands
 * it to the draw context. Draw rebuilds the mesh on each call: it drops repeated points, measures
 * the distance along the line for colour and texture, then places a pair of vertices at each
 * point. WorldBounds works from the points alone, so it doesn't depend on an earlier Draw.
 */
#include "engine/graphics/line_renderer.h"

#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

void LineRenderer::Draw(DrawContext& context) {
  mesh_.Clear();
  if (points.size() < 2 || width <= 0) return;
  std::vector<glm::vec2> p;
  p.reserve(points.size());
  for (auto& q : points) {
    // Coinciding neighbours would give a zero-length segment, whose normalized direction is
    // undefined. Depth is dropped here, so points differing only in z also merge.
    if (p.empty() || glm::distance(p.back(), glm::vec2(q)) > 1e-6f) p.emplace_back(q);
  }
  if (p.size() < 2) return;
  std::vector<float> along(p.size(), 0);
  for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::distance(p[i - 1], p[i]);
  float total = std::max(along.back(), 1e-6f);
  float half = width / 2;
  auto normal = [](glm::vec2 d) { return glm::vec2(-d.y, d.x); };

  // Two vertices per point, offset along the mitre of the adjoining segments.
  for (size_t i = 0; i < p.size(); ++i) {
    glm::vec2 in = i > 0 ? glm::normalize(p[i] - p[i - 1]) : glm::normalize(p[1] - p[0]);
    glm::vec2 out = i + 1 < p.size() ? glm::normalize(p[i + 1] - p[i]) : in;
    glm::vec2 n = normal(in);
    // The sum of both directions, turned a quarter, bisects the joint. Dividing half by its dot
    // product with the segment normal keeps the strip's width: at a right-angle turn the dot is
    // 0.707, so the offset is 1.41 times half. The limit takes over once the dot falls below 0.25.
    glm::vec2 miter = normal(in + out);
    float len = glm::length(miter);
    float extent = half;
    if (len > 1e-4f) {
      miter /= len;
      // Sharp turns would spike: the mitre is held to twice the width.
      extent = std::min(half / std::max(glm::dot(miter, n), 1e-4f), 2 * width);
    } else {
      miter = n;  // a full turn back
    }
    float t = along[i] / total;
    Color32 c = colors.Evaluate(t).Premultiplied();
    mesh_.Add(p[i] + miter * extent, c, {t, 0});
    mesh_.Add(p[i] - miter * extent, c, {t, 1});
    if (i > 0) {
      int k = static_cast<int>(2 * i);
      // Point i owns vertices 2i and 2i + 1, so point 1 joins as Quad(0, 2, 3, 1). This numbering
      // needs a cleared mesh and caps added only after the strip.
      mesh_.Quad(k - 2, k, k + 1, k - 1);
    }
  }
  if (roundCaps) {
    constexpr int kSteps = 10;
    auto cap = [&](glm::vec2 center, glm::vec2 forward, float t) {
      Color32 c = colors.Evaluate(t).Premultiplied();
      int hub = mesh_.Add(center, c, {t, 0.5f});
      glm::vec2 n = normal(forward);
      int previous = mesh_.Add(center + n * half, c, {t, 0});
      for (int s = 1; s <= kSteps; ++s) {
        float a = std::numbers::pi_v<float> * static_cast<float>(s) / kSteps;
        // Sweeps from one side through forward to the other: step 5 of 10 is 90 degrees, the tip
        // of the cap.
        glm::vec2 d = n * std::cos(a) + forward * std::sin(a);
        int next = mesh_.Add(center + d * half, c, {t, 0.5f - 0.5f * std::cos(a)});
        mesh_.Triangle(hub, previous, next);
        previous = next;
      }
    };
    cap(p.back(), glm::normalize(p.back() - p[p.size() - 2]), 1);
    cap(p.front(), glm::normalize(p[0] - p[1]), 0);
  }
  glm::mat4 matrix = useWorldSpace ? glm::mat4(1) : DrawMatrix();
  context.Draw(mesh_, matrix, texture.get(), material.get());
}

std::optional<Rect> LineRenderer::WorldBounds() const {
  if (points.empty()) return Rect{};
  glm::mat4 m = useWorldSpace ? glm::mat4(1) : DrawMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (auto& q : points) {
    glm::vec2 w(m * glm::vec4(glm::vec2(q), 0, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // Widths and caps reach beyond the points; a local line may also be scaled.
  float pad = width * 2 *
              (useWorldSpace
                   ? 1
                   : std::max(std::abs(m[0][0]) + std::abs(m[0][1]), std::abs(m[1][0]) + std::abs(m[1][1])));
  // Twice the width matches the mitre limit in Draw. A local line of width 0.1 under an unrotated
  // scale of 3 is padded by 0.6.
  return Rect{lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

}  // namespace engine

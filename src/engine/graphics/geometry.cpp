#include "engine/graphics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

Rect Mesh::Bounds() const {
  if (vertices.empty()) return {};
  glm::vec2 lo = vertices.front().position, hi = lo;
  for (auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace geometry {

namespace {

// Maps a point given as fractions of the rectangle (0..1 from the bottom-left) to a position and
// texture coordinates.
struct Frame {
  const Rect& rect;
  const UvRect& uv;
  glm::vec2 Position(glm::vec2 f) const { return {rect.x + f.x * rect.width, rect.y + f.y * rect.height}; }
  glm::vec2 Uv(glm::vec2 f) const { return {uv.u0 + f.x * (uv.u1 - uv.u0), uv.v1 - f.y * (uv.v1 - uv.v0)}; }
  int Add(Mesh& mesh, glm::vec2 f, Color32 c) const { return mesh.Add(Position(f), c, Uv(f)); }
};

void FractionQuad(Mesh& mesh, const Frame& frame, glm::vec2 lo, glm::vec2 hi, Color32 c) {
  int a = frame.Add(mesh, lo, c);
  int b = frame.Add(mesh, {lo.x, hi.y}, c);
  int d = frame.Add(mesh, hi, c);
  int e = frame.Add(mesh, {hi.x, lo.y}, c);
  mesh.Quad(a, b, d, e);
}

// How far along direction d from c the unit square's edge lies.
float ToEdge(glm::vec2 c, glm::vec2 d) {
  // Directions along an edge through the centre come out of sin and cos a hair off the axis;
  // they must run along that edge, not stop at it.
  constexpr float kAxis = 1e-5f;
  float t = std::numeric_limits<float>::max();
  if (d.x > kAxis) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -kAxis) t = std::min(t, -c.x / d.x);
  if (d.y > kAxis) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -kAxis) t = std::min(t, -c.y / d.y);
  return t;
}

// The part of the unit square swept from `center` by `sweep` radians from `start` (negative:
// clockwise), as a fan about the centre. The square is convex, so the swept part is star-shaped
// about the centre and the fan covers it exactly.
void Sector(Mesh& mesh, const Frame& frame, glm::vec2 center, float start, float sweep, Color32 c) {
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  auto dir = [](float angle) { return glm::vec2(std::cos(angle), std::sin(angle)); };
  auto edgePoint = [&](float angle) {
    glm::vec2 d = dir(angle);
    return center + d * ToEdge(center, d);
  };
  std::vector<std::pair<float, glm::vec2>> rim;  // (angle travelled from the start, point)
  rim.emplace_back(0.0f, edgePoint(start));
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  float span = std::abs(sweep);
  for (glm::vec2 corner : corners) {
    glm::vec2 d = corner - center;
    if (glm::dot(d, d) < 1e-10f) continue;
    float angle = std::atan2(d.y, d.x);
    float travelled = sweep >= 0 ? angle - start : start - angle;
    travelled = std::fmod(std::fmod(travelled, kTau) + kTau, kTau);
    if (travelled > 1e-5f && travelled < span - 1e-5f) rim.emplace_back(travelled, corner);
  }
  std::sort(rim.begin() + 1, rim.end(), [](auto& a, auto& b) { return a.first < b.first; });
  rim.emplace_back(span, edgePoint(start + sweep));

  int hub = frame.Add(mesh, center, c);
  int previous = frame.Add(mesh, rim.front().second, c);
  for (size_t i = 1; i < rim.size(); ++i) {
    int next = frame.Add(mesh, rim[i].second, c);
    mesh.Triangle(hub, previous, next);
    previous = next;
  }
}

}  // namespace

void Quad(Mesh& mesh, const Rect& rect, const UvRect& uv, Color color) {
  FractionQuad(mesh, Frame{rect, uv}, {0, 0}, {1, 1}, color.Premultiplied());
}

void Sliced(Mesh& mesh, const Rect& rect, const UvRect& uv, const Slices& slices, Color color) {
  Color32 c = color.Premultiplied();
  glm::vec4 b = glm::max(slices.border, glm::vec4(0));
  // Borders wider than the rectangle shrink together, so the corners meet and never cross.
  if (b.x + b.z > rect.width && b.x + b.z > 0) {
    float k = rect.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > rect.height && b.y + b.w > 0) {
    float k = rect.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
  float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  const float us[4] = {uv.u0, uv.u0 + slices.uvBorder.x * du, uv.u1 - slices.uvBorder.z * du, uv.u1};
  const float vs[4] = {uv.v1, uv.v1 - slices.uvBorder.y * dv, uv.v0 + slices.uvBorder.w * dv, uv.v0};
  int grid[4][4];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) grid[j][i] = mesh.Add({xs[i], ys[j]}, c, {us[i], vs[j]});
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !slices.fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      mesh.Quad(grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]);
    }
  }
}

void Filled(Mesh& mesh, const Rect& rect, const UvRect& uv, const Fill& fill, Color color) {
  float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Frame frame{rect, uv};
  Color32 c = color.Premultiplied();
  constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  int origin = ((fill.origin % 4) + 4) % 4;
  switch (fill.method) {
    case FillMethod::Horizontal:
      if (origin % 2 == 0) {
        FractionQuad(mesh, frame, {0, 0}, {amount, 1}, c);
      } else {
        FractionQuad(mesh, frame, {1 - amount, 0}, {1, 1}, c);
      }
      return;
    case FillMethod::Vertical:
      if (origin % 2 == 0) {
        FractionQuad(mesh, frame, {0, 0}, {1, amount}, c);
      } else {
        FractionQuad(mesh, frame, {0, 1 - amount}, {1, 1}, c);
      }
      return;
    case FillMethod::Radial90: {
      if (amount >= 1) return FractionQuad(mesh, frame, {0, 0}, {1, 1}, c);
      // The corner turned about and the angle where its quarter begins, counter-clockwise.
      const glm::vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float first[4] = {0, 3 * kQuarter, 2 * kQuarter, kQuarter};
      float start = fill.clockwise ? first[origin] + kQuarter : first[origin];
      Sector(mesh, frame, centers[origin], start, (fill.clockwise ? -1 : 1) * kQuarter * amount, c);
      return;
    }
    case FillMethod::Radial180: {
      if (amount >= 1) return FractionQuad(mesh, frame, {0, 0}, {1, 1}, c);
      const glm::vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float first[4] = {0, 3 * kQuarter, 2 * kQuarter, kQuarter};
      float start = fill.clockwise ? first[origin] + 2 * kQuarter : first[origin];
      Sector(mesh, frame, centers[origin], start, (fill.clockwise ? -2 : 2) * kQuarter * amount, c);
      return;
    }
    case FillMethod::Radial360: {
      if (amount >= 1) return FractionQuad(mesh, frame, {0, 0}, {1, 1}, c);
      const float starts[4] = {3 * kQuarter, 0, kQuarter, 2 * kQuarter};  // bottom, right, top, left
      Sector(mesh, frame, {0.5f, 0.5f}, starts[origin], (fill.clockwise ? -4 : 4) * kQuarter * amount, c);
      return;
    }
  }
}

void Tiled(Mesh& mesh, const Rect& rect, const UvRect& uv, glm::vec2 tile, Color color) {
  if (tile.x <= 0 || tile.y <= 0 || rect.width <= 0 || rect.height <= 0) return;
  // A tiny tile over a large area would make a huge mesh: cap the count and stretch instead.
  constexpr int kMaxTiles = 4096;
  if ((rect.width / tile.x) * (rect.height / tile.y) > kMaxTiles) {
    float k = std::sqrt((rect.width / tile.x) * (rect.height / tile.y) / kMaxTiles);
    tile *= k;
  }
  Color32 c = color.Premultiplied();
  for (float y = 0; y < rect.height - 1e-6f; y += tile.y) {
    float h = std::min(tile.y, rect.height - y);
    for (float x = 0; x < rect.width - 1e-6f; x += tile.x) {
      float w = std::min(tile.x, rect.width - x);
      Rect cell{rect.x + x, rect.y + y, w, h};
      // The cut tile shows the part of the picture from its bottom-left corner.
      UvRect part{uv.u0, uv.v1 - (uv.v1 - uv.v0) * (h / tile.y), uv.u0 + (uv.u1 - uv.u0) * (w / tile.x),
                  uv.v1};
      FractionQuad(mesh, Frame{cell, part}, {0, 0}, {1, 1}, c);
    }
  }
}

}  // namespace geometry
}  // namespace engine

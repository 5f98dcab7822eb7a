/*
 * Checks the triangles that Filled, Sliced and Tiled add to a mesh by what they cover, not by
 * their order or number alone. Each test fills an empty mesh, then measures it with Area, with its
 * bounds or with a few chosen vertices. Rectangles are given as x, y, width and height with y
 * pointing up.
 */
#include "engine/graphics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine::geometry;

// Adds up half the absolute cross product of each index triple, so winding does not matter, but
// overlapping triangles count twice. Writing the limit as i + 2 < size keeps an empty mesh from
// wrapping the unsigned size.
float Area(const engine::Mesh& mesh) {
  float area = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    glm::vec2 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])].position;
    glm::vec2 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])].position;
    glm::vec2 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(Geometry, FillsCoverTheirAmountOfTheRectangle) {
  const engine::Rect rect{-2, -1, 4, 2};  // area 8
  for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                      FillMethod::Radial180, FillMethod::Radial360}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        for (float amount : {0.0f, 0.1f, 0.25f, 0.6f, 0.9f, 1.0f}) {
          engine::Mesh mesh;
          Filled(mesh, rect, {}, {method, origin, clockwise, amount}, engine::Color::White());
          // Radial sweeps are even in angle, not area, except where the rectangle is symmetric.
          bool areaFollowsAmount = method == FillMethod::Horizontal || method == FillMethod::Vertical ||
                                   (method == FillMethod::Radial360 && (amount == 0.25f || amount == 1.0f));
          // Nothing and the whole are exact for every method. A quarter of Radial360 is exact too:
          // it covers one 2 x 1 quadrant, which is 8 * 0.25. The other sweeps are only held
          // strictly between empty and full.
          if (areaFollowsAmount || amount == 0 || amount == 1) {
            EXPECT_NEAR(Area(mesh), 8 * amount, 1e-4) << static_cast<int>(method) << " origin " << origin
                                                      << " cw " << clockwise << " at " << amount;
          } else {
            EXPECT_GT(Area(mesh), 0);
            EXPECT_LT(Area(mesh), 8);
          }
        }
      }
    }
  }
}

TEST(Geometry, RadialSweepsTurnTheWayAsked) {
  // A square quarter-swept from the top: clockwise covers the top-right, otherwise the top-left.
  for (bool clockwise : {true, false}) {
    engine::Mesh mesh;
    Filled(mesh, {0, 0, 2, 2}, {}, {FillMethod::Radial360, 2, clockwise, 0.25f}, engine::Color::White());
    engine::Rect bounds = mesh.Bounds();
    EXPECT_FLOAT_EQ(bounds.x, clockwise ? 1 : 0);
    EXPECT_FLOAT_EQ(bounds.width, 1);
    EXPECT_FLOAT_EQ(bounds.y, 1);
  }
}

TEST(Geometry, NineSliceBordersShrinkTogetherWhenTheRectangleIsSmall) {
  engine::Mesh mesh;
  // The side borders of 1 and 3 ask for 4 units of a width of 2, so both are halved, to 0.5 and
  // 1.5.
  Slices slices{{1, 1, 3, 1}, {0.25f, 0.25f, 0.25f, 0.25f}, false};
  Sliced(mesh, {0, 0, 2, 4}, {}, slices, engine::Color::White());
  // Columns at 0, 0.5, 0.5, 2: the left and right borders shrank by the same factor.
  EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 0.5f);
  // Only positions shrink: the border still shows its full quarter of the texture, squeezed.
  EXPECT_FLOAT_EQ(mesh.vertices[1].uv.x, 0.25f);
  EXPECT_NEAR(Area(mesh), 8 - 0 * 2, 1e-5) << "the empty centre column has no width";
  EXPECT_EQ(mesh.Bounds().height, 4);
}

TEST(Geometry, TilesRepeatAndCutTheLastOnes) {
  engine::Mesh mesh;
  Tiled(mesh, {0, 0, 2.5f, 1}, {0, 0, 1, 1}, {1, 1}, engine::Color::White());
  // A width of 2.5 takes two whole tiles and a half one, each a quad of 6 indices.
  EXPECT_EQ(mesh.indices.size(), 3u * 6);
  EXPECT_NEAR(Area(mesh), 2.5f, 1e-5);
  EXPECT_FLOAT_EQ(mesh.vertices.back().uv.x, 0.5f) << "half of the last tile";
}

}  // namespace

// Vector copies with one component changed, rotations, angles and bearings.
#include "framework/helpers/vector_extensions.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Vector2Extensions;
using Tavrin::Vector3Extensions;

// Sines and cosines of right angles are not exact in floating point, so rotated vectors are
// compared per component within 1e-5 rather than with ==.
void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}
// The type of the first argument picks between the two overloads, which is why callers can write
// the expected value as a bare brace list.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Each helper returns a changed copy. The last check confirms that v still has its first value
// after all the calls.
TEST(Vector2ExtensionsTest, ComponentCopies) {
  glm::vec2 v(2, 4);
  EXPECT_EQ(Vector2Extensions::SetX(v, 9), glm::vec2(9, 4));
  EXPECT_EQ(Vector2Extensions::SetY(v, 9), glm::vec2(2, 9));
  EXPECT_EQ(Vector2Extensions::PlusX(v, 1), glm::vec2(3, 4));
  EXPECT_EQ(Vector2Extensions::MinusY(v, 1), glm::vec2(2, 3));
  EXPECT_EQ(Vector2Extensions::MulY(v, 3), glm::vec2(2, 12));
  EXPECT_EQ(Vector2Extensions::DivX(v, 4), glm::vec2(0.5f, 4));
  EXPECT_EQ(Vector2Extensions::ToVector3(v), glm::vec3(2, 4, 0));
  // Negative forces each component to minus its magnitude, so -1 stays -1 and 2 becomes -2. It
  // does not reverse the vector; Positive is its counterpart.
  EXPECT_EQ(Vector2Extensions::Negative({-1, 2}), glm::vec2(-1, -2));
  EXPECT_EQ(Vector2Extensions::Positive({-1, 2}), glm::vec2(1, 2));
  EXPECT_EQ(v, glm::vec2(2, 4));
}

// Positive degrees turn counter-clockwise, taking (1, 0) to (0, 1).
TEST(Vector2ExtensionsTest, RotationsAndAngles) {
  ExpectNear(Vector2Extensions::Rotate({1, 0}, 90), {0, 1});
  ExpectNear(Vector2Extensions::Rotate({1, 0}, -90), {0, -1});
  // The offset from the pivot is (1, 0). Turned by 90 degrees it is (0, 1), and adding the pivot
  // back gives (1, 2).
  ExpectNear(Vector2Extensions::RotateAroundPoint({2, 1}, 90, {1, 1}), {1, 2});
  EXPECT_NEAR(Vector2Extensions::VectorAngleWith({1, 0}, {0, 3}), 90, 1e-4f);
  EXPECT_NEAR(Vector2Extensions::VectorAngleWith({1, 0}, {-2, 0}), 180, 1e-4f);
  EXPECT_NEAR(Vector2Extensions::VectorAngleWith({1, 1}, {2, 2}), 0, 1e-2f);
  // A zero vector has no direction, so the angle is defined as 0 instead of coming out as NaN from
  // a division by its length.
  EXPECT_EQ(Vector2Extensions::VectorAngleWith({0, 0}, {1, 0}), 0);
}

// A bearing is measured from the positive y axis and grows clockwise, unlike the counter-clockwise
// angles of Rotate. It never goes negative: up and to the left is 315, not -45.
TEST(Vector2ExtensionsTest, BearingsRunClockwiseFromUp) {
  struct Case {
    glm::vec2 target;
    float bearing;
  };
  const Case cases[] = {{{0, 1}, 0},    {{1, 0}, 90}, {{0, -1}, 180},
                        {{-1, 0}, 270}, {{1, 1}, 45}, {{-1, 1}, 315}};
  for (const auto& c : cases) {
    float bearing = Vector2Extensions::PointAngleWith({0, 0}, c.target);
    EXPECT_NEAR(bearing, c.bearing, 1e-3f) << c.target.x << "," << c.target.y;
    EXPECT_TRUE(bearing >= 0 && bearing <= 360);
  }
  // Only the offset between the points counts: (5, 5) to (6, 5) is (1, 0), hence 90.
  EXPECT_NEAR(Vector2Extensions::PointAngleWith({5, 5}, {6, 5}), 90, 1e-3f);
}

TEST(Vector3ExtensionsTest, ComponentCopiesRotationAndAngle) {
  glm::vec3 v(1, 2, 3);
  EXPECT_EQ(Vector3Extensions::SetZ(v, 0), glm::vec3(1, 2, 0));
  EXPECT_EQ(Vector3Extensions::PlusZ(v, 1), glm::vec3(1, 2, 4));
  EXPECT_EQ(Vector3Extensions::MinusX(v, 1), glm::vec3(0, 2, 3));
  EXPECT_EQ(Vector3Extensions::MulZ(v, 2), glm::vec3(1, 2, 6));
  EXPECT_EQ(Vector3Extensions::DivY(v, 2), glm::vec3(1, 1, 3));
  EXPECT_EQ(Vector3Extensions::ToVector2(v), glm::vec2(1, 2));
  EXPECT_EQ(Vector3Extensions::Negative({1, -2, 3}), glm::vec3(-1, -2, -3));

  // Rotation follows the right-hand rule: about z, x turns to y, and about y, z turns to x.
  ExpectNear(Vector3Extensions::Rotate({1, 0, 0}, 90, {0, 0, 1}), {0, 1, 0});
  ExpectNear(Vector3Extensions::Rotate({1, 0, 0}, 90, {0, 0, 5}), {0, 1, 0});  // the axis is normalised
  ExpectNear(Vector3Extensions::Rotate({0, 0, 1}, 90, {0, 1, 0}), {1, 0, 0});
  // A zero axis cannot be normalised, so the vector is returned unchanged and can be compared
  // exactly.
  EXPECT_EQ(Vector3Extensions::Rotate(v, 90, {0, 0, 0}), v) << "no axis, no rotation";
  EXPECT_NEAR(Vector3Extensions::VectorAngleWith({1, 0, 0}, {0, 0, 2}), 90, 1e-4f);
  EXPECT_EQ(Vector3Extensions::VectorAngleWith({0, 0, 0}, {0, 0, 2}), 0);
}

}  // namespace

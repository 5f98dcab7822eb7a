// Small vector helpers that read as one step each: a copy with one component replaced or
// adjusted, rotations, angles and bearings. Every helper returns a new vector.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

class Vector2Extensions {
 public:
  static glm::vec2 SetX(glm::vec2 source, float value) { return {value, source.y}; }
  static glm::vec2 SetY(glm::vec2 source, float value) { return {source.x, value}; }
  static glm::vec2 PlusX(glm::vec2 source, float value) { return {source.x + value, source.y}; }
  static glm::vec2 PlusY(glm::vec2 source, float value) { return {source.x, source.y + value}; }
  static glm::vec2 MinusX(glm::vec2 source, float value) { return {source.x - value, source.y}; }
  static glm::vec2 MinusY(glm::vec2 source, float value) { return {source.x, source.y - value}; }
  static glm::vec2 MulX(glm::vec2 source, float value) { return {source.x * value, source.y}; }
  static glm::vec2 MulY(glm::vec2 source, float value) { return {source.x, source.y * value}; }
  static glm::vec2 DivX(glm::vec2 source, float value) { return {source.x / value, source.y}; }
  static glm::vec2 DivY(glm::vec2 source, float value) { return {source.x, source.y / value}; }
  static glm::vec3 ToVector3(glm::vec2 source) { return {source.x, source.y, 0}; }

  // Counter-clockwise by `degrees`.
  static glm::vec2 Rotate(glm::vec2 source, float degrees);
  static glm::vec2 RotateAroundPoint(glm::vec2 source, float degrees, glm::vec2 point);
  // Unsigned angle between the two vectors, 0 to 180 degrees; 0 when either is (nearly) zero.
  static float VectorAngleWith(glm::vec2 source, glm::vec2 target);
  // Bearing of the point `target` seen from the point `source`, clockwise from +y, in [0, 360]:
  // up is 0, right 90, down 180, left 270.
  static float PointAngleWith(glm::vec2 source, glm::vec2 target);

  static glm::vec2 Absolute(glm::vec2 source);
  static glm::vec2 Positive(glm::vec2 source) { return Absolute(source); }
  static glm::vec2 Negative(glm::vec2 source);
};

class Vector3Extensions {
 public:
  static glm::vec3 SetX(glm::vec3 source, float value) { return {value, source.y, source.z}; }
  static glm::vec3 SetY(glm::vec3 source, float value) { return {source.x, value, source.z}; }
  static glm::vec3 SetZ(glm::vec3 source, float value) { return {source.x, source.y, value}; }
  static glm::vec3 PlusX(glm::vec3 source, float value) { return {source.x + value, source.y, source.z}; }
  static glm::vec3 PlusY(glm::vec3 source, float value) { return {source.x, source.y + value, source.z}; }
  static glm::vec3 PlusZ(glm::vec3 source, float value) { return {source.x, source.y, source.z + value}; }
  static glm::vec3 MinusX(glm::vec3 source, float value) { return {source.x - value, source.y, source.z}; }
  static glm::vec3 MinusY(glm::vec3 source, float value) { return {source.x, source.y - value, source.z}; }
  static glm::vec3 MinusZ(glm::vec3 source, float value) { return {source.x, source.y, source.z - value}; }
  static glm::vec3 MulX(glm::vec3 source, float value) { return {source.x * value, source.y, source.z}; }
  static glm::vec3 MulY(glm::vec3 source, float value) { return {source.x, source.y * value, source.z}; }
  static glm::vec3 MulZ(glm::vec3 source, float value) { return {source.x, source.y, source.z * value}; }
  static glm::vec3 DivX(glm::vec3 source, float value) { return {source.x / value, source.y, source.z}; }
  static glm::vec3 DivY(glm::vec3 source, float value) { return {source.x, source.y / value, source.z}; }
  static glm::vec3 DivZ(glm::vec3 source, float value) { return {source.x, source.y, source.z / value}; }
  static glm::vec2 ToVector2(glm::vec3 source) { return {source.x, source.y}; }

  // By `degrees` about the axis `up` (right-handed); a zero axis leaves the vector as it is.
  static glm::vec3 Rotate(glm::vec3 source, float degrees, glm::vec3 up);
  static float VectorAngleWith(glm::vec3 source, glm::vec3 target);

  static glm::vec3 Absolute(glm::vec3 source);
  static glm::vec3 Positive(glm::vec3 source) { return Absolute(source); }
  static glm::vec3 Negative(glm::vec3 source);
};

}  // namespace Tavrin

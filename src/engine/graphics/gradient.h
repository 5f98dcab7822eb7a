// Colours and numbers that change along a line or over a particle's life: keys at times 0..1,
// linearly blended between, held beyond the ends.
#pragma once

#include "engine/graphics/color.h"

#include <vector>

namespace engine {

struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;  // by time; none reads as white

  static Gradient Solid(Color c) { return {{{0, c}}}; }
  static Gradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }
  Color Evaluate(float t) const;
};

struct Curve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;  // by time; none reads as 1

  static Curve Constant(float v) { return {{{0, v}}}; }
  static Curve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }
  float Evaluate(float t) const;
};

}  // namespace engine

/*
 * Evaluates keyed colours and numbers at a time t: a shared search finds the key at or before t
 * and a blend fraction, and each Evaluate mixes that key with the next.
 */
#include "engine/graphics/gradient.h"

namespace engine {

namespace {
// The pair of keys around t and the fraction between them.
template <class Keys>
std::pair<size_t, float> Locate(const Keys& keys, float t) {
  // Needs at least one key, sorted by time. For keys at 0, 0.5 and 1, t = 0.75 gives {1, 0.5};
  // past the last key the index has no successor, so callers test i + 1 before blending.
  if (t <= keys.front().time) return {0, 0};
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      return {i - 1, span > 0 ? (t - keys[i - 1].time) / span : 1};
    }
  }
  return {keys.size() - 1, 0};
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  auto [i, f] = Locate(keys, t);
  if (i + 1 >= keys.size()) return keys[i].color;
  return Color::Lerp(keys[i].color, keys[i + 1].color, f);
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1;
  auto [i, f] = Locate(keys, t);
  if (i + 1 >= keys.size()) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

}  // namespace engine

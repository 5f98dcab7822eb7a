// Easing curves for tweens: a curve maps linear progress in [0, 1] to eased progress.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,   // overshoots backwards before leaving
  OutBack,  // overshoots past the end and settles
  InOutBack,
  OutBounce,
  OutElastic,
};

// Back curves overshoot by this much (the usual 10 % overshoot).
constexpr float kBackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);

}  // namespace engine

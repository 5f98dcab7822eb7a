/*
 * Advances an animation clock each frame, passes it to the sprite's material as _T, and steps the
 * alpha linearly towards the last requested target.
 */
#include "home/hint_effect_player.h"

#include "engine/core/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"

#include <algorithm>

void HintEffectPlayer::Start() { initialT = t; }

void HintEffectPlayer::FadeTo(float to, float seconds, bool hideAtEnd) {
  target_ = to;
  rate_ = seconds > 0 ? 1 / seconds : 1e9f;
  hideAtEnd_ = hideAtEnd;
  // A fade-in restarts from transparent when the sprite already stands at or above the target;
  // otherwise there would be nothing to raise.
  if (sRenderer && to > 0 && sRenderer->color.a >= to) sRenderer->color.a = 0;
}

void HintEffectPlayer::Update() {
  t += engine::Time::DeltaTime();
  if (!sRenderer) return;
  if (sRenderer->material) sRenderer->material->SetFloat("_T", t);
  float& alpha = sRenderer->color.a;
  if (alpha != target_) {
    const float step = rate_ * engine::Time::DeltaTime();
    alpha = alpha < target_ ? std::min(target_, alpha + step) : std::max(target_, alpha - step);
    if (alpha <= 0 && hideAtEnd_) GetObject().SetActive(false);
  }
}

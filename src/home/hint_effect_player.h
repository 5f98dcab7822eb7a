// An animated hint sprite (shown with the memory-unlock caption): its time runs on from where
// the scene set it, drives the sprite's hint look, and it fades in and out on request.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

class HintEffectPlayer final : public engine::Component {
 public:
  engine::Weak<engine::SpriteRenderer> sRenderer;
  float t = 0;
  float initialT = 0;

  // Puts the time back to where it started.
  void Reset() { t = initialT; }
  // Moves the sprite's alpha to `to` at one unit per `seconds`; hides the object at the end when
  // asked.
  void FadeTo(float to, float seconds, bool hideAtEnd = false);

 protected:
  void Start() override;
  void Update() override;

 private:
  float target_ = 0;
  float rate_ = 0;
  bool hideAtEnd_ = false;
};

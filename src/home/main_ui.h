// The home scene's hub: it holds the scene's shared yes/no dialog and its start effects, waits
// until the tables and the save are loaded, and then declares the scene ready to the shell.
#pragma once

#include "app/shell/scene_links.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}
class ConfirmationWindow;

class MainUI final : public engine::Component, public HomeLink {
 public:
  static MainUI* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<ConfirmationWindow> confirmation;
  engine::Weak<engine::ParticleSystem> onStartMaskEffect, circleEffect;

  // ---- state ----
  bool ready = false;

  // ---- HomeLink ----
  bool TiltReady() const override { return true; }
  ConfirmationWindow& SharedDialog() override;
  void PlayStartEffects() override;
  void CheckReturnOfTravel() override;

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  static inline engine::Weak<MainUI> instance_;
};

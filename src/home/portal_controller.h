// The portal, where journeys start and end: a tap opens the journey preparation, or while Veyla is
// away the light-speed window. Its look and whether it answers follow the tutorial's checkpoints.
// Beside it stands the talking crystal: while Veyla is away a tap plays one of its talk lines,
// otherwise it counts as a tap on the portal. The portal's particles mark departures and returns.
#pragma once

#include "data/records/random_dialog.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class BoxCollider2D;
class Object;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
class LightSpeedWindow;
class PreparationWindow;

// The portal's particle effects.
class PortalAnime final : public engine::Component {
 public:
  engine::Weak<engine::ParticleSystem> teleportParticle, teleportParticleDark;
  engine::Weak<engine::ParticleSystem> blinkParticle;  // played by the tutorial
  engine::Weak<engine::ParticleSystem> idleParticle;   // runs by itself

  // The flash or the darkening, as the teleport-effect setting says.
  void ShowTeleported();
};

class PortalController final : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Weak<PortalAnime> portalAnimation;
  // Taken from the hub when the scene leaves them empty.
  engine::Weak<LightSpeedWindow> lightSpeedWindow;
  engine::Weak<PreparationWindow> travelPreparationWindow;
  engine::Weak<engine::SpriteRenderer> portalRenderer;
  engine::SpriteRef darkPortal, normalPortal;
  engine::Weak<engine::BoxCollider2D> hitBox;  // receives taps; the tutorial frames it

  // ---- state ----
  bool active = false;  // answers taps

  // Lit once checkpoint "001" is done; answers taps once "003" is.
  void RequireTutorial();
  // Opens the window that fits: light speed while travelling, else the preparation.
  void ShowPortal();
  // A tap as a player makes it, with the island's input rule.
  void OnTapped();

 protected:
  void Start() override;

 private:
  engine::Routine SetUp();
};

class PortalCrystalController final : public engine::Component {
 public:
  static PortalCrystalController* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<engine::Object> randomDialogBubble;
  engine::Weak<engine::BoxCollider2D> hitBox;

  // ---- state ----
  bool active = false;
  std::vector<Aerivale::RandomDialog::Ref> randomDialogs;
  int randomDialogIndex = 0;  // where the rotation of read lines stands; lives for the scene

  // Reloads the talk lines and shows the bubble while an unread one waits and Veyla is away.
  void SetRandomDialogs();
  // Plays the first unread line, or the next one of the rotation when all are read.
  void StartRandomDialogs();
  void OnTapped();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;

 private:
  engine::Routine SetUp();
  static inline engine::Weak<PortalCrystalController> instance_;
};

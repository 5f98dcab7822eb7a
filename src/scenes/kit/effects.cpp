/*
 * Turns a `BurstLook` into a particle system on a new child object, ready to be played by the
 * caller, who gets a reference to it.
 */
#include "scenes/kit/effects.h"

#include "engine/scene/object.h"

namespace scenes {

engine::ParticleSystem& AddBurst(engine::Object& parent, const char* name, const BurstLook& look) {
  auto& effect = parent.AddChild(name).Add<engine::ParticleSystem>();
  effect.looping = false;
  effect.playOnStart = false;
  effect.duration = look.duration;
  // With no steady rate, the particles come from the single burst at time 0, `look.count` of them;
  // looping is off, so playing it gives one burst.
  effect.rateOverTime = 0;
  effect.bursts = {{0, look.count}};
  effect.startLifetime = look.lifetime;
  effect.startSpeed = look.speed;
  effect.startSize = look.size;
  effect.startColor = look.colours;
  effect.gravity = look.gravity;
  effect.shape = look.shape;
  effect.radius = look.radius;
  effect.boxSize = look.box;
  effect.simulationSpace =
      look.inWorld ? engine::ParticleSystem::Space::World : engine::ParticleSystem::Space::Local;
  effect.sortingLayer = look.sortingLayer;
  effect.orderInLayer = look.orderInLayer;
  return effect;
}

}  // namespace scenes

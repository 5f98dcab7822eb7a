// The one-shot bursts of the house: sparks, seeds and light that fly out once when played (a
// touch, a harvest, a memory seed's arrival, the island's welcome). Each effect is one look.
#pragma once

#include "engine/graphics/particle_system.h"

#include <glm/glm.hpp>

namespace engine {
class Object;
}

namespace scenes {

struct BurstLook {
  int count = 10;
  float duration = 1;
  engine::FloatRange lifetime{1, 1};
  engine::FloatRange speed{1, 1};
  engine::FloatRange size{0.1f, 0.2f};
  engine::ColorRange colours;
  engine::ParticleSystem::Shape shape = engine::ParticleSystem::Shape::Circle;
  float radius = 0.3f;
  glm::vec2 box{1, 1};
  glm::vec2 gravity{0, 0};
  bool inWorld = false;  // the particles stay where they were born when their object moves
  int sortingLayer = 0;
  int orderInLayer = 0;
};

// A child of `parent` that bursts once, when played.
engine::ParticleSystem& AddBurst(engine::Object& parent, const char* name, const BurstLook& look);

}  // namespace scenes

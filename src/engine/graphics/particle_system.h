// Particles: an emitter that spawns particles at a rate and in bursts, from a point, circle, box
// or edge, and moves them by their speed and gravity, colouring and sizing them over their life.
// Random choices come from the engine's seeded source, so a seeded run repeats exactly.
#pragma once

#include "engine/graphics/gradient.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/sprite.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT(google-explicit-constructor): a constant
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

struct ColorRange {
  Color min = Color::White(), max = Color::White();
  ColorRange() = default;
  ColorRange(Color c) : min(c), max(c) {}  // NOLINT(google-explicit-constructor): a constant
  ColorRange(Color a, Color b) : min(a), max(b) {}
  Color Pick() const;
};

class ParticleSystem : public Renderable {
 public:
  enum class Shape { Point, Circle, Box, Edge };
  enum class Space { Local, World };
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 1;
  };
  struct Particle {
    glm::vec2 position{0, 0};  // in the simulation space
    glm::vec2 velocity{0, 0};
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    float size = 1;
    Color color;
    float age = 0, lifetime = 1;
  };

  // ---- the emitter ----
  float duration = 5;  // seconds of one cycle
  bool looping = true;
  bool playOnStart = true;
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{1, 1};       // units per second, along the emission direction
  FloatRange startSize{0.2f, 0.2f};  // units
  FloatRange startRotation{0, 0};    // degrees
  FloatRange angularVelocity{0, 0};  // degrees per second
  ColorRange startColor;
  glm::vec2 gravity{0, 0};     // units per second squared
  Gradient colorOverLifetime;  // multiplies the start colour
  Curve sizeOverLifetime;      // multiplies the start size
  Shape shape = Shape::Point;
  float radius = 1;         // circle: emits from inside, outward
  glm::vec2 boxSize{1, 1};  // box: emits from inside, upward (the object's +y)
  float edgeLength = 1;     // edge: along the object's x axis, emitting up
  float arc = 360;          // circle: degrees of the circle used, from +x
  Space simulationSpace = Space::Local;
  SpriteRef sprite;  // none: soft round dots

  void Play();
  void Stop(bool clear = false);  // no new particles; the live ones finish
  void Clear();
  void Emit(int count);
  // Advances by `seconds` (the update does this with the frame time).
  void Simulate(float seconds);
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  void Draw(DrawContext& context) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;      // seconds into the cycle
  float emitDebt_ = 0;  // particles owed by the rate
  size_t nextBurst_ = 0;
  Mesh mesh_;
};

}  // namespace engine

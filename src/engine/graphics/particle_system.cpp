/*
 * Emits, moves and draws short-lived sprites. Update passes the frame time to Simulate, which
 * first ages and moves the living particles, then advances the emission cycle and spawns new ones
 * through Emit. Draw turns the survivors into one mesh of rotated quads. Play resets the cycle
 * state that Simulate consumes: the time, the fractional emission debt and the index of the next
 * burst. Stopping ends emission, while particles already born live on unless cleared.
 */
#include "engine/graphics/particle_system.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Equal ends return directly, so a fixed value draws nothing from the random sequence.
float FloatRange::Pick() const { return min == max ? min : Random::Range(min, max); }

Color ColorRange::Pick() const { return min == max ? min : Color::Lerp(min, max, Random::Value()); }

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// A soft round dot for particles without a sprite.
const TextureRef& Dot() {
  static const TextureRef dot = [] {
    constexpr int kSize = 32;
    std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
              dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1 - r, 0.0f, 1.0f);
        // Squared falloff with smooth ends: opaque at the middle, and halfway out a = 0.5 gives
        // 255 * 0.25 * 2, stored as 127.
        rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = static_cast<uint8_t>(255 * a * a * (3 - 2 * a));
      }
    }
    return Texture::FromPixels("particle dot", kSize, kSize, rgba);
  }();
  return dot;
}
}  // namespace

void ParticleSystem::Start() {
  if (playOnStart) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  // Playing again while active changes nothing; a restart needs Stop first.
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Simulate walks the bursts with a single advancing index, so one out of order would be held
  // back by a later one before it.
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // At the limit the request is dropped, not queued: a burst of 50 with room for 10 yields 10.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  glm::vec2 position{0, 0}, direction{0, 1};
  switch (shape) {
    case Shape::Point: {
      float a = Random::Range(0.0f, 360.0f) * kDegrees;
      direction = {std::cos(a), std::sin(a)};
      break;
    }
    case Shape::Circle: {
      float a = Random::Range(0.0f, std::clamp(arc, 0.0f, 360.0f)) * kDegrees;
      direction = {std::cos(a), std::sin(a)};
      // Area grows with the square of the radius, so a plain random factor would crowd the centre.
      // With the root, a quarter of the particles fall within half the radius.
      position = direction * (radius * std::sqrt(Random::Value()));  // even over the disc
      break;
    }
    case Shape::Box:
      position = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y};
      break;
    case Shape::Edge: position = {Random::Range(-0.5f, 0.5f) * edgeLength, 0}; break;
  }
  Particle p;
  // The floor keeps the age / lifetime division in Draw away from zero.
  p.lifetime = std::max(startLifetime.Pick(), 1e-3f);
  float speed = startSpeed.Pick();
  p.size = startSize.Pick();
  p.rotation = startRotation.Pick();
  p.angularVelocity = angularVelocity.Pick();
  p.color = startColor.Pick();
  if (simulationSpace == Space::World) {
    // Born where the emitter is now; they stay there as it moves on.
    glm::mat4 m = GetTransform().WorldMatrix();
    position = glm::vec2(m * glm::vec4(position, 0, 1));
    // A w of 0 leaves the emitter's translation out of the direction, and normalizing keeps its
    // scale from changing the speed.
    glm::vec2 d(m * glm::vec4(direction, 0, 0));
    direction = glm::length(d) > 1e-6f ? glm::normalize(d) : direction;
    p.rotation += GetTransform().Rotation();
  }
  p.position = position;
  p.velocity = direction * speed;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Runs before emission, so particles born in this call start at age 0 and first move in the next
  // one.
  for (auto& p : particles_) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  float remaining = seconds;
  while (playing_ && remaining > 0) {
    // Within one cycle at a time, so bursts and the end of the cycle fall where they belong.
    float step = std::min(remaining, std::max(duration - time_, 0.0f));
    time_ += step;
    remaining -= step;
    emitDebt_ += rateOverTime * step;
    // The fraction carries over between frames. At 10 per second and steps of 0.016 s, the debt
    // reaches 1.12 on the seventh step: one particle is emitted and 0.12 stays.
    int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
    if (time_ >= duration) {
      if (!looping) {
        playing_ = false;
      } else {
        // The time left over goes into the next cycle: with duration 1, time 0.9 and a frame of
        // 0.3, 0.1 ends this cycle and 0.2 runs in the next. Bursts at time 0 fire right at the
        // wrap.
        time_ = 0;
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0) Emit(bursts[nextBurst_++].count);
      }
      if (duration <= 0) break;  // a zero cycle would never advance
    } else {
      break;
    }
  }
}

void ParticleSystem::Draw(DrawContext& context) {
  if (particles_.empty()) return;
  mesh_.Clear();
  const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : Dot().get();
  UvRect uv = sprite ? sprite->Uv() : UvRect{};
  float aspect = sprite && sprite->height > 0 ? sprite->width / sprite->height : 1;
  for (auto& p : particles_) {
    // Stays below 1, since Simulate has erased particles that reached their lifetime.
    float life = p.age / p.lifetime;
    Color32 c = (p.color * colorOverLifetime.Evaluate(life)).Premultiplied();
    if (c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0) continue;
    float size = p.size * sizeOverLifetime.Evaluate(life);
    glm::vec2 half(size * aspect / 2, size / 2);
    float a = p.rotation * kDegrees;
    glm::vec2 ax(std::cos(a), std::sin(a)), ay(-ax.y, ax.x);
    glm::vec2 dx = ax * half.x, dy = ay * half.y;
    // The lower corners take v1 because v runs down the texture while the quad's own y axis runs
    // up.
    int i0 = mesh_.Add(p.position - dx - dy, c, {uv.u0, uv.v1});
    int i1 = mesh_.Add(p.position - dx + dy, c, {uv.u0, uv.v0});
    int i2 = mesh_.Add(p.position + dx + dy, c, {uv.u1, uv.v0});
    int i3 = mesh_.Add(p.position + dx - dy, c, {uv.u1, uv.v1});
    mesh_.Quad(i0, i1, i2, i3);
  }
  // World-space particles were transformed at birth; applying the object's matrix again would move
  // them twice.
  glm::mat4 matrix = simulationSpace == Space::World ? glm::mat4(1) : DrawMatrix();
  context.Draw(mesh_, matrix, texture, material.get());
}

}  // namespace engine

/*
 * Steps particle systems by hand with Simulate, so that counts and positions can be worked out
 * exactly, and once lets the scene's own frames run one and reads the drawn pixel. Emission ranges
 * draw on the random generator, so a repeatable run has to seed it before playing.
 */
#include "engine/core/random.h"
#include "engine/graphics/particle_system.h"
#include "graphics_test_support.h"

namespace {

class Particles : public graphics_test::DrawingTest {
 protected:
  engine::ParticleSystem& Make() {
    auto& p = scene().AddRoot("Sparks").Add<engine::ParticleSystem>();
    // Nothing is emitted until a test calls Play or Emit itself.
    p.playOnStart = false;
    p.rateOverTime = 20;
    p.startLifetime = {0.5f, 1.5f};
    p.startSpeed = {1, 2};
    p.shape = engine::ParticleSystem::Shape::Circle;
    p.radius = 0.5f;
    return p;
  }
};

TEST_F(Particles, ASeededRunRepeatsExactly) {
  auto run = [&] {
    engine::Random::Seed(7);
    auto& p = Make();
    p.Play();
    for (int i = 0; i < 30; ++i) p.Simulate(1 / 30.0f);
    auto particles = p.Particles();
    engine::Destroy(&p.GetObject());
    return particles;
  };
  auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // One second at 20 a second emits about 20, and none dies before 0.5 s. The floor keeps two
  // empty runs from passing as equal.
  ASSERT_GT(a.size(), 10u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
  }
}

TEST_F(Particles, RateBurstsLifetimeAndTheCap) {
  auto& p = Make();
  p.rateOverTime = 10;
  p.startLifetime = 10;
  p.duration = 2;
  p.looping = false;
  p.bursts = {{0.5f, 5}};
  p.maxParticles = 100;
  p.Play();
  p.Simulate(0.4f);
  // 0.4 s at 10 a second.
  EXPECT_EQ(p.ParticleCount(), 4);
  p.Simulate(0.2f);
  EXPECT_EQ(p.ParticleCount(), 11) << "two more by the rate and the burst of five";
  p.Simulate(5);
  // Two seconds of rate give 20, plus the burst of 5. At 5.6 s none has reached its lifetime of
  // 10.
  EXPECT_EQ(p.ParticleCount(), 25) << "the cycle ended after two seconds";
  EXPECT_FALSE(p.IsPlaying());
  p.Simulate(11);
  EXPECT_EQ(p.ParticleCount(), 0) << "lifetimes ran out";
  EXPECT_FALSE(p.IsAlive());

  p.maxParticles = 3;
  // Emit works on a system that has stopped, but still keeps to the cap.
  p.Emit(10);
  EXPECT_EQ(p.ParticleCount(), 3);
  p.Clear();
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(Particles, GravityAndWorldSpaceLeaveParticlesBehindTheEmitter) {
  auto& p = Make();
  p.shape = engine::ParticleSystem::Shape::Point;
  p.startSpeed = 0;
  p.gravity = {0, -2};
  p.simulationSpace = engine::ParticleSystem::Space::World;
  p.GetTransform().SetLocalPosition({1, 1, 0});
  p.Emit(1);
  // The emitter moves after emission; a particle in local space would have moved with it.
  p.GetTransform().SetLocalPosition({-1, 0, 0});
  p.Simulate(1);
  ASSERT_EQ(p.ParticleCount(), 1);
  EXPECT_NEAR(p.Particles()[0].position.x, 1, 1e-5);
  EXPECT_NEAR(p.Particles()[0].position.y, 1 - 2, 1e-5);  // v = -2 after one step, moved by it
}

TEST_F(Particles, TheyPlayOnStartAndDrawWhereTheyAre) {
  auto& p = scene().AddRoot("Glow").Add<engine::ParticleSystem>();
  p.startSpeed = 0;
  p.startSize = 1;
  p.startLifetime = 100;
  p.rateOverTime = 60;
  p.startColor = engine::Color(1, 0, 0);
  RunFor(0.5);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_GT(p.ParticleCount(), 20);
  // The background's own red is 176, so a value over 200 must come from the particles.
  EXPECT_GT(At(0, 0).r, 200);
}

}  // namespace

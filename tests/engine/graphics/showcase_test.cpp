// A scene with one of everything the drawing code makes, saved as a picture to look at.
#include "engine/core/random.h"
#include "engine/graphics/geometry.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "graphics_test_support.h"

#include <cmath>
#include <set>

namespace {

using engine::Color;

// A rounded panel with a soft one-pixel edge: the nine-slice picture.
engine::TextureRef Panel(Color fill, Color rim) {
  // The radius equals the 16-pixel border given to the sprite below, so the round corners stay
  // inside the corner slices and only straight edges are stretched.
  constexpr int kSize = 48, kRadius = 16;
  std::vector<uint8_t> rgba(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The nearest point of the inner square from 16 to 32 is found first, so d is the distance
      // to it: 0 inside, straight out along the sides and round at the corners. The leftmost pixel
      // at mid-height has d = 15.5, hence alpha 0.5; the corner pixel has d of about 21.9, hence
      // 0.
      float cx = std::clamp(x + 0.5f, float{kRadius}, float{kSize - kRadius});
      float cy = std::clamp(y + 0.5f, float{kRadius}, float{kSize - kRadius});
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      float alpha = std::clamp(kRadius - d, 0.0f, 1.0f);
      // The rim is the outer 4 pixels, where d runs from 12 to 16.
      Color c = d > kRadius - 4 ? rim : fill;
      engine::Color32 s = c.Straight();
      uint8_t* p = &rgba[static_cast<size_t>(y * kSize + x) * 4];
      p[0] = s.r;
      p[1] = s.g;
      p[2] = s.b;
      p[3] = static_cast<uint8_t>(alpha * 255);
    }
  }
  return engine::Texture::FromPixels("panel", kSize, kSize, rgba);
}

// A glowing seed: a soft disc, light in the middle.
engine::TextureRef Seed() {
  constexpr int kSize = 64;
  std::vector<uint8_t> rgba(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The distance from the centre is scaled so that 1 is the edge of the disc. Corner pixels go
      // beyond it, to about 1.39, and the alpha clamp below makes them clear.
      float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
      Color c = Color::Lerp(Color::Hex("#fff6dc"), Color::Hex("#f5b84e"), r);
      engine::Color32 s = c.Straight();
      uint8_t* p = &rgba[static_cast<size_t>(y * kSize + x) * 4];
      p[0] = s.r;
      p[1] = s.g;
      p[2] = s.b;
      // Opaque out to two thirds of the radius, then fading to nothing at the edge: r = 0.9 gives
      // 0.3, stored as 76.
      p[3] = static_cast<uint8_t>(std::clamp((1 - r) * 3, 0.0f, 1.0f) * 255);
    }
  }
  return engine::Texture::FromPixels("seed", kSize, kSize, rgba);
}

// Puts a geometry fill into the scene as a component: a unit square centred on its object, placed
// by the object's world matrix. The mesh is built again on every draw, so a changed fill shows in
// the next frame.
class Filled : public engine::Renderable {
 public:
  engine::geometry::Fill fill;
  engine::TextureRef texture;
  void Draw(engine::DrawContext& context) override {
    auto& mesh = context.Scratch();
    // The full name is needed, because inside this class Filled alone means the class.
    engine::geometry::Filled(mesh, {-0.5f, -0.5f, 1, 1}, {}, fill, Color::White());
    context.Draw(mesh, GetTransform().WorldMatrix(), texture.get(), material.get());
  }
};

class Showcase : public testing_support::SceneHarness {
 protected:
  Showcase() : SceneHarness(960, 540) {}
};

TEST_F(Showcase, EverythingDrawnTogether) {
  // Seeded before the fountain emits, so its random speeds, sizes and lifetimes start from the
  // same state in each run.
  engine::Random::Seed(3);
  // The camera shows 5 units above and below the centre: 540 pixels over 10 units is 54 pixels a
  // unit, so x reaches about 8.9 to either side. The places below are chosen within that.
  auto& camera = AddCamera({0, 0}, 5);
  camera.background = Color::Hex("#b0e0ec");

  auto panel = Panel(Color::Hex("#fffaf0"), Color::Hex("#dcc0a8"));
  // The sprite is copied so that a border can be set on it. At 48 pixels a unit the whole panel is
  // 1 unit and each border a third of a unit.
  auto panelSprite = std::make_shared<engine::Sprite>(*engine::Sprite::Whole(panel, 48));
  panelSprite->border = {16, 16, 16, 16};
  auto seed = Seed();

  // Nine-slices at three sizes.
  const glm::vec2 sizes[] = {{3, 2}, {1.2f, 3}, {5, 1}};
  const glm::vec2 places[] = {{-6.5f, 2.5f}, {-3.8f, 2.5f}, {0.5f, 3.5f}};
  for (int i = 0; i < 3; ++i) {
    auto& object = scene().AddRoot("Panel");
    object.transform.SetLocalPosition(glm::vec3(places[i], 1));
    auto& r = object.Add<engine::SpriteRenderer>();
    r.sprite = panelSprite;
    r.drawMode = engine::SpriteRenderer::DrawMode::Sliced;
    r.size = sizes[i];
  }
  // Seeds: scaled, turned, half transparent, and in each look.
  const engine::Look looks[] = {engine::Look::Normal, engine::Look::Grey, engine::Look::Locked,
                                engine::Look::Hint};
  for (int i = 0; i < 4; ++i) {
    auto& object = scene().AddRoot("Seed");
    object.transform.SetLocalPosition({-6.5f + 1.6f * static_cast<float>(i), -0.3f, 0});
    object.transform.SetLocalRotation(20.0f * static_cast<float>(i));
    object.transform.SetLocalScale(1.0f + 0.3f * static_cast<float>(i));
    auto& r = object.Add<engine::SpriteRenderer>();
    r.sprite = engine::Sprite::Whole(seed, 64);
    r.material = engine::Material::Make(looks[i]);
    // Layers set the order where things overlap: seeds, bar and fills on 1, the line on 2, the
    // particles on 3.
    r.sortingLayer = 1;
  }
  auto& faded = scene().AddRoot("Faded");
  faded.transform.SetLocalPosition({-0.2f, -0.3f, 0});
  // At this scale the disc reaches left to x = -1.45, over the last seed's edge at -0.75, so the
  // half transparency has something to show through it.
  faded.transform.SetLocalScale(2.5f);
  auto& fadedSprite = faded.Add<engine::SpriteRenderer>();
  fadedSprite.sprite = engine::Sprite::Whole(seed, 64);
  fadedSprite.color = Color(1, 1, 1, 0.5f);
  fadedSprite.sortingLayer = 1;

  // A progress bar in three segments and radial fills.
  auto& bar = scene().AddRoot("Bar");
  bar.transform.SetLocalPosition({0.5f, 1.8f, 0});
  auto& barSprite = bar.Add<engine::SpriteRenderer>();
  barSprite.sprite = panelSprite;
  barSprite.drawMode = engine::SpriteRenderer::DrawMode::Sliced;
  // Two borders of a third of a unit need 0.667, more than this height of 0.6, so they do not fit
  // at full size.
  barSprite.size = {5, 0.6f};
  barSprite.sortingLayer = 1;
  barSprite.material = engine::Material::Make(engine::Look::ProgressBar);
  barSprite.material->SetFloatArray("dataProgress", {0, 0.3f, 0.55f});
  // Matches the three entries of dataProgress and the three colours below; change them together.
  barSprite.material->SetFloat("dataCount", 3);
  barSprite.material->SetFloat("currentP", 0.8f);
  barSprite.material->SetColor("color0", Color::Hex("#6cb676"));
  barSprite.material->SetColor("color1", Color::Hex("#f5b84e"));
  barSprite.material->SetColor("color2", Color::Hex("#f2695c"));
  const engine::geometry::FillMethod methods[] = {
      engine::geometry::FillMethod::Radial360, engine::geometry::FillMethod::Radial180,
      engine::geometry::FillMethod::Radial90, engine::geometry::FillMethod::Horizontal};
  for (int i = 0; i < 4; ++i) {
    auto& object = scene().AddRoot("Fill");
    // Two columns by two rows: the remainder picks the column and the integer division the row, so
    // i = 3 lands at (5.3, -1.5).
    object.transform.SetLocalPosition(
        {4.0f + 1.3f * static_cast<float>(i % 2), -0.2f - 1.3f * static_cast<float>(i / 2), 0});
    auto& f = object.Add<Filled>();
    f.texture = seed;
    f.fill = {methods[i], 0, true, 0.65f};
    f.sortingLayer = 1;
  }

  // A line with round caps and a gradient, and a fountain of particles.
  auto& line = scene().AddRoot("Line").Add<engine::LineRenderer>();
  // 25 points half a unit apart, from x = -8 to 4, with y staying between -3.8 and -2.6.
  for (int i = 0; i <= 24; ++i) {
    float x = -8 + 0.5f * static_cast<float>(i);
    line.points.emplace_back(x, -3.2f + 0.6f * std::sin(x), 0);
  }
  line.width = 0.25f;
  line.roundCaps = true;
  line.colors = engine::Gradient::Between(Color::Hex("#f2695c"), Color::Hex("#5f86cc"));
  line.sortingLayer = 2;

  auto& fountain = scene().AddRoot("Fountain");
  fountain.transform.SetLocalPosition({6.5f, -4, 0});
  auto& particles = fountain.Add<engine::ParticleSystem>();
  particles.shape = engine::ParticleSystem::Shape::Circle;
  particles.arc = 60;
  fountain.transform.SetLocalRotation(60);
  particles.radius = 0.2f;
  particles.rateOverTime = 40;
  particles.startSpeed = {3, 5};
  particles.startLifetime = {1, 2};
  particles.startSize = {0.15f, 0.4f};
  particles.gravity = {0, -3};
  particles.startColor = {Color::Hex("#d9fff6"), Color::Hex("#6fdad8")};
  particles.colorOverLifetime = engine::Gradient::Between(Color::White(), Color(1, 1, 1, 0));
  particles.simulationSpace = engine::ParticleSystem::Space::World;
  particles.sortingLayer = 3;

  // The fountain needs time to fill before the picture is taken. In 1.5 s it emits about 60
  // particles, and those of the last second are all still alive, since the shortest lifetime is 1.
  RunFor(1.5);
  std::string path = Screenshot("showcase");
  // The picture is full of colours, not a cleared screen.
  auto pixels = display().ReadPixels();
  std::set<uint32_t> colours;
  // Looks at one pixel in seven, four bytes each, and packs its red, green and blue into one
  // number so that the set counts distinct colours.
  for (size_t i = 0; i < pixels.size(); i += 4 * 7) {
    colours.insert(uint32_t{pixels[i]} << 16 | uint32_t{pixels[i + 1]} << 8 | pixels[i + 2]);
  }
  EXPECT_GT(colours.size(), 500u) << path;
  // Three panels, four seeds, the faded seed, the bar, four fills, the line and the particle
  // system, which counts once however many particles it has. Adding an object to the scene changes
  // this number.
  EXPECT_EQ(display().LastFrameStats().renderables, 15);
}

}  // namespace

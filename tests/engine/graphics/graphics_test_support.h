// Small builders shared by the drawing tests: plain-coloured pictures and sprites placed in a
// scene seen by a camera at 100 screen pixels per world unit.
#pragma once

#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/scene/object.h"
#include "support/scene_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace graphics_test {

inline engine::TextureRef Solid(engine::Color c, int w = 4, int h = 4) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) {
    engine::Color32 s = c.Straight();
    rgba.insert(rgba.end(), {s.r, s.g, s.b, s.a});
  }
  return engine::Texture::FromPixels("solid", w, h, rgba);
}

// A drawing harness: 640 x 360 pixels, the camera at the origin showing 100 px per unit.
class DrawingTest : public testing_support::SceneHarness {
 protected:
  explicit DrawingTest(bool rasterizeOnDemand = true) : SceneHarness(640, 360, rasterizeOnDemand) {
    camera = &AddCamera({0, 0}, 1.8f);
  }

  engine::SpriteRenderer& AddSprite(engine::TextureRef texture, glm::vec3 position, float ppu = 100,
                                    engine::Object* parent = nullptr) {
    auto& object = parent ? parent->AddChild("Sprite") : scene().AddRoot("Sprite");
    object.transform.SetLocalPosition(position);
    auto& r = object.Add<engine::SpriteRenderer>();
    r.sprite = engine::Sprite::Whole(std::move(texture), ppu);
    return r;
  }
  // Screen pixel of a world point.
  engine::Color32 At(float x, float y) {
    glm::vec2 s = ScreenOf({x, y, 0});
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  engine::Camera* camera = nullptr;
};

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace graphics_test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
  return os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
}  // namespace engine

// A display that rasterizes frames only when they are read must read back exactly what one that
// draws every frame at once shows: each test runs both ways and expects the same pixels.
#include "engine/graphics/render_device.h"
#include "graphics_test_support.h"

#include <algorithm>
#include <memory>
#include <vector>

using engine::Color;
using engine::Color32;
using graphics_test::Solid;

namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Color32 kBackground{176, 224, 236, 255};  // the camera's own colour

class OnDemand : public graphics_test::DrawingTest, public testing::WithParamInterface<bool> {
 protected:
  OnDemand() : DrawingTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Rasterizing, OnDemand, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WhenRead" : "EveryFrame";
                         });

// A unit square around a point, white.
engine::Mesh Square(glm::vec2 at) {
  engine::Mesh mesh;
  const Color32 white{255, 255, 255, 255};
  int a = mesh.Add(at + glm::vec2(-0.5f, -0.5f), white, {0, 1});
  int b = mesh.Add(at + glm::vec2(0.5f, -0.5f), white, {1, 1});
  int c = mesh.Add(at + glm::vec2(0.5f, 0.5f), white, {1, 0});
  int d = mesh.Add(at + glm::vec2(-0.5f, 0.5f), white, {0, 0});
  mesh.Quad(a, b, c, d);
  return mesh;
}

std::shared_ptr<engine::Bitmap> Filled(Color32 c, int size) {
  auto bitmap = std::make_shared<engine::Bitmap>();
  bitmap->width = bitmap->height = size;
  for (int i = 0; i < size * size; ++i) bitmap->pixels.insert(bitmap->pixels.end(), {c.r, c.g, c.b, c.a});
  return bitmap;
}

// Draws one changing picture twice in a frame, at x = -1 and at x = 1, and between the two draws
// changes the picture's bitmap to blue (of `secondSize` pixels a side).
class RepaintedBetweenDraws final : public engine::Renderable {
 public:
  std::shared_ptr<engine::DynamicTexture> texture;
  int secondSize = 4;

  void Draw(engine::DrawContext& context) override {
    texture->SetSource(Filled(kRed, 4));
    context.Draw(Square({-1, 0}), glm::mat4(1), texture.get());
    texture->SetSource(Filled(kBlue, secondSize));
    context.Draw(Square({1, 0}), glm::mat4(1), texture.get());
  }
};

TEST_P(OnDemand, AFramesPicturesDrawAsTheyWereThoughTheyChangeOrDieBeforeItIsRead) {
  // The record keeps old copies of pictures for itself, or past its budget for them is drawn
  // before they change or go: both draw the same.
  const size_t budget = engine::RenderDevice::retiredBudget;
  for (size_t keep : {budget, size_t{0}}) {
    SCOPED_TRACE(keep);
    engine::RenderDevice::retiredBudget = keep;

    // A picture that dies between the frame and the read.
    auto& dying = AddSprite(Solid(Color(1, 0, 0)), {-1, 0, 0}, 4);
    Step();
    dying.sprite.reset();  // the last reference: the renderer's copy goes
    EXPECT_EQ(At(-1, 0), kRed);
    dying.GetObject().SetActive(false);

    // A picture changed within the frame, in place or at a new size, draws as it was at each draw.
    for (int secondSize : {4, 2}) {
      SCOPED_TRACE(secondSize);
      auto& object = scene().AddRoot("Repainted");
      auto& repainted = object.Add<RepaintedBetweenDraws>();
      repainted.texture = engine::DynamicTexture::Make("repainted", Filled(kGreen, 4));
      repainted.secondSize = secondSize;
      Step();
      EXPECT_EQ(At(-1, 0), kRed);
      EXPECT_EQ(At(1, 0), kBlue);
      EXPECT_EQ(display().LastFrameStats().batches, 2);
      object.SetActive(false);
      Step();
    }
  }
  engine::RenderDevice::retiredBudget = budget;
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
}

// Draws a picture of three texels, clear at first, three times in a frame: before each draw a
// texel is painted, and the draw shows that texel alone, at x = -1, 0 and 1. Painting a texel that
// no draw has taken (a glyph placed on a page) bumps the bitmap's version alone; `repaintFirst`
// then paints the first texel again before the last draw, a change of what was drawn.
class PaintedAsDrawn final : public engine::Renderable {
 public:
  std::shared_ptr<engine::Bitmap> bitmap;
  std::shared_ptr<engine::DynamicTexture> texture;
  bool repaintFirst = false;

  void Draw(engine::DrawContext& context) override {
    const Color32 colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      if (i == 2 && repaintFirst) {
        Paint(0, kGreen);
        ++bitmap->rewrite;
      }
      Paint(i, colours[i]);
      engine::Mesh mesh;
      const Color32 white{255, 255, 255, 255};
      const float x = static_cast<float>(i - 1), u0 = i / 3.0f, u1 = (i + 1) / 3.0f;
      int a = mesh.Add({x - 0.5f, -0.5f}, white, {u0, 1});
      int b = mesh.Add({x + 0.5f, -0.5f}, white, {u1, 1});
      int c = mesh.Add({x + 0.5f, 0.5f}, white, {u1, 0});
      int d = mesh.Add({x - 0.5f, 0.5f}, white, {u0, 0});
      mesh.Quad(a, b, c, d);
      context.Draw(mesh, glm::mat4(1), texture.get());
    }
  }

 private:
  void Paint(int texel, Color32 c) {
    std::copy_n(&c.r, 4, bitmap->pixels.begin() + texel * 4);
    ++bitmap->version;
  }
};

TEST_P(OnDemand, APictureGainingPixelsNoDrawTookKeepsOneCopyAndDrawsRight) {
  for (bool repaintFirst : {false, true}) {
    SCOPED_TRACE(repaintFirst);
    auto& object = scene().AddRoot("Painted");
    auto& painted = object.Add<PaintedAsDrawn>();
    painted.bitmap = std::make_shared<engine::Bitmap>();
    painted.bitmap->width = 3;
    painted.bitmap->height = 1;
    painted.bitmap->pixels.assign(3 * 4, 0);
    painted.texture = engine::DynamicTexture::Make("painted", painted.bitmap);
    painted.texture->SetFilter(engine::Texture::Filter::Nearest);
    painted.repaintFirst = repaintFirst;
    Step();
    // Each draw shows its texel as it was then; the texels painted as the frame went on go into
    // the copy the earlier draws use, so that every draw is one batch, while a change of a texel
    // already drawn leaves that draw its old copy.
    EXPECT_EQ(At(-1, 0), kRed);
    EXPECT_EQ(At(0, 0), kGreen);
    EXPECT_EQ(At(1, 0), kBlue);
    EXPECT_EQ(display().LastFrameStats().batches, repaintFirst ? 2 : 1);
    object.SetActive(false);
    Step();
  }
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
}

TEST_P(OnDemand, FramesNeverReadLeaveTheNewestToBeReadWithTheSameStats) {
  auto& red = AddSprite(Solid(Color(1, 0, 0)), {-1, 0, 0}, 4);
  AddSprite(Solid(Color(0, 1, 0)), {0, 0.5f, 0}, 4);
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    red.GetObject().transform.SetLocalPosition({x, -0.5f, 0});
    Step();
  }
  display().Present();
  display().Present();
  EXPECT_EQ(At(-1, -0.5f), kBackground);
  EXPECT_EQ(At(1, -0.5f), kRed);
  EXPECT_EQ(At(0, 0.5f), kGreen);
  const engine::DrawStats& stats = display().LastFrameStats();
  EXPECT_EQ(stats.renderables, 2);
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.triangles, 4);

  // A camera that does not clear draws over the frame before, read or not.
  red.GetObject().transform.SetLocalPosition({0, -0.5f, 0});
  Step();
  camera->clear = false;
  red.GetObject().transform.SetLocalPosition({-1, -0.5f, 0});
  Step();
  EXPECT_EQ(At(-1, -0.5f), kRed);
  EXPECT_EQ(At(0, -0.5f), kRed) << "the frame before shows where nothing covers it";
  EXPECT_EQ(At(1, -0.5f), kBackground) << "and the one before that does not";
}

}  // namespace

// What does not move is drawn once and kept: every frame must still read exactly as if each of
// its calls had been made, whatever moved, changed or went since. Each test runs with frames
// drawn when read and with every frame drawn at once.
#include "engine/graphics/render_device.h"
#include "graphics_test_support.h"

#include <memory>
#include <vector>

using engine::Color;
using engine::Color32;
using graphics_test::Solid;

namespace {

std::shared_ptr<engine::Bitmap> Filled(Color32 c, int size) {
  auto bitmap = std::make_shared<engine::Bitmap>();
  bitmap->width = bitmap->height = size;
  for (int i = 0; i < size * size; ++i) bitmap->pixels.insert(bitmap->pixels.end(), {c.r, c.g, c.b, c.a});
  return bitmap;
}

class Still : public graphics_test::DrawingTest, public testing::WithParamInterface<bool> {
 protected:
  Still() : DrawingTest(GetParam()) {}

  // Layers each larger than the screen (6.4 x 3.6 units), half see-through over one another.
  void AddLayers() {
    back = engine::DynamicTexture::Make("back", Filled({40, 60, 200, 255}, 4));
    AddSprite(back, {0, 0, 0}, 0.5f);
    for (Color c : {Color(1, 0.5f, 0, 0.5f), Color(0, 1, 0.5f, 0.5f)})
      AddSprite(Solid(c), {0.3f, 0, 0}, 0.5f);
    mover = &AddSprite(Solid(Color(1, 1, 1)), {0, 0, 0}, 8);  // half a unit a side
  }
  // Moves the small picture on, steps a frame, reads it, and expects it to be what drawing it
  // whole shows; gives the calls that the frame took from what was kept.
  int StepAndCompare() {
    mover->GetObject().transform.SetLocalPosition({-2.0f + 0.37f * static_cast<float>(frame_++ % 12), 0, 0});
    Step();
    const KeptDrawing drawing = CompareWithWholeDrawing();
    EXPECT_EQ(drawing.pixelsOff, 0);
    return drawing.keptCalls;
  }

  std::shared_ptr<engine::DynamicTexture> back;
  engine::SpriteRenderer* mover = nullptr;

 private:
  int frame_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Rasterizing, Still, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WhenRead" : "EveryFrame";
                         });

TEST_P(Still, LayersThatStayAreKeptAndEveryFrameReadsAsDrawnWhole) {
  AddLayers();
  // The layers stay while the small picture over them moves every frame.
  std::vector<int> kept;
  for (int frame = 0; frame < 6; ++frame) kept.push_back(StepAndCompare());
  EXPECT_EQ(kept.front(), 0) << "nothing is kept before it has stayed";
  EXPECT_EQ(kept.back(), 4) << "the clear and the three layers are kept; the moving picture is drawn";
  EXPECT_EQ(At(-2.0f + 0.37f * 5, 0), (Color32{255, 255, 255, 255}));

  // The camera moves: every layer moves on the screen, and nothing kept stands for it.
  camera->GetTransform().SetPosition({0.4f, 0.1f, -10});
  EXPECT_EQ(StepAndCompare(), 0);
  for (int frame = 0; frame < 3; ++frame) StepAndCompare();
  EXPECT_EQ(StepAndCompare(), 4) << "kept again once it stays";

  // The back picture changes its pixels in place: the next frame shows the new ones.
  back->SetSource(Filled({200, 30, 30, 255}, 4));
  EXPECT_EQ(StepAndCompare(), 0);
  for (int frame = 0; frame < 3; ++frame) StepAndCompare();
  EXPECT_GT(StepAndCompare(), 0);
  const Color32 red = At(-2.5f, 1.5f);
  back->SetSource(Filled({40, 60, 200, 255}, 4));
  StepAndCompare();
  EXPECT_NE(At(-2.5f, 1.5f), red);

  // The window changes its size: what was kept no longer fits.
  Resize(480, 300);
  EXPECT_EQ(CompareWithWholeDrawing().pixelsOff, 0);
  for (int frame = 0; frame < 4; ++frame) StepAndCompare();
  EXPECT_EQ(StepAndCompare(), 4);
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
}

TEST_P(Still, WhatCoversTooLittleOrDoesNotStartTheFrameIsNeverKept) {
  // A layer over part of the screen costs less than copying a kept picture does.
  AddSprite(Solid(Color(0.2f, 0.3f, 0.8f)), {0, 0, 0}, 1);
  mover = &AddSprite(Solid(Color(1, 1, 1)), {0, 0, 0}, 8);
  for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(StepAndCompare(), 0);
  // A camera that does not clear draws over the frame before, which nothing kept can stand for.
  AddSprite(Solid(Color(0, 1, 0, 0.5f)), {0, 0, 0}, 0.5f);
  AddSprite(Solid(Color(1, 0, 0, 0.5f)), {0, 0, 0}, 0.5f);
  camera->clear = false;
  for (int frame = 0; frame < 6; ++frame) {
    Step();
    display().ReadPixels();
    EXPECT_EQ(display().LastFrameStats().stillCalls, 0);
  }
}

TEST_P(Still, AShapeFadedToNothingDrawsNothing) {
  AddSprite(Solid(Color(0.2f, 0.3f, 0.8f)), {0, 0, 0}, 0.5f);
  auto& faded = AddSprite(Solid(Color(1, 1, 1)), {0, 0, 0}, 0.5f);
  faded.color = Color(1, 0.5f, 0.5f, 0);
  Step();
  EXPECT_EQ(display().LastFrameStats().batches, 1);
  EXPECT_TRUE(graphics_test::Near(At(0, 0), {51, 77, 204, 255}));
  faded.color = Color(1, 0.5f, 0.5f, 0.01f);
  Step();
  EXPECT_EQ(display().LastFrameStats().batches, 2) << "a trace of it is drawn";
}

}  // namespace

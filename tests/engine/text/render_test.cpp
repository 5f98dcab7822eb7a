// Text drawn to a CPU image: each of the five scripts leaves ink on its own line. Set
// AERIVALE_TEXT_PREVIEW to a .png path to keep the picture.
#include "engine/text/text_image.h"
#include "text_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace text_test {
namespace {

using engine::TextLayout;

class TextRender : public TextTest {};

TEST_F(TextRender, FiveScriptsLeaveInkOnTheirLines) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  const std::string text =
      "Hello, calm island\n"
      "你好，安静的小岛\n"
      "مرحبا بالجزيرة الهادئة\n"
      "สวัสดี เกาะที่สงบ\n"
      "नमस्ते शांत द्वीप";
  auto style = Style(40);
  style.color = {0.1f, 0.1f, 0.15f, 1};
  const glm::vec2 box{640, 400};
  TextLayout layout = Layout(text, style, box, 1.5f);
  ASSERT_EQ(layout.lineCount, 5);
  auto image = engine::RenderToImage(layout, system.Atlas(), box, {1, 1, 1, 1});
  ASSERT_EQ(image.width, 960);
  ASSERT_EQ(image.height, 600);

  for (const auto& line : layout.lines) {
    // Dark pixels in the band around this line's baseline.
    const int baseline = static_cast<int>(-line.baseline * 1.5f);
    int ink = 0;
    for (int y = baseline - 40; y < baseline + 10; ++y)
      for (int x = 0; x < image.width; ++x) ink += image.Pixel(x, y).r < 0.5f ? 1 : 0;
    EXPECT_GT(ink, 400) << "line at " << line.baseline << " shows too little";
  }

  if (const char* path = std::getenv("AERIVALE_TEXT_PREVIEW")) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, path), 0);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace text_test

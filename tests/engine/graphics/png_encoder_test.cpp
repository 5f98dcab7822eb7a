// Photos leave the game as PNG bytes: a sprite's rectangle of its atlas, straight alpha again,
// encoded and read back whole.
#include "engine/graphics/png_encoder.h"
#include "engine/graphics/texture.h"

#include <gtest/gtest.h>

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(PngEncoder, ASpritesRectangleComesBackAsItsPixels) {
  // A 4 x 3 texture: each pixel's red is its x, green its y, blue 200, half of them see-through.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 80), 200,
                               static_cast<uint8_t>(x % 2 ? 128 : 255)});
  auto texture = engine::Texture::FromPixels("atlas", 4, 3, rgba);
  ASSERT_TRUE(texture);
  engine::Sprite sprite;
  sprite.texture = texture;
  sprite.x = 1;
  sprite.y = 1;
  sprite.width = 3;
  sprite.height = 2;

  const std::string png = engine::EncodeSpritePng(sprite);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto back = engine::Texture::FromBytes("back", Bytes(png));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  // The top-left of the picture is the texture's (1, 1): see-through colour was written straight
  // and comes back premultiplied as the texture holds it.
  std::vector<uint8_t> expected;
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 4; ++x)
      expected.insert(expected.end(), rgba.begin() + (y * 4 + x) * 4, rgba.begin() + (y * 4 + x) * 4 + 4);
  const auto again = engine::Texture::FromPixels("again", 3, 2, expected);
  const auto& got = back->Pixels();
  const auto& want = again->Pixels();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1) << "byte " << i;

  // Pixels already straight are written as they stand.
  const std::string same = engine::EncodePng(3, 2, expected);
  EXPECT_EQ(engine::Texture::FromBytes("same", Bytes(same))->Pixels(), want);
}

TEST(PngEncoder, NothingComesOfSizesThatDisagreeOrARectangleOutsideItsTexture) {
  const std::vector<uint8_t> four(4 * 4, 255);
  EXPECT_TRUE(engine::EncodePng(3, 1, four).empty());
  EXPECT_TRUE(engine::EncodePng(0, 0, {}).empty());
  engine::Sprite sprite;
  EXPECT_TRUE(engine::EncodeSpritePng(sprite).empty()) << "no texture";
  sprite.texture = engine::Texture::FromPixels("small", 2, 2, four);
  sprite.x = 1;
  sprite.width = 2;
  sprite.height = 2;
  EXPECT_TRUE(engine::EncodeSpritePng(sprite).empty()) << "a column past the edge";
}

}  // namespace

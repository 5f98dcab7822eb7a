/*
 * Pictures built from PNG, JPEG or raw bytes must come out as rows of premultiplied RGBA, and
 * sprite sheets must cut such pictures into sprites. Some inputs come from a data file, while
 * others are encoded here in memory, so that the expected pixels can be written down or compared
 * with another decoder. Damaged input must give a null texture or no pixels, with an error that
 * names the picture. LogCapture objects gather those errors for the checks.
 */
#include "engine/graphics/texture.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The empty second iterator marks the end of the stream. A file that can't be opened gives an
// empty vector.
std::vector<uint8_t> ReadData(const std::string& name) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(Texture, DecodesAPictureIntoPremultipliedPixels) {
  auto texture = engine::Texture::FromBytes("corners.png", ReadData("corners.png"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 32);
  EXPECT_EQ(texture->Height(), 32);
  EXPECT_EQ(texture->Pixels()[0], 255) << "red top-left corner, rows from the top";
  EXPECT_EQ(texture->Pixels()[2], 0);

  // Premultiplying scales red by alpha, 255 * 128 / 255 = 128, and leaves alpha itself as it was.
  const uint8_t halfRed[4] = {255, 0, 0, 128};
  auto half = engine::Texture::FromPixels("half", 1, 1, halfRed);
  EXPECT_EQ(half->Pixels()[0], 128);
  EXPECT_EQ(half->Pixels()[3], 128);
}

TEST(Texture, DamagedPictureBytesLogAnErrorNamingThePicture) {
  auto good = ReadData("corners.png");
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> noise(200, 0x5a);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"island/cut.png", truncated}, Case{"island/noise.png", noise}, Case{"island/none.png", {}}}) {
    // A new capture for each case keeps the error of one from passing for the error of the next.
    engine::LogCapture log;
    EXPECT_EQ(engine::Texture::FromBytes(c.name, c.bytes), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.name, engine::LogLevel::Error)) << c.name;
  }
  engine::LogCapture log;
  // One RGBA pixel needs four bytes, so three are refused.
  const uint8_t three[3] = {1, 2, 3};
  EXPECT_EQ(engine::Texture::FromPixels("short", 1, 1, three), nullptr);
  EXPECT_TRUE(log.Contains("short", engine::LogLevel::Error));
}

TEST(Texture, PixelsDecodedAheadAreTheOnesDecodedAtOnce) {
  const auto bytes = ReadData("corners.png");
  auto direct = engine::Texture::FromBytes("direct.png", bytes);
  int reads = 0;
  // The callback hands out the file's bytes again and counts how often it is asked, which shows
  // when the texture goes back to its source.
  auto ahead = engine::Texture::FromBytes("ahead.png", bytes, [&] {
    ++reads;
    return bytes;
  });
  ASSERT_TRUE(direct && ahead);
  EXPECT_FALSE(ahead->HoldsPixels());
  ahead->DecodeAhead();
  ahead->DecodeAhead();  // once is enough
  EXPECT_EQ(reads, 1) << "the file is read by the caller, not by the decoding thread";
  // Pixels() takes up the result decoded ahead, so the read count checked below stays at one.
  EXPECT_EQ(ahead->Pixels(), direct->Pixels());
  EXPECT_TRUE(ahead->HoldsPixels());
  EXPECT_EQ(reads, 1);

  // A picture made from pixels has nothing to decode.
  const uint8_t red[4] = {255, 0, 0, 255};
  auto made = engine::Texture::FromPixels("made", 1, 1, red);
  made->DecodeAhead();
  EXPECT_EQ(made->Pixels()[0], 255);
}

TEST(Texture, APictureDamagedInsideDecodedAheadLogsOnceAndDrawsNothing) {
  // The chunks are whole, so the damage shows only when the data is decoded.
  auto bytes = ReadData("corners.png");
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The search finds the chunk's four-letter type, and adding 4 steps over it to the first byte of
  // its data.
  const size_t data = file.find("IDAT") + 4;
  ASSERT_LT(data + 24, bytes.size());
  // The first 8 data bytes stay intact and the next 16 are changed. The assertion above keeps the
  // loop inside the file.
  for (size_t i = data + 8; i < data + 24; ++i) bytes[i] ^= 0x5a;
  auto texture = engine::Texture::FromBytes("island/scratched.png", bytes);
  ASSERT_TRUE(texture) << "the file's chunks are whole";
  // The capture starts only after the texture is made, so the error it finds must come from the
  // decoding.
  engine::LogCapture log;
  texture->DecodeAhead();
  EXPECT_TRUE(texture->Pixels().empty());
  EXPECT_TRUE(log.Contains("island/scratched.png", engine::LogLevel::Error));
}

// A PNG of one row of samples of the given colour type and bit depth, with a palette and its
// transparency for palettes.
std::vector<uint8_t> Png(int colourType, int depth, int width, const std::vector<uint8_t>& row,
                         const std::vector<png_color>& palette = {},
                         const std::vector<png_byte>& alphas = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Without error handlers of its own, libpng reports a failure by jumping back to this point. The
  // caller then gets an empty vector, which its ASSERT_FALSE catches.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // Each piece that libpng writes is appended to the string passed as the io pointer. The last
  // argument is the flush function, which a string has no use for.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), 1, depth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes them out ahead of the
  // pixels.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  std::vector<uint8_t> data = row;
  png_write_row(png, data.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return {out.begin(), out.end()};
}

TEST(Texture, EveryKindOfPngDecodesToTheSamePremultipliedPixels) {
  // Two pixels: opaque orange, then a half-clear blue, in each kind of file a picture may come as.
  struct Case {
    const char* kind;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> pixels;  // premultiplied RGBA
  };
  // Blue at alpha 128 premultiplies to 128, but stays 255 in plain rgb, which holds no alpha. In
  // 16 bits the high byte comes first, so 128, 0 is 32768 and reads as 128. Two-bit greys scale by
  // 85: the bits 11 give 255 and 01 gives 85. Grey 200 at alpha 128 is 100.4, kept as 100. The
  // palette row {1, 0} takes orange from entry 1 first, then blue from entry 0 with its alpha of
  // 128.
  const Case cases[] = {
      {"rgba",
       Png(PNG_COLOR_TYPE_RGBA, 8, 2, {255, 128, 0, 255, 0, 0, 255, 128}),
       {255, 128, 0, 255, 0, 0, 128, 128}},
      {"rgba, 16 bits",
       Png(PNG_COLOR_TYPE_RGBA, 16, 2, {255, 255, 128, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 128, 0}),
       {255, 128, 0, 255, 0, 0, 128, 128}},
      {"rgb", Png(PNG_COLOR_TYPE_RGB, 8, 2, {255, 128, 0, 0, 0, 255}), {255, 128, 0, 255, 0, 0, 255, 255}},
      {"grey", Png(PNG_COLOR_TYPE_GRAY, 8, 2, {200, 10}), {200, 200, 200, 255, 10, 10, 10, 255}},
      {"grey, 2 bits", Png(PNG_COLOR_TYPE_GRAY, 2, 2, {0b11010000}), {255, 255, 255, 255, 85, 85, 85, 255}},
      {"grey and alpha",
       Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, {200, 255, 200, 128}),
       {200, 200, 200, 255, 100, 100, 100, 128}},
      {"palette with transparency",
       Png(PNG_COLOR_TYPE_PALETTE, 8, 2, {1, 0}, {{0, 0, 255}, {255, 128, 0}}, {128, 255}),
       {255, 128, 0, 255, 0, 0, 128, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_FALSE(c.bytes.empty());
    engine::LogCapture log;
    auto texture = engine::Texture::FromBytes(c.kind, c.bytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    EXPECT_EQ(texture->Pixels(), c.pixels);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
  }
}

// A JPEG of a colour ramp, `width` x `height`, three components.
std::vector<uint8_t> Jpeg(int width, int height) {
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it.
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and may replace it as it grows, so out and size can be relied
  // on only after jpeg_finish_compress.
  jpeg_mem_dest(&jpeg, &out, &size);
  jpeg.image_width = static_cast<JDIMENSION>(width);
  jpeg.image_height = static_cast<JDIMENSION>(height);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red climbs from 0 at the left to just under 255: in a width of 37 the last column gives 36
      // * 255 / 37 = 248. Green does the same down the rows.
      row[x * 3] = static_cast<uint8_t>(x * 255 / width);
      row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / height);
      row[x * 3 + 2] = 128;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  // The bytes are copied before the library's buffer is freed, and the caller owns only the copy.
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);  // NOLINT: allocated by the JPEG library
  return bytes;
}

TEST(Texture, AJpegDecodesScanlineByScanlineToThePicturesPixels) {
  // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
  // filled by the picture.
  const auto bytes = Jpeg(37, 21);
  auto texture = engine::Texture::FromBytes("ramp.jpg", bytes);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Pixels().size(), size_t{37 * 21 * 4});
  // The same pixels the picture library reads, opaque.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  ASSERT_TRUE(loaded);
  SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_TRUE(reference);
  int worst = 0;
  for (int y = 0; y < 21; ++y) {
    // The surface's rows are pitch bytes apart, which may be more than 37 * 4, while the texture's
    // rows follow each other without gaps.
    const auto* row =
        static_cast<const uint8_t*>(reference->pixels) + static_cast<size_t>(y) * reference->pitch;
    for (int i = 0; i < 37 * 4; ++i)
      worst = std::max(worst, std::abs(row[i] - texture->Pixels()[static_cast<size_t>(y) * 37 * 4 + i]));
  }
  SDL_FreeSurface(reference);
  // Alpha is compared along with the colours, and each value may differ by one step of rounding.
  EXPECT_LE(worst, 1);
}

TEST(SpriteSheet, BuildsSpritesFromTheAtlasDescription) {
  auto atlas = engine::Texture::FromBytes("corners.png", ReadData("corners.png"));
  int lookups = 0;
  // Only page0 is known here; the null for any other name stands for a texture that can't be
  // found.
  auto lookup = [&](const std::string& entry) -> engine::TextureRef {
    ++lookups;
    return entry == "atlas/page0.png" ? atlas : nullptr;
  };
  engine::LogCapture log;
  auto sheet = engine::SpriteSheet::FromJson(R"({
    "portal": {"texture": "atlas/page0.png", "rect": [0, 0, 16, 8], "pivot": [0.5, 0],
               "border": [1, 2, 3, 4], "pixelsPerUnit": 53.33},
    "stone":  {"texture": "atlas/page0.png", "rect": [8, 24, 24, 8]},
    "lost":   {"texture": "atlas/missing.png", "rect": [0, 0, 4, 4]},
    "outside":{"texture": "atlas/page0.png", "rect": [20, 20, 16, 16]}
  })",
                                             lookup, "island/sprites.json");
  // "lost" has no texture, and "outside" would end at 20 + 16 = 36 in a picture 32 wide. Both are
  // left out, and the other two still load.
  EXPECT_EQ(sheet.Size(), 2u);
  EXPECT_EQ(lookups, 2) << "each texture entry is looked up once";
  auto portal = sheet.Find("portal");
  ASSERT_TRUE(portal);
  EXPECT_EQ(portal->texture, atlas);
  EXPECT_EQ(portal->pivot, glm::vec2(0.5f, 0));
  EXPECT_EQ(portal->border, glm::vec4(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(portal->Size().x, 16 / 53.33f);
  // The rect [8, 24, 24, 8] in a 32 by 32 picture gives u0 = 8 / 32 and v0 = 24 / 32. It ends at
  // 32 / 32 = 1, so touching the edge is still inside.
  auto uv = sheet.Find("stone")->Uv();
  EXPECT_FLOAT_EQ(uv.u0, 0.25f);
  EXPECT_FLOAT_EQ(uv.v0, 0.75f);
  EXPECT_FLOAT_EQ(uv.v1, 1.0f);
  // The entry gives no pixelsPerUnit, so it gets the default.
  EXPECT_EQ(sheet.Find("stone")->pixelsPerUnit, 100);
  EXPECT_TRUE(log.Contains("atlas/missing.png", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("outside", engine::LogLevel::Error));

  log.Clear();
  // Text that can't be parsed gives an empty sheet, and the error names the sheet itself.
  EXPECT_EQ(engine::SpriteSheet::FromJson("{not json", lookup, "home/sprites.json").Size(), 0u);
  EXPECT_TRUE(log.Contains("home/sprites.json", engine::LogLevel::Error));
}

}  // namespace

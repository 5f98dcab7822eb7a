/*
 * Writes small PNG files with libpng in several colour types and depths, then checks what the
 * engine decodes from them. Pixels makes the source, Write encodes it as a Kind, and Expected
 * works out the premultiplied result that DecodeFile must match byte for byte. ReadPngRows is also
 * called directly, to show which files it takes row by row and which it refuses with an error.
 */
#include "engine/graphics/png_decoder.h"
#include "engine/graphics/texture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace {

// A small picture of every kind of PNG file: the same straight RGBA pixels, written in the
// colour type, depth and interlacing given.
struct Kind {
  const char* name;
  int colorType;
  int depth;
  bool interlaced;
};

// The write callback of libpng, called repeatedly with pieces of the file. The io pointer is the
// vector handed to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Writes `rgba` (straight alpha, 8 bits) in the file's own form: grey kinds take the red channel,
// kinds without alpha drop it, 16-bit kinds repeat each byte, the palette kind lists every colour.
std::vector<uint8_t> Write(const Kind& kind, int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // When libpng meets an error it jumps back to this point instead of returning, so the structs
  // are freed here and the caller gets an empty file to check for.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.depth,
               kind.colorType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      auto& row = rows[static_cast<size_t>(y)];
      // Writing the byte twice makes the 16-bit sample v * 257, which spans the full range: 255
      // becomes 65535 and 128 becomes 32896. Reducing it to 8 bits gives v back, so these kinds
      // can share the expected pixels of the 8-bit ones.
      auto put = [&](uint8_t v) {
        row.push_back(v);
        if (kind.depth == 16) row.push_back(v);
      };
      switch (kind.colorType) {
        case PNG_COLOR_TYPE_RGB: put(p[0]), put(p[1]), put(p[2]); break;
        case PNG_COLOR_TYPE_RGBA: put(p[0]), put(p[1]), put(p[2]), put(p[3]); break;
        case PNG_COLOR_TYPE_GRAY: put(p[0]); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: put(p[0]), put(p[3]); break;
        case PNG_COLOR_TYPE_PALETTE:
          // The index is the palette's size before this pixel's entry is added, so each pixel owns
          // an entry and equal colours are not merged. An index is one byte, which limits a
          // palette picture to 256 pixels; 5 x 3 uses 15.
          row.push_back(static_cast<uint8_t>(palette.size()));
          palette.push_back({p[0], p[1], p[2]});
          alphas.push_back(p[3]);
          break;
      }
    }
  }
  // Both chunks must be set before png_write_info writes the header. A palette entry holds no
  // alpha, so that goes in tRNS, in the same order.
  if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_write_info(png, info);
  // Pointers are taken only once all rows are filled, since a growing row may move its bytes.
  // png_write_image goes through the Adam7 passes itself when the file is interlaced.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// What the game keeps of those pixels as the file holds them: premultiplied, grey kinds grey,
// kinds without alpha opaque.
std::vector<uint8_t> Expected(const Kind& kind, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out(rgba.size());
  const bool grey = kind.colorType == PNG_COLOR_TYPE_GRAY || kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
  // The palette type has no alpha bit in its colour type, but Write gives it alphas through tRNS,
  // so it is named apart.
  const bool alpha = kind.colorType & PNG_COLOR_MASK_ALPHA || kind.colorType == PNG_COLOR_TYPE_PALETTE;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned a = alpha ? rgba[i + 3] : 255;
    // Adding 127 before dividing rounds to the nearest value. The second texel has red 187 and
    // alpha 128: 23936 / 255 is 93.87, which gives 94 where plain division would give 93.
    for (int c = 0; c < 3; ++c)
      out[i + c] = static_cast<uint8_t>(((grey ? rgba[i] : rgba[i + c]) * a + 127) / 255);
    out[i + 3] = static_cast<uint8_t>(a);
  }
  return out;
}

// Five by three texels with every channel different, some half and some wholly transparent.
std::vector<uint8_t> Pixels(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) {
    // With 15 texels every channel stays in range, red falling from 200 to 18. Larger pictures
    // wrap modulo 256, which is harmless because Expected works from the same stored bytes.
    rgba.push_back(static_cast<uint8_t>(200 - 13 * i));
    rgba.push_back(static_cast<uint8_t>(40 + 11 * i));
    rgba.push_back(static_cast<uint8_t>(90 + 7 * i));
    rgba.push_back(static_cast<uint8_t>(i % 4 == 0 ? 255 : i % 4 == 1 ? 128 : i % 4 == 2 ? 0 : 30));
  }
  return rgba;
}

// The order matters: the later tests pick the plain RGBA kind as entry 0 and the interlaced one as
// entry 7.
const Kind kKinds[] = {
    {"rgba", PNG_COLOR_TYPE_RGBA, 8, false},       {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false},       {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, false}, {"rgba-16", PNG_COLOR_TYPE_RGBA, 16, false},
    {"rgb-16", PNG_COLOR_TYPE_RGB, 16, false},     {"interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
};

TEST(PngDecoding, EveryKindOfFileGivesTheSamePremultipliedPixels) {
  const int width = 5, height = 3;
  const auto rgba = Pixels(width, height);
  for (const Kind& kind : kKinds) {
    const auto file = Write(kind, width, height, rgba);
    ASSERT_FALSE(file.empty()) << kind.name;
    int w = 0, h = 0;
    std::string error;
    const auto pixels = engine::Texture::DecodeFile(file, w, h, error);
    ASSERT_TRUE(pixels) << kind.name << ": " << error;
    EXPECT_EQ(w, width) << kind.name;
    EXPECT_EQ(h, height) << kind.name;
    EXPECT_EQ(*pixels, Expected(kind, rgba)) << kind.name;
    // Only an interlaced file leaves the row reader for the whole-picture decoder.
    int rows = 0;
    EXPECT_EQ(engine::ReadPngRows(
                  file, error, [](int, int) {}, [&](uint8_t*) { ++rows; }),
              !kind.interlaced)
        << kind.name << ": " << error;
    EXPECT_EQ(rows, kind.interlaced ? 0 : height) << kind.name;
  }
}

TEST(PngDecoding, APictureDecodedSmallerIsTheWholeOneReduced) {
  // Sides that do not divide by the block leave short blocks at the right and bottom.
  const int width = 13, height = 7;
  const auto rgba = Pixels(width, height);
  // One kind the row reader takes and one it leaves to the whole-picture decoder, so both ways to
  // a smaller picture must agree with ReducePixels.
  for (const Kind& kind : {kKinds[0], kKinds[7]}) {
    const auto file = Write(kind, width, height, rgba);
    const auto whole = Expected(kind, rgba);
    // Three halvings make blocks of 8 texels: a width of 13 is one block and 5 over, and a height
    // of 7 is less than one block.
    for (int levels = 1; levels <= 3; ++levels) {
      int w = 0, h = 0, reducedWidth = 0, reducedHeight = 0;
      std::string error;
      const auto pixels = engine::Texture::DecodeFile(file, w, h, error, levels);
      ASSERT_TRUE(pixels) << kind.name << ": " << error;
      EXPECT_EQ(w, width) << "the size given is the picture's own";
      // This call also fills reducedWidth and reducedHeight, which the checks below compare with
      // ReducedSide.
      EXPECT_EQ(*pixels,
                engine::ReducePixels(whole.data(), width, height, levels, reducedWidth, reducedHeight))
          << kind.name << " at " << levels << " halvings";
      EXPECT_EQ(reducedWidth, engine::ReducedSide(width, levels));
      EXPECT_EQ(reducedHeight, engine::ReducedSide(height, levels));
    }
  }
}

TEST(PngDecoding, TheRowReaderRefusesWhatItCannotRead) {
  const auto rgba = Pixels(5, 3);
  const auto good = Write(kKinds[0], 5, 3, rgba);
  // Half the file keeps the signature whole but ends before the picture does.
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{"interlaced", Write(kKinds[7], 5, 3, rgba)}, Case{"cut", cut},
                        Case{"not a PNG", std::vector<uint8_t>(64, 0x5a)}, Case{"empty", {}}}) {
    std::string error;
    int rows = 0;
    EXPECT_FALSE(engine::ReadPngRows(c.bytes, error, [](int, int) {}, [&](uint8_t*) { ++rows; })) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The intact file goes through the same calls, so the refusals above come from the files and not
  // from how the reader is used.
  std::string error;
  int rows = 0, seenWidth = 0;
  EXPECT_TRUE(
      engine::ReadPngRows(good, error, [&](int w, int) { seenWidth = w; }, [&](uint8_t*) { ++rows; }));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(seenWidth, 5);
}

}  // namespace

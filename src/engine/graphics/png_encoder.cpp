#include "engine/graphics/png_encoder.h"

#include "engine/core/log.h"
#include "engine/graphics/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <functional>
#include <vector>

namespace engine {
namespace {

void AppendTo(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

void LogPngError(png_structp png, png_const_charp message) {
  Log::Errorf("a picture could not be encoded as PNG: {}", message);
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Asked for row `y` of the picture, gives its straight-alpha RGBA bytes: either its own or
// `scratch` (one row long) filled.
using RowSource = std::function<const uint8_t*(int y, uint8_t* scratch)>;

// The rows given one by one, compressed as they come: beside the source only one row and the
// compressor's own state are held, and the bytes made so far.
std::string WriteRows(int width, int height, const RowSource& row) {
  std::string out;
  std::vector<uint8_t> scratch(static_cast<size_t>(width) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LogPngError, IgnorePngWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendTo, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y, scratch.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {};
  const size_t stride = static_cast<size_t>(width) * 4;
  return WriteRows(width, height,
                   [&](int y, uint8_t*) { return rgba.data() + static_cast<size_t>(y) * stride; });
}

std::string EncodeSpritePng(const Sprite& sprite) {
  const Texture* texture = sprite.texture.get();
  if (!texture) return {};
  const int x = static_cast<int>(std::lround(sprite.x)), y = static_cast<int>(std::lround(sprite.y));
  const int width = static_cast<int>(std::lround(sprite.width)),
            height = static_cast<int>(std::lround(sprite.height));
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->Width() ||
      y + height > texture->Height())
    return {};
  const auto& source = texture->Pixels();
  if (source.size() != static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4)
    return {};  // a picture whose file no longer decodes
  return WriteRows(width, height, [&](int row, uint8_t* scratch) {
    const uint8_t* p = &source[(static_cast<size_t>(y + row) * static_cast<size_t>(texture->Width()) +
                                static_cast<size_t>(x)) *
                               4];
    for (uint8_t* q = scratch; q != scratch + static_cast<ptrdiff_t>(width) * 4; p += 4, q += 4) {
      // The texture keeps premultiplied colour; a picture file keeps it straight.
      const unsigned alpha = p[3];
      for (int c = 0; c < 3; ++c)
        q[c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255u + alpha / 2) / alpha));
      q[3] = p[3];
    }
    return static_cast<const uint8_t*>(scratch);
  });
}

}  // namespace engine

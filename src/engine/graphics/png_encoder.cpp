#include "engine/graphics/png_encoder.h"

#include "engine/core/log.h"
#include "engine/graphics/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A growing memory stream for SDL_image's writer, which knows only SDL's streams.
struct GrowingBuffer {
  std::string bytes;
  size_t at = 0;
};

size_t WriteInto(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto& buffer = *static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
  const size_t length = size * count;
  if (buffer.at + length > buffer.bytes.size()) buffer.bytes.resize(buffer.at + length);
  std::copy_n(static_cast<const char*>(data), length,
              buffer.bytes.begin() + static_cast<ptrdiff_t>(buffer.at));
  buffer.at += length;
  return count;
}

Sint64 SeekIn(SDL_RWops* stream, Sint64 offset, int whence) {
  auto& buffer = *static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer.at)
                                        : static_cast<Sint64>(buffer.bytes.size());
  if (base + offset < 0) return -1;
  buffer.at = static_cast<size_t>(base + offset);
  return base + offset;
}

Sint64 SizeOf(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<GrowingBuffer*>(stream->hidden.unknown.data1)->bytes.size());
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {};
  // SDL only reads the pixels here; its surface type is not const.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  GrowingBuffer buffer;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    SDL_FreeSurface(surface);
    return {};
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &buffer;
  stream->write = WriteInto;
  stream->seek = SeekIn;
  stream->size = SizeOf;
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  const bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
  SDL_FreeSurface(surface);
  if (!ok) {
    Log::Errorf("a picture could not be encoded as PNG: {}", IMG_GetError());
    return {};
  }
  return std::move(buffer.bytes);
}

std::vector<uint8_t> CopySpritePixels(const Sprite& sprite) {
  const Texture* texture = sprite.texture.get();
  if (!texture) return {};
  const int x = static_cast<int>(std::lround(sprite.x)), y = static_cast<int>(std::lround(sprite.y));
  const int width = static_cast<int>(std::lround(sprite.width)),
            height = static_cast<int>(std::lround(sprite.height));
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->Width() ||
      y + height > texture->Height())
    return {};
  const auto& source = texture->Pixels();
  std::vector<uint8_t> copy(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int row = 0; row < height; ++row) {
    const size_t from =
        (static_cast<size_t>(y + row) * static_cast<size_t>(texture->Width()) + static_cast<size_t>(x)) * 4;
    const size_t to = static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
    for (int column = 0; column < width * 4; column += 4) {
      const uint8_t* p = &source[from + static_cast<size_t>(column)];
      uint8_t* q = &copy[to + static_cast<size_t>(column)];
      // The texture keeps premultiplied colour; a picture file keeps it straight.
      const unsigned alpha = p[3];
      for (int c = 0; c < 3; ++c)
        q[c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255u + alpha / 2) / alpha));
      q[3] = p[3];
    }
  }
  return copy;
}

}  // namespace engine

// Pictures as the baker handles them: straight (not premultiplied) RGBA, so that the colour bled
// under transparent pixels survives until the PNG is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  uint8_t* At(int x, int y) {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

// Gives every fully transparent pixel the colour of the nearest pixel that has any alpha, and
// leaves its alpha at 0: filtered scaling then blends towards the shape's own colour, not black.
void Bleed(Image& image);

// Copies `source` into `target` at (x, y) and repeats its edge pixels `extrude` pixels outwards,
// so that a filtered sample at the edge of an atlas sprite never reaches its neighbour.
void Blit(Image& target, const Image& source, int x, int y, int extrude);

std::string EncodePng(const Image& image);
std::string EncodeJpeg(const Image& image, int quality);                    // alpha is dropped
Image DecodePng(std::string_view bytes, const std::string& nameForErrors);  // throws BakeError

// Width and height from a PNG or JPEG header; false for anything else.
bool PictureSize(std::string_view bytes, int& width, int& height);

}  // namespace bake

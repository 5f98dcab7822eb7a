/*
 * Prepares RGBA pictures for atlases and converts them to and from PNG and JPEG, wholly in memory.
 * Bleed fills in colour under transparent pixels, and Blit copies a picture with its edges
 * repeated. The codecs work on strings in place of files: PngWrite appends to the output and
 * PngRead moves a cursor through the input. PictureSize stands apart and reads header bytes alone,
 * so no pixels are decoded to learn a size.
 */
#include "bake_image.h"

#include "bake_problem.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <deque>

namespace bake {

// `reached` marks pixels that already have their colour, and the frontier starts with the painted
// ones. Steps go to all eight neighbours, so a diagonal counts as one step and distance is the
// larger of the two offsets. A picture with nothing painted stays as it is, since the frontier
// starts empty.
void Bleed(Image& image) {
  const int w = image.width;
  const int h = image.height;
  std::vector<uint8_t> reached(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::deque<int> frontier;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (image.At(x, y)[3] > 0) {
        reached[static_cast<size_t>(y * w + x)] = 1;
        frontier.push_back(y * w + x);
      }
    }
  }
  // Breadth first from every painted pixel at once: each transparent pixel takes its colour
  // from the painted pixel nearest to it.
  while (!frontier.empty()) {
    int at = frontier.front();
    frontier.pop_front();
    int x = at % w, y = at / w;
    const uint8_t* from = image.At(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        auto& seen = reached[static_cast<size_t>(ny * w + nx)];
        if (seen) continue;
        seen = 1;
        uint8_t* to = image.At(nx, ny);
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        frontier.push_back(ny * w + nx);
      }
    }
  }
}

void Blit(Image& target, const Image& source, int x, int y, int extrude) {
  for (int sy = -extrude; sy < source.height + extrude; ++sy) {
    int ty = y + sy;
    if (ty < 0 || ty >= target.height) continue;
    // Clamps to the nearest source row: with height 4 and extrude 2, sy runs from -2 to 5 and
    // reads rows 0 0 0 1 2 3 3 3.
    int cy = sy < 0 ? 0 : (sy >= source.height ? source.height - 1 : sy);
    for (int sx = -extrude; sx < source.width + extrude; ++sx) {
      int tx = x + sx;
      if (tx < 0 || tx >= target.width) continue;
      int cx = sx < 0 ? 0 : (sx >= source.width ? source.width - 1 : sx);
      std::memcpy(target.At(tx, ty), source.At(cx, cy), 4);
    }
  }
}

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void PngFlush(png_structp) {}

struct PngReader {
  std::string_view bytes;
  size_t at = 0;
};

void PngRead(png_structp png, png_bytep data, png_size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in DecodePng, so the copy below never
  // runs past the input.
  if (reader->at + length > reader->bytes.size()) png_error(png, "the file ends early");
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
}

}  // namespace

std::string EncodePng(const Image& image) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so both structs are freed before the exception
  // leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw BakeError("", 0, "a picture could not be encoded as PNG");
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Image DecodePng(std::string_view bytes, const std::string& nameForErrors) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngReader reader{bytes};
  Image image;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw BakeError(nameForErrors, 0, "is not a readable PNG");
  }
  png_set_read_fn(png, &reader, PngRead);
  png_read_info(png, info);
  // Whatever the stored form, read 8-bit RGBA.
  png_set_expand(png);
  // 16-bit samples are cut to 8, grey is copied to three channels, and a picture without alpha
  // gets 0xff. Together with the expansion this gives four bytes a pixel, which the rows below
  // rely on.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  image = Image(static_cast<int>(png_get_image_width(png, info)),
                static_cast<int>(png_get_image_height(png, info)));
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.At(0, y);
  // The picture is read in one call because an interlaced PNG fills its rows over several passes,
  // so all row pointers must be ready.
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

std::string EncodeJpeg(const Image& image, int quality) {
  jpeg_compress_struct jpeg;
  jpeg_error_mgr errors;
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&jpeg, &buffer, &size);
  jpeg.image_width = static_cast<JDIMENSION>(image.width);
  jpeg.image_height = static_cast<JDIMENSION>(image.height);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, quality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  while (jpeg.next_scanline < jpeg.image_height) {
    const uint8_t* from = image.At(0, static_cast<int>(jpeg.next_scanline));
    for (int x = 0; x < image.width; ++x) std::memcpy(&row[static_cast<size_t>(x) * 3], from + x * 4, 3);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  jpeg_finish_compress(&jpeg);
  // Buffer and size are final once jpeg_finish_compress has run. Destroying the compressor does
  // not release the buffer, so it is freed separately.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&jpeg);
  free(buffer);  // NOLINT: allocated by libjpeg
  return out;
}

bool PictureSize(std::string_view bytes, int& width, int& height) {
  auto u8 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])); };
  // The 24 bytes are the signature (8), the length and type of IHDR (4 + 4), then width and
  // height, big-endian.
  if (bytes.size() >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") {
    width = static_cast<int>(u8(16) << 24 | u8(17) << 16 | u8(18) << 8 | u8(19));
    height = static_cast<int>(u8(20) << 24 | u8(21) << 16 | u8(22) << 8 | u8(23));
    return true;
  }
  if (bytes.size() >= 4 && u8(0) == 0xff && u8(1) == 0xd8) {
    // Walk the markers to the first start of frame.
    size_t at = 2;
    while (at + 9 < bytes.size()) {
      if (u8(at) != 0xff) return false;
      unsigned marker = u8(at + 1);
      unsigned length = u8(at + 2) << 8 | u8(at + 3);
      // 0xc4, 0xc8 and 0xcc lie in the range but start no frame: Huffman tables, a reserved code
      // and arithmetic coding conditions.
      bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (frame) {
        height = static_cast<int>(u8(at + 5) << 8 | u8(at + 6));
        width = static_cast<int>(u8(at + 7) << 8 | u8(at + 8));
        return true;
      }
      // The length counts its own two bytes but not the marker's two, so a segment of length 16 at
      // 2 leads on to 20.
      at += 2 + length;
    }
  }
  return false;
}

}  // namespace bake

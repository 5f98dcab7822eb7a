/*
 * Decodes a PNG held in memory through libpng, using one row buffer for the whole picture.
 * ReadPngRows checks the signature and owns the libpng structs, the read position and the buffer,
 * while ReadAll sets the conversions and loops over the rows. libpng pulls its input through
 * ReadFrom, and its errors leave through KeepError, which jumps back into ReadAll.
 */
#include "engine/graphics/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct Source {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

void ReadFrom(png_structp png, png_bytep out, png_size_t length) {
  auto& source = *static_cast<Source*>(png_get_io_ptr(png));
  // `at` never passes the size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below stays in bounds.
  if (length > source.bytes.size() - source.at) png_error(png, "the file ends early");
  std::memcpy(out, source.bytes.data() + source.at, length);
  source.at += length;
}

void KeepError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // libpng requires that an error handler never returns; this lands at the setjmp in ReadAll,
  // which then gives false.
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Everything that outlives a jump out of the reader is owned by the caller: this frame holds only
// plain values, so a jump skips no destructor.
bool ReadAll(png_structp png, png_infop info, Source& source, std::vector<uint8_t>& buffer,
             std::string& error, const std::function<void(int, int)>& start,
             const std::function<void(uint8_t*)>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadFrom);
  png_read_info(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    error = "is interlaced";
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Only pictures still without alpha after the expansion gain this opaque byte.
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  // Makes the row size below count the converted form: 100 pixels give 400 bytes.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    error = "has rows of an unexpected form";
    return false;
  }
  buffer.resize(static_cast<size_t>(width) * 4);
  start(static_cast<int>(width), static_cast<int>(height));
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, buffer.data(), nullptr);
    row(buffer.data());
  }
  return true;
}

}  // namespace

bool ReadPngRows(std::span<const uint8_t> bytes, std::string& error,
                 const std::function<void(int width, int height)>& start,
                 const std::function<void(uint8_t* row)>& row) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = "is no PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, KeepError, IgnoreWarning);
  if (!png) {
    error = "could not be read: out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  Source source{bytes};
  std::vector<uint8_t> buffer;
  const bool read = info && ReadAll(png, info, source, buffer, error, start, row);
  if (!info) error = "could not be read: out of memory";
  // Reached after failures too, since ReadAll turns a jump into a plain return.
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read;
}

}  // namespace engine

#include "engine/graphics/texture.h"

#include "engine/core/log.h"
#include "engine/graphics/render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // the JPEG library's header uses FILE
#include <cstring>
#include <optional>
#include <utility>

namespace engine {

namespace {

std::optional<std::pair<int, int>> PngSize(std::span<const uint8_t> bytes);
std::optional<std::pair<int, int>> JpegSize(std::span<const uint8_t> bytes);

void PremultiplyInto(const uint8_t* rgba, size_t pixelCount, uint8_t* out) {
  for (size_t i = 0; i < pixelCount; ++i) {
    const uint8_t* p = rgba + 4 * i;
    unsigned a = p[3];
    // Rounded division by 255.
    auto mul = [a](unsigned c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    out[4 * i] = mul(p[0]);
    out[4 * i + 1] = mul(p[1]);
    out[4 * i + 2] = mul(p[2]);
    out[4 * i + 3] = static_cast<uint8_t>(a);
  }
}

std::vector<uint8_t> Premultiply(const uint8_t* rgba, size_t pixelCount) {
  std::vector<uint8_t> out(pixelCount * 4);
  PremultiplyInto(rgba, pixelCount, out.data());
  return out;
}

void EnsureImageLoaders() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)done;
}

// Rows of premultiplied pixels at a picture's own size in, bands of rows of the picture with each
// side halved `levels` times out (every texel the mean of its block, blocks at the right and bottom
// edges cut short), kStripRows rows at a time: a picture is never held whole on its way to where
// it goes.
class StripWriter {
 public:
  static constexpr int kStripRows = 32;
  StripWriter(int width, int height, int levels, const Texture::StripSink& sink)
      : width_(width),
        height_(height),
        block_(1 << levels),
        outWidth_(ReducedSide(width, levels)),
        outHeight_(ReducedSide(height, levels)),
        sink_(sink) {
    strip_.resize(static_cast<size_t>(outWidth_) * std::min(kStripRows, outHeight_) * 4);
    if (block_ > 1) sums_.assign(static_cast<size_t>(outWidth_) * 4, 0u);
  }
  // The next row of the picture at its own size, `width * 4` bytes.
  void Row(const uint8_t* row) {
    const size_t bytes = static_cast<size_t>(outWidth_) * 4;
    if (block_ == 1) {
      std::memcpy(strip_.data() + static_cast<size_t>(outY_ - stripY_) * bytes, row, bytes);
      ++y_;
      Emitted();
      return;
    }
    for (int x = 0; x < width_; ++x) {
      uint32_t* sum = sums_.data() + static_cast<size_t>(x / block_) * 4;
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      sum[3] += p[3];
    }
    ++y_;
    const int y0 = outY_ * block_;
    if (y_ < std::min(height_, y0 + block_)) return;
    uint8_t* out = strip_.data() + static_cast<size_t>(outY_ - stripY_) * bytes;
    for (int ox = 0; ox < outWidth_; ++ox) {
      const uint32_t count =
          static_cast<uint32_t>((std::min(width_, (ox + 1) * block_) - ox * block_) * (y_ - y0));
      for (int c = 0; c < 4; ++c)
        out[ox * 4 + c] = static_cast<uint8_t>((sums_[static_cast<size_t>(ox) * 4 + c] + count / 2) / count);
    }
    std::fill(sums_.begin(), sums_.end(), 0u);
    Emitted();
  }
  bool Done() const { return y_ == height_; }

 private:
  // An output row is written: the strip goes once full, or once it holds the last row.
  void Emitted() {
    ++outY_;
    if (outY_ - stripY_ == kStripRows || outY_ == outHeight_) {
      sink_(stripY_, outY_ - stripY_, strip_.data());
      stripY_ = outY_;
    }
  }

  int width_, height_, block_, outWidth_, outHeight_;
  const Texture::StripSink& sink_;
  std::vector<uint8_t> strip_;
  std::vector<uint32_t> sums_;
  int y_ = 0, outY_ = 0, stripY_ = 0;
};

// A PNG file read from memory; libpng's errors end the reading with their message.
struct PngSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  std::string error;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < length) png_error(png, "the file is cut short");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
  static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

enum class Read { Done, Failed, NotHere };

// A non-interlaced PNG a row at a time, as RGBA with 8 bits a channel (grey, palettes, missing alpha
// and 16 bits expanded or cut as the picture library does), premultiplied. Interlaced files are
// NotHere: their rows come whole only at the last pass.
Read ReadPng(std::span<const uint8_t> bytes, int& width, int& height, std::string& error, int levels,
             const Texture::StripSink& sink) {
  PngSource source{bytes, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFailed, PngWarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "could not be read: out of memory";
    return Read::Failed;
  }
  std::vector<uint8_t> row;
  std::optional<StripWriter> writer;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "could not be read: " + source.error;
    return Read::Failed;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (interlace != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Read::NotHere;
  }
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row layout");
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  row.resize(static_cast<size_t>(w) * 4);
  writer.emplace(width, height, levels, sink);
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    PremultiplyInto(row.data(), w, row.data());
    writer->Row(row.data());
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return Read::Done;
}

// A JPEG file read from memory; the library's errors end the reading with their message.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string message;
};

[[noreturn]] void JpegFailed(j_common_ptr jpeg) {
  auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
  char text[JMSG_LENGTH_MAX] = {};
  (*jpeg->err->format_message)(jpeg, text);
  errors->message = text;
  std::longjmp(errors->jump, 1);
}

void JpegWarned(j_common_ptr, int) {}

// A JPEG of colour or grey a band of scanlines at a time, as opaque RGBA. Other colour spaces
// (CMYK) are NotHere.
Read ReadJpeg(std::span<const uint8_t> bytes, int& width, int& height, std::string& error, int levels,
              const Texture::StripSink& sink) {
  jpeg_decompress_struct jpeg{};
  JpegErrors errors{};
  jpeg.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFailed;
  errors.manager.emit_message = JpegWarned;
  std::vector<uint8_t> row;
  std::optional<StripWriter> writer;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&jpeg);
    error = "could not be read: " + errors.message;
    return Read::Failed;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&jpeg, TRUE);
  if (jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&jpeg);
    return Read::NotHere;
  }
  jpeg.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&jpeg);
  width = static_cast<int>(jpeg.output_width);
  height = static_cast<int>(jpeg.output_height);
  row.resize(static_cast<size_t>(width) * 4);
  writer.emplace(width, height, levels, sink);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&jpeg, rows, 1);
    writer->Row(row.data());  // opaque: premultiplied as it is
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return Read::Done;
}

// Any other file the picture library reads: decoded whole in its own form (three bytes a pixel
// for a JPEG), then converted a row at a time.
bool ReadWithLibrary(std::span<const uint8_t> bytes, int& width, int& height, std::string& error, int levels,
                     const Texture::StripSink& sink) {
  SDL_Surface* decoded = nullptr;
  if (!bytes.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  }
  if (!decoded) {
    error = std::string("could not be read: ") + (bytes.empty() ? "no bytes" : IMG_GetError());
    return false;
  }
  if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
    // Rows of palette indices do not convert on their own.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    decoded = rgba;
    if (!decoded) {
      error = std::string("could not be converted: ") + SDL_GetError();
      return false;
    }
  }
  SDL_LockSurface(decoded);
  width = decoded->w;
  height = decoded->h;
  const Uint32 format = decoded->format->format;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  bool converted = true;
  {
    StripWriter writer(width, height, levels, sink);
    for (int y = 0; y < height && converted; ++y) {
      const auto* at = static_cast<const uint8_t*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
      if (format == SDL_PIXELFORMAT_RGBA32) {
        PremultiplyInto(at, static_cast<size_t>(width), row.data());
      } else if (SDL_ConvertPixels(width, 1, format, at, decoded->pitch, SDL_PIXELFORMAT_RGBA32, row.data(),
                                   width * 4) == 0) {
        PremultiplyInto(row.data(), static_cast<size_t>(width), row.data());
      } else {
        error = std::string("could not be converted: ") + SDL_GetError();
        converted = false;
        break;
      }
      writer.Row(row.data());
    }
  }
  SDL_UnlockSurface(decoded);
  SDL_FreeSurface(decoded);
  return converted;
}

// Premultiplied RGBA pixels of PNG or JPEG bytes, each side halved `levels` times, handed on in
// bands of rows; false, with the reason in `error`, when they cannot be read. Safe on any thread
// once the loaders are set up. A PNG is read a row at a time, so that however large it is, it is
// held only where its rows go, and so is a JPEG, a band of scanlines at a time.
bool DecodeStripsQuietly(std::span<const uint8_t> bytes, int& width, int& height, std::string& error,
                         int levels, const Texture::StripSink& sink) {
  if (PngSize(bytes)) {
    const Read read = ReadPng(bytes, width, height, error, levels, sink);
    if (read != Read::NotHere) return read == Read::Done;
  } else if (JpegSize(bytes)) {
    const Read read = ReadJpeg(bytes, width, height, error, levels, sink);
    if (read != Read::NotHere) return read == Read::Done;
  }
  return ReadWithLibrary(bytes, width, height, error, levels, sink);
}

// The same gathered into one block of pixels.
std::optional<std::vector<uint8_t>> DecodeQuietly(std::span<const uint8_t> bytes, int& width, int& height,
                                                  std::string& error, int levels = 0) {
  std::vector<uint8_t> pixels;
  int outWidth = 0;
  const bool read =
      DecodeStripsQuietly(bytes, width, height, error, levels, [&](int y, int rows, const uint8_t* strip) {
        if (pixels.empty()) {
          outWidth = ReducedSide(width, levels);
          pixels.resize(static_cast<size_t>(outWidth) * ReducedSide(height, levels) * 4);
        }
        const size_t row = static_cast<size_t>(outWidth) * 4;
        std::memcpy(pixels.data() + static_cast<size_t>(y) * row, strip, row * static_cast<size_t>(rows));
      });
  if (!read) return std::nullopt;
  return pixels;
}

// The same with the error logged, naming the picture.
std::optional<std::vector<uint8_t>> Decode(std::string_view name, std::span<const uint8_t> bytes, int& width,
                                           int& height) {
  EnsureImageLoaders();
  std::string error;
  auto pixels = DecodeQuietly(bytes, width, height, error);
  if (!pixels) Log::Errorf("picture {} {}", name, error);
  return pixels;
}

// Big-endian unsigned integers of a file header.
uint32_t Read32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Read16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// The size of a whole PNG file: its header chunk, and chunks that run to the end chunk without
// leaving the bytes. None for anything else, a cut file among them.
std::optional<std::pair<int, int>> PngSize(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  const uint8_t* header = bytes.data() + 8;
  if (Read32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) return std::nullopt;
  const uint32_t width = Read32(header + 8), height = Read32(header + 12);
  if (width == 0 || height == 0 || width > (1u << 15) || height > (1u << 15)) return std::nullopt;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint64_t length = Read32(bytes.data() + at);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
      return std::pair{static_cast<int>(width), static_cast<int>(height)};
    at += 12 + length;
  }
  return std::nullopt;
}

// The size of a whole baseline or progressive JPEG file: its frame header, and the end marker
// as its last two bytes.
std::optional<std::pair<int, int>> JpegSize(std::span<const uint8_t> bytes) {
  const size_t n = bytes.size();
  if (n < 4 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[n - 2] != 0xff || bytes[n - 1] != 0xd9)
    return std::nullopt;
  for (size_t at = 2; at + 4 <= n;) {
    if (bytes[at] != 0xff) return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = Read16(bytes.data() + at + 2);
    if (length < 2 || at + 2 + length > n) return std::nullopt;
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (length < 7) return std::nullopt;
      const int height = static_cast<int>(Read16(bytes.data() + at + 5));
      const int width = static_cast<int>(Read16(bytes.data() + at + 7));
      if (width == 0 || height == 0) return std::nullopt;
      return std::pair{width, height};
    }
    if (marker == 0xda) return std::nullopt;  // scan data before any frame header
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> ReducePixels(const uint8_t* pixels, int width, int height, int levels, int& outWidth,
                                  int& outHeight) {
  outWidth = ReducedSide(width, levels);
  outHeight = ReducedSide(height, levels);
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  const size_t row = static_cast<size_t>(outWidth) * 4;
  const Texture::StripSink into = [&](int y, int rows, const uint8_t* strip) {
    std::memcpy(out.data() + static_cast<size_t>(y) * row, strip, row * static_cast<size_t>(rows));
  };
  StripWriter writer(width, height, levels, into);
  for (int y = 0; y < height; ++y)
    writer.Row(pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  return out;
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> premultiplied)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(premultiplied)) {}

Texture::~Texture() { RenderDevice::Forget(*this); }

TextureRef Texture::FromBytes(std::string_view name, std::span<const uint8_t> bytes, FileReader readAgain) {
  if (!readAgain || !(PngSize(bytes) || JpegSize(bytes))) return FromBytes(name, bytes);
  TextureRef texture = FromBytes(name, bytes);
  if (texture) {
    texture->readAgain_ = std::move(readAgain);
    std::vector<uint8_t>().swap(texture->encoded_);
  }
  return texture;
}

TextureRef Texture::FromBytes(std::string_view name, std::span<const uint8_t> bytes) {
  // A whole PNG or JPEG file is decoded only when its pixels are first needed: most pictures are
  // wanted by the renderer alone, and many are loaded long before they are shown, or never.
  auto size = PngSize(bytes);
  if (!size) size = JpegSize(bytes);
  if (size) {
    TextureRef texture(new Texture(std::string(name), size->first, size->second, {}));
    texture->encoded_.assign(bytes.begin(), bytes.end());
    return texture;
  }
  int width = 0, height = 0;
  auto pixels = Decode(name, bytes, width, height);
  if (!pixels) return nullptr;
  TextureRef texture(new Texture(std::string(name), width, height, std::move(*pixels)));
  texture->encoded_.assign(bytes.begin(), bytes.end());
  return texture;
}

void Texture::DecodeAhead() {
  if (!pixels_.empty() || !Decodable() || ahead_.valid()) return;
  EnsureImageLoaders();
  // The file is read here: a package is read on the main thread only.
  ahead_ = std::async(std::launch::async, [file = FileBytes()] {
    Decoded decoded;
    decoded.pixels = DecodeQuietly(file, decoded.width, decoded.height, decoded.error);
    // A damaged file leaves its error text in this thread's own storage of the picture library,
    // which it frees only for threads it made itself.
    SDL_TLSCleanup();
    return decoded;
  });
}

const std::vector<uint8_t>& Texture::Pixels() const {
  if (ahead_.valid()) {
    Decoded decoded = ahead_.get();
    if (!pixels_.empty()) return pixels_;
    if (!decoded.pixels) {
      Log::Errorf("picture {} {}", name_, decoded.error);
    } else if (decoded.width != width_ || decoded.height != height_) {
      Log::Errorf("picture {} is {} x {} now, not {} x {}", name_, decoded.width, decoded.height, width_,
                  height_);
    } else {
      pixels_ = std::move(*decoded.pixels);
    }
    return pixels_;  // a damaged file is not decoded twice
  }
  if (pixels_.empty() && Rebuildable()) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    Rebuild(pixels_);
  } else if (pixels_.empty() && Decodable()) {
    int width = 0, height = 0;
    const std::vector<uint8_t> file = encoded_.empty() ? readAgain_() : std::vector<uint8_t>();
    auto pixels = Decode(name_, encoded_.empty() ? file : encoded_, width, height);
    // The same bytes give the same size; anything else would not match the renderer's copy.
    if (pixels && width == width_ && height == height_) {
      pixels_ = std::move(*pixels);
    } else if (pixels) {
      Log::Errorf("picture {} is {} x {} now, not {} x {}", name_, width, height, width_, height_);
    }
  }
  return pixels_;
}

std::vector<uint8_t> Texture::FileBytes() const {
  return encoded_.empty() && readAgain_ ? readAgain_() : encoded_;
}

std::optional<std::vector<uint8_t>> Texture::DecodeFile(std::span<const uint8_t> bytes, int& width,
                                                        int& height, std::string& error, int levels) {
  EnsureImageLoaders();
  return DecodeQuietly(bytes, width, height, error, levels);
}

bool Texture::DecodeFileStrips(std::span<const uint8_t> bytes, int& width, int& height, std::string& error,
                               int levels, const StripSink& strip) {
  EnsureImageLoaders();
  return DecodeStripsQuietly(bytes, width, height, error, levels, strip);
}

void Texture::ReleaseDecodablePixels() const {
  if (Decodable() || Rebuildable()) std::vector<uint8_t>().swap(pixels_);
}

TextureRef Texture::FromPixels(std::string_view name, int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Errorf("picture {}: {} bytes do not make {} x {} pixels", name, rgba.size(), width, height);
    return nullptr;
  }
  return TextureRef(new Texture(std::string(name), width, height, Premultiply(rgba.data(), rgba.size() / 4)));
}

const TextureRef& Texture::White() {
  static const TextureRef white = [] {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    return FromPixels("white", 1, 1, pixel);
  }();
  return white;
}

void Texture::SetFilter(Filter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  dirty_ = true;
  undrawnOnly_ = false;
}

const TextureRef& Texture::Grey() const {
  if (!grey_) {
    // On premultiplied pixels luminance is linear, so the grey copy stays premultiplied.
    const std::vector<uint8_t>& pixels = Pixels();
    std::vector<uint8_t> grey(pixels.size());
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
      unsigned l = (pixels[i] * 77u + pixels[i + 1] * 150u + pixels[i + 2] * 29u + 128u) >> 8;
      grey[i] = grey[i + 1] = grey[i + 2] = static_cast<uint8_t>(std::min(l, unsigned{pixels[i + 3]}));
      grey[i + 3] = pixels[i + 3];
    }
    grey_ = TextureRef(new Texture(name_ + " (grey)", width_, height_, std::move(grey)));
    grey_->filter_ = filter_;
  }
  return grey_;
}

void Texture::ReplacePixels(int width, int height, std::vector<uint8_t> premultiplied) {
  if (width != width_ || height != height_) sizeChanged_ = true;
  undrawnOnly_ = false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(premultiplied);
  encoded_.clear();
  readAgain_ = nullptr;
  dirty_ = true;
  grey_.reset();
}

std::vector<uint8_t>& Texture::PixelsForWriting(int width, int height, bool whereUndrawn) {
  const bool sameSize = width == width_ && height == height_;
  undrawnOnly_ = whereUndrawn && sameSize && !sizeChanged_ && (!dirty_ || undrawnOnly_);
  if (!sameSize) sizeChanged_ = true;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<size_t>(width) * height * 4);
  encoded_.clear();
  readAgain_ = nullptr;
  dirty_ = true;
  grey_.reset();
  return pixels_;
}

// ---- dynamic textures ------------------------------------------------------------------------

std::shared_ptr<DynamicTexture> DynamicTexture::Make(std::string_view name,
                                                     std::shared_ptr<const Bitmap> source) {
  auto texture = std::shared_ptr<DynamicTexture>(new DynamicTexture(std::string(name), std::move(source)));
  texture->Refresh();
  return texture;
}

DynamicTexture::DynamicTexture(std::string name, std::shared_ptr<const Bitmap> source)
    : Texture(std::move(name), 0, 0, {}), source_(std::move(source)) {}

void DynamicTexture::SetSource(std::shared_ptr<const Bitmap> source) {
  source_ = std::move(source);
  synced_ = false;
}

bool DynamicTexture::SourceWhole() const {
  const Bitmap& b = *source_;
  size_t count = static_cast<size_t>(std::max(0, b.width)) * std::max(0, b.height);
  return b.pixels.size() >= count * (b.format == Bitmap::Format::Alpha8 ? 1 : 4);
}

void DynamicTexture::Refresh() {
  if (!source_ || (synced_ && source_->version == version_)) return;
  const Bitmap& b = *source_;
  if (!SourceWhole()) {
    Log::Errorf("bitmap {} holds {} bytes, too few for {} x {}", Name(), b.pixels.size(), b.width, b.height);
    synced_ = true;
    version_ = b.version;
    return;
  }
  Rebuild(PixelsForWriting(b.width, b.height, synced_ && b.rewrite == rewrite_));
  version_ = b.version;
  rewrite_ = b.rewrite;
  synced_ = true;
}

bool DynamicTexture::Rebuildable() const {
  // Only the pixels of the version last taken: a bitmap changed since is taken by Refresh, which
  // marks the texture for upload.
  return source_ && synced_ && source_->version == version_ && source_->width == Width() &&
         source_->height == Height() && SourceWhole();
}

void DynamicTexture::Rebuild(std::vector<uint8_t>& out) const {
  const Bitmap& b = *source_;
  size_t count = static_cast<size_t>(std::max(0, b.width)) * std::max(0, b.height);
  if (out.size() < count * 4) return;
  if (b.format == Bitmap::Format::Alpha8) {
    for (size_t i = 0; i < count; ++i) std::memset(&out[4 * i], b.pixels[i], 4);  // white at that coverage
  } else {
    PremultiplyInto(b.pixels.data(), count, out.data());
  }
}

}  // namespace engine

// Pictures for drawing. A texture keeps its pixels on the CPU, premultiplied, and uploads them to
// the display's renderer when first drawn, so that pictures can be loaded before a window exists
// and survive the window being reopened. A picture from a PNG or JPEG file keeps only the file's
// bytes: it is decoded when it is first drawn or its pixels are asked for, and the pixels go again
// once the renderer holds them, so that no picture is held twice over and one loaded but not shown
// costs only its file. The renderer may also let go of its copy of a picture that has not been
// drawn for a while (see RenderDevice); the next drawing decodes it again. A picture from a file
// drawn whole at a fraction of its size is held by the renderer at that size only (halved once or
// more, never below one texel to a pixel), and at its own size again once it is drawn larger.
// Textures are shared: hold them by TextureRef.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

// Premultiplied pixels, rows of `width` from the top, with each side halved `levels` times: every
// texel the mean of the block of texels it covers (blocks at the right and bottom edges may be cut
// short, so a side becomes ReducedSide of it).
std::vector<uint8_t> ReducePixels(const uint8_t* pixels, int width, int height, int levels, int& outWidth,
                                  int& outHeight);
inline int ReducedSide(int side, int levels) { return (side + (1 << levels) - 1) >> levels; }

// A CPU bitmap that changes: the text module's glyph atlas pages are such bitmaps. Whoever
// writes into `pixels` bumps `version`, and the textures drawn from it upload again. A change of
// pixels that may have been drawn from bumps `rewrite` as well; one that only fills room nothing
// was drawn from (a glyph placed on a page, padded) need not, and a frame that drew the bitmap
// before then takes the new pixels into the same copy rather than a new one.
struct Bitmap {
  enum class Format { Alpha8, Rgba8 };  // Rgba8 is straight alpha, bytes R, G, B, A
  Format format = Format::Rgba8;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom, width * (1 or 4) bytes each
  uint64_t version = 0;
  uint64_t rewrite = 0;
};

class Texture {
 public:
  enum class Filter { Linear, Nearest };

  // A picture from PNG or JPEG bytes (or any other format the image library reads, decoded at
  // once). Unknown bytes, or a file cut short, log an error naming the picture and give nullptr;
  // a whole file whose data proves damaged when it is decoded logs the error then and draws
  // nothing.
  static TextureRef FromBytes(std::string_view name, std::span<const uint8_t> bytes);
  // The same for a file that can be read again whenever it is needed (from its package, say):
  // then not even the file's bytes are kept. A file read again that gives nothing, or other
  // bytes, logs an error and draws nothing.
  using FileReader = std::function<std::vector<uint8_t>()>;
  static TextureRef FromBytes(std::string_view name, std::span<const uint8_t> bytes, FileReader readAgain);
  // From straight-alpha RGBA pixels, rows top to bottom; nullptr when the sizes disagree.
  static TextureRef FromPixels(std::string_view name, int width, int height, std::span<const uint8_t> rgba);
  // One white pixel: the texture of untextured shapes.
  static const TextureRef& White();

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Filter GetFilter() const { return filter_; }
  void SetFilter(Filter filter);

  // Premultiplied RGBA, rows top to bottom. For a picture from a file that the renderer already
  // holds they are decoded again here, and let go once the picture is next drawn: read them when
  // needed rather than keeping the reference.
  const std::vector<uint8_t>& Pixels() const;
  // Whether the pixels are held now, rather than only the file's bytes.
  bool HoldsPixels() const { return !pixels_.empty(); }
  // Decodes a picture from a file that is not held yet on a thread of its own, so that the
  // drawing (or read) that first needs its pixels finds them ready, or waits only for the rest of
  // the decoding; for pictures about to be shown while the program waits on the player. The
  // pixels are held until then, as if decoded at once. Does nothing for any other picture.
  void DecodeAhead();
  // Whether the picture comes from a file, which can be decoded again at any size.
  bool FromFile() const { return Decodable(); }
  // How many times the renderer's copy is halved (0: it is held at its own size).
  int UploadedReduction() const { return nativeLevel_; }
  // A desaturated copy, built on first use and kept (the grey and locked looks draw with it).
  const TextureRef& Grey() const;
  // Where a decoding hands its pixels: premultiplied rows [y, y + rows) of the picture, each the
  // picture's (reduced) width times four bytes.
  using StripSink = std::function<void(int y, int rows, const uint8_t* pixels)>;

 protected:
  Texture(std::string name, int width, int height, std::vector<uint8_t> premultiplied);
  // Replaces the pixels (same or new size); the next draw uploads them.
  void ReplacePixels(int width, int height, std::vector<uint8_t> premultiplied);
  // The pixels to overwrite in place at a (new) size; the next draw uploads them. `whereUndrawn`
  // promises that no pixel a drawing may have taken from the texture changes.
  std::vector<uint8_t>& PixelsForWriting(int width, int height, bool whereUndrawn = false);
  // Called before each draw; a changing texture refreshes its pixels here.
  virtual void Refresh() {}
  // Whether the pixels can be made again from what the texture follows (a changing texture's
  // bitmap), so that, like a picture from a file, it need not keep them once the renderer holds
  // them. Rebuild then writes them into `pixels`, sized for Width() x Height().
  virtual bool Rebuildable() const { return false; }
  virtual void Rebuild(std::vector<uint8_t>& /*pixels*/) const {}

 private:
  friend class RenderDevice;
  // Lets the pixels go when they can be decoded again from the file's bytes, or made again.
  void ReleaseDecodablePixels() const;
  // The file's bytes, read again if they are not kept; empty for pictures made from pixels.
  std::vector<uint8_t> FileBytes() const;
  // Premultiplied pixels of a file's bytes with each side halved `levels` times, and the file's
  // own size, or none with the reason; safe on any thread (the renderer decodes copies of pictures
  // at other sizes on a thread of its own).
  static std::optional<std::vector<uint8_t>> DecodeFile(std::span<const uint8_t> bytes, int& width,
                                                        int& height, std::string& error, int levels = 0);
  // The same handed on a band of rows at a time, with the file's own size set before the first
  // band: a picture decoded into the renderer's copy is then never held whole beside it. False
  // with the reason when the file cannot be read (some bands may have gone by then).
  static bool DecodeFileStrips(std::span<const uint8_t> bytes, int& width, int& height, std::string& error,
                               int levels, const StripSink& strip);

  struct Decoded {
    std::optional<std::vector<uint8_t>> pixels;
    int width = 0, height = 0;
    std::string error;
  };

  std::string name_;
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::future<Decoded> ahead_;  // a decoding under way on its own thread
  // The file the pixels were decoded from, or the way to read it again; neither for pictures
  // made from pixels.
  std::vector<uint8_t> encoded_;
  FileReader readAgain_;
  bool Decodable() const { return !encoded_.empty() || readAgain_; }
  Filter filter_ = Filter::Linear;
  mutable TextureRef grey_;
  // The renderer's copy; made and freed by the render device.
  void* native_ = nullptr;
  uint64_t nativeDevice_ = 0;      // the device generation that made native_
  size_t nativeBytes_ = 0;         // the size of that copy
  uint64_t drawnFrame_ = 0;        // the device's frame count when it was last drawn
  int nativeLevel_ = 0;            // the copy's halvings
  uint64_t levelNeededFrame_ = 0;  // the last frame a drawing needed at least the copy's detail
  bool dirty_ = true;              // pixels changed since the upload
  bool undrawnOnly_ = false;       // and only where no drawing took pixels from it
  bool sizeChanged_ = false;       // the copy must be made again, not updated
};

// A texture that follows a changing Bitmap: it uploads again whenever the bitmap's version
// differs from the one last uploaded. Alpha8 bitmaps become white with that alpha. Its own
// premultiplied copy is let go once the renderer holds it, and made from the bitmap again when
// the renderer needs it, so that a glyph page costs its coverage and the renderer's copy only.
class DynamicTexture final : public Texture {
 public:
  static std::shared_ptr<DynamicTexture> Make(std::string_view name, std::shared_ptr<const Bitmap> source);

  const std::shared_ptr<const Bitmap>& Source() const { return source_; }
  void SetSource(std::shared_ptr<const Bitmap> source);
  uint64_t UploadedVersion() const { return version_; }
  // Re-reads the bitmap now if its version moved (drawing does this by itself).
  void Sync() { Refresh(); }

 protected:
  void Refresh() override;
  bool Rebuildable() const override;
  void Rebuild(std::vector<uint8_t>& pixels) const override;

 private:
  DynamicTexture(std::string name, std::shared_ptr<const Bitmap> source);
  // Whether the bitmap holds every pixel its size says.
  bool SourceWhole() const;
  std::shared_ptr<const Bitmap> source_;
  uint64_t version_ = 0, rewrite_ = 0;
  bool synced_ = false;
};

}  // namespace engine

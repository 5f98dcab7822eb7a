// The glyph atlas: pages of 8-bit coverage bitmaps that hold rasterised glyphs, for the renderer
// to upload as textures. Each page has a version that increases whenever its pixels change, so
// the renderer re-uploads only pages whose version moved. Pages are added as they fill, up to a
// budget; past it the least recently used page is emptied and reused, which also bumps its
// generation: quads made before that point at glyphs that are gone (TextLayout knows which
// generations it used).
//
// Pixels are row-major, the top row first; UV (0, 0) is a page's top-left corner. Every glyph
// is surrounded by empty padding so bilinear filtering does not bleed from its neighbours.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphAtlas {
 public:
  struct Settings {
    int pageSize = 1024;  // pixels per side
    int maxPages = 8;     // budget; past it the least recently used page is reused
    int padding = 2;      // empty pixels kept around each glyph
  };

  // Where a glyph's bitmap sits. `page` is -1 for a glyph with nothing to draw (a space).
  // `left` and `top` are the bitmap's offset from the pen, in pixels, y up.
  struct Slot {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
  };

  GlyphAtlas() : GlyphAtlas(Settings{}) {}
  explicit GlyphAtlas(Settings settings);

  int PageSize() const { return settings_.pageSize; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // PageSize() * PageSize() bytes of coverage.
  const uint8_t* PagePixels(int page) const;
  // Increases whenever the page's pixels change.
  uint64_t PageVersion(int page) const;
  // Increases whenever the page is emptied for reuse.
  uint64_t PageGeneration(int page) const;
  // Writes the page as RGBA8 white with the coverage as alpha (straight alpha), for renderers
  // without a one-channel texture format. `out` holds PageSize()^2 * 4 bytes.
  void CopyPageRgba(int page, uint8_t* out) const;

  // ---- for the text system ----
  // Starts a new use: pages used from now on are not emptied until the next BeginUse, so a
  // layout never loses glyphs it placed itself.
  void BeginUse() { ++tick_; }
  // The glyph under `key`, marking its page used; null when not in the atlas.
  const Slot* Find(uint64_t key);
  // Copies a bitmap in (width x height coverage bytes, `pitch` bytes a row). Gives null when
  // the bitmap is larger than a page.
  const Slot* Add(uint64_t key, int width, int height, const uint8_t* pixels, int pitch, int left, int top);
  void Touch(int page);
  int GlyphCount() const { return static_cast<int>(slots_.size()); }
  // Empties every page (bumping versions and generations).
  void Clear();

 private:
  struct Segment {
    int x, y, width;
  };
  struct Page {
    std::vector<uint8_t> pixels;
    std::vector<Segment> skyline;  // the packed height along the page, left to right
    std::vector<uint64_t> keys;    // glyphs on this page, to drop them when it is emptied
    uint64_t version = 1;
    uint64_t generation = 1;
    uint64_t lastUse = 0;
  };

  bool Pack(Page& page, int width, int height, int& outX, int& outY);
  Page& NewPage();
  void Empty(Page& page);
  int PageToFill();

  Settings settings_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, Slot> slots_;
  uint64_t tick_ = 1;
  bool warnedOverBudget_ = false;
};

}  // namespace engine

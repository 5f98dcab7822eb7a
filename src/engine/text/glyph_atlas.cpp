/*
 * Packs glyph bitmaps into square pages and remembers under which key each one lies. Add tries the
 * existing pages in order, then asks PageToFill for a new or emptied one, and copies the pixels
 * in. Every lookup or insertion stamps the page with the current tick, and that stamp decides
 * which page may be reused. BeginUse must therefore come before each new layout, or pages from
 * earlier ones still count as in use.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/core/log.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(Settings settings) : settings_(settings) {
  settings_.pageSize = std::clamp(settings_.pageSize, 16, 8192);
  settings_.maxPages = std::max(1, settings_.maxPages);
  settings_.padding = std::clamp(settings_.padding, 0, 16);
}

const uint8_t* GlyphAtlas::PagePixels(int page) const {
  if (page < 0 || page >= PageCount()) return nullptr;
  return pages_[page].pixels.data();
}

uint64_t GlyphAtlas::PageVersion(int page) const {
  // Real pages start at version 1, so 0 marks an index that does not exist.
  if (page < 0 || page >= PageCount()) return 0;
  return pages_[page].version;
}

uint64_t GlyphAtlas::PageGeneration(int page) const {
  if (page < 0 || page >= PageCount()) return 0;
  return pages_[page].generation;
}

void GlyphAtlas::CopyPageRgba(int page, uint8_t* out) const {
  if (page < 0 || page >= PageCount() || !out) return;
  const auto& pixels = pages_[page].pixels;
  for (size_t i = 0; i < pixels.size(); ++i) {
    out[i * 4 + 0] = 255;
    out[i * 4 + 1] = 255;
    out[i * 4 + 2] = 255;
    out[i * 4 + 3] = pixels[i];
  }
}

const GlyphAtlas::Slot* GlyphAtlas::Find(uint64_t key) {
  auto it = slots_.find(key);
  if (it == slots_.end()) return nullptr;
  // A hit has to refresh the page, or PageToFill could empty it while the current layout still
  // relies on it. Blank glyphs have page -1, which Touch ignores.
  Touch(it->second.page);
  return &it->second;
}

void GlyphAtlas::Touch(int page) {
  if (page >= 0 && page < PageCount()) pages_[page].lastUse = tick_;
}

// Skyline packing, bottom-left rule: the rectangle goes where its top edge lands highest
// (lowest y), ties broken by the narrower resting segment, which keeps the skyline flat.
bool GlyphAtlas::Pack(Page& page, int width, int height, int& outX, int& outY) {
  const int size = settings_.pageSize;
  auto& line = page.skyline;
  int bestY = INT_MAX, bestWaste = INT_MAX;
  size_t bestIndex = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    int x = line[i].x;
    // Segments run left to right, so once one starts too far right the later ones do too.
    if (x + width > size) break;
    int y = 0, left = width;
    size_t j = i;
    bool fits = true;
    while (left > 0) {
      if (j >= line.size()) {
        fits = false;
        break;
      }
      // The rectangle rests on the highest segment beneath it: spanning heights 24 and 0, it sits
      // at 24.
      y = std::max(y, line[j].y);
      if (y + height > size) {
        fits = false;
        break;
      }
      left -= line[j].width;
      ++j;
    }
    if (!fits) continue;
    if (y < bestY || (y == bestY && line[i].width < bestWaste)) {
      bestY = y;
      bestWaste = line[i].width;
      bestIndex = i;
    }
  }
  // Nothing has been changed yet, so the caller can go on to another page.
  if (bestIndex == line.size()) return false;

  int x = line[bestIndex].x;
  // The new segment overlaps its old neighbours until the next loop trims them. On an empty 1024
  // page, a 20x24 box turns {0,0,1024} into {0,24,20} and {20,0,1004}; a 30x10 box then lands at
  // (20,0).
  line.insert(line.begin() + static_cast<long>(bestIndex), Segment{x, bestY + height, width});
  for (size_t k = bestIndex + 1; k < line.size();) {
    int end = x + width;
    if (line[k].x >= end) break;
    if (line[k].x + line[k].width <= end) {
      line.erase(line.begin() + static_cast<long>(k));
    } else {
      // The width must shrink before x moves, since the amount cut is measured from the old x.
      line[k].width -= end - line[k].x;
      line[k].x = end;
      break;
    }
  }
  // Joining neighbours of equal height keeps the list short and the narrow-segment tie-break
  // meaningful.
  for (size_t k = 0; k + 1 < line.size();) {
    if (line[k].y == line[k + 1].y) {
      line[k].width += line[k + 1].width;
      line.erase(line.begin() + static_cast<long>(k) + 1);
    } else {
      ++k;
    }
  }
  outX = x;
  outY = bestY;
  return true;
}

GlyphAtlas::Page& GlyphAtlas::NewPage() {
  Page page;
  page.pixels.assign(static_cast<size_t>(settings_.pageSize) * settings_.pageSize, 0);
  page.skyline.push_back({0, 0, settings_.pageSize});
  pages_.push_back(std::move(page));
  return pages_.back();
}

void GlyphAtlas::Empty(Page& page) {
  // Dropping the keys makes later Finds miss, so those glyphs are added afresh; Slot pointers
  // obtained for them earlier become invalid.
  for (uint64_t key : page.keys) slots_.erase(key);
  page.keys.clear();
  std::fill(page.pixels.begin(), page.pixels.end(), uint8_t{0});
  page.skyline.assign(1, Segment{0, 0, settings_.pageSize});
  ++page.version;
  ++page.generation;
}

// A page with room once nothing else packs: a new one while under budget, else the least
// recently used page that the current use has not touched, emptied.
int GlyphAtlas::PageToFill() {
  if (PageCount() < settings_.maxPages) {
    NewPage();
    return PageCount() - 1;
  }
  int oldest = -1;
  for (int i = 0; i < PageCount(); ++i) {
    // A stamp equal to the current tick means this layout already uses the page.
    if (pages_[i].lastUse >= tick_) continue;
    if (oldest < 0 || pages_[i].lastUse < pages_[oldest].lastUse) oldest = i;
  }
  if (oldest >= 0) {
    Empty(pages_[oldest]);
    return oldest;
  }
  // One use needs more glyphs than the budget holds: grow past it rather than drop glyphs.
  if (!warnedOverBudget_) {
    Log::Warningf("Glyph atlas grows past its budget of {} pages: one layout needs more glyphs",
                  settings_.maxPages);
    warnedOverBudget_ = true;
  }
  NewPage();
  return PageCount() - 1;
}

const GlyphAtlas::Slot* GlyphAtlas::Add(uint64_t key, int width, int height, const uint8_t* pixels, int pitch,
                                        int left, int top) {
  // A key already present keeps its first bitmap; the new pixels are ignored.
  if (auto* existing = Find(key)) return existing;
  if (width <= 0 || height <= 0 || !pixels) {
    // Blank glyphs are stored too, so the next Find hits. They belong to no page's key list and
    // stay until Clear.
    auto& slot = slots_[key];
    slot = Slot{-1, 0, 0, 0, 0, left, top};
    return &slot;
  }
  const int pad = settings_.padding;
  const int w = width + 2 * pad, h = height + 2 * pad;
  if (w > settings_.pageSize || h > settings_.pageSize) return nullptr;

  int page = -1, x = 0, y = 0;
  for (int i = 0; i < PageCount() && page < 0; ++i) {
    if (Pack(pages_[i], w, h, x, y)) page = i;
  }
  if (page < 0) {
    page = PageToFill();
    if (!Pack(pages_[page], w, h, x, y)) return nullptr;  // cannot happen on an empty page
  }

  // Taken only now, because PageToFill may grow `pages_` and move its elements.
  Page& target = pages_[page];
  const int size = settings_.pageSize;
  for (int row = 0; row < height; ++row) {
    std::memcpy(&target.pixels[static_cast<size_t>(y + pad + row) * size + x + pad],
                pixels + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(width));
  }
  ++target.version;
  target.lastUse = tick_;
  target.keys.push_back(key);
  auto& slot = slots_[key];
  // The slot excludes the padding: a box packed at (0,0) with padding 2 records (2,2).
  slot = Slot{page, x + pad, y + pad, width, height, left, top};
  return &slot;
}

void GlyphAtlas::Clear() {
  for (auto& page : pages_) Empty(page);
  // Removes the blank glyphs, which emptying the pages does not reach.
  slots_.clear();
}

}  // namespace engine

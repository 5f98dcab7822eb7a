#include "bake_atlas.h"

#include <algorithm>
#include <numeric>

namespace bake {

namespace {

// The skyline of one page: segments left to right, each at the height it is filled to.
struct Skyline {
  struct Segment {
    int x, y, width;
  };
  int side;
  std::vector<Segment> segments;
  int usedWidth = 0;
  int usedHeight = 0;

  explicit Skyline(int s) : side(s), segments{{0, 0, s}} {}

  // The lowest y at which a w-wide rectangle fits starting at segment i, or -1.
  int FitAt(size_t i, int w, int h) const {
    int x = segments[i].x;
    if (x + w > side) return -1;
    int y = 0, left = w;
    for (size_t k = i; left > 0; ++k) {
      if (k >= segments.size()) return -1;
      y = std::max(y, segments[k].y);
      left -= segments[k].width;
    }
    return y + h <= side ? y : -1;
  }

  bool Place(int w, int h, int& outX, int& outY) {
    int bestY = -1, bestX = 0;
    size_t best = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
      int y = FitAt(i, w, h);
      if (y >= 0 && (bestY < 0 || y < bestY)) {
        bestY = y;
        bestX = segments[i].x;
        best = i;
      }
    }
    if (bestY < 0) return false;
    // Raise the skyline under the new rectangle.
    Segment raised{bestX, bestY + h, w};
    std::vector<Segment> next(segments.begin(), segments.begin() + static_cast<long>(best));
    next.push_back(raised);
    for (size_t k = best; k < segments.size(); ++k) {
      Segment s = segments[k];
      int end = s.x + s.width;
      if (end <= raised.x + raised.width) continue;
      if (s.x < raised.x + raised.width) {
        s.width = end - (raised.x + raised.width);
        s.x = raised.x + raised.width;
      }
      next.push_back(s);
    }
    // Merge neighbours at one height.
    segments.clear();
    for (const Segment& s : next) {
      if (!segments.empty() && segments.back().y == s.y) {
        segments.back().width += s.width;
      } else {
        segments.push_back(s);
      }
    }
    outX = bestX;
    outY = bestY;
    usedWidth = std::max(usedWidth, bestX + w);
    usedHeight = std::max(usedHeight, bestY + h);
    return true;
  }
};

}  // namespace

bool Pack(const std::vector<PackSize>& sizes, int maxPage, int padding, Packing& out) {
  out = {};
  out.placements.resize(sizes.size());
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first, then widest; ties keep the order given, so that packing is repeatable.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    if (sizes[a].width != sizes[b].width) return sizes[a].width > sizes[b].width;
    return a < b;
  });
  std::vector<Skyline> pages;
  for (size_t index : order) {
    int w = sizes[index].width + 2 * padding;
    int h = sizes[index].height + 2 * padding;
    if (w > maxPage || h > maxPage) return false;
    int x = 0, y = 0;
    size_t page = 0;
    while (page < pages.size() && !pages[page].Place(w, h, x, y)) ++page;
    if (page == pages.size()) {
      pages.emplace_back(maxPage);
      pages.back().Place(w, h, x, y);
    }
    out.placements[index] = {static_cast<int>(page), x + padding, y + padding};
  }
  for (const Skyline& page : pages) {
    // Rounded up to a multiple of 4, which some texture uploads prefer.
    out.pages.push_back({(page.usedWidth + 3) / 4 * 4, (page.usedHeight + 3) / 4 * 4});
  }
  return true;
}

}  // namespace bake

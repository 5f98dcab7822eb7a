// Packs sprites into square atlas pages with a skyline packer: rectangles go in from the tallest,
// each at the lowest place on the skyline where it fits, and a new page opens when none is left.
#pragma once

#include <vector>

namespace bake {

struct PackSize {
  int width = 0;
  int height = 0;
};

struct Placement {
  int page = 0;
  int x = 0;  // of the sprite itself, inside its padding
  int y = 0;
};

struct Packing {
  std::vector<Placement> placements;  // one per size, in the order given
  std::vector<PackSize> pages;        // each trimmed to what it uses
};

// Every sprite gets `padding` free pixels on each side. Returns false when one sprite does not
// fit a page of `maxPage` even alone.
bool Pack(const std::vector<PackSize>& sizes, int maxPage, int padding, Packing& out);

}  // namespace bake

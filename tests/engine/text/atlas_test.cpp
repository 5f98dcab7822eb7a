// The glyph atlas: packing keeps glyphs and their padding apart, versions tell the renderer what
// changed, and a full atlas reuses its least recently used page.
#include <gtest/gtest.h>
#include "engine/text/glyph_atlas.h"

#include <random>

namespace text_test {
namespace {

using engine::GlyphAtlas;

std::vector<uint8_t> Filled(int w, int h, uint8_t value) {
  return std::vector<uint8_t>(static_cast<size_t>(w) * h, value);
}

TEST(TextAtlas, PackedGlyphsKeepTheirPixelsAndAnEmptyBorder) {
  GlyphAtlas atlas({.pageSize = 256, .maxPages = 4, .padding = 2});
  std::mt19937 random(7);
  std::vector<const GlyphAtlas::Slot*> slots;
  std::vector<uint64_t> versions;
  for (uint64_t key = 1; key <= 300; ++key) {
    const int w = 3 + static_cast<int>(random() % 30), h = 3 + static_cast<int>(random() % 30);
    auto pixels = Filled(w, h, static_cast<uint8_t>(key % 250 + 1));
    const auto* slot = atlas.Add(key, w, h, pixels.data(), w, 1, 2);
    ASSERT_NE(slot, nullptr);
    ASSERT_GE(slot->page, 0);
    EXPECT_EQ(slot->width, w);
    EXPECT_EQ(slot->left, 1);
    slots.push_back(slot);
  }
  ASSERT_GT(atlas.PageCount(), 1);
  ASSERT_LE(atlas.PageCount(), 4);
  const int size = atlas.PageSize();
  for (uint64_t key = 1; key <= 300; ++key) {
    const auto& s = *slots[key - 1];
    const uint8_t* page = atlas.PagePixels(s.page);
    const auto value = static_cast<uint8_t>(key % 250 + 1);
    for (int y = s.y - 2; y < s.y + s.height + 2; ++y) {
      for (int x = s.x - 2; x < s.x + s.width + 2; ++x) {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < size && y < size) << "glyph " << key << " leaves its page";
        const bool inside = x >= s.x && y >= s.y && x < s.x + s.width && y < s.y + s.height;
        ASSERT_EQ(page[y * size + x], inside ? value : 0) << "glyph " << key << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(atlas.Find(key), &s);
  }
}

TEST(TextAtlas, VersionsRiseOnlyOnPagesThatChange) {
  GlyphAtlas atlas({.pageSize = 64, .maxPages = 4, .padding = 1});
  auto big = Filled(60, 60, 9);
  atlas.Add(1, 60, 60, big.data(), 60, 0, 0);
  atlas.Add(2, 60, 60, big.data(), 60, 0, 0);
  ASSERT_EQ(atlas.PageCount(), 2);
  const uint64_t first = atlas.PageVersion(0), second = atlas.PageVersion(1);
  auto small = Filled(2, 2, 5);
  atlas.Add(3, 2, 2, small.data(), 2, 0, 0);  // only page 2 has no room: a third page
  EXPECT_EQ(atlas.PageVersion(0), first);
  EXPECT_EQ(atlas.PageVersion(1), second);
  EXPECT_EQ(atlas.PageCount(), 3);
  atlas.Add(3, 2, 2, small.data(), 2, 0, 0);  // already there
  EXPECT_EQ(atlas.GlyphCount(), 3);
  // A space has nothing to draw and takes no room.
  const auto* space = atlas.Add(4, 0, 0, nullptr, 0, 0, 0);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->page, -1);
  EXPECT_EQ(atlas.Add(5, 80, 10, Filled(80, 10, 1).data(), 80, 0, 0), nullptr);  // wider than a page
  std::vector<uint8_t> rgba(64 * 64 * 4);
  atlas.CopyPageRgba(0, rgba.data());
  EXPECT_EQ(rgba[(1 * 64 + 1) * 4 + 3], 9);
  EXPECT_EQ(rgba[(1 * 64 + 1) * 4 + 0], 255);
}

TEST(TextAtlas, AFullAtlasReusesTheLeastRecentlyUsedPage) {
  GlyphAtlas atlas({.pageSize = 64, .maxPages = 2, .padding = 1});
  auto big = Filled(60, 60, 9);
  atlas.BeginUse();
  atlas.Add(1, 60, 60, big.data(), 60, 0, 0);  // page 0
  atlas.BeginUse();
  atlas.Add(2, 60, 60, big.data(), 60, 0, 0);  // page 1
  atlas.BeginUse();
  ASSERT_NE(atlas.Find(1), nullptr);  // page 0 used again: page 1 is now the oldest
  const uint64_t version = atlas.PageVersion(1), generation = atlas.PageGeneration(1);
  atlas.BeginUse();
  const auto* slot = atlas.Add(3, 60, 60, big.data(), 60, 0, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->page, 1);
  EXPECT_EQ(atlas.PageCount(), 2);
  EXPECT_EQ(atlas.Find(2), nullptr);
  EXPECT_NE(atlas.Find(1), nullptr);
  EXPECT_GT(atlas.PageVersion(1), version);
  EXPECT_GT(atlas.PageGeneration(1), generation);

  // Within one use, pages already used are kept: the budget gives way instead.
  atlas.BeginUse();
  atlas.Find(1);
  atlas.Find(3);
  atlas.Add(4, 60, 60, big.data(), 60, 0, 0);
  EXPECT_EQ(atlas.PageCount(), 3);
  EXPECT_NE(atlas.Find(1), nullptr);
  EXPECT_NE(atlas.Find(3), nullptr);
}

}  // namespace
}  // namespace text_test

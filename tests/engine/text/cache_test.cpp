// Caching: unchanged labels cost a lookup, and a layout whose atlas page was reused is redone.
#include "text_fixture.h"

namespace text_test {
namespace {

class TextCache : public TextTest {};

TEST_F(TextCache, OneChangedLabelOfTwentyCostsOneShaping) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  auto style = Style(28);
  std::vector<std::string> labels;
  for (int i = 0; i < 20; ++i) labels.push_back("Shells found: " + std::to_string(i * 7));
  auto frame = [&] {
    for (const auto& label : labels) Layout(label, style, {400, 60}, 1.25f);
  };
  frame();
  const auto before = system.GetStats();
  for (int f = 0; f < 30; ++f) {
    labels[f % 20] = "Shells found: " + std::to_string(1000 + f);
    frame();
  }
  const auto after = system.GetStats();
  EXPECT_EQ(after.layouts - before.layouts, 30 * 20);
  EXPECT_EQ(after.layoutCacheHits - before.layoutCacheHits, 30 * 19);
  EXPECT_EQ(after.paragraphsShaped - before.paragraphsShaped, 30);
  EXPECT_EQ(after.glyphsRasterised, before.glyphsRasterised);  // every digit was drawn before

  // A new window size rasterises again at the new pixel size.
  Layout(labels[0], style, {400, 60}, 2.0f);
  EXPECT_GT(system.GetStats().glyphsRasterised, after.glyphsRasterised);
}

TEST_F(TextCache, ALayoutWhosePageWasReusedIsRedone) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  engine::TextSystem small({.pageSize = 128, .maxPages = 1, .padding = 1});
  auto style = Style(40);
  auto first = small.Layout("Harbour", style, {600, 100}, 1);
  ASSERT_TRUE(small.IsCurrent(first));
  // Something else needs a whole page: the only page goes to it.
  auto& atlas = small.Atlas();
  atlas.BeginUse();
  auto block = std::vector<uint8_t>(120 * 120, 1);
  ASSERT_NE(atlas.Add(~uint64_t{0}, 120, 120, block.data(), 120, 0, 0), nullptr);
  EXPECT_EQ(atlas.PageCount(), 1);
  EXPECT_FALSE(small.IsCurrent(first));
  auto again = small.Layout("Harbour", style, {600, 100}, 1);
  EXPECT_TRUE(small.IsCurrent(again));
  ASSERT_EQ(again.quads.size(), first.quads.size());
  for (size_t i = 0; i < again.quads.size(); ++i) EXPECT_EQ(again.quads[i].x0, first.quads[i].x0);
}

}  // namespace
}  // namespace text_test

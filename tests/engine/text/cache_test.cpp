// Caching: unchanged labels cost a lookup, and a layout whose atlas page was reused is redone.
#include "text_fixture.h"

#include "engine/graphics/camera.h"
#include "engine/widgets/text.h"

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

// Keeps what a text hands to the renderer.
class Recorder final : public engine::DrawContext {
 public:
  const engine::Camera& GetCamera() const override { return camera_; }
  float PixelsPerUnit() const override { return 1; }
  void Draw(const engine::Mesh& mesh, const glm::mat4&, const engine::Texture*,
            const engine::Material*) override {
    drawn.push_back(mesh);
  }
  void PushClip(const engine::Rect&) override {}
  void PopClip() override {}
  std::vector<engine::Mesh> drawn;

 private:
  engine::Camera camera_;
};

// What drawing `layout` afresh hands over, for comparing with a kept text.
std::vector<engine::Mesh> Fresh(const engine::TextLayout& layout, engine::Color tint) {
  Recorder recorder;
  engine::widgets::DrawText(recorder, layout, glm::mat4(1), tint, nullptr);
  return recorder.drawn;
}

void ExpectSameMeshes(const std::vector<engine::Mesh>& a, const std::vector<engine::Mesh>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t m = 0; m < a.size(); ++m) {
    ASSERT_EQ(a[m].vertices.size(), b[m].vertices.size());
    EXPECT_EQ(a[m].indices, b[m].indices);
    for (size_t v = 0; v < a[m].vertices.size(); ++v) {
      EXPECT_EQ(a[m].vertices[v].position, b[m].vertices[v].position);
      EXPECT_EQ(a[m].vertices[v].uv, b[m].vertices[v].uv);
      EXPECT_EQ(a[m].vertices[v].color, b[m].vertices[v].color);
    }
  }
}

// A text kept between frames draws exactly what laying it out afresh would, whatever changed:
// its string, its tint, the atlas under it, or the text system itself.
TEST_F(TextCache, AKeptTextDrawsWhatAFreshLayoutWould) {
  ASSERT_NO_FATAL_FAILURE(RequireFaces());
  engine::TextSettings settings;
  settings.font = Chain();
  settings.fontSize = 32;
  engine::DrawnText drawn;
  auto& shared = engine::TextSystem::Instance();
  auto frame = [&](engine::Color tint) {
    Recorder recorder;
    drawn.Layout(settings, {500, 80}, 1.5f);
    drawn.Draw(recorder, glm::mat4(1), tint, nullptr);
    return recorder.drawn;
  };
  auto fresh = [&](engine::Color tint) {
    return Fresh(engine::TextSystem::Instance().Layout(settings.text, settings.Style(engine::Color::White()),
                                                       {500, 80}, 1.5f),
                 tint);
  };
  const engine::Color white = engine::Color::White(), rose{1, 0.4f, 0.5f, 0.8f};

  settings.text = "Dandelions: 12";
  ExpectSameMeshes(frame(white), fresh(white));
  const long layoutsBefore = shared.GetStats().layouts;
  ExpectSameMeshes(frame(white), fresh(white));
  EXPECT_EQ(shared.GetStats().layouts, layoutsBefore + 1);  // only the fresh one laid out

  settings.text = "Dandelions: 120 <color=#FFD080>new</color>";
  ExpectSameMeshes(frame(white), fresh(white));
  ExpectSameMeshes(frame(rose), fresh(rose));
  settings.alignment = engine::HorizontalAlign::Right;
  ExpectSameMeshes(frame(rose), fresh(rose));

  // The glyphs' page is emptied and filled again at other places.
  shared.Atlas().Clear();
  shared.Layout("Unrelated words fill the page first", settings.Style(white), {900, 80}, 1.5f);
  ExpectSameMeshes(frame(rose), fresh(rose));

  // A new text system (as after an engine restart) starts its atlas afresh.
  engine::TextSystem::Shutdown();
  engine::TextSystem::Instance().Layout("Other words again", settings.Style(white), {900, 80}, 1.5f);
  ExpectSameMeshes(frame(rose), fresh(rose));
  engine::TextSystem::Shutdown();
}

}  // namespace
}  // namespace text_test

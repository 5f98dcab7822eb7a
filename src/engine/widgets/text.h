// Text widgets. `Text` sets a string in its rectangle through the text module: font (with its
// fallback faces), size, colour, alignment, line spacing, wrapping, best fit and rich-text
// colour tags. Its preferred size for layout is the text's own extent (the height for the
// rectangle's width when it wraps). `TextMesh` draws the same in the world, sorted with the
// world's renderables.
#pragma once

#include "engine/graphics/renderable.h"
#include "engine/text/text_layout.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"

#include <memory>
#include <string>

namespace engine {

// The options a text is set with, shared by the widget and the world mesh.
struct TextSettings {
  std::string text;
  std::shared_ptr<const Font> font;
  float fontSize = 36;  // layout units
  HorizontalAlign alignment = HorizontalAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;
  float lineSpacing = 1;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  bool bestFit = false;
  float minSize = 10, maxSize = 72;
  bool richText = true;
  std::string language;

  TextStyle Style(Color color) const;
};

// What a text drew last: its layout and the triangles built from it, one mesh per glyph page.
// A text that stays the same from frame to frame is drawn from here, without laying it out or
// building its quads again.
class DrawnText {
 public:
  // The layout for these settings, laid out again only when they changed or the glyphs it
  // placed were evicted from the atlas.
  const TextLayout& Layout(const TextSettings& settings, glm::vec2 box, float pixelsPerUnit);
  // Draws the layout last given by Layout, tinted.
  void Draw(DrawContext& context, const glm::mat4& toWorld, Color tint, const Material* material);

 private:
  struct PageMesh {
    int page = 0;
    Mesh mesh;
  };
  TextStyle style_;
  std::string text_;
  glm::vec2 box_{-1, -1};
  float pixelsPerUnit_ = 0;
  TextLayout layout_;
  bool laidOut_ = false;
  Color tint_;
  bool built_ = false;
  std::vector<PageMesh> meshes_;
};

class Text : public Graphic, public LayoutSource, public TextSettings {
 public:
  // The text laid out in the current rectangle, for the current screen scale.
  TextLayout CurrentLayout() const;
  // Its extent unwrapped (x) and wrapped at the rectangle's width (y).
  glm::vec2 PreferredTextSize() const;

  void Populate(Mesh& mesh, Color tint) override;
  void DrawWidget(DrawContext& context, float alpha) override;

  float MinSize(int /*axis*/) const override { return 0; }
  float PreferredSize(int axis) const override;

 private:
  float PixelsPerUnit() const;
  DrawnText drawn_;
};

class TextMesh : public Renderable, public TextSettings {
 public:
  static constexpr float kUnitsPerWorldUnit = 100;  // layout units in one world unit at scale 1

  Color color = Color::White();
  glm::vec2 size{0, 0};         // the box in layout units; 0: unbounded on that side
  glm::vec2 pivot{0.5f, 0.5f};  // the point of the box at the object's position

  TextLayout CurrentLayout(float pixelsPerUnit) const;
  void Draw(DrawContext& context) override;

 private:
  DrawnText drawn_;
};

namespace widgets {
// Draws laid-out glyphs: `toWorld` maps the layout's space (the box's top-left origin, y up).
void DrawText(DrawContext& context, const TextLayout& layout, const glm::mat4& toWorld, Color tint,
              const Material* material);
}  // namespace widgets

}  // namespace engine

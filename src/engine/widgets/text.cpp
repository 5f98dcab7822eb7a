/*
 * Lays out strings as glyph quads, groups the quads into one mesh per atlas page and draws each
 * mesh with that page's texture. The widget and the world mesh both go through DrawnText, where
 * Layout has to come before Draw because Draw works from the stored layout. Page textures are
 * shared by all texts through one static map and brought up to date when they are asked for at
 * drawing.
 */
#include "engine/widgets/text.h"

#include "engine/graphics/texture.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>

namespace engine {

// The colour is a parameter because layouts here are made in white and tinted later, when the
// meshes are built. A change of colour therefore leaves the layout valid.
TextStyle TextSettings::Style(Color color) const {
  TextStyle style;
  style.font = font;
  style.size = fontSize;
  style.color = {color.r, color.g, color.b, color.a};
  style.align = alignment;
  style.verticalAlign = verticalAlignment;
  style.lineSpacing = lineSpacing;
  style.wrap = wrap;
  style.overflow = overflow;
  style.bestFit = bestFit;
  style.minSize = minSize;
  style.maxSize = maxSize;
  style.richText = richText;
  style.language = language;
  return style;
}

// ---- glyph pages as textures --------------------------------------------------------------

namespace {

// The atlas keeps coverage bytes; drawing needs textures. Each page gets a bitmap copy that is
// refreshed when the page's version moves, and a texture that follows the bitmap. Glyphs added
// to a page go where nothing was drawn from; only a page emptied for reuse rewrites what was.
struct GlyphPage {
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<DynamicTexture> texture;
  // The atlas version and generation at the last copy. The version moves with new content, the
  // generation tells a reused page from one that only gained glyphs.
  uint64_t version = 0, generation = 0;
};

// Returns null for a page the atlas does not have. The texture belongs to the static map, so
// callers must not keep the pointer past a change of atlas.
const Texture* GlyphPageTexture(int page) {
  static const GlyphAtlas* atlasSeen = nullptr;
  static std::map<int, GlyphPage> pages;
  GlyphAtlas& atlas = TextSystem::Instance().Atlas();
  if (&atlas != atlasSeen) {
    pages.clear();  // the text system was made anew
    atlasSeen = &atlas;
  }
  if (page < 0 || page >= atlas.PageCount()) return nullptr;
  GlyphPage& entry = pages[page];
  uint64_t version = atlas.PageVersion(page);
  if (!entry.bitmap) {
    entry.bitmap = std::make_shared<Bitmap>();
    entry.bitmap->format = Bitmap::Format::Alpha8;
    entry.texture = DynamicTexture::Make("glyph page " + std::to_string(page), entry.bitmap);
  }
  if (entry.version != version) {
    int side = atlas.PageSize();
    const uint8_t* pixels = atlas.PagePixels(page);
    entry.bitmap->width = entry.bitmap->height = side;
    // The page is square with one byte per pixel. Widening before the multiplication keeps the
    // byte count out of int arithmetic.
    entry.bitmap->pixels.assign(pixels, pixels + static_cast<size_t>(side) * static_cast<size_t>(side));
    entry.bitmap->version = version;
    entry.version = version;
    const uint64_t generation = atlas.PageGeneration(page);
    // Added glyphs leave this counter alone; it moves only when the generation differs from the
    // last one copied.
    if (entry.generation != generation) ++entry.bitmap->rewrite;
    entry.generation = generation;
  }
  return entry.texture.get();
}

}  // namespace

namespace {

// Builds one mesh per atlas page, in the order the pages first appear: `meshFor(page)` gives
// the mesh to fill, `built(page, mesh)` follows once it is full.
template <class MeshFor, class Built>
void BuildPageMeshes(const TextLayout& layout, Color tint, MeshFor&& meshFor, Built&& built) {
  // Quads on pages 2, 0, 2 give the order 2, 0, so page 2 is built first and holds both of its
  // quads.
  std::vector<int> order;
  for (auto& q : layout.quads) {
    if (std::find(order.begin(), order.end(), q.page) == order.end()) order.push_back(q.page);
  }
  for (int page : order) {
    Mesh& mesh = meshFor(page);
    for (auto& q : layout.quads) {
      if (q.page != page) continue;
      // The tint multiplies each glyph's own colour, so rich-text colours are tinted and faded
      // too.
      Color32 c = (tint * Color(q.color.r, q.color.g, q.color.b, q.color.a)).Premultiplied();
      int a = mesh.Add({q.x0, q.y0}, c, {q.u0, q.v1});
      int b = mesh.Add({q.x0, q.y1}, c, {q.u0, q.v0});
      int d = mesh.Add({q.x1, q.y1}, c, {q.u1, q.v0});
      int e = mesh.Add({q.x1, q.y0}, c, {q.u1, q.v1});
      mesh.Quad(a, b, d, e);
    }
    // Called before the next page asks for a mesh, which lets DrawText draw each one as soon as it
    // is full.
    built(page, mesh);
  }
}

}  // namespace

namespace widgets {

void DrawText(DrawContext& context, const TextLayout& layout, const glm::mat4& toWorld, Color tint,
              const Material* material) {
  // Nothing is kept between calls: the quads are built again each time, unlike in DrawnText.
  BuildPageMeshes(
      layout, tint, [&](int) -> Mesh& { return context.Scratch(); },
      [&](int page, const Mesh& mesh) {
        const Texture* texture = GlyphPageTexture(page);
        if (texture && !mesh.Empty()) context.Draw(mesh, toWorld, texture, material);
      });
}

}  // namespace widgets

const TextLayout& DrawnText::Layout(const TextSettings& settings, glm::vec2 box, float pixelsPerUnit) {
  TextStyle style = settings.Style(Color::White());
  TextSystem& system = TextSystem::Instance();
  // Keep comes last, so the atlas is asked about the glyphs only when all the inputs match. If it
  // answers false, the text is laid out again even though nothing else changed.
  if (laidOut_ && box == box_ && pixelsPerUnit == pixelsPerUnit_ && settings.text == text_ &&
      style == style_ && system.Keep(layout_)) {
    return layout_;
  }
  layout_ = system.Layout(settings.text, style, box, pixelsPerUnit);
  style_ = std::move(style);
  text_ = settings.text;
  box_ = box;
  pixelsPerUnit_ = pixelsPerUnit;
  laidOut_ = true;
  // The old meshes hold positions and texture coordinates of the former layout, so the next Draw
  // has to rebuild them.
  built_ = false;
  return layout_;
}

void DrawnText::Draw(DrawContext& context, const glm::mat4& toWorld, Color tint, const Material* material) {
  // Only the layout and the tint are baked into the meshes. A new transform or material reuses
  // them as they are.
  if (!built_ || !(tint == tint_)) {
    size_t used = 0;
    BuildPageMeshes(
        layout_, tint,
        [&](int page) -> Mesh& {
          // Growing the vector may move its entries, which is fine because the mesh handed out
          // before is already full and no longer referenced.
          if (used == meshes_.size()) meshes_.emplace_back();
          PageMesh& entry = meshes_[used++];
          entry.page = page;
          entry.mesh.Clear();
          return entry.mesh;
        },
        [](int, const Mesh&) {});
    // Drops meshes left from a layout with more pages; going from three pages to one would
    // otherwise still draw two old ones.
    meshes_.resize(used);
    tint_ = tint;
    built_ = true;
  }
  for (const PageMesh& entry : meshes_) {
    // Fetched on every draw, even for kept meshes, because this call also copies a page that has
    // changed since.
    const Texture* texture = GlyphPageTexture(entry.page);
    if (texture && !entry.mesh.Empty()) context.Draw(entry.mesh, toWorld, texture, material);
  }
}

// ---- the widget ---------------------------------------------------------------------------

float Text::PixelsPerUnit() const {
  Canvas* canvas = GetCanvas();
  float scale = canvas ? canvas->RootCanvas().ScaleFactor() : 1.0f;
  // The text's scale relative to its canvas, times the canvas factor: factor 2, text scale 0.5 and
  // canvas scale 0.25 give 4. The inner floor prevents a division by zero, the outer one keeps the
  // density positive for text scaled to nothing.
  return std::max(0.01f,
                  scale * std::abs(GetTransform().LossyScale().x /
                                   std::max(1e-6f, canvas ? canvas->GetTransform().LossyScale().x : 1.0f)));
}

TextLayout Text::CurrentLayout() const {
  Rect r = GetTransform().LocalRect();
  return LayoutText(text, Style(Color::White()), r.Size(), PixelsPerUnit());
}

glm::vec2 Text::PreferredTextSize() const {
  TextStyle style = Style(Color::White());
  // Best fit would choose a size to suit a box, while the preferred size has to come from fontSize
  // itself.
  style.bestFit = false;
  float width = MeasureText(text, style).x;
  float height = MeasureText(text, style, wrap ? GetTransform().Size().x : 0).y;
  return {width, height};
}

float Text::PreferredSize(int axis) const {
  if (!font) return 0;
  return PreferredTextSize()[axis];
}

void Text::Populate(Mesh&, Color) {}  // texts draw page by page in DrawWidget

void Text::DrawWidget(DrawContext& context, float alpha) {
  if (!font || text.empty()) return;
  // A rectangle starting at (-50, -20) with height 40 puts the layout's origin at (-50, 20).
  Rect r = GetTransform().LocalRect();
  drawn_.Layout(*this, r.Size(), PixelsPerUnit());
  // The layout's origin is the box's top-left corner.
  glm::mat4 toWorld = glm::translate(GetTransform().WorldMatrix(), glm::vec3(r.x, r.y + r.height, 0));
  // The alpha is part of the tint, so a fading text rebuilds its meshes at each step but keeps its
  // layout.
  drawn_.Draw(context, toWorld, DrawColor() * Color(1, 1, 1, alpha), material.get());
}

// ---- in the world -------------------------------------------------------------------------

TextLayout TextMesh::CurrentLayout(float pixelsPerUnit) const {
  return LayoutText(text, Style(Color::White()), size, pixelsPerUnit);
}

void TextMesh::Draw(DrawContext& context) {
  if (!font || text.empty()) return;
  float worldScale = std::abs(GetTransform().LossyScale().x);
  // At 64 pixels per world unit and an object scale of 2, this is 64 * 2 / 100 = 1.28 pixels per
  // layout unit.
  float ppu = std::max(0.01f, context.PixelsPerUnit() * worldScale / kUnitsPerWorldUnit);
  const TextLayout& layout = drawn_.Layout(*this, size, ppu);
  // An unbounded side takes the extent of the laid-out text, so the pivot has a box to refer to.
  glm::vec2 box{size.x > 0 ? size.x : layout.size.x, size.y > 0 ? size.y : layout.size.y};
  // Scaled before the translation below, so that the pivot offset can be given in layout units.
  glm::mat4 m = glm::scale(GetTransform().WorldMatrix(), glm::vec3(1 / kUnitsPerWorldUnit));
  // A 200 by 50 box with a centred pivot moves the top-left origin to (-100, 25).
  m = glm::translate(m, glm::vec3(-pivot.x * box.x, (1 - pivot.y) * box.y, 0));
  drawn_.Draw(context, m, color, material.get());
}

}  // namespace engine

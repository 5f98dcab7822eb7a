// The draw stage: collects renderables in hierarchy order, and for each camera culls, sorts and
// draws them, turning looks into what the renderer can do without shaders.
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_device.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

namespace {

struct Item {
  Renderable* renderable;
  int sortingLayer = 0, order = 0;  // copied from the renderable, for a sort that stays in cache
  int layer;                        // the object's layer, for culling masks
  int chain;                        // mask chain, -1 for none
  float z;
  int index;  // hierarchy order
};

struct MaskLink {
  const RectMask* mask;
  int parent;
};

const std::vector<std::unique_ptr<Component>> kNoComponents;

struct Collected {
  std::vector<Item> items;
  std::vector<MaskLink> masks;
};

int enabledMasks = 0;

// Every renderable that exists, so that collecting asks a set rather than casting every
// component of the scene. Collecting asks it about every component each frame, so it is open
// addressed (linear probing, at most half full) and hashes by multiplying, with no division.
class RenderableSet {
 public:
  bool Contains(const Component* c) const {
    if (slots_.empty()) return false;
    for (size_t i = Home(c);; i = (i + 1) & mask_) {
      if (slots_[i] == c) return true;
      if (!slots_[i]) return false;
    }
  }
  void Insert(const Component* c) {
    if (2 * (count_ + 1) > slots_.size()) Rehash(std::max<size_t>(64, 2 * slots_.size()));
    size_t i = Home(c);
    while (slots_[i] && slots_[i] != c) i = (i + 1) & mask_;
    if (!slots_[i]) ++count_;
    slots_[i] = c;
  }
  void Erase(const Component* c) {
    if (slots_.empty()) return;
    size_t i = Home(c);
    while (slots_[i] != c) {
      if (!slots_[i]) return;
      i = (i + 1) & mask_;
    }
    // Moves back each entry of the run after the hole that may no longer be found past it.
    for (size_t next = (i + 1) & mask_; slots_[next]; next = (next + 1) & mask_) {
      const size_t home = Home(slots_[next]);
      // Whether home lies cyclically in (i, next]: then the entry stays where it is.
      const bool stays = i <= next ? (i < home && home <= next) : (i < home || home <= next);
      if (!stays) {
        slots_[i] = slots_[next];
        i = next;
      }
    }
    slots_[i] = nullptr;
    --count_;
  }

 private:
  size_t Home(const Component* c) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(c) * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }
  void Rehash(size_t size) {
    std::vector<const Component*> old(size, nullptr);
    old.swap(slots_);
    mask_ = size - 1;
    count_ = 0;
    for (const Component* c : old) {
      if (c) Insert(c);
    }
  }

  std::vector<const Component*> slots_;
  size_t mask_ = 0, count_ = 0;
};

RenderableSet& AllRenderables() {
  static RenderableSet all;
  return all;
}

void Visit(Object& object, int chain, Collected& out) {
  if (!object.ActiveSelf() || object.Destroying()) return;
  for (auto& component : enabledMasks > 0 ? object.Components() : kNoComponents) {
    if (!component->Enabled() || !component->Alive()) continue;
    if (auto* mask = dynamic_cast<const RectMask*>(component.get())) {
      out.masks.push_back({mask, chain});
      chain = static_cast<int>(out.masks.size()) - 1;
    }
  }
  for (auto& component : object.Components()) {
    if (!component->Enabled() || !component->Alive()) continue;
    if (AllRenderables().Contains(component.get())) {
      out.items.push_back({static_cast<Renderable*>(component.get()), 0, 0, object.layer, chain, 0,
                           static_cast<int>(out.items.size())});
    }
  }
  for (auto& child : object.Children()) Visit(*child, chain, out);
}

// Screen rectangles (bottom-left origin) as the renderer's clip (top-left origin).
SDL_Rect ToSdl(const Rect& r, int screenHeight) {
  int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
  int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, screenHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
  return out;
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Color32 Scale(Color32 c, float k) {
  auto s = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k + 0.5f, 0.0f, 255.0f)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

Color32 Multiply(Color32 c, Color32 by) {
  auto m = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  return {m(c.r, by.r), m(c.g, by.g), m(c.b, by.b), m(c.a, by.a)};
}

// The renderer refuses a whole batch if one coordinate strays outside 0..1, as rounding can make
// it do at a picture's edge.
glm::vec2 Clamp(glm::vec2 uv) { return glm::clamp(uv, glm::vec2(0), glm::vec2(1)); }

Vertex Mix(const Vertex& a, const Vertex& b, float t) {
  auto lerp8 = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {a.position + (b.position - a.position) * t,
          {lerp8(a.color.r, b.color.r), lerp8(a.color.g, b.color.g), lerp8(a.color.b, b.color.b),
           lerp8(a.color.a, b.color.a)},
          a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of a convex polygon with x >= edge (keepAbove) or x <= edge.
void ClipX(std::vector<Vertex>& poly, float edge, bool keepAbove, std::vector<Vertex>& out) {
  out.clear();
  auto inside = [&](const Vertex& v) { return keepAbove ? v.position.x >= edge : v.position.x <= edge; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % poly.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      float t = (edge - a.position.x) / (b.position.x - a.position.x);
      out.push_back(Mix(a, b, t));
    }
  }
  poly.swap(out);
}

// How many times a picture drawn by this mesh could be halved and still give each screen pixel a
// texel: none unless the mesh shows the whole picture (a part of an atlas or a fill does not),
// whose texels reach the screen `scaleX` and `scaleY` pixels to a local unit apart.
int Reduction(const Mesh& mesh, const Texture& texture, float scaleX, float scaleY) {
  glm::vec2 lo = mesh.vertices.front().position, hi = lo, uvLo = mesh.vertices.front().uv, uvHi = uvLo;
  for (const Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    uvLo = glm::min(uvLo, v.uv);
    uvHi = glm::max(uvHi, v.uv);
  }
  const glm::vec2 size(texture.Width(), texture.Height());
  // Within a texel of the picture's edges.
  const glm::vec2 slack = 1.0f / glm::max(size, glm::vec2(1));
  if (uvLo.x > slack.x || uvLo.y > slack.y || uvHi.x < 1 - slack.x || uvHi.y < 1 - slack.y) return 0;
  const glm::vec2 shown((hi.x - lo.x) * scaleX, (hi.y - lo.y) * scaleY);
  if (shown.x < 1 || shown.y < 1) return 0;
  const float texelsPerPixel =
      std::min(size.x * (uvHi.x - uvLo.x) / shown.x, size.y * (uvHi.y - uvLo.y) / shown.y);
  if (!(texelsPerPixel >= 2)) return 0;
  return std::min(RenderDevice::kMaxReduction, static_cast<int>(std::floor(std::log2(texelsPerPixel))));
}

class FrameContext final : public DrawContext {
 public:
  FrameContext(RenderDevice& device, const Camera& camera, int screenHeight, std::optional<SDL_Rect> baseClip)
      : device_(device), camera_(camera), screenHeight_(screenHeight), clip_(baseClip) {
    Rect r = camera.PixelRect();
    glm::vec2 half = camera.HalfExtent();
    glm::vec3 p = camera.GetTransform().Position();
    ppu_ = camera.PixelsPerUnit();
    offset_ = {r.x + (half.x - p.x) * ppu_, static_cast<float>(screenHeight) - r.y - (half.y - p.y) * ppu_};
  }

  const Camera& GetCamera() const override { return camera_; }
  float PixelsPerUnit() const override { return ppu_; }

  void SetClip(std::optional<SDL_Rect> clip) {
    clip_ = clip;
    stack_.clear();
  }

  void PushClip(const Rect& screenRect) override {
    stack_.push_back(clip_);
    SDL_Rect r = ToSdl(screenRect, screenHeight_);
    clip_ = clip_ ? Intersect(*clip_, r) : r;
  }
  void PopClip() override {
    if (stack_.empty()) return;
    clip_ = stack_.back();
    stack_.pop_back();
  }

  void Draw(const Mesh& mesh, const glm::mat4& localToWorld, const Texture* texture,
            const Material* material) override {
    if (mesh.indices.empty()) return;
    if (clip_ && (clip_->w <= 0 || clip_->h <= 0)) return;
    // Premultiplied, a vertex colour of nothing at all leaves nothing in any look, whatever the
    // picture: such a mesh (a fill faded out) costs no pixels.
    if (std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vertex& v) {
          return v.color.r == 0 && v.color.g == 0 && v.color.b == 0 && v.color.a == 0;
        }))
      return;
    Look look = material ? material->look : Look::Normal;
    const Texture* source = texture ? texture : Texture::White().get();
    if (look == Look::Grey || look == Look::Locked) source = source->Grey().get();
    // Local to screen pixels (top-left origin) in one affine step.
    float a = localToWorld[0][0] * ppu_, b = -localToWorld[0][1] * ppu_;
    float c = localToWorld[1][0] * ppu_, d = -localToWorld[1][1] * ppu_;
    float e = localToWorld[3][0] * ppu_ + offset_.x, f = -localToWorld[3][1] * ppu_ + offset_.y;
    const int reduction =
        source->FromFile() ? Reduction(mesh, *source, std::hypot(a, b), std::hypot(c, d)) : 0;
    SDL_Texture* native = device_.Resolve(const_cast<Texture&>(*source), reduction);
    if (!native) return;
    auto place = [&](glm::vec2 q) { return glm::vec2(a * q.x + c * q.y + e, b * q.x + d * q.y + f); };

    device_.Use(native, clip_);
    switch (look) {
      case Look::Normal:
      case Look::Grey: Append(mesh, place, [](Color32 col) { return col; }); break;
      case Look::Locked: {
        float keep = material->GetFloat("darkness", 0.55f);
        Append(mesh, place, [keep](Color32 col) { return Scale(col, keep); });
        break;
      }
      case Look::Hint: {
        Append(mesh, place, [](Color32 col) { return col; });
        // The glow adds light: premultiplied colour with no alpha adds without covering.
        float speed = material->GetFloat("speed", 0.33f), intensity = material->GetFloat("intensity", 0.35f);
        float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * speed *
                                            static_cast<float>(Time::RealNow()));
        float glow = std::clamp(intensity * wave, 0.0f, 1.0f);
        if (glow > 0.004f) {
          Append(mesh, place, [glow](Color32 col) {
            Color32 light = Scale(col, glow);
            light.a = 0;
            return light;
          });
        }
        break;
      }
      case Look::ProgressBar: DrawProgress(mesh, place, *material); break;
    }
  }

 private:
  template <class Place, class Tint>
  void Append(const Mesh& mesh, const Place& place, const Tint& tint) {
    auto& vertices = device_.Vertices();
    const int offset = static_cast<int>(vertices.size());
    Vertex* to = vertices.Extend(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) *to++ = {place(v.position), tint(v.color), Clamp(v.uv)};
    int* index = device_.Indices().Extend(mesh.indices.size());
    for (int i : mesh.indices) *index++ = offset + i;
  }

  // Cuts the shape into vertical slabs between the switch points, up to the current progress,
  // each slab in its colour.
  template <class Place>
  void DrawProgress(const Mesh& mesh, const Place& place, const Material& material) {
    Rect bounds = mesh.Bounds();
    if (bounds.width <= 0) return;
    float progress = std::clamp(material.GetFloat("currentP", 0), 0.0f, 1.0f);
    if (progress <= 0) return;
    const auto& points = material.GetFloatArray("dataProgress");
    int count = std::clamp(static_cast<int>(material.GetFloat("dataCount", 1)), 1,
                           std::max(1, static_cast<int>(points.size())));
    std::vector<Color32> colors;
    for (int i = 0; i < 16 && material.HasColor("color" + std::to_string(i)); ++i) {
      colors.push_back(material.GetColor("color" + std::to_string(i)).Premultiplied());
    }
    if (colors.empty()) colors.push_back(Color::White().Premultiplied());

    auto& vertices = device_.Vertices();
    auto& indices = device_.Indices();
    std::vector<Vertex> poly, scratch;
    for (int s = 0; s < count; ++s) {
      float from = points.empty() ? 0 : std::clamp(points[static_cast<size_t>(s)], 0.0f, 1.0f);
      float to = s + 1 < count ? std::clamp(points[static_cast<size_t>(s) + 1], 0.0f, 1.0f) : 1.0f;
      to = std::min(to, progress);
      if (to <= from) continue;
      float x0 = bounds.x + from * bounds.width, x1 = bounds.x + to * bounds.width;
      Color32 tint = colors[static_cast<size_t>(s) % colors.size()];
      for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        poly = {mesh.vertices[static_cast<size_t>(mesh.indices[t])],
                mesh.vertices[static_cast<size_t>(mesh.indices[t + 1])],
                mesh.vertices[static_cast<size_t>(mesh.indices[t + 2])]};
        ClipX(poly, x0, true, scratch);
        if (poly.size() >= 3) ClipX(poly, x1, false, scratch);
        if (poly.size() < 3) continue;
        int base = static_cast<int>(vertices.size());
        for (const Vertex& v : poly)
          vertices.push_back({place(v.position), Multiply(v.color, tint), Clamp(v.uv)});
        for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
          int* triangle = indices.Extend(3);
          triangle[0] = base;
          triangle[1] = base + k;
          triangle[2] = base + k + 1;
        }
      }
    }
  }

  RenderDevice& device_;
  const Camera& camera_;
  int screenHeight_;
  float ppu_ = 1;
  glm::vec2 offset_{0, 0};
  std::optional<SDL_Rect> clip_;
  std::vector<std::optional<SDL_Rect>> stack_;
};

}  // namespace

Renderable::Renderable() { AllRenderables().Insert(this); }
Renderable::~Renderable() { AllRenderables().Erase(this); }

RectMask::~RectMask() {
  if (counted_) --enabledMasks;
}

void RectMask::OnEnable() {
  if (!counted_) ++enabledMasks;
  counted_ = true;
}

void RectMask::OnDisable() {
  if (counted_) --enabledMasks;
  counted_ = false;
}

int RectMask::EnabledCount() { return enabledMasks; }

Rect RectMask::ScreenRect(const Camera& camera) const {
  auto& transform = GetTransform();
  std::array<glm::vec3, 4> corners;
  if (transform.IsRect()) {
    corners = transform.WorldCorners();
  } else {
    corners = {transform.TransformPoint({rect.x, rect.y, 0}),
               transform.TransformPoint({rect.x, rect.y + rect.height, 0}),
               transform.TransformPoint({rect.x + rect.width, rect.y + rect.height, 0}),
               transform.TransformPoint({rect.x + rect.width, rect.y, 0})};
  }
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (auto& corner : corners) {
    glm::vec2 s(camera.WorldToScreen(corner));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void DrawWorld(RenderDevice& device, int screenWidth, int screenHeight) {
  static Collected collected;
  static std::vector<Item> visible;
  static std::vector<std::optional<SDL_Rect>> chainClips;
  collected.items.clear();
  collected.masks.clear();
  device.stats = {};
  device.BeginFrame();

  World& world = World::Instance();
  if (world.HasActiveScene()) {
    for (auto& root : world.ActiveScene().Roots()) Visit(*root, -1, collected);
  }
  for (auto& root : world.Kept().Roots()) Visit(*root, -1, collected);
  for (auto& item : collected.items) {
    item.sortingLayer = item.renderable->sortingLayer;
    item.order = item.renderable->orderInLayer;
    item.renderable->drawMatrix_ = item.renderable->GetTransform().WorldMatrix();
    item.z = item.renderable->drawMatrix_[3].z;
  }

  SDL_Rect screen{0, 0, screenWidth, screenHeight};
  auto cameras = Camera::AllInDrawOrder();
  if (cameras.empty()) device.Clear(screen, Color::Black());
  for (Camera* camera : cameras) {
    Rect pixels = camera->PixelRect();
    SDL_Rect port = Intersect(ToSdl(pixels, screenHeight), screen);
    bool whole = port.x == 0 && port.y == 0 && port.w == screenWidth && port.h == screenHeight;
    if (camera->clear) device.Clear(port, camera->background);
    std::optional<SDL_Rect> base;
    if (!whole) base = port;

    Rect view = camera->WorldRect();
    visible.clear();
    for (auto& item : collected.items) {
      if (!camera->Sees(item.layer)) continue;
      if (auto bounds = item.renderable->WorldBounds(); bounds && !Overlaps(*bounds, view)) {
        device.stats.culled++;
        continue;
      }
      visible.push_back(item);
    }
    auto drawnBefore = [](const Item& x, const Item& y) {
      if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
      if (x.order != y.order) return x.order < y.order;
      if (x.z != y.z) return x.z > y.z;  // farther first
      return x.index < y.index;
    };
    // Hierarchy order is often drawing order already; the order is total, so either way gives
    // the same sequence.
    if (!std::is_sorted(visible.begin(), visible.end(), drawnBefore))
      std::sort(visible.begin(), visible.end(), drawnBefore);

    // Each mask chain's clip through this camera, parents before children.
    chainClips.assign(collected.masks.size(), std::nullopt);
    for (size_t i = 0; i < collected.masks.size(); ++i) {
      SDL_Rect r = ToSdl(collected.masks[i].mask->ScreenRect(*camera), screenHeight);
      int parent = collected.masks[i].parent;
      if (parent >= 0) r = Intersect(*chainClips[static_cast<size_t>(parent)], r);
      chainClips[i] = base ? Intersect(*base, r) : r;
    }

    FrameContext context(device, *camera, screenHeight, base);
    for (auto& item : visible) {
      context.SetClip(item.chain >= 0 ? chainClips[static_cast<size_t>(item.chain)] : base);
      item.renderable->Draw(context);
      device.stats.renderables++;
    }
  }
  device.Flush();
  if (!device.DrawsOnDemand()) device.Play();
  device.stats.pictureBytes = device.ResidentBytes();
}

}  // namespace engine

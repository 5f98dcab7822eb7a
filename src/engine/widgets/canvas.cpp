/*
 * Fits a tree of widgets to the screen, draws it and finds the widgets under a point. In the
 * layout stage a root canvas takes its scale and placement from its camera, or from the screen
 * without one, and then rebuilds the layout below it; nested canvases only refresh their sort
 * order. Draw and Raycast rely on that placement: both first apply the groups and masks above the
 * canvas, then walk the tree in hierarchy order, so that what is drawn last is hit first. A nested
 * canvas with its own sorting is left out of the outer walk.
 */
#include "engine/widgets/canvas.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

long nextCanvas = 0;

// Grows a box from the first corner, so a turned widget gets the upright box around it: a 100 x
// 100 square at 45 degrees gives about 141 x 141.
Rect Bounds(const std::array<glm::vec2, 4>& points) {
  glm::vec2 lo = points[0], hi = points[0];
  for (auto& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool OwnsTree(const Object& object, const Object& canvasObject) {
  // A nested canvas that sorts itself draws and takes pointers on its own.
  if (&object == &canvasObject) return true;
  auto* nested = object.Get<Canvas>();
  return !(nested && nested->Enabled() && nested->overrideSorting);
}

}  // namespace

// ---- finding canvases ---------------------------------------------------------------------

std::vector<Canvas*> Canvas::AllTopmostFirst() {
  std::vector<Canvas*> all;
  World& world = World::Instance();
  auto gather = [&](Scene& scene) {
    for (Canvas* c : scene.FindComponents<Canvas>()) {
      if (c->ActiveAndEnabled() && (c->IsRoot() || c->overrideSorting)) all.push_back(c);
    }
  };
  gather(world.Kept());
  if (world.HasActiveScene()) gather(world.ActiveScene());
  // Later in the hierarchy is on top among equal sort orders.
  std::vector<std::pair<Canvas*, size_t>> ordered;
  for (size_t i = 0; i < all.size(); ++i) ordered.emplace_back(all[i], i);
  std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) {
    // Orders 0, 5, 0 found in that sequence come out as second, third, first. The index settles
    // ties because std::sort does not keep equal elements in order.
    int sa = a.first->EffectiveSortOrder(), sb = b.first->EffectiveSortOrder();
    return sa != sb ? sa > sb : a.second > b.second;
  });
  for (size_t i = 0; i < all.size(); ++i) all[i] = ordered[i].first;
  return all;
}

Canvas* Canvas::Of(const Object& object) { return object.GetInParent<Canvas>(); }

// Searches from the parent, because a search from the object itself would find this canvas.
bool Canvas::IsRoot() const {
  Object* parent = GetObject().Parent();
  return !parent || !parent->GetInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  for (Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (auto* c = o->Get<Canvas>()) root = c;
  }
  return *root;
}

int Canvas::EffectiveSortOrder() const {
  if (IsRoot() || overrideSorting) return sortOrder;
  Object* parent = GetObject().Parent();
  Canvas* above = parent ? parent->GetInParent<Canvas>() : nullptr;
  return above ? above->EffectiveSortOrder() : sortOrder;
}

Camera* Canvas::EffectiveCamera() const {
  auto* self = const_cast<Canvas*>(this);
  Canvas& root = self->RootCanvas();
  if (Camera* c = root.camera.Get()) return c;
  return Camera::Main();
}

// ---- scaling and placement ----------------------------------------------------------------

void Canvas::ApplyScaler() {
  Camera* cam = EffectiveCamera();
  Rect pixels = cam ? cam->PixelRect() : Rect{0, 0, Input::ScreenSize().x, Input::ScreenSize().y};
  // At least one pixel per side, since a zero size would break the logarithms and divisions below.
  glm::vec2 screen = glm::max(pixels.Size(), glm::vec2(1));
  glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1));
  // Blending in log space keeps a 2x wider and a 2x taller screen symmetric.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a match of 0.5 against 1920 x 1080, a 3840 x 1080 screen gives logs 1 and 0, so the
  // factor is 2^0.5, about 1.41; a 1920 x 2160 screen gives the same.
  scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * match);

  Transform& t = GetTransform();
  auto& layout = t.Layout();
  layout.anchorMin = layout.anchorMax = layout.pivot = {0.5f, 0.5f};
  // Dividing by the factor here and scaling by it below makes the canvas cover the screen exactly:
  // 3840 x 1080 pixels become about 2715 x 764 widget units.
  layout.sizeDelta = screen / scaleFactor_;
  glm::vec2 center = pixels.Center();
  if (cam) {
    // HalfExtent().y is half the visible height: 5 world units on 1080 pixels make 10 / 1080,
    // about 0.0093 world units per pixel.
    float worldPerPixel = 2 * cam->HalfExtent().y / screen.y;
    glm::vec3 world = cam->ScreenToWorld(glm::vec3(center, 0));
    // Only x and y of the converted point are kept; the depth follows the camera, so the plane
    // moves along with it.
    world.z = cam->GetTransform().Position().z + planeDistance;
    t.SetLocalPosition(world);
    t.SetLocalScale(scaleFactor_ * worldPerPixel);
  } else {
    t.SetLocalPosition(glm::vec3(center, 0));
    t.SetLocalScale(scaleFactor_);
  }
  t.SetLocalRotation(0);
}

void Canvas::UpdateLayout() {
  sortingLayer = kSortingLayer;
  orderInLayer = EffectiveSortOrder();
  if (!IsRoot()) return;  // the root lays out the whole tree
  // Goes first, because it sets the root's size, from which the tree is laid out.
  ApplyScaler();
  layout::Rebuild(GetObject());
}

void Canvas::OnCreate() { made_ = ++nextCanvas; }

void Canvas::OnEnable() {
  GetTransform().MakeRect();
  // The hook captures `this`, so it must be removed before the canvas is gone. hook_ keeps its id,
  // and 0 stands for no hook.
  hook_ = World::Instance().AddHook(FrameStage::Layout, [this] {
    if (ActiveAndEnabled()) UpdateLayout();
  });
  UpdateLayout();
}

void Canvas::OnDisable() {
  World::Instance().RemoveHook(hook_);
  hook_ = 0;
}

void Canvas::OnDestroy() {
  if (hook_) World::Instance().RemoveHook(hook_);
  hook_ = 0;
}

// ---- conversions --------------------------------------------------------------------------

glm::vec3 Canvas::ScreenToWorld(glm::vec2 screen) const {
  Camera* cam = EffectiveCamera();
  if (!cam) return {screen, 0};
  return cam->ScreenToWorld(glm::vec3(screen, GetTransform().Position().z));
}

glm::vec2 Canvas::WorldToScreen(glm::vec3 world) const {
  Camera* cam = EffectiveCamera();
  if (!cam) return glm::vec2(world);
  return glm::vec2(cam->WorldToScreen(world));
}

bool Canvas::ScreenToLocal(const Transform& rect, glm::vec2 screen, glm::vec2& local) const {
  glm::mat4 m = rect.WorldMatrix();
  // The determinant is the area scale. Near zero the matrix has no usable inverse, so `local` is
  // left as it was.
  if (std::abs(glm::determinant(glm::mat2(m))) < 1e-12f) return false;  // scaled to nothing
  glm::vec3 world = ScreenToWorld(screen);
  local = glm::vec2(glm::inverse(m) * glm::vec4(world, 1));
  return true;
}

Rect Canvas::ScreenRect(const Transform& rect) const {
  auto corners = rect.WorldCorners();
  return Bounds({WorldToScreen(corners[0]), WorldToScreen(corners[1]), WorldToScreen(corners[2]),
                 WorldToScreen(corners[3])});
}

namespace widgets {

bool ScreenToLocal(const Transform& rect, glm::vec2 screen, glm::vec2& local) {
  if (Canvas* canvas = Canvas::Of(rect.GetObject())) return canvas->ScreenToLocal(rect, screen, local);
  // Without a canvas the screen point is taken as world coordinates, as a canvas without a camera
  // does.
  local = glm::vec2(rect.InverseTransformPoint(glm::vec3(screen, 0)));
  return true;
}

bool ContainsScreenPoint(const Transform& rect, glm::vec2 screen) {
  glm::vec2 local;
  return ScreenToLocal(rect, screen, local) && rect.LocalRect().Contains(local);
}

}  // namespace widgets

// ---- raycasts -----------------------------------------------------------------------------

void Canvas::RaycastTree(Object& object, glm::vec2 screen, bool blocks, int& depth,
                         std::vector<RaycastResult>& hits) {
  if (!object.ActiveSelf() || object.Destroying() || !OwnsTree(object, GetObject())) return;
  if (auto* group = object.Get<CanvasGroup>(); group && group->Enabled()) {
    // `blocks` is passed by value, so it holds for this subtree only. False does not end the walk,
    // as a group further down that ignores its parents may allow hits again.
    blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
  }
  if (auto* mask = object.Get<RectMask>(); mask && mask->Enabled() && object.transform.IsRect()) {
    glm::vec2 local;
    if (!ScreenToLocal(object.transform, screen, local) || !object.transform.LocalRect().Contains(local)) return;
  }
  for (Graphic* g : object.GetAll<Graphic>()) {
    // Counted before the tests and shared by reference across the tree, so depth follows the
    // drawing order. Skipped graphics leave gaps, but only the comparison matters.
    ++depth;
    if (!blocks || !g->raycastTarget || !g->Enabled()) continue;
    glm::vec2 local;
    if (!ScreenToLocal(object.transform, screen, local)) continue;
    if (!object.transform.LocalRect().Contains(local) || !g->HitTest(local)) continue;
    RaycastResult hit;
    hit.object = &object;
    hit.graphic = g;
    hit.canvas = this;
    hit.screenPosition = screen;
    hit.worldPosition = ScreenToWorld(screen);
    hit.sortOrder = EffectiveSortOrder();
    hit.depth = depth;
    hits.push_back(hit);
  }
  for (size_t i = 0; i < object.Children().size(); ++i) {
    RaycastTree(*object.Children()[i], screen, blocks, depth, hits);
  }
}

void Canvas::Raycast(glm::vec2 screen, std::vector<RaycastResult>& hits) {
  Object& self = GetObject();
  bool blocks = true;
  if (Object* parent = self.Parent()) {
    // A nested canvas still obeys the groups and masks above it.
    blocks = CanvasGroup::BlocksRaycastsOf(*parent);
    for (Object* o = parent; o; o = o->Parent()) {
      auto* mask = o->Get<RectMask>();
      if (mask && mask->Enabled() && o->transform.IsRect() && !widgets::ContainsScreenPoint(o->transform, screen))
        return;
    }
  }
  std::vector<RaycastResult> mine;
  int depth = 0;
  RaycastTree(self, screen, blocks, depth, mine);
  // Sorts this canvas's hits alone before appending them, so a caller that goes through the
  // canvases topmost first keeps that order.
  std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
  hits.insert(hits.end(), mine.begin(), mine.end());
}

// ---- drawing ------------------------------------------------------------------------------

void Canvas::DrawTree(Object& object, DrawContext& context, float alpha, int clips) {
  if (!object.ActiveSelf() || object.Destroying() || !OwnsTree(object, GetObject())) return;
  if (auto* group = object.Get<CanvasGroup>(); group && group->Enabled()) {
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
  }
  // Returns before a clip is pushed, so that pushes and pops stay paired.
  if (alpha <= 0) return;
  bool clipped = false;
  if (auto* mask = object.Get<RectMask>(); mask && mask->Enabled() && object.transform.IsRect()) {
    context.PushClip(ScreenRect(object.transform));
    clipped = true;
  }
  for (Graphic* g : object.GetAll<Graphic>()) {
    if (g->Enabled()) g->DrawWidget(context, alpha);
  }
  for (size_t i = 0; i < object.Children().size(); ++i) {
    DrawTree(*object.Children()[i], context, alpha, clips + (clipped ? 1 : 0));
  }
  if (clipped) context.PopClip();
}

void Canvas::Draw(DrawContext& context) {
  Camera* cam = EffectiveCamera();
  if (!cam || &context.GetCamera() != cam) return;
  Object& self = GetObject();
  float alpha = 1;
  int clips = 0;
  if (Object* parent = self.Parent()) {
    // Starts at the parent, since DrawTree applies the canvas's own group; counting it here as
    // well would turn an alpha of 0.5 into 0.25.
    alpha = CanvasGroup::AlphaOf(*parent);
    std::vector<Object*> masked;
    for (Object* o = parent; o; o = o->Parent()) {
      auto* mask = o->Get<RectMask>();
      if (mask && mask->Enabled() && o->transform.IsRect()) masked.push_back(o);
    }
    // The climb collected the innermost mask first, so going backwards pushes the outermost first,
    // as the tree nests them.
    for (size_t i = masked.size(); i-- > 0;) {
      context.PushClip(ScreenRect(masked[i]->transform));
      ++clips;
    }
  }
  DrawTree(self, context, alpha, clips);
  for (int i = 0; i < clips; ++i) context.PopClip();
}

std::optional<Rect> Canvas::WorldBounds() const { return std::nullopt; }

}  // namespace engine

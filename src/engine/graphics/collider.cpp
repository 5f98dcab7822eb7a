/*
 * Finds the colliders under a point and turns touches into press, release and tap events. Each
 * touch that begins is looked up through the cameras, front to back, and the collider it hit is
 * remembered by pointer id until that touch ends or is cancelled. The lookup walks the active
 * scene and the kept objects, then sorts the hits topmost first.
 */
#include "engine/graphics/collider.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/renderable.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <map>

namespace engine {

bool BoxCollider2D::OverlapPoint(glm::vec2 world) const {
  // Testing in local space lets the box follow its object's rotation and scale; the object's own z
  // puts the point in its plane.
  glm::vec2 local(GetTransform().InverseTransformPoint(glm::vec3(world, GetTransform().Position().z)));
  glm::vec2 d = glm::abs(local - offset);
  // Edges count as inside, and a negative size works like a positive one.
  return d.x <= std::abs(size.x) / 2 && d.y <= std::abs(size.y) / 2;
}

bool PolygonCollider2D::OverlapPoint(glm::vec2 world) const {
  if (points.size() < 3) return false;
  glm::vec2 p =
      glm::vec2(GetTransform().InverseTransformPoint(glm::vec3(world, GetTransform().Position().z))) - offset;
  // Even-odd crossings: works for either winding and for concave outlines.
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const glm::vec2& a = points[i];
    const glm::vec2& b = points[j];
    // The first test passes only when the edge's ends lie on different sides of p.y, so b.y - a.y
    // is never zero here. For the triangle (0,0), (4,0), (0,4) and p = (1,1), only the slanted
    // edge crosses to the right, at x = 3: one flip, inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

namespace {

struct Hit {
  Collider2D* collider;
  int sortingLayer, order;
  float z;
  int index;
};

void Gather(Object& object, glm::vec2 world, uint32_t mask, std::vector<Hit>& hits, int& index) {
  // An inactive or dying object hides its whole subtree, while one outside the mask still has its
  // children searched.
  if (!object.ActiveSelf() || object.Destroying()) return;
  // Counted before the mask test and across all roots, so a higher index means later in the
  // hierarchy.
  ++index;
  bool inMask = object.layer >= 0 && object.layer < 32 && ((mask >> object.layer) & 1u);
  if (inMask) {
    for (auto* collider : object.GetAll<Collider2D>()) {
      if (!collider->Enabled() || !collider->OverlapPoint(world)) continue;
      const Renderable* r = object.GetInParent<Renderable>();
      hits.push_back({collider, r ? r->sortingLayer : 0, r ? r->orderInLayer : 0,
                      collider->GetTransform().Position().z, index});
    }
  }
  for (auto& child : object.Children()) Gather(*child, world, mask, hits, index);
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPoint(glm::vec2 world, uint32_t layerMask) {
  std::vector<Hit> hits;
  int index = 0;
  World& w = World::Instance();
  if (w.HasActiveScene()) {
    for (auto& root : w.ActiveScene().Roots()) Gather(*root, world, layerMask, hits, index);
  }
  for (auto& root : w.Kept().Roots()) Gather(*root, world, layerMask, hits, index);
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.order != b.order) return a.order > b.order;
    if (a.z != b.z) return a.z < b.z;  // nearer the camera
    return a.index > b.index;          // drawn later
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.collider);
  return out;
}

// ---- taps ----------------------------------------------------------------------------------

namespace {

std::function<bool(int)> blockedQuery;
int hookId = 0;

struct Press {
  Weak<Collider2D> collider;  // none: the press hit nothing or was blocked
};
std::map<int, Press>& Presses() {
  static std::map<int, Press> presses;
  return presses;
}

bool Blocked(int pointerId) { return blockedQuery && blockedQuery(pointerId); }

// The topmost collider under a screen point, through the cameras from the front one back.
std::pair<Collider2D*, glm::vec2> TopAt(glm::vec2 screen) {
  auto cameras = Camera::AllInDrawOrder();
  // Later cameras draw over earlier ones, so the search starts from the last. A camera with no hit
  // lets the point through to the one behind it.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* camera = *it;
    if (!camera->PixelRect().Contains(screen)) continue;
    glm::vec2 world = camera->ScreenToWorld(screen);
    auto hits = Physics2D::OverlapPoint(world, camera->cullingMask);
    if (!hits.empty()) return {hits.front(), world};
  }
  Camera* main = Camera::Main();
  // A miss still needs a world point for the release event: the main camera's, or the screen point
  // itself without cameras.
  return {nullptr, main ? main->ScreenToWorld(screen) : screen};
}

}  // namespace

void Taps::SetPointerBlockedQuery(std::function<bool(int pointerId)> query) {
  blockedQuery = std::move(query);
}

void Taps::Install() {
  World& world = World::Instance();
  // Removing the earlier hook first keeps a second call from running Step twice a frame.
  if (hookId) world.RemoveHook(hookId);
  hookId = world.AddHook(FrameStage::Pointers, [] { Step(); });
  Reset();
}

void Taps::Reset() { Presses().clear(); }

void Taps::Step() {
  auto& presses = Presses();
  for (const Touch& touch : Input::Touches()) {
    switch (touch.phase) {
      case TouchPhase::Began: {
        Press press;
        // A press a widget took stays the widget's, whatever it later uncovers.
        if (!Blocked(touch.id)) {
          auto [collider, world] = TopAt(touch.position);
          if (collider) {
            press.collider = collider;
            collider->pressed.Invoke({touch.id, touch.position, world});
          }
        }
        // Stored even when blocked or missed, so the empty entry replaces any older press of this
        // id and its end raises nothing.
        presses[touch.id] = press;
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = presses.find(touch.id);
        if (it == presses.end()) break;
        Weak<Collider2D> pressedOn = it->second.collider;
        // Erased before any event is raised, so a handler may call Reset without upsetting this
        // iterator.
        presses.erase(it);
        if (!pressedOn) break;
        auto [collider, world] = TopAt(touch.position);
        PointerInfo info{touch.id, touch.position, world};
        // Decided before `released` is raised, so what its handlers move or uncover cannot change
        // the outcome.
        bool tap = touch.phase == TouchPhase::Ended && collider == pressedOn.Get() && !Blocked(touch.id);
        pressedOn->released.Invoke(info);
        // The weak reference is checked again because a `released` handler may have destroyed the
        // collider.
        if (tap && pressedOn) pressedOn->tapped.Invoke(info);
        break;
      }
      default: break;
    }
  }
}

}  // namespace engine

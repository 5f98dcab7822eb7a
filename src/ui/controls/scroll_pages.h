// A grid of equal cells wider than its viewport, turned into horizontal pages: a finger drags the
// grid, a flick glides on with friction, a drag past either end gives way elastically and is
// pulled back, and `GoPage` glides to a page. Its dot strip shows one dot per page with the
// current one highlighted; a tap or a drag along the dots goes to the page under the finger.
//
// Every motion is per frame, as the game runs at a fixed frame rate: a glide's velocity, its
// friction and the pull at the edges are applied once a frame, not scaled by the frame time.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class GridLayout;
class Image;
class Object;
class Transform;
}  // namespace engine

class ScrollPages;

// The strip of page dots under a paged grid.
class PageDotsScrolling : public engine::Component,
                          public engine::PointerClickHandler,
                          public engine::DragHandler {
 public:
  // ---- set in the scene ----
  engine::Weak<ScrollPages> refScrollPages;
  // Makes one dot under the strip; of its images the first is the highlight, the second the dot.
  std::function<engine::Object&(engine::Object& strip)> prefabPageDot;
  engine::SpriteRef pageDotInactive;
  glm::vec2 dotSize{24, 24};

  // ---- state ----
  std::vector<engine::Weak<engine::Object>> pageDots;
  std::vector<engine::Weak<engine::Image>> pageDotImages, pageDotActiveImages;
  int dotIndex = -1;

  int DotsCount() const { return static_cast<int>(pageDots.size()); }
  void Resize(int count);
  void SetActiveDot(int index, engine::Color dotColor);

  void OnPointerClick(const engine::PointerEvent& eventData) override;
  void OnDrag(const engine::PointerEvent& eventData) override;

 protected:
  void Start() override;

 private:
  void GoToDotUnder(glm::vec2 screen);
};

class ScrollPages : public engine::Component,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
 public:
  // The halo of the current page's dot: the teal of the house's primary buttons.
  static constexpr engine::Color kDotColor{0x3f / 255.f, 0x9c / 255.f, 0x8f / 255.f, 1};

  // ---- set in the scene ----
  engine::Weak<PageDotsScrolling> refPageDots;
  engine::Weak<engine::GridLayout> allItemsGrid;
  engine::Transform* scrollingTransform = nullptr;  // the moving content that holds the grid
  engine::Transform* pageMask = nullptr;            // the visible viewport
  float glideFriction = 0.1f;                       // share of the glide lost each frame
  float elasticEdgesPower = 0.3f;                   // share of a step lost past an edge, and of the pull back

  // ---- state ----
  bool isReady = false;
  int pageIndex = 0;
  int columnEachPage = 1, rowEachPage = 1;
  std::vector<engine::Weak<engine::Object>> pageObjects;
  float minEdge = 0, maxEdge = 0;
  float velocity = 0;
  bool pageLerp = false;
  int targetLerpIndex = 0;

  float PageWidth() const;
  int TotalPages() const;

  // Lays out the pages from the grid's active children; runs once at start, and again whenever
  // the pages change.
  void OnStart();
  void AddItem(engine::Object& item);
  // Recomputes the edges once this frame's layout is done.
  void UpdatePageParameters();
  // Glides to the page, clamped to the pages there are; a request for the page it already glides
  // to or stands on does nothing.
  void GoPage(int page);
  void UpdatePageDots(engine::Color dotColor);

  void OnBeginDrag(const engine::PointerEvent& eventData) override;
  void OnDrag(const engine::PointerEvent& eventData) override;
  void OnEndDrag(const engine::PointerEvent& eventData) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine SetUp();
  engine::Routine UpdateEdgesAtEndOfFrame();
  void UpdateEdges();
  bool hasItems_ = false;
  glm::vec2 lastPosition_{0, 0};
  std::deque<float> deltaX_;  // the last steps of a drag, for the flick's velocity
};

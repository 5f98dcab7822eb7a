// A grid of equal cells wider than its viewport, turned into horizontal pages: a finger drags the
// grid, a flick glides on with friction, a drag past either end gives way elastically and is
// pulled back, and `GoPage` glides to a page. Its dot strip shows one dot per page with the
// current one highlighted; a tap or a drag along the dots goes to the page under the finger.
//
// Every motion is per frame, as the game runs at a fixed frame rate: a glide's velocity, its
// friction and the pull at the edges are applied once a frame, not scaled by the frame time.
//
// The memory tree's grid tags its pages (something new, started, complete) and remembers the page
// shown; it lives a layer above and registers itself as the `PagedGridLink` while it stands.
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

// Which pages of a grid hold something new, are started, or are complete, in page order.
struct PageTags {
  std::vector<int> newPages, oldPages, completePages;
};

// What a scroller asks of the memory grid: whether its seeds are placed, the tags of its pages
// and where the page shown is remembered. The grid registers itself while it stands.
class PagedGridLink {
 public:
  virtual ~PagedGridLink() = default;
  virtual bool SeedsPlaced() const = 0;
  virtual PageTags GetPageTags() = 0;
  virtual void RememberPage(int page) = 0;

  static inline PagedGridLink* current = nullptr;
};

// The strip of page dots under a paged grid.
class PageDotsScrolling : public engine::Component,
                          public engine::PointerClickHandler,
                          public engine::DragHandler {
 public:
  // ---- set in the scene ----
  engine::Weak<ScrollPages> refScrollPages;
  // Makes one dot under the strip; of its images the first is the highlight, the second the dot.
  std::function<engine::Object&(engine::Object& strip)> prefabPageDot;
  engine::SpriteRef pageDotInactive, pageDotNewTag, pageDotReadTag, pageDotCompleteTag;
  glm::vec2 dotSize{24, 24};

  // ---- state ----
  std::vector<engine::Weak<engine::Object>> pageDots;
  std::vector<engine::Weak<engine::Image>> pageDotImages, pageDotActiveImages;
  int dotIndex = -1;

  int DotsCount() const { return static_cast<int>(pageDots.size()); }
  void Resize(int count);
  // Highlights the dot of `index` and gives every dot the picture of its tag; complete wins over
  // read, and read over new.
  void SetActiveDot(int index, const std::vector<int>& newTags, const std::vector<int>& oldTags,
                    const std::vector<int>& completeTags, engine::Color dotColor);

  void OnPointerClick(const engine::PointerEvent& eventData) override;
  void OnDrag(const engine::PointerEvent& eventData) override;

 protected:
  void Start() override;

 private:
  void GoToDotUnder(glm::vec2 screen);
};

class ScrollPages : public engine::Component,
                    public engine::InitializePotentialDragHandler,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
 public:
  // The halo of the current page's dot: the teal of the house's primary buttons.
  static constexpr engine::Color kDotColor{0x3f / 255.f, 0x9c / 255.f, 0x8f / 255.f, 1};
  // Over the memory grid's tagged dots the halo is white, so that the tags show through.
  static constexpr engine::Color kTaggedDotColor{1, 1, 1, 1};
  // The pool the memory grid's seeds come from and go back to.
  static constexpr const char* kSeedPool = "Memory Seeds";

  // ---- set in the scene ----
  engine::Weak<PageDotsScrolling> refPageDots;
  engine::Weak<engine::GridLayout> allItemsGrid;
  engine::Transform* scrollingTransform = nullptr;  // the moving content that holds the grid
  engine::Transform* pageMask = nullptr;            // the visible viewport
  float glideFriction = 0.1f;                       // share of the glide lost each frame
  float elasticEdgesPower = 0.3f;                   // share of a step lost past an edge, and of the pull back
  float stopDuration = 0.5f;                        // a finger held this long stops a glide to a page

  // ---- state ----
  bool isReady = false;
  int pageIndex = 0;
  int columnEachPage = 1, rowEachPage = 1;
  std::vector<engine::Weak<engine::Object>> pageObjects;
  float minEdge = 0, maxEdge = 0;
  float velocity = 0;
  bool pageLerp = false;
  int targetLerpIndex = 0;
  // A finger drags the content: the edges do not pull it back until it lets go.
  bool scrolling = false;
  // A finger is down on the grid, for `holdTimer` seconds.
  bool hold = false;
  float holdTimer = 0;
  glm::vec2 lastPosition{0, 0};  // the pointer at the previous drag event
  std::deque<float> deltaX;      // the last steps of a drag, for the flick's velocity

  float PageWidth() const;
  int TotalPages() const;

  // Lays out the pages from the grid's active children; runs once at start, and again whenever
  // the pages change.
  void OnStart();
  void AddItem(engine::Object& item);
  // Takes a listed item off the pages and frees it to the seed pool; an unlisted one is left be.
  void RemoveItem(engine::Object& item);
  // Destroys every item.
  void RemoveAll();
  // Recomputes the edges once this frame's layout is done.
  void UpdatePageParameters();
  // Glides to the page, clamped to the pages there are; a request for the page it already glides
  // to or stands on does nothing.
  void GoPage(int page);
  // Back to the first page, gliding there from wherever the content is.
  void Reset();
  void UpdatePageDots(const std::vector<int>& newPagesList, const std::vector<int>& oldPageList,
                      const std::vector<int>& completePageList, engine::Color dotColor);
  void UpdatePageDots(const PageTags& tags, engine::Color dotColor) {
    UpdatePageDots(tags.newPages, tags.oldPages, tags.completePages, dotColor);
  }

  void OnInitializePotentialDrag(const engine::PointerEvent& eventData) override;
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
  // The memory grid's tags and the white halo, or no tags and the teal one.
  void RefreshDots();
  bool hasItems_ = false;
};

#include "ui/controls/scroll_pages.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "framework/pools/object_pool_manager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A glide to a page ends once it is this close, and the last page counts from this close to it.
constexpr float kArrival = 10;
// The share of the way a glide to a page covers each frame.
constexpr float kPageLerp = 0.6f;
// The fastest flick, in content units a frame, and the slowest glide that still moves.
constexpr float kMaxVelocity = 80, kRestVelocity = 1;
constexpr size_t kFlickSteps = 3;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool Listed(const std::vector<int>& pages, int page) { return std::ranges::find(pages, page) != pages.end(); }

bool FingerDown() { return engine::Input::TouchCount() > 0 || engine::Input::MouseHeld(); }

}  // namespace

// ---- the dots ------------------------------------------------------------------------------------

void PageDotsScrolling::Start() {
  pageDots.clear();
  pageDotImages.clear();
  pageDotActiveImages.clear();
  dotIndex = -1;
  // The scene's placeholders make way for the real dots.
  for (const auto& child : GetObject().Children()) engine::Destroy(child.get());
}

void PageDotsScrolling::Resize(int count) {
  count = std::max(count, 0);
  while (DotsCount() < count && prefabPageDot) {
    auto& dot = prefabPageDot(GetObject());
    std::vector<engine::Image*> images;
    dot.GetAllInChildren(images, true);
    if (images.size() < 2) {
      engine::Log::Error("A page dot needs a highlight and a dot picture.");
      engine::Destroy(&dot);
      return;
    }
    const float side = GetObject().transform.Size().y;
    dot.transform.SetSizeDelta({side, side});
    images[1]->GetTransform().SetSizeDelta(dotSize);
    images[0]->GetTransform().SetSizeDelta(dotSize * 1.3f);
    images[1]->sprite = pageDotInactive;
    dot.transform.SetLocalScale(1);
    images[1]->GetTransform().SetLocalScale(1);
    pageDots.emplace_back(&dot);
    pageDotActiveImages.emplace_back(images[0]);
    pageDotImages.emplace_back(images[1]);
  }
  while (DotsCount() > count) {
    if (auto* dot = pageDots.back().Get()) engine::Destroy(dot);
    pageDots.pop_back();
    pageDotImages.pop_back();
    pageDotActiveImages.pop_back();
  }
}

void PageDotsScrolling::SetActiveDot(int index, const std::vector<int>& newTags,
                                     const std::vector<int>& oldTags, const std::vector<int>& completeTags,
                                     engine::Color dotColor) {
  for (int i = 0; i < DotsCount(); ++i) {
    if (auto* highlight = pageDotActiveImages[static_cast<size_t>(i)].Get()) {
      highlight->GetObject().SetActive(i == index);
      highlight->color = dotColor;
    }
    auto* dot = pageDotImages[static_cast<size_t>(i)].Get();
    if (!dot) continue;
    dot->sprite = pageDotInactive;
    if (Listed(newTags, i)) dot->sprite = pageDotNewTag;
    if (Listed(oldTags, i)) dot->sprite = pageDotReadTag;
    if (Listed(completeTags, i)) dot->sprite = pageDotCompleteTag;
  }
  if (DotsCount() > 0) dotIndex = index;
}

void PageDotsScrolling::OnPointerClick(const engine::PointerEvent& eventData) {
  GoToDotUnder(eventData.position);
}
void PageDotsScrolling::OnDrag(const engine::PointerEvent& eventData) { GoToDotUnder(eventData.position); }

void PageDotsScrolling::GoToDotUnder(glm::vec2 screen) {
  auto* pages = refScrollPages.Get();
  if (!pages) return;
  for (int i = 0; i < DotsCount(); ++i) {
    auto* dot = pageDots[static_cast<size_t>(i)].Get();
    glm::vec2 local;
    if (!dot || !engine::widgets::ScreenToLocal(dot->transform, screen, local)) continue;
    if (dot->transform.LocalRect().Contains(local)) {
      pages->GoPage(i);
      return;
    }
  }
}

// ---- the pages -----------------------------------------------------------------------------------

float ScrollPages::PageWidth() const {
  const auto* grid = allItemsGrid.Get();
  return grid ? (grid->cellSize.x + grid->spacing.x) * static_cast<float>(columnEachPage) : 0.f;
}

int ScrollPages::TotalPages() const {
  if (!hasItems_) return 0;
  const int perPage = columnEachPage * rowEachPage;
  if (perPage <= 0) return 0;
  const int n = static_cast<int>(pageObjects.size());
  const int q = n / perPage, r = n % perPage;
  // A remainder under half a page adds no page: the last page's view, aligned to the end of the
  // content, shows it.
  if (n > perPage && q < 2) return 2;
  return std::max(1, q) + (r >= static_cast<int>(std::ceil(perPage * 0.5f)) ? 1 : 0);
}

void ScrollPages::Start() { StartRoutine(SetUp()); }

engine::Routine ScrollPages::SetUp() {
  isReady = false;
  co_await engine::NextFrame();
  OnStart();
}

void ScrollPages::OnStart() {
  pageObjects.clear();
  hasItems_ = true;
  pageIndex = 0;
  auto* grid = allItemsGrid.Get();
  if (grid && pageMask) {
    const glm::vec2 mask = pageMask->Size();
    const glm::vec2 step = grid->cellSize + grid->spacing;
    if (step.x > 0)
      columnEachPage =
          std::max(1, static_cast<int>((mask.x - grid->padding.left + grid->spacing.x) / step.x));
    if (step.y > 0) rowEachPage = std::max(1, static_cast<int>(mask.y / step.y));
  }
  engine::Log::Infof("Scroll Pages - Columns: {}, Rows: {}", columnEachPage, rowEachPage);
  scrolling = false;
  velocity = 0;
  if (grid)
    for (const auto& child : grid->GetObject().Children())
      if (child->ActiveSelf()) AddItem(*child);
  UpdatePageParameters();
  isReady = true;
}

void ScrollPages::AddItem(engine::Object& item) {
  if (auto* grid = allItemsGrid.Get(); grid && item.Parent() != &grid->GetObject())
    item.SetParent(&grid->GetObject(), true);
  item.transform.SetLocalScale(1);
  pageObjects.emplace_back(&item);
}

void ScrollPages::RemoveItem(engine::Object& item) {
  auto listed = std::ranges::find_if(pageObjects, [&](const auto& weak) { return weak.Get() == &item; });
  if (listed == pageObjects.end()) return;
  pageObjects.erase(listed);
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  if (auto pool = pools ? pools->GetObjectPool(kSeedPool, true) : nullptr) pool->FreeObject(item);
  item.SetActive(false);
}

void ScrollPages::RemoveAll() {
  for (const auto& weak : pageObjects)
    if (auto* item = weak.Get()) engine::Destroy(item);
  pageObjects.clear();
  UpdatePageParameters();
  UpdatePageDots(PagedGridLink::current ? PagedGridLink::current->GetPageTags() : PageTags{},
                 kTaggedDotColor);
}

void ScrollPages::Reset() {
  if (scrollingTransform) scrollingTransform->SetAnchoredPosition({0, 0});
  targetLerpIndex = 0;
  velocity = 0;
  pageLerp = true;
  UpdatePageParameters();
  UpdatePageDots(PagedGridLink::current ? PagedGridLink::current->GetPageTags() : PageTags{},
                 kTaggedDotColor);
}

void ScrollPages::UpdatePageParameters() {
  // The edges as the layout stands now, so that a glide asked for at once heads the right way,
  // and again once this frame's layout has placed the items.
  UpdateEdges();
  if (GetObject().ActiveInHierarchy()) StartRoutine(UpdateEdgesAtEndOfFrame());
}

engine::Routine ScrollPages::UpdateEdgesAtEndOfFrame() {
  co_await engine::EndOfFrame();
  UpdateEdges();
}

void ScrollPages::UpdateEdges() {
  const auto* grid = allItemsGrid.Get();
  if (TotalPages() >= 2 && scrollingTransform && grid)
    minEdge =
        PageWidth() + grid->padding.right - scrollingTransform->Size().x * scrollingTransform->LocalScale().x;
  else
    minEdge = 0;
  maxEdge = 0;
}

void ScrollPages::GoPage(int page) {
  // Asked again for the page it glides to or stands on, it does nothing; but content dragged
  // away from its last target is sent back, or a guide would open on the page the finger left.
  if (page == targetLerpIndex && (pageLerp || page == pageIndex)) return;
  targetLerpIndex = std::clamp(page, 0, std::max(0, TotalPages() - 1));
  pageLerp = true;
}

void ScrollPages::UpdatePageDots(const std::vector<int>& newPagesList, const std::vector<int>& oldPageList,
                                 const std::vector<int>& completePageList, engine::Color dotColor) {
  auto* dots = refPageDots.Get();
  if (!dots) return;
  if (TotalPages() != dots->DotsCount()) dots->Resize(TotalPages());
  dots->SetActiveDot(pageIndex, newPagesList, oldPageList, completePageList, dotColor);
}

void ScrollPages::RefreshDots() {
  auto* grid = PagedGridLink::current;
  if (!grid) {
    UpdatePageDots({}, kDotColor);
    return;
  }
  // Until the grid has placed its seeds, its pages and the remembered one mean nothing yet.
  if (!grid->SeedsPlaced()) return;
  const PageTags tags = grid->GetPageTags();
  grid->RememberPage(pageIndex);
  UpdatePageDots(tags, kTaggedDotColor);
}

void ScrollPages::Update() {
  if (!scrollingTransform || !isReady) return;
  // A finger resting on the grid stops a glide to a page once it has rested long enough; the
  // hold ends when it lets go.
  if (hold) {
    holdTimer += engine::Time::UnscaledDeltaTime();
    if (!FingerDown()) {
      hold = false;
    } else if (holdTimer > stopDuration) {
      hold = false;
      velocity = 0;
      pageLerp = false;
    }
  }
  glm::vec2 at = scrollingTransform->AnchoredPosition();
  at.x += velocity;
  if (pageLerp) {
    velocity = 0;
    const int last = TotalPages() - 1;
    const float targetX =
        targetLerpIndex == last ? minEdge : -PageWidth() * static_cast<float>(targetLerpIndex);
    const glm::vec2 target{targetX, 0};
    at = at + (target - at) * kPageLerp;
    if (std::abs(at.x - target.x) < kArrival && std::abs(at.y - target.y) < kArrival) {
      at = target;
      pageLerp = false;
    }
  } else {
    velocity = Lerp(velocity, 0, glideFriction);
    // While a finger drags the content past an edge, it stays where the finger holds it.
    if (!scrolling && at.x < minEdge)
      at = {Lerp(at.x, minEdge, elasticEdgesPower), 0};
    else if (!scrolling && at.x > maxEdge)
      at = {Lerp(at.x, maxEdge, elasticEdgesPower), 0};
    if (std::abs(velocity) < kRestVelocity) velocity = 0;
  }
  scrollingTransform->SetAnchoredPosition(at);

  const int total = TotalPages();
  const float width = PageWidth();
  pageIndex = width > 0 ? static_cast<int>(-at.x / width) : 0;
  pageIndex = std::clamp(pageIndex, 0, std::max(0, total - 1));
  if (at.x - minEdge < kArrival) pageIndex = std::max(0, total - 1);
  RefreshDots();
}

void ScrollPages::OnInitializePotentialDrag(const engine::PointerEvent&) {
  // A finger put down on a flicked grid stops it where it is, as a hand stops a spinning wheel.
  velocity = 0;
  hold = true;
  holdTimer = 0;
}

void ScrollPages::OnBeginDrag(const engine::PointerEvent& eventData) {
  lastPosition = eventData.position;
  deltaX.clear();
  scrolling = true;
  hold = false;
}

void ScrollPages::OnDrag(const engine::PointerEvent& eventData) {
  if (!scrollingTransform || !pageMask) return;
  // A drag against the glide stops it.
  if (eventData.delta.x * velocity < 0) {
    velocity = 0;
    pageLerp = false;
  }
  glm::vec2 from, to;
  if (!engine::widgets::ScreenToLocal(*pageMask, lastPosition, from) ||
      !engine::widgets::ScreenToLocal(*pageMask, eventData.position, to))
    return;
  float step = to.x - from.x;
  glm::vec2 at = scrollingTransform->AnchoredPosition();
  if (at.x + step > maxEdge || at.x + step < minEdge) step *= 1 - elasticEdgesPower;
  at.x += step;
  scrollingTransform->SetAnchoredPosition(at);
  lastPosition = eventData.position;
  if (deltaX.size() >= kFlickSteps) deltaX.pop_front();
  // Kept in content units, so that a flick glides as far on every screen size.
  deltaX.push_back(to.x - from.x);
}

void ScrollPages::OnEndDrag(const engine::PointerEvent&) {
  const float sum = std::accumulate(deltaX.begin(), deltaX.end(), 0.f);
  velocity =
      deltaX.empty() ? 0 : std::clamp(sum / static_cast<float>(deltaX.size()), -kMaxVelocity, kMaxVelocity);
  deltaX.clear();
  scrolling = false;
}

/*
 * Fills a pooled, paged grid with the memories of one branch and gives its seeds the neighbours
 * the photo viewer steps to. `StartUp` waits for the scroller and must finish before `Load`, since
 * it empties the seed list. `Load` reorders the branch's rows, brings the number of seeds in line,
 * hands out the memories and passes on to `LinkAndBind`, which `Reload` uses alone once the seeds
 * exist. Paging and tagging work on `photoDataList` in table order while `memorySeedUIs` stands in
 * grid order, so an index into one is no index into the other.
 */
#include "memories/memory_grid_ui.h"

#include "app/save/game_save.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "framework/pools/object_pool_manager.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

using Aerivale::GameSave;
using Aerivale::MemoryData;

namespace {

// The drag threshold is set for a screen of 160 dots an inch and grows with denser ones.
constexpr float kReferenceDpi = 160;

}  // namespace

void MemoryGridUI::OnCreate() {
  // A second grid removes its own object and goes no further, so the first keeps `instance_` and
  // the scroller's link.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  if (auto* events = eventSystem ? eventSystem.Get() : engine::EventSystem::Current()) {
    // The event system outlives the scene: the threshold is scaled from the one it came with, or
    // every visit to the tree would scale it again.
    if (unscaledDragThreshold_ < 0) unscaledDragThreshold_ = events->pixelDragThreshold;
    // At 480 dots an inch a threshold of 10 becomes 480 * 10 / 160 = 30; at 96 the sum gives 6 and
    // the unscaled 10 stays.
    const int base = unscaledDragThreshold_;
    const int scaled = static_cast<int>(engine::Input::Dpi() * static_cast<float>(base) / kReferenceDpi);
    events->pixelDragThreshold = std::max(base, scaled);
  }
  instance_ = this;
  PagedGridLink::current = this;
}

void MemoryGridUI::OnDestroy() {
  // A grid that `OnCreate` turned away must leave the standing grid's instance and link alone.
  if (instance_.Get() != this) return;
  instance_.Reset();
  if (PagedGridLink::current == this) PagedGridLink::current = nullptr;
}

void MemoryGridUI::Start() { StartRoutine(StartUp()); }

engine::Routine MemoryGridUI::StartUp() {
  // Both flags fall first, so `SeedsPlaced` stays false until the scroller is ready and a branch
  // has been loaded.
  seedViewReady = loaded_ = false;
  co_await engine::Until([this] { return memoryScrollPages && memoryScrollPages->isReady; });
  memorySeedUIs.clear();
  ShowAlbumUI();
  seedViewReady = true;
}

int MemoryGridUI::PerPage() const {
  auto* pages = memoryScrollPages.Get();
  // At least 1, with or without a scroller: `Pages` advances by this number, and a step of 0 would
  // not end.
  return pages ? std::max(1, pages->columnEachPage * pages->rowEachPage) : 1;
}

std::optional<MemoryData::List> MemoryGridUI::RearrangeMemorySeeds(const MemoryData::List* dataList, int c,
                                                                   int r) {
  // No list gives no order, while an empty list gives an empty one; both callers treat the two
  // alike.
  if (!dataList) return std::nullopt;
  c = std::max(c, 1);
  const size_t perPage = static_cast<size_t>(c) * static_cast<size_t>(std::max(r, 1));
  const size_t size = dataList->size();
  MemoryData::List order;
  order.reserve(size);
  // With c = 4, r = 2 and 11 rows, the first page gives 0 4 1 5 2 6 3 7. The last has 3 rows left,
  // hence 2 columns, and gives 8 10 9.
  for (size_t start = 0; start < size; start += perPage) {
    const size_t rest = size - start;
    // A full page fills its top row, then its bottom one; the last page splits what is left.
    const size_t columns = rest > perPage ? static_cast<size_t>(c) : (rest + 1) / 2;
    for (size_t i = 0; i < columns; ++i) {
      if (start + i < size) order.push_back((*dataList)[start + i]);
      // An odd remainder leaves the last column without a lower seed: in the example 8 + 2 + 1 =
      // 11 is past the end.
      if (start + columns + i < size) order.push_back((*dataList)[start + columns + i]);
    }
  }
  return order;
}

engine::Routine MemoryGridUI::Load(MemoryData::Type type) {
  currentType = type;
  auto save = GameSave::currentSave;
  if (save) save->lastSavedMemoryType = type;
  photoDataList = MemoryData::GetMemoryDataByType(type);
  auto* pages = memoryScrollPages.Get();
  const auto order =
      RearrangeMemorySeeds(&photoDataList, pages ? pages->columnEachPage : 1, pages ? pages->rowEachPage : 2)
          .value_or(MemoryData::List{});

  // Seeds from the branch before are kept and reused; only the difference is taken from the pool
  // or removed.
  while (memorySeedUIs.size() < order.size()) {
    const size_t before = memorySeedUIs.size();
    CreateMemorySeed(nullptr);
    if (memorySeedUIs.size() == before) break;  // the pool gave nothing: logged there
  }
  while (memorySeedUIs.size() > order.size()) {
    auto* seed = memorySeedUIs.back().Get();
    // The scroller was given the cell around the seed, so it is the seed's parent that has to be
    // removed.
    if (seed && pages)
      if (auto* cell = seed->GetObject().Parent()) pages->RemoveItem(*cell);
    memorySeedUIs.pop_back();
  }

  // A first pass without neighbours: `LinkAndBind` finds neighbours by the memory their seeds
  // show, so every seed needs its own memory before any link is looked up.
  for (size_t j = 0; j < memorySeedUIs.size(); ++j)
    if (auto* seed = memorySeedUIs[j].Get()) seed->SetupWithData(order[j], nullptr, nullptr);
  LinkAndBind(order);
  loaded_ = true;

  if (pages) {
    if (auto* canvas = engine::Canvas::Of(pages->GetObject())) canvas->RootCanvas().UpdateLayout();
    pages->UpdatePageParameters();
    pages->UpdatePageDots(GetPageTags(), ScrollPages::kTaggedDotColor);
  }
  co_await engine::NextFrame();
}

void MemoryGridUI::Reload() {
  photoDataList = MemoryData::GetMemoryDataByType(currentType);
  auto* pages = memoryScrollPages.Get();
  const auto order =
      RearrangeMemorySeeds(&photoDataList, pages ? pages->columnEachPage : 1, pages ? pages->rowEachPage : 2)
          .value_or(MemoryData::List{});
  // No first pass is needed here, as the seeds still show this branch from the last `Load`.
  LinkAndBind(order);
}

void MemoryGridUI::LinkAndBind(const MemoryData::List& order) {
  // There are fewer seeds than rows when the pool ran short; the rows beyond them are not shown.
  const size_t count = std::min(order.size(), memorySeedUIs.size());
  const size_t total = photoDataList.size();
  auto linkOf = [this](size_t n) -> std::shared_ptr<MemoryPhotoUI::MemoryPhoto> {
    // A neighbour that no seed shows gives a null link, so the chain has a gap there.
    auto* seed = n < photoDataList.size() ? FindSeedUIByID(photoDataList[n]->memoryID) : nullptr;
    return seed ? seed->attachedMemoryData : nullptr;
  };
  // The chain follows the table, not the grid: a memory's neighbours are its table neighbours.
  for (size_t j = 0; j < count; ++j) {
    auto* seed = memorySeedUIs[j].Get();
    if (!seed) continue;
    // With 4 columns and 2 rows, grid position 1 shows table row 4, whose neighbours are rows 3
    // and 5, at grid positions 6 and 3.
    const auto at = std::ranges::find(photoDataList, order[j]);
    const size_t n = static_cast<size_t>(at - photoDataList.begin());
    // The middle, the first and the last row of the table in turn. A branch of one row, or a row
    // not found, matches no case and keeps what the seed already has.
    if (n > 0 && n + 1 < total)
      seed->SetupWithData(order[j], linkOf(n - 1), linkOf(n + 1));
    else if (n + 1 < total)
      seed->SetupWithData(order[j], nullptr, linkOf(1));
    else if (n > 0 && n < total)
      seed->SetupWithData(order[j], linkOf(n - 1), nullptr);
  }
  for (size_t j = 0; j < memorySeedUIs.size(); ++j) {
    auto* seed = memorySeedUIs[j].Get();
    if (!seed) continue;
    engine::Weak<MemoryGridUI> self(this);
    seed->SetOnClickEvent([self, j] {
      auto* grid = self.Get();
      // The memory is looked up at the click, by position, and a later `Load` may have left fewer
      // seeds than there were at binding.
      if (!grid || j >= grid->memorySeedUIs.size()) return;
      auto* shown = grid->memorySeedUIs[j].Get();
      if (auto* viewer = grid->photoUI.Get(); viewer && shown)
        viewer->ShowPhotoUI(shown->attachedMemoryData, false);
    });
  }
}

void MemoryGridUI::CreateMemorySeed(const MemoryData::Ref&) {
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  auto pool = pools ? pools->GetObjectPool(ScrollPages::kSeedPool, true) : nullptr;
  // Every failure here leaves `memorySeedUIs` as long as it was, which is how the loop in `Load`
  // knows to stop.
  if (!pool) return;
  auto* cell = pool->GetNextAvailableObject(true).AsObject();
  if (!cell) return;
  auto* seed = cell->GetInChildren<MemorySeedUI>(true);
  if (!seed) {
    engine::Log::Error("A memory seed's template has no seed.");
    pool->FreeObject(*cell);
    return;
  }
  cell->SetActive(true);
  engine::Weak<MemoryGridUI> self(this);
  engine::Weak<MemorySeedUI> weakSeed(seed);
  seed->SetOnClickEvent([self, weakSeed] {
    auto* grid = self.Get();
    auto* shown = weakSeed.Get();
    if (grid && shown)
      if (auto* viewer = grid->photoUI.Get()) viewer->ShowPhotoUI(shown->attachedMemoryData, false);
  });
  // The seed joins the list without a memory; `Load` hands that out once the number of seeds is
  // right.
  memorySeedUIs.emplace_back(seed);
  if (auto* pages = memoryScrollPages.Get()) pages->AddItem(*cell);
}

void MemoryGridUI::ShowAlbumUI() {
  GetObject().SetActive(true);
  if (auto* viewer = photoUI.Get()) viewer->GetObject().SetActive(false);
}

MemorySeedUI* MemoryGridUI::FindSeedUIByID(std::string_view id) const {
  for (const auto& weak : memorySeedUIs) {
    auto* seed = weak.Get();
    // `attachedMemoryData` is read without a check, so a living seed in the list must have one.
    if (seed && seed->attachedMemoryData->data && seed->attachedMemoryData->data->memoryID == id) return seed;
  }
  return nullptr;
}

std::vector<std::vector<MemoryData::Ref>> MemoryGridUI::Pages() const {
  // Each page holds a run of the table, so its memories in table order are that run.
  const size_t perPage = static_cast<size_t>(PerPage());
  std::vector<std::vector<MemoryData::Ref>> pages;
  for (size_t start = 0; start < photoDataList.size(); start += perPage) {
    // The last page may be short: 11 rows at 8 a page give rows 0 to 7 and 8 to 10.
    const size_t end = std::min(photoDataList.size(), start + perPage);
    pages.emplace_back(photoDataList.begin() + static_cast<ptrdiff_t>(start),
                       photoDataList.begin() + static_cast<ptrdiff_t>(end));
  }
  return pages;
}

int MemoryGridUI::GetPageOfSeedID(std::string_view seedID) const {
  const auto pages = Pages();
  for (size_t i = 0; i < pages.size(); ++i)
    for (const auto& data : pages[i])
      if (data && data->memoryID == seedID) return static_cast<int>(i);
  return -1;
}

std::vector<int> MemoryGridUI::GetNewPages(std::vector<int>& oldPages,
                                           std::vector<int>& completePages) const {
  oldPages.clear();
  completePages.clear();
  std::vector<int> newPages;
  auto save = GameSave::currentSave;
  if (!save) return newPages;
  // The dots are asked for every frame: the owned memories are looked up by id once, not once
  // for each seed of the grid.
  const auto& list = GameSave::unlockAllMemories ? GameSave::completeMemoryList : save->ownMemoryList;
  // The keys are views of the ids inside the list's records, so the map must not outlive this
  // call.
  std::unordered_map<std::string_view, const Aerivale::Memory*> owned;
  owned.reserve(list.size());
  for (const auto& memory : list) {
    if (memory) owned.emplace(memory->id, memory.get());
  }
  const auto pages = Pages();
  for (size_t i = 0; i < pages.size(); ++i) {
    const int page = static_cast<int>(i);
    bool complete = true, started = false, hasNew = false;
    for (const auto& data : pages[i]) {
      if (!data) continue;
      const auto found = owned.find(data->memoryID);
      const Aerivale::Memory* memory = found == owned.end() ? nullptr : found->second;
      // With all memories unlocked, one that has no record still counts as owned.
      if (!memory && !GameSave::unlockAllMemories) {
        complete = false;
        continue;
      }
      // The first new memory settles the page: it is listed as new once, and clearing both other
      // marks keeps it out of the other two lists.
      if (memory && memory->newTag && !hasNew) {
        newPages.push_back(page);
        complete = started = false;
        hasNew = true;
      } else if (!hasNew) {
        started = true;
      }
    }
    // Without a new memory, a page with all 8 owned is complete, one with 3 of 8 is started, and
    // one with none goes into no list.
    if (complete)
      completePages.push_back(page);
    else if (started)
      oldPages.push_back(page);
  }
  return newPages;
}

PageTags MemoryGridUI::GetPageTags() {
  PageTags tags;
  tags.newPages = GetNewPages(tags.oldPages, tags.completePages);
  return tags;
}

void MemoryGridUI::RememberPage(int page) {
  // This only changes the save held in memory; nothing is written out here.
  if (auto save = GameSave::currentSave) save->lastSavedMemoryPage = page;
}

// The memory tree's grid: every memory of one branch as a seed, owned or not, on pages of two
// rows that the paged scroller moves. It orders the seeds so that each page reads in table order
// row by row, links the memories into the chain the photo viewer steps through, tags pages as
// new, started or complete for the page dots, and says which seed shows a memory and on which
// page it lies. One grid stands in a tree scene; it is the scroller's `PagedGridLink`.
#pragma once

#include "data/records/memory_data.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "ui/controls/scroll_pages.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class EventSystem;
}

class MemoryPhotoUI;
class MemorySeedUI;
class MemoryTreeScene;

class MemoryGridUI : public engine::Component, public PagedGridLink {
 public:
  static MemoryGridUI* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<ScrollPages> memoryScrollPages;
  engine::Weak<MemoryPhotoUI> photoUI;
  engine::Weak<MemoryTreeScene> sceneManager;
  engine::Weak<engine::EventSystem> eventSystem;

  // ---- state ----
  std::vector<engine::Weak<MemorySeedUI>> memorySeedUIs;  // in grid order
  Aerivale::MemoryData::Type currentType = Aerivale::MemoryData::Type::Origin;
  bool seedViewReady = false;
  Aerivale::MemoryData::List photoDataList;  // the branch's rows in table order

  // Fills the grid with one branch; it completes a frame after its set-up, which runs at once.
  engine::Routine Load(Aerivale::MemoryData::Type type);
  // Shows every seed again for the loaded branch, without adding or removing seeds.
  void Reload();
  // The first seed in grid order that shows the memory, or none.
  MemorySeedUI* FindSeedUIByID(std::string_view id) const;
  // The page that holds the memory, or -1.
  int GetPageOfSeedID(std::string_view seedID) const;
  // The pages with a new memory; fills the started and the complete ones.
  std::vector<int> GetNewPages(std::vector<int>& oldPages, std::vector<int>& completePages) const;
  // The grid order of a branch's rows for pages of `c` columns and `r` rows: each column top to
  // bottom, so that every page reads in table order row by row.
  static std::optional<Aerivale::MemoryData::List> RearrangeMemorySeeds(
      const Aerivale::MemoryData::List* dataList, int c, int r);
  // One more seed from the pool.
  void CreateMemorySeed(const Aerivale::MemoryData::Ref& memoryData);
  // The grid shown, the photo viewer hidden.
  void ShowAlbumUI();

  // ---- PagedGridLink ----
  // Ready, and a branch loaded: before that the scroller's page is no page of the grid, and
  // remembering it would overwrite the one the scene is about to open on.
  bool SeedsPlaced() const override { return seedViewReady && loaded_; }
  PageTags GetPageTags() override;
  void RememberPage(int page) override;

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  // The rows of each page, in table order: page p holds grid positions p*c*r onwards.
  std::vector<std::vector<Aerivale::MemoryData::Ref>> Pages() const;
  void LinkAndBind(const Aerivale::MemoryData::List& order);
  int PerPage() const;
  bool loaded_ = false;

  static inline engine::Weak<MemoryGridUI> instance_;
  // The event system's drag threshold before the first grid scaled it to the screen.
  static inline int unscaledDragThreshold_ = -1;
};

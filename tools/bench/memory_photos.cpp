// The memory tree's photo viewer stepped through every memory of a branch, as a player browses
// the collection: each photo is decoded when it is shown and let go when the next one replaces
// it, so that the memory the game holds stays flat however many photos are looked at. The
// benchmark times one step, with its frame drawn or not, and reports the process's resident memory after
// the first photo and after the last, in megabytes.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "bench_display.h"
#include "bench_game.h"
#include "data/records/memory_data.h"
#include "engine/graphics/display.h"
#include "home/main_ui.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree.h"
#include "memories/memory_tree_scene.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

using Aerivale::GameSave;

// The process's resident memory in megabytes, from the kernel's account of it.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void MemoryPhotos(benchmark::State& state, bool drawn) {
  bench::HomeIsland island;
  if (!island.Start()) {
    state.SkipWithError("the island was not handed over (are the packages baked?)");
    return;
  }
  auto save = GameSave::currentSave;
  save->tutorialCheckpoints = {"001", "003", "007", "012"};
  for (const auto& [id, row] : Aerivale::MemoryData::memoryList) save->AddToMemoryList(id);
  MainUI::Instance()->memoryTree->ToTree();
  for (int frame = 0;
       frame < 45 * 20 && !(MemoryTreeScene::Instance() && GlobalManager::Instance()->sceneInitialized);
       ++frame)
    island.Step();
  auto* grid = MemoryGridUI::Instance();
  if (!grid || grid->memorySeedUIs.empty() || !grid->photoUI) {
    state.SkipWithError("the tree's scene did not open");
    return;
  }
  for (int frame = 0; frame < 45 * 3; ++frame) island.Step();
  engine::Display& display = bench::SharedDisplay();
  display.drawing = drawn;
  auto& viewer = *grid->photoUI;
  // The branch's first memory in table order, and then on through the chain.
  std::shared_ptr<MemoryPhotoUI::MemoryPhoto> first;
  for (const auto& weak : grid->memorySeedUIs)
    if (auto* seed = weak.Get(); seed && !seed->attachedMemoryData->last) first = seed->attachedMemoryData;
  viewer.ShowPhotoUI(first, false);
  island.Step();
  if (drawn) bench::FinishFrame(display);
  const double afterFirst = ResidentMegabytes();
  int shown = 1;
  for (auto _ : state) {
    auto next = viewer.setMemory && viewer.setMemory->next ? viewer.setMemory->next : first;
    viewer.ShowPhotoUI(next, false);
    island.Step();
    if (drawn) bench::FinishFrame(display);
    ++shown;
  }
  state.counters["photos"] = shown;
  state.counters["rss_first_MB"] = afterFirst;
  state.counters["rss_last_MB"] = ResidentMegabytes();
  malloc_trim(0);
  state.counters["rss_trimmed_MB"] = ResidentMegabytes();
  viewer.ClosePhotoUI();
  display.drawing = true;
}

}  // namespace

BENCHMARK_CAPTURE(MemoryPhotos, logic, false)
    ->Name("MemoryPhotos/logic")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);
BENCHMARK_CAPTURE(MemoryPhotos, drawn, true)
    ->Name("MemoryPhotos/drawn")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

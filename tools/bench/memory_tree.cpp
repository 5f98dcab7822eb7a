// The memory tree as a player uses it over months: every photo of the collection looked at in
// the viewer, branch after branch, and many walks between the island and the tree. A photo is
// decoded when it is shown and let go when the next one replaces it, and the tree's seeds are
// lent by their pool and given back on the way out, so the memory the game holds should stay
// flat however many photos are looked at and however often the tree is visited.
//
// The island itself at every memory is measured too, before and after such a walk. All report the
// process's resident memory (megabytes) at points along the way, before and after
// giving the allocator's free pages back to the system; the photo walk also times one photo step,
// with its frame drawn or not.
#include "memories/memory_tree.h"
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
#include "memories/memory_tree_scene.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using Aerivale::GameSave;
using Aerivale::MemoryData;

// The process's resident memory in megabytes, from the kernel's account of it.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double TrimmedMegabytes() {
  malloc_trim(0);
  return ResidentMegabytes();
}

bool TreeReady() {
  auto* manager = GlobalManager::Instance();
  return MemoryTreeScene::Instance() && MemoryGridUI::Instance() && manager && manager->sceneInitialized &&
         !manager->fading && !manager->blockInput;
}

bool IslandReady() {
  auto* manager = GlobalManager::Instance();
  return !MemoryTreeScene::Instance() && MainUI::Instance() && manager && manager->sceneInitialized &&
         !manager->fading && !manager->blockInput;
}

// One frame as the game's loop runs it: drawn and presented when the display draws.
void Frame(bench::HomeIsland& island) {
  island.Step();
  engine::Display& display = bench::SharedDisplay();
  if (display.drawing) bench::FinishFrame(display);
}

bool StepUntil(bench::HomeIsland& island, bool (*done)(), double seconds) {
  for (int frame = 0; frame < static_cast<int>(seconds * 45); ++frame) {
    if (done()) return true;
    Frame(island);
  }
  return done();
}

// The island with the tree's step of the tutorial done and every memory found.
bool StartWithEveryMemory(bench::HomeIsland& island, benchmark::State& state) {
  if (!island.Start()) {
    state.SkipWithError("the island was not handed over (are the packages baked?)");
    return false;
  }
  auto save = GameSave::currentSave;
  save->tutorialCheckpoints = {"001", "003", "007", "012", "016"};
  for (const auto& [id, row] : MemoryData::memoryList) save->AddToMemoryList(id);
  return true;
}

bool WalkToTree(bench::HomeIsland& island) {
  MainUI::Instance()->memoryTree->ToTree();
  return StepUntil(island, TreeReady, 20);
}

// The first memory of the loaded branch in table order: the one whose link has no previous.
std::shared_ptr<MemoryPhotoUI::MemoryPhoto> FirstOfBranch(const MemoryGridUI& grid) {
  for (const auto& weak : grid.memorySeedUIs)
    if (auto* seed = weak.Get(); seed && seed->attachedMemoryData->data && !seed->attachedMemoryData->last)
      return seed->attachedMemoryData;
  return nullptr;
}

void MemoryPhotos(benchmark::State& state, bool drawn) {
  bench::HomeIsland island;
  if (!StartWithEveryMemory(island, state)) return;
  if (!WalkToTree(island)) {
    state.SkipWithError("the tree's scene did not open");
    return;
  }
  engine::Display& display = bench::SharedDisplay();
  display.drawing = drawn;
  auto frame = [&] {
    island.Step();
    if (drawn) bench::FinishFrame(display);
  };
  for (int i = 0; i < 45; ++i) frame();
  const double atStart = TrimmedMegabytes();

  // One pass over the whole collection: each branch's tab, then its chain from first to last.
  int shown = 0;
  double afterFirst = 0, stepSeconds = 0;
  void (MemoryTreeScene::* tabs[])() = {&MemoryTreeScene::ToOriginalMemories,
                                        &MemoryTreeScene::ToDarkMemories, &MemoryTreeScene::ToEarthMemories};
  for (auto _ : state) {
    for (auto tab : tabs) {
      (MemoryTreeScene::Instance()->*tab)();
      for (int i = 0; i < 45 * 2; ++i) frame();
      auto* grid = MemoryGridUI::Instance();
      auto& viewer = *grid->photoUI;
      auto link = FirstOfBranch(*grid);
      while (link) {
        const auto before = std::chrono::steady_clock::now();
        viewer.ShowPhotoUI(link, false);
        frame();
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (++shown == 1) afterFirst = ResidentMegabytes();
        link = link->next;
      }
      viewer.ClosePhotoUI();
      frame();
      state.counters[fmt::format("rss_after_{}_MB", shown)] = ResidentMegabytes();
    }
  }
  state.counters["photos"] = shown;
  state.counters["ms_per_photo"] = shown ? stepSeconds * 1000 / shown : 0;
  state.counters["rss_start_trimmed_MB"] = atStart;
  state.counters["rss_first_MB"] = afterFirst;
  state.counters["rss_last_trimmed_MB"] = TrimmedMegabytes();
  display.drawing = true;
}

// Walks between the island and the tree, opening a photo and changing tab on each visit, with the
// frames drawn or not.
void TreeTrips(benchmark::State& state, bool drawn) {
  bench::HomeIsland island;
  if (!StartWithEveryMemory(island, state)) return;
  engine::Display& display = bench::SharedDisplay();
  display.drawing = drawn;
  int trips = 0;
  for (auto _ : state) {
    if (!WalkToTree(island)) {
      state.SkipWithError(fmt::format("the tree's scene did not open on trip {}", trips + 1).c_str());
      return;
    }
    auto* scene = MemoryTreeScene::Instance();
    if (trips % 2 == 0)
      scene->ToDarkMemories();
    else
      scene->ToOriginalMemories();
    for (int i = 0; i < 45 * 2; ++i) Frame(island);
    auto* grid = MemoryGridUI::Instance();
    grid->photoUI->ShowPhotoUI(FirstOfBranch(*grid), false);
    for (int i = 0; i < 20; ++i) Frame(island);
    grid->photoUI->ClosePhotoUI();
    scene->OnBackClicked();
    if (!StepUntil(island, IslandReady, 20)) {
      state.SkipWithError(fmt::format("the island did not come back on trip {}", trips + 1).c_str());
      return;
    }
    ++trips;
    if (trips == 1 || trips == 3 || trips == 6 || trips == 10 || trips % 25 == 0)
      state.counters[fmt::format("rss_trip_{:02}_MB", trips)] = TrimmedMegabytes();
  }
  state.counters["trips"] = trips;
  display.drawing = true;
}

// The island of a player who has every memory, drawn as the game draws it: the resident memory
// a second after it opens and after a minute on it, and the renderer's share of it, its copies of
// pictures.
void IslandWithEveryMemory(benchmark::State& state) {
  bench::HomeIsland island;
  if (!StartWithEveryMemory(island, state)) return;
  engine::Display& display = bench::SharedDisplay();
  display.drawing = true;
  for (auto _ : state) {
    for (int i = 0; i < 45; ++i) Frame(island);
    state.counters["rss_island_first_MB"] = ResidentMegabytes();
    for (int i = 0; i < 45 * 60; ++i) Frame(island);
    state.counters["rss_island_MB"] = ResidentMegabytes();
    state.counters["pictures_island_MB"] =
        static_cast<double>(display.LastFrameStats().pictureBytes) / (1 << 20);
  }
}

}  // namespace

// The island at every memory.
BENCHMARK(IslandWithEveryMemory)
    ->Name("IslandWithEveryMemory/resident")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// All 402 photos, once: an iteration is the whole collection.
BENCHMARK_CAPTURE(MemoryPhotos, logic, false)
    ->Name("MemoryPhotos/logic")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(MemoryPhotos, drawn, true)
    ->Name("MemoryPhotos/drawn")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
// Drawn frames are presented, as the game's loop does: the software renderer of a desktop without
// a graphics card keeps every frame's work, and the pictures it used, until the frame is shown.
BENCHMARK_CAPTURE(TreeTrips, logic, false)->Name("TreeTrips/logic")->Unit(benchmark::kSecond)->Iterations(50);
BENCHMARK_CAPTURE(TreeTrips, drawn, true)->Name("TreeTrips/drawn")->Unit(benchmark::kSecond)->Iterations(50);

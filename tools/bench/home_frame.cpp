// One frame of the home island as a player sees it, once the start-up has handed it over: its
// logic alone (every component, routine, tween and the layout, nothing drawn), and drawn at
// 1280 x 720 with a pixel read back. The game holds 45 frames a second without a graphics card
// when the drawn frame stays within twice the reference scene's SDL frame.
#include "bench_display.h"
#include "bench_game.h"
#include "engine/graphics/display.h"

#include <benchmark/benchmark.h>

namespace {

using bench::HomeIsland;

void HomeFrame(benchmark::State& state, bool drawn) {
  HomeIsland island;
  if (!island.Start()) {
    state.SkipWithError("the island was not handed over (are the packages baked?)");
    return;
  }
  engine::Display& display = bench::SharedDisplay();
  display.drawing = drawn;
  // A minute on the island first, so that its figures are about their day, and a few frames drawn
  // so that every picture is on the graphics side before the frames are counted.
  for (int frame = 0; frame < 45 * 60; ++frame) island.Step();
  for (int frame = 0; frame < 30 && drawn; ++frame) {
    island.Step();
    bench::FinishFrame(display);
  }
  for (auto _ : state) {
    island.Step();
    if (drawn) bench::FinishFrame(display);
  }
  display.drawing = true;
}

}  // namespace

BENCHMARK_CAPTURE(HomeFrame, logic, false)->Name("HomeFrame/logic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HomeFrame, drawn, true)->Name("HomeFrame/drawn")->Unit(benchmark::kMillisecond);

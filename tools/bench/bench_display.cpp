/*
 * Opens one display on first use, hands it to each caller, and ends the program if it cannot open.
 */
#include "bench_display.h"

#include "engine/graphics/display.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace bench {

namespace {
std::unique_ptr<engine::Display> shared;
}

engine::Display& SharedDisplay() {
  if (!shared)
    shared = [] {
      // The final 0 keeps a driver already set in the environment.
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      engine::DisplayOptions options;
      options.width = kWidth;
      options.height = kHeight;
      options.vsync = false;
      std::string error;
      auto d = engine::Display::Open(options, &error);
      if (!d) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
      }
      return d;
    }();
  return *shared;
}

// A later SharedDisplay call would open a new one, so earlier references must not be used.
void ReleaseSharedDisplay() { shared.reset(); }

void FinishFrame(engine::Display& display) {
  benchmark::DoNotOptimize(display.ReadPixel(kWidth / 2, kHeight / 2));
  display.Present();
}

}  // namespace bench

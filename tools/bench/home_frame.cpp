// One frame of the home island as a player sees it, once the start-up has handed it over: its
// logic alone (every component, routine, tween and the layout, nothing drawn), and drawn at
// 1280 x 720 with a pixel read back. The game holds 45 frames a second without a graphics card
// when the drawn frame stays within twice the reference scene's SDL frame.
#include "app/shell/global_manager.h"
#include "bench_display.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/display.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "scenes/home/home_scene.h"
#include "scenes/memories/memory_tree_scene_view.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr double kFrame = 1.0 / 45;

struct HomeIsland {
  engine::ManualFrameClock clock;
  engine::ManualWallClock wall{639031572000000000};

  // Starts the game in a fresh folder and runs it until the island is handed over; false when
  // it does not get there.
  bool Start() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Display& display = bench::SharedDisplay();
    engine::Clocks::Install(&clock, &wall);
    engine::Random::Seed(1);
    auto& world = engine::World::Instance();
    world.Shutdown();
    display.AttachToWorld();
    engine::Mixer::Instance().OpenManual();
    const auto folder = std::filesystem::temp_directory_path() / "aerivale-bench-home";
    std::filesystem::remove_all(folder);
    platform::Paths::Configure(folder.string());
    auto& settings = platform::SettingsStore::Instance();
    settings.Open(platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
    settings.SetString("Language", "ENG");
    for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
      engine::Assets::Instance().Mount(package);
    world.RegisterScene("MainScene", scenes::BuildHomeScene);
    world.RegisterScene("MemoryTreeScene", scenes::BuildMemoryTreeScene);
    world.LoadScene("MainScene");
    bool tapped = false;
    for (int frame = 0; frame < 45 * 120; ++frame) {
      Step();
      engine::AudioClip::WaitForDecodes();
      auto* manager = GlobalManager::Instance();
      if (!manager) continue;
      if (!tapped && manager->titlePage && manager->titlePage->ActiveInHierarchy() && !manager->fading) {
        manager->LoginAndLoad();
        tapped = true;
      }
      // A new player's voice offer: on without a voice pack.
      if (manager->predownloadCV && manager->predownloadCV->ActiveInHierarchy() &&
          manager->predownloadCVENDButton)
        manager->predownloadCVENDButton->onClick.Invoke();
      if (manager->loadCompleted && manager->sceneInitialized && !manager->fading &&
          manager->fullScreenCoverCG->alpha <= 0)
        return true;
    }
    return false;
  }

  void Step() {
    clock.Advance(kFrame);
    wall.AdvanceSeconds(kFrame);
    engine::World::Instance().Frame();
  }

  ~HomeIsland() {
    engine::World::Instance().Shutdown();
    engine::Clocks::Install(nullptr, nullptr);
  }
};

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

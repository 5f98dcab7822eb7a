/*
 * Brings the home scene to a playable state for benchmarks and steps it on clocks moved by hand.
 * Start prepares the world, settings, packages and scenes, then runs frames through the login
 * until loading is over. Later frames go through the same Step, so game time moves only when a
 * frame is asked for.
 */
#include "bench_game.h"

#include "app/shell/global_manager.h"
#include "bench_display.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/display.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "scenes/home/home_scene.h"
#include "scenes/memories/memory_tree_scene_view.h"

#include <filesystem>

namespace bench {

bool HomeIsland::Start() {
  // The heap as the game sets it up.
  engine::ReturnLargeBlocksToSystem();
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Display& display = SharedDisplay();
  // The clocks are members of this object, so it must outlive their installation.
  engine::Clocks::Install(&clock, &wall);
  // A fixed seed repeats the same random sequence on each run.
  engine::Random::Seed(1);
  auto& world = engine::World::Instance();
  world.Shutdown();
  display.AttachToWorld();
  engine::Mixer::Instance().OpenManual();
  const auto folder = std::filesystem::temp_directory_path() / "aerivale-bench-home";
  // Removes what an earlier run saved, before the settings are opened there.
  std::filesystem::remove_all(folder);
  platform::Paths::Configure(folder.string());
  auto& settings = platform::SettingsStore::Instance();
  settings.Open(platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
  settings.SetString("Language", "ENG");
  for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
    engine::Assets::Instance().Mount(package);
  // The benchmarks measure the island and the tree, not the lessons: with the guidance's canvas
  // left inactive no lesson starts, and nothing holds the input or the camera.
  auto withoutGuidance = [](void (*build)(engine::Scene&)) {
    return [build](engine::Scene& scene) {
      // The scene must be built first, or there would be no canvas to find.
      build(scene);
      for (const auto& root : scene.Roots())
        if (auto* canvas = root->Find("Guidance Canvas")) canvas->SetActive(false);
    };
  };
  world.RegisterScene("MainScene", withoutGuidance(scenes::BuildHomeScene));
  world.RegisterScene("MemoryTreeScene", withoutGuidance(scenes::BuildMemoryTreeScene));
  world.LoadScene("MainScene");
  bool tapped = false;
  // At most 5400 frames; a load that never completes returns false instead of hanging.
  for (int frame = 0; frame < 45 * 120; ++frame) {
    Step();
    engine::AudioClip::WaitForDecodes();
    auto* manager = GlobalManager::Instance();
    if (!manager) continue;
    // tapped keeps the login from being started again on later frames.
    if (!tapped && manager->titlePage && manager->titlePage->ActiveInHierarchy() && !manager->fading) {
      manager->LoginAndLoad();
      tapped = true;
    }
    // A new player's voice offer: on without a voice pack.
    if (manager->predownloadCV && manager->predownloadCV->ActiveInHierarchy() &&
        manager->predownloadCVENDButton)
      manager->predownloadCVENDButton->onClick.Invoke();
    // Loading done is not enough: the fade must have ended and the cover be fully transparent.
    if (manager->loadCompleted && manager->sceneInitialized && !manager->fading &&
        manager->fullScreenCoverCG->alpha <= 0)
      return true;
  }
  return false;
}

void HomeIsland::Step() {
  // Both clocks move by the same step before the frame reads them.
  clock.Advance(kFrame);
  wall.AdvanceSeconds(kFrame);
  engine::World::Instance().Frame();
}

HomeIsland::~HomeIsland() {
  // The world shuts down while the clocks are still installed; they are then removed before the
  // members are destroyed.
  engine::World::Instance().Shutdown();
  engine::Clocks::Install(nullptr, nullptr);
}

}  // namespace bench

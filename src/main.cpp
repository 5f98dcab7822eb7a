// Aerivale: the program. It reads the options and the configuration, keeps one copy per data
// folder, opens the window, mounts the content and runs the island until the window closes.
#include "app/shell/global_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/graphics/display.h"
#include "engine/scene/world.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/config/config.h"
#include "platform/config/options.h"
#include "platform/desktop/local_services.h"
#include "platform/files/instance_lock.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "scenes/home/home_scene.h"
#include "scenes/memories/memory_tree_scene_view.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  auto parsed = platform::Options::Parse(argc, argv);
  if (parsed.stop) {
    std::fprintf(parsed.exitStatus == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitStatus;
  }
  const auto& options = parsed.options;
  platform::Config config;
  if (auto error = options.LoadConfig(config)) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 2;
  }
  if (options.seed) engine::Random::Seed(*options.seed);

  platform::Paths::Configure(options.dataDir);
  platform::InstanceLock lock(platform::Paths::PersistentData());
  if (!lock.Held()) {
    std::fprintf(stderr, "%s\n", lock.Message().c_str());
    return 1;
  }

  // Every address the configuration leaves empty is served here on a loopback port, so that
  // downloads always take the real network path without an account or the internet.
  std::string serviceError;
  auto services = platform::desktop::LocalServices::StartFor(
      config, platform::Paths::Join({engine::Assets::DefaultPackageFolder(), "downloads"}), &serviceError);
  if (!serviceError.empty()) engine::Log::Warningf("The local services did not start: {}", serviceError);

  // The China edition talks to the publisher's platform; on a desktop a local one answers, with
  // an account and archives of its own in the data folder.
  std::unique_ptr<platform::LocalPublisherHost> publisher;
  if (config.forChina) {
    platform::LocalPublisherSettings settings;
    settings.videoSeconds = 5;  // a video is the desktop's picture, watched or skipped
    publisher = std::make_unique<platform::LocalPublisherHost>(settings);
    platform::HostBridge::Install(publisher.get());
  }

  engine::DisplayOptions window;
  if (options.size) {
    window.width = options.size->width;
    window.height = options.size->height;
  }
  std::string error;
  auto display = engine::Display::Open(window, &error);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Without a sound device the game runs silently, its audio clock driven by the frames.
  engine::Mixer::Instance().Open();
  platform::SettingsStore::Instance().Open(
      platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
  GlobalManager::Configuration() = config;
  for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
    engine::Assets::Instance().Mount(package);

  auto& world = engine::World::Instance();
  world.RegisterScene("MainScene", scenes::BuildHomeScene);
  world.RegisterScene("MemoryTreeScene", scenes::BuildMemoryTreeScene);
  world.LoadScene("MainScene");
  double quitAt = options.quitAfter.value_or(0);
  int hook = world.AddHook(engine::FrameStage::Events, [&] {
    if (quitAt > 0 && engine::Time::RealNow() >= quitAt) world.RequestQuit();
  });
  display->Run();
  world.RemoveHook(hook);
  world.RaiseQuit();
  world.Shutdown();
  return 0;
}

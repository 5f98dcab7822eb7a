// Aerivale: the program. It reads the options, keeps one copy per data folder, opens the window,
// mounts the content and runs the island until the window closes.
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/display.h"
#include "engine/scene/world.h"
#include "platform/files/instance_lock.h"
#include "platform/files/paths.h"
#include "scenes/home/island_view.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

namespace {

struct Options {
  std::optional<std::string> dataDir;
  std::string size = "1280x720";
  double quitAfter = 0;
};

bool ParseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= 320 && height >= 240 &&
         width <= 16384 && height <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Aerivale: a calm game of an island in the sky."};
  app.add_option("--data-dir", options.dataDir, "Keep every file of the game under this folder");
  app.add_option("--size", options.size, "Window size, as WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--quit-after", options.quitAfter, "Close the game after this many seconds");
  CLI11_PARSE(app, argc, argv);
  int width = 0, height = 0;
  if (!ParseSize(options.size, width, height)) {
    std::fprintf(stderr, "--size: %s is not a window size such as 1280x720\n", options.size.c_str());
    return 2;
  }

  platform::Paths::Configure(options.dataDir);
  platform::InstanceLock lock(platform::Paths::PersistentData());
  if (!lock.Held()) {
    std::fprintf(stderr, "%s\n", lock.Message().c_str());
    return 1;
  }

  std::string error;
  auto display = engine::Display::Open({width, height}, &error);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine::Time::SetTargetFrameRate(45);
  for (const char* package : {"home", "characters", "ui", "fonts"}) engine::Assets::Instance().Mount(package);

  auto& world = engine::World::Instance();
  world.RegisterScene("MainScene", scenes::BuildIslandView);
  world.LoadScene("MainScene");
  double quitAt = options.quitAfter;
  int hook = world.AddHook(engine::FrameStage::Events, [&] {
    if (quitAt > 0 && engine::Time::RealNow() >= quitAt) world.RequestQuit();
  });
  display->Run();
  world.RemoveHook(hook);
  world.RaiseQuit();
  world.Shutdown();
  return 0;
}

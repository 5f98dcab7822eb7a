// aerivale-dialogue-test: the dialogue test scene in a window, so that a writer can read any
// dialogue of the tables in the game's own box: type its id, start it, tap through it or break
// it off after the line on screen. It runs without the rest of the game, over the same packages.
//
//   aerivale-dialogue-test [--size WxH]
#include "engine/assets/assets.h"
#include "engine/audio/mixer.h"
#include "engine/graphics/display.h"
#include "engine/scene/world.h"
#include "platform/config/options.h"
#include "scenes/story/dialogue_test_scene.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  CLI::App app{"Reads any dialogue of the game in its own dialogue box"};
  std::string size;
  app.add_option("--size", size, "Open the window at WIDTHxHEIGHT pixels")->type_name("WxH");
  CLI11_PARSE(app, argc, argv);

  engine::DisplayOptions window;
  window.title = "Aerivale dialogue test";
  if (!size.empty()) {
    const auto parsed = platform::WindowSize::Parse(size);
    if (!parsed) {
      std::fprintf(stderr, "--size: \"%s\" is not WIDTHxHEIGHT (1 to 16384 each)\n", size.c_str());
      return 2;
    }
    window.width = parsed->width;
    window.height = parsed->height;
  }
  std::string error;
  auto display = engine::Display::Open(window, &error);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Without a sound device the dialogues play silently.
  engine::Mixer::Instance().Open();
  // The scene opens the portraits and the language tables itself.
  for (const char* package : {"ui", "fonts", "home", "resources"}) engine::Assets::Instance().Mount(package);

  auto& world = engine::World::Instance();
  world.RegisterScene("DialogueTest", scenes::BuildDialogueTestScene);
  world.LoadScene("DialogueTest");
  display->Run();
  world.RaiseQuit();
  world.Shutdown();
  return 0;
}

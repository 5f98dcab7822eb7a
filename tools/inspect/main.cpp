// aerivale-inspect: prints a save file as the canonical JSON of its stream, read through the
// game's own save classes before any repair, and with --rewrite writes it again as the game does.
//
//   aerivale-inspect FILE [--rewrite OUT]
#include "app/save/save_inspect.h"
#include "engine/core/log.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  CLI::App app{"Prints a save file as JSON"};
  std::string file;
  std::optional<std::string> rewrite;
  app.add_option("FILE", file, "the save file")->required();
  app.add_option("--rewrite", rewrite, "write the save again to this file");
  CLI11_PARSE(app, argc, argv);
  // The one line of a failure is the program's own; the engine's log stays quiet.
  engine::Log::SetEchoToStandardError(false);
  return Aerivale::InspectSave(file, rewrite, std::cout, std::cerr);
}

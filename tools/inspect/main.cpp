// aerivale-inspect: prints a save file as the canonical JSON of its stream, read through the
// game's own save classes before any repair, and with --rewrite writes it again as the game does.
// A chart (a .chart stream or a .rhythm text) prints the same way, and --rewrite writes it as
// text when OUT ends in .rhythm, else as a stream.
//
//   aerivale-inspect FILE [--rewrite OUT]
#include "app/save/save_inspect.h"
#include "engine/core/log.h"
#include "rhythm/chart_inspect.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  CLI::App app{"Prints a save file or a chart as JSON"};
  std::string file;
  std::optional<std::string> rewrite;
  app.add_option("FILE", file, "the save file or chart")->required();
  app.add_option("--rewrite", rewrite, "write the save or chart again to this file");
  CLI11_PARSE(app, argc, argv);
  // The one line of a failure is the program's own; the engine's log stays quiet.
  engine::Log::SetEchoToStandardError(false);
  if (Tavrin::Rhythm::IsChartFile(file))
    return Tavrin::Rhythm::InspectChart(file, rewrite, std::cout, std::cerr);
  return Aerivale::InspectSave(file, rewrite, std::cout, std::cerr);
}

// aerivale-bake: turns the content sources into asset packages.
//
//   aerivale-bake --content content --out build/release/packages --progress
//
// Exits with 1, naming file and line, when a source is broken or refers to something missing.
#include "bake_run.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Bakes Aerivale's content into asset packages."};
  bake::BakeOptions options;
  std::string content = "content", out = "packages";
  app.add_option("--content", content, "the content folder, which holds packages.toml")
      ->capture_default_str();
  app.add_option("--out", out, "where the packages go")->capture_default_str();
  app.add_flag("--progress", options.progress, "show each package and picture as it is baked");
  app.add_option("--threads", options.threads, "worker threads (default: every core)");
  CLI11_PARSE(app, argc, argv);
  options.content = content;
  options.out = out;
  options.log = &std::cout;

  bake::BakeReport report = bake::Bake(options);
  for (const bake::Problem& problem : report.problems) std::cerr << "error: " << problem.Text() << '\n';
  if (!report.Ok()) {
    std::cerr << fmt::format("aerivale-bake: {} problem{}; the packages are not up to date.\n",
                             report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return 1;
  }
  std::cout << fmt::format(
      "aerivale-bake: {} packages ({} written), {} pictures drawn, {} atlases packed, {} sounds rendered in "
      "{:.2f} s\n",
      report.packages, report.packagesWritten, report.picturesDrawn, report.atlasesPacked,
      report.soundsRendered, report.seconds);
  return 0;
}

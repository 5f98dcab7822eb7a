// aerivale-bake: turns the content sources into asset packages.
//
//   aerivale-bake --content content --out build/release/packages --progress
//
// Exits with 1, naming file and line, when a source is broken or refers to something missing.
#include "bake_manifest.h"
#include "bake_run.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs one of the project's scripts beside the tools (tools/content/NAME) with python3; true when
// it exits with 0. A script prints each fault it finds itself.
bool RunScript(const std::filesystem::path& script, std::vector<std::string> arguments) {
  std::vector<std::string> words{"python3", script.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "error: cannot run " << script.filename().string() << " (python3 is missing)\n";
    return false;
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game's data must hold together before it ships: every id a table names exists, every text
// key is in each shipped language, and every memory can be obtained.
bool DataHoldsTogether(const std::filesystem::path& content) {
  auto checker = content.parent_path() / "tools" / "content" / "check_tables.py";
  if (!std::filesystem::exists(content / "tables") || !std::filesystem::exists(checker)) return true;
  return RunScript(checker, {});
}

// The memory photos are composed from their recipes over the art's kit of parts, as SVG into the
// bake's output, before anything is drawn; the composer writes only what changed.
bool PhotosComposed(const std::filesystem::path& content, const std::filesystem::path& out) {
  auto composer = content.parent_path() / "tools" / "content" / "compose_memories.py";
  if (!std::filesystem::exists(content / "art" / "memories" / "kit") || !std::filesystem::exists(composer))
    return true;
  return RunScript(composer, {"--content", content.string(), "--out", bake::ComposedFolder(out).string()});
}

}  // namespace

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

  if (!DataHoldsTogether(std::filesystem::absolute(content))) {
    std::cerr << "aerivale-bake: the data tables do not hold together; the packages are not up to date.\n";
    return 1;
  }
  if (!PhotosComposed(std::filesystem::absolute(content), std::filesystem::absolute(out))) {
    std::cerr << "aerivale-bake: the memory photos could not be composed; the packages are not up to date.\n";
    return 1;
  }
  bake::BakeReport report = bake::Bake(options);
  for (const bake::Problem& problem : report.problems) std::cerr << "error: " << problem.Text() << '\n';
  if (!report.Ok()) {
    std::cerr << fmt::format("aerivale-bake: {} problem{}; the packages are not up to date.\n",
                             report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return 1;
  }
  std::cout << fmt::format(
      "aerivale-bake: {} packages ({} written), {} pictures drawn, {} atlases packed, {} sounds rendered, {} "
      "texts converted in {:.2f} s\n",
      report.packages, report.packagesWritten, report.picturesDrawn, report.atlasesPacked,
      report.soundsRendered, report.textsConverted, report.seconds);
  return 0;
}

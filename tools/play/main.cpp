// aerivale-play: the real game played by a machine that acts as a person would, on a virtual
// clock and without a window of its own. Its last line is the outcome as JSON; when it stops
// making progress it saves a picture, says what it was waiting for and exits with status 1.
//
//   aerivale-play --until home|journeys=N|memories=N|ending|songs [--idle-songs] [--charts N]
//                 [--audio-device] [--seed N] [--edition E] [--language CODE] [--data-dir DIR]
//                 [--keep-data] [--size WxH] [--shots DIR] [--restart-every N] [--monkey N]
//
// Without --data-dir the game's files go to a fresh folder in the temp directory, which is removed
// when the run ends, unless --keep-data asks to keep it or it holds pictures: those of --shots
// pointed into it, or the picture of a stall when there is no --shots.
//
// With the songs as the goal it plays on to the rhythm game and then plays every chart of every
// song once, reporting each score; with --idle-songs it starts each chart and touches nothing.
// With --restart-every N it quits the game and starts it again after about every N touches, at
// moments drawn from the seed, wherever the game is then. With --monkey N it mixes N random
// actions into its play (taps anywhere, drags, pinches, the back key, pauses, restarts and jumps
// of the device clock both ways) and then plays on to the goal.
#include "player.h"

#include "engine/core/heap.h"
#include "platform/config/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>

namespace {

std::optional<play::Goal> ParseGoal(const std::string& text) {
  static const std::regex kCounted("(journeys|memories)=([0-9]+)");
  std::smatch match;
  if (text == "home") return play::Goal{play::Goal::Kind::Home, 0};
  if (text == "ending") return play::Goal{play::Goal::Kind::Ending, 0};
  if (text == "songs") return play::Goal{play::Goal::Kind::Songs, 0};
  if (std::regex_match(text, match, kCounted))
    return play::Goal{match[1] == "journeys" ? play::Goal::Kind::Journeys : play::Goal::Kind::Memories,
                      std::stoi(match[2])};
  return std::nullopt;
}

// Whether `path` is `folder` or lies somewhere inside it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  std::error_code error;
  const auto inner = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  const auto outer = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
  const auto relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksToSystem();
  CLI::App app{"Plays the game as a person would, on a virtual clock"};
  play::PlayOptions options;
  std::string until = "home", size;
  app.add_option("--until", until, "home, journeys=N, memories=N, ending or songs");
  app.add_flag("--idle-songs", options.idleSongs, "with --until songs: start every chart and touch nothing");
  app.add_option("--charts", options.charts, "with --until songs: play this many charts (all by default)");
  app.add_flag("--audio-device", options.audioDevice,
               "mix on the sound device's own thread and keep the frames to real time");
  app.add_option("--seed", options.seed, "the random seed");
  app.add_option("--edition", options.edition, "store, china or lite")
      ->check(CLI::IsMember({"store", "china", "lite"}));
  app.add_option("--language", options.language, "the language to choose: ENG, SC or TC");
  app.add_option(
      "--data-dir", options.dataDir,
      "where the game keeps its files; by default a fresh folder in the temp directory, removed "
      "when the run ends unless --keep-data is given or it holds the pictures of --shots or of a stall");
  bool keepData = false;
  app.add_flag("--keep-data", keepData, "keep the fresh folder made when --data-dir is not given");
  app.add_option("--size", size, "the screen size, WxH");
  app.add_option("--restart-every", options.restartEvery,
                 "quit and start again after about every N touches, at seeded moments")
      ->check(CLI::NonNegativeNumber);
  app.add_option(
         "--monkey", options.monkey,
         "mix this many random taps, drags, pinches, back keys, pauses, restarts and clock jumps into play")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--shots", options.shotsDir, "a folder for a picture of each screen when first seen");
  CLI11_PARSE(app, argc, argv);

  auto goal = ParseGoal(until);
  if (!goal) {
    std::fprintf(stderr, "--until: \"%s\" is none of home, journeys=N, memories=N, ending, songs\n",
                 until.c_str());
    return 2;
  }
  options.until = *goal;
  if (!size.empty()) {
    const auto parsed = platform::WindowSize::Parse(size);
    if (!parsed) {
      std::fprintf(stderr, "--size: \"%s\" is not WIDTHxHEIGHT (1 to 16384 each)\n", size.c_str());
      return 2;
    }
    options.width = parsed->width;
    options.height = parsed->height;
  }
  const bool madeDataDir = options.dataDir.empty();
  if (madeDataDir) {
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    if (error) {
      std::fprintf(stderr, "no temp directory (%s): give --data-dir\n", error.message().c_str());
      return 2;
    }
    std::random_device seed;
    options.dataDir = (temp / ("aerivale-play-" + std::to_string(seed()))).string();
  }
  int status = 1;
  bool stalled = false;
  try {
    // The player closes the game and its files before its folder may go.
    play::Player player(options);
    const play::PlayResult result = player.Run();
    if (!result.reached) std::fprintf(stderr, "no progress: waiting for %s\n", result.waitingFor.c_str());
    std::cout << result.Json(options) << std::endl;
    stalled = !result.reached;
    status = result.reached ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  }
  const bool pictures = options.shotsDir.empty() ? stalled : Within(options.shotsDir, options.dataDir);
  if (madeDataDir && !keepData && !pictures) {
    std::error_code error;
    std::filesystem::remove_all(options.dataDir, error);
    if (error)
      std::fprintf(stderr, "%s could not be removed: %s\n", options.dataDir.c_str(), error.message().c_str());
  }
  return status;
}

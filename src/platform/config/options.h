// The program's command-line options. The main program passes argc and argv; a bad option gives
// one line that names it, which the caller prints before it exits with the given status.
#pragma once

#include "platform/config/config.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WindowSize {
  int width = 0;
  int height = 0;
  // "WIDTHxHEIGHT" (or "X"), each 1 to 16384; none for anything else.
  static std::optional<WindowSize> Parse(std::string_view text);
};

struct Options {
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> configFile;  // --config FILE
  std::optional<std::string> edition;     // --edition store|china|lite
  std::optional<WindowSize> size;         // --size WxH
  std::optional<double> quitAfter;        // --quit-after SECONDS
  std::optional<std::string> language;    // --language CODE
  std::optional<uint64_t> seed;           // --seed N

  struct Parsed;
  static Parsed Parse(int argc, const char* const* argv);

  // The configuration these options ask for: the shipped values, the --config file over them,
  // then --edition over both. On failure returns the line to print.
  std::optional<std::string> LoadConfig(Config& config) const;
};

struct Options::Parsed {
  Options options;
  // When set, the program prints `message` (to standard error unless the status is 0, as for
  // --help) and exits with `exitStatus` instead of starting.
  bool stop = false;
  int exitStatus = 0;
  std::string message;
};

}  // namespace platform

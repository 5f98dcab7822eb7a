/*
 * Turns the command line into typed, checked options and applies them to a configuration. Parse
 * takes the option values as text through the CLI library, then converts and checks them here;
 * help or the first bad value ends it with stop set, a message and an exit status. When stop is
 * false, the options that were given hold values and the others stay empty. LoadConfig is a later
 * step that uses just the file and edition options.
 */
#include "platform/config/options.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

// The whole text must be a number: "12a" leaves end short of the text's end, and an empty or
// overflowing text sets error. The range test then drops 0, negatives and anything above 16384.
std::optional<int> Dimension(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384)
    return std::nullopt;
  return value;
}

bool LanguageCode(const std::string& code) {
  if (code.empty() || code.size() > 16) return false;
  for (char c : code)
    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::optional<WindowSize> WindowSize::Parse(std::string_view text) {
  // Splitting at the first x gives 1280 and 720 for "1280x720"; in "1280x720x2" the second part is
  // "720x2", which Dimension refuses.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto width = Dimension(text.substr(0, x));
  auto height = Dimension(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

Options::Parsed Options::Parse(int argc, const char* const* argv) {
  Parsed parsed;
  CLI::App app("Aerivale, a calm game of journeys and memories", "aerivale");
  std::string dataDir, configFile, edition, size, quitAfter, language, seed;
  auto* dataDirOption =
      app.add_option("--data-dir", dataDir, "Keep every file of the game under DIR")->type_name("DIR");
  auto* configOption =
      app.add_option("--config", configFile, "Read the configuration from FILE")->type_name("FILE");
  auto* editionOption =
      app.add_option("--edition", edition, "Run as the store, china or lite edition")->type_name("EDITION");
  auto* sizeOption =
      app.add_option("--size", size, "Open the window at WIDTHxHEIGHT pixels")->type_name("WxH");
  auto* quitOption =
      app.add_option("--quit-after", quitAfter, "Quit after SECONDS of play")->type_name("SECONDS");
  auto* languageOption =
      app.add_option("--language", language, "Start in the language CODE")->type_name("CODE");
  auto* seedOption = app.add_option("--seed", seed, "Seed the random source with N")->type_name("N");
  // CallForHelp is itself a ParseError, so its handler must come first; otherwise --help would end
  // with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    parsed.stop = true;
    parsed.message = app.help();
    return parsed;
  } catch (const CLI::ParseError& error) {
    parsed.stop = true;
    parsed.exitStatus = 2;
    parsed.message = OneLine(error.what());
    return parsed;
  }
  auto fail = [&](std::string line) {
    parsed.stop = true;
    parsed.exitStatus = 2;
    parsed.message = std::move(line);
    return parsed;
  };
  Options& o = parsed.options;
  // An option converts to true when it was on the command line, which tells an empty value given
  // by the user from an option left out.
  if (*dataDirOption) {
    if (dataDir.empty()) return fail("--data-dir: the folder is empty");
    o.dataDir = dataDir;
  }
  if (*configOption) {
    if (configFile.empty()) return fail("--config: the file name is empty");
    o.configFile = configFile;
  }
  if (*editionOption) {
    if (edition != "store" && edition != "china" && edition != "lite")
      return fail(fmt::format("--edition: \"{}\" is not store, china or lite", edition));
    o.edition = edition;
  }
  if (*sizeOption) {
    o.size = WindowSize::Parse(size);
    if (!o.size) return fail(fmt::format("--size: \"{}\" is not WIDTHxHEIGHT (1 to 16384 each)", size));
  }
  if (*quitOption) {
    double seconds = 0;
    // from_chars also reads "inf" and "nan", which is why isfinite is tested; 0 is accepted.
    auto [end, error] = std::from_chars(quitAfter.data(), quitAfter.data() + quitAfter.size(), seconds);
    if (error != std::errc() || end != quitAfter.data() + quitAfter.size() || !std::isfinite(seconds) ||
        seconds < 0)
      return fail(fmt::format("--quit-after: \"{}\" is not a number of seconds", quitAfter));
    o.quitAfter = seconds;
  }
  if (*languageOption) {
    if (!LanguageCode(language))
      return fail(fmt::format("--language: \"{}\" is not a language code", language));
    o.language = language;
  }
  if (*seedOption) {
    uint64_t n = 0;
    // Reading into an unsigned type refuses a minus sign, and 18446744073709551616, one above the
    // largest value, is out of range.
    auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), n);
    if (error != std::errc() || end != seed.data() + seed.size() || seed.empty())
      return fail(fmt::format("--seed: \"{}\" is not a whole number from 0 to 18446744073709551615", seed));
    o.seed = n;
  }
  return parsed;
}

std::optional<std::string> Options::LoadConfig(Config& config) const {
  // The edition goes last and wins: a file with forChina = true under --edition lite ends with
  // forChina false and liteVersion true.
  if (configFile)
    if (auto error = config.LoadFile(*configFile)) return error;
  if (edition)
    if (auto error = config.SetEdition(*edition)) return error;
  return std::nullopt;
}

}  // namespace platform

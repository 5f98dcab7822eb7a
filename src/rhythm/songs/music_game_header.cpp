/*
 * Reads song headers made of four lines in fixed order: id, author, easy and hard difficulty.
 * Lines hands them out one by one and throws with the line number when one is missing or not a
 * number. LoadAllHeaders adds the entry's path and throws on, so one bad header ends the whole
 * load.
 */
#include "rhythm/songs/music_game_header.h"

#include "engine/assets/asset_package.h"

#include <charconv>

namespace Aerivale {
namespace {

// Lines end in "\n" or "\r\n"; a header written on another system reads the same.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  std::string_view Next(const char* what) {
    ++number_;
    if (done_)
      throw MusicGameHeaderError("line " + std::to_string(number_) + ": the " + what + " is missing");
    const size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    // The last line needs no line break. "a\n" gives "a", then one empty line, and only the third
    // call throws.
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  int32_t Number(const char* what) {
    std::string_view line = Next(what);
    std::string_view digits = line;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // A sign is allowed, one of them.
    if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
    // std::from_chars accepts a minus but no plus, which is why the plus is taken off above. " +7
    // " gives 7, while "+-7" keeps its plus and is refused. "7.5" stops at the point and fails the
    // end test, and a value beyond int32_t sets the error.
    int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      throw MusicGameHeaderError("line " + std::to_string(number_) + ": the " + what + " \"" +
                                 std::string(line) + "\" is not a whole number");
    }
    return value;
  }

 private:
  std::string_view rest_;
  int number_ = 0;
  bool done_ = false;
};

}  // namespace

MusicGameHeader MusicGameHeader::LoadByHeader(std::string_view text) {
  Lines lines(text);
  MusicGameHeader header;
  // The calls must follow the order of the lines, since each takes the next one. Lines after the
  // fourth are not read.
  header.projectName = std::string(lines.Next("song id"));
  header.author = std::string(lines.Next("author"));
  header.difficultyEasy = lines.Number("easy difficulty");
  header.difficultyHard = lines.Number("hard difficulty");
  return header;
}

std::vector<MusicGameHeader> MusicGameHeader::LoadAllHeaders(engine::AssetPackage& package) {
  std::vector<MusicGameHeader> headers;
  for (const engine::AssetEntry& entry : package.Entries()) {
    // Only text entries with "meta" in their name count as headers; a package without them gives
    // an empty list, not an error.
    if (entry.type != engine::AssetType::Text || entry.name.find("meta") == std::string::npos) continue;
    auto asset = package.LoadEntry(entry);
    if (!asset) throw MusicGameHeaderError(entry.path + ": the header could not be read");
    try {
      headers.push_back(LoadByHeader(asset->Text()));
    } catch (const MusicGameHeaderError& e) {
      throw MusicGameHeaderError(entry.path + ", " + e.what());
    }
  }
  return headers;
}

}  // namespace Aerivale

// One song of the song list, read from its header text in the header package "sheet_header".
// The bonsai builds the list once per home scene; the song menu shows and sorts it and the song
// downloader queues from it. Headers are not saved.
#pragma once

#include "rhythm/difficulty.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetPackage;
}

namespace Aerivale {

// A header text that cannot be read; the message names the line and what was wrong with it.
struct MusicGameHeaderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MusicGameHeader {
 public:
  std::string author;         // composer, shown and a sort key
  std::string nameLocalized;  // the name in the current language; empty until the menu sets it
  std::string projectName;    // song id: its folder, its package and its key in the tables and save
  int32_t difficultyEasy = 0;
  int32_t difficultyHard = 0;

  // Four lines: song id, author, easy difficulty, hard difficulty. A number line that is not a
  // decimal integer, or a missing line, raises MusicGameHeaderError.
  static MusicGameHeader LoadByHeader(std::string_view text);
  // Every header of the package: its text assets whose name contains "meta", in package order.
  // The first header that cannot be read raises, and no list is built.
  static std::vector<MusicGameHeader> LoadAllHeaders(engine::AssetPackage& package);

  int32_t GetDifficulty(Tavrin::Rhythm::Difficulty difficulty) const {
    return difficulty == Tavrin::Rhythm::Difficulty::Hard ? difficultyHard : difficultyEasy;
  }
};

}  // namespace Aerivale

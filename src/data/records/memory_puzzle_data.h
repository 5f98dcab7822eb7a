// The memory puzzle settings, one row per memory rarity: the board's size, the limits of turns and
// time, what solving gives, what a rewarded video adds and what a skip costs.
#pragma once

#include "data/records/memory_data.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class MemoryPuzzleData {
 public:
  using Ref = std::shared_ptr<const MemoryPuzzleData>;

  static constexpr const char* COLUMN_MEMORY_RARITY = "Memory Rarity";
  static constexpr const char* COLUMN_SIZE = "Size";
  static constexpr const char* COLUMN_TURN = "Turn";
  static constexpr const char* COLUMN_SECONDS = "Seconds";
  static constexpr const char* COLUMN_REWARD = "Reward";
  static constexpr const char* COLUMN_VIDEO_ADD_SECONDS = "Video Add Seconds";
  static constexpr const char* COLUMN_VIDEO_ADD_TURN = "Video Add Turn";
  static constexpr const char* COLUMN_SKIP_ITEM = "Skip Item";

  MemoryData::Rarity referencedRarity = MemoryData::Rarity::N;
  // Pieces per side.
  int32_t size = 3;
  int32_t turn = 10;
  float seconds = 10;
  // An id, a colon and an amount.
  std::string reward;
  int32_t videoAddSeconds = 10;
  int32_t videoAddTurns = 10;
  // What a skip asks for: an id, a colon and an amount.
  std::string skipItem;

  // Rarity to row, in table order.
  static Tabra::CSVMap<MemoryData::Rarity, Ref> puzzleSettings;

  static void LoadMemoryPuzzleCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // The id and whole-number amount of the reward (0 when it is not a whole number).
  void GetRewardAndAmount(std::string& rewardID, int32_t& amount) const;
  void GetSkipAndAmount(std::string& skip, int32_t& amount) const;

  static void ResetAll();
};

inline Tabra::CSVMap<MemoryData::Rarity, MemoryPuzzleData::Ref> MemoryPuzzleData::puzzleSettings;

}  // namespace Aerivale

/*
 * Turns the puzzle CSV into one read-only settings row per memory rarity and splits the cells that
 * pair an id with an amount. A load collects its rows in a local map and moves it into
 * puzzleSettings at the end, so the table is empty until every row has been read. Reward and skip
 * cells stay in the row as text and are parsed again at each call.
 */
#include "data/records/memory_puzzle_data.h"

#include "data/records/table_records.h"

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// Cuts the cell into id and amount text, then converts the second part: "abc:5" gives the id "abc"
// and the amount 5.
void SplitAmount(const std::string& text, std::string& id, int32_t& amount) {
  std::string value;
  Tabra::CSVUtility::CSVLineToKeyValue(text, id, value);
  amount = EffectInt(value);
}

}  // namespace

void MemoryPuzzleData::LoadMemoryPuzzleCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  // Cleared before the check below, so a load that fails leaves an empty table and not the rows of
  // the previous one.
  puzzleSettings = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_MEMORY_RARITY, Cell::Enum);
  csvFactory.DefineField(COLUMN_SIZE, Cell::Integer);
  csvFactory.DefineField(COLUMN_TURN, Cell::Integer);
  csvFactory.DefineField(COLUMN_SECONDS, Cell::Float);
  csvFactory.DefineField(COLUMN_REWARD, Cell::String);
  csvFactory.DefineField(COLUMN_VIDEO_ADD_SECONDS, Cell::Integer);
  csvFactory.DefineField(COLUMN_VIDEO_ADD_TURN, Cell::Integer);
  csvFactory.DefineField(COLUMN_SKIP_ITEM, Cell::String);

  Tabra::CSVMap<MemoryData::Rarity, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto settings = std::make_shared<MemoryPuzzleData>();
    csvFactory.GetEnum(COLUMN_MEMORY_RARITY, row, settings->referencedRarity, MemoryData::Rarity::N);
    csvFactory.GetInt(COLUMN_SIZE, row, settings->size, 3);
    csvFactory.GetInt(COLUMN_TURN, row, settings->turn, 10);
    csvFactory.GetFloat(COLUMN_SECONDS, row, settings->seconds, 10);
    csvFactory.GetString(COLUMN_REWARD, row, settings->reward);
    csvFactory.GetInt(COLUMN_VIDEO_ADD_SECONDS, row, settings->videoAddSeconds, 10);
    csvFactory.GetInt(COLUMN_VIDEO_ADD_TURN, row, settings->videoAddTurns, 10);
    csvFactory.GetString(COLUMN_SKIP_ITEM, row, settings->skipItem);
    // Copied out first, because the next call moves settings away and also needs the rarity for
    // the key and the name.
    MemoryData::Rarity rarity = settings->referencedRarity;
    AddUnique(rows, rarity, Ref(std::move(settings)), "memory puzzle", EnumName(rarity));
  }
  puzzleSettings = std::move(rows);
}

void MemoryPuzzleData::GetRewardAndAmount(std::string& rewardID, int32_t& amount) const {
  SplitAmount(reward, rewardID, amount);
}

void MemoryPuzzleData::GetSkipAndAmount(std::string& skip, int32_t& amount) const {
  SplitAmount(skipItem, skip, amount);
}

void MemoryPuzzleData::ResetAll() { puzzleSettings = {}; }

}  // namespace Aerivale

/*
 * Loads the login rewards into a list that is emptied first and filled only once every row is
 * read, and finds a reward by scanning it.
 */
#include "data/records/login_bonus_data.h"

#include "data/records/table_records.h"

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

void LoginBonusData::LoadLoginBonusCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  loginBonusList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_DAY, Cell::Integer);
  csvFactory.DefineField(COLUMN_REWARD, Cell::String);
  std::vector<Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto bonus = std::make_shared<LoginBonusData>();
    csvFactory.GetInt(COLUMN_DAY, row, bonus->day, 0);
    csvFactory.GetString(COLUMN_REWARD, row, bonus->rewards);
    rows.push_back(std::move(bonus));
  }
  loginBonusList = std::move(rows);
}

// A linear scan in table order, so the earlier of two rows for one day wins. Callers must handle
// null.
LoginBonusData::Ref LoginBonusData::FindByDay(int32_t day) {
  for (auto& bonus : loginBonusList) {
    if (bonus->day == day) return bonus;
  }
  return nullptr;
}

void LoginBonusData::ResetAll() { loginBonusList = {}; }

}  // namespace Aerivale

// The login-bonus table of the China edition: a reward for each day of the week.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Aerivale {

class LoginBonusData {
 public:
  using Ref = std::shared_ptr<const LoginBonusData>;

  static constexpr const char* COLUMN_DAY = "day";
  static constexpr const char* COLUMN_REWARD = "reward";

  // Day 1 to 7 of the week.
  int32_t day = 0;
  // "dandelion", a colon and a number of dandelions; or "item", a colon and an item id.
  std::string rewards;

  // The rows in table order; days may repeat.
  static std::vector<Ref> loginBonusList;

  static void LoadLoginBonusCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The first row of that day, or none.
  static Ref FindByDay(int32_t day);

  static void ResetAll();
};

inline std::vector<LoginBonusData::Ref> LoginBonusData::loginBonusList;

}  // namespace Aerivale

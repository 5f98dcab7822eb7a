// The souvenir table: what planets give and friends ask for, with the most a player may hold.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class SouvenirData {
 public:
  using Ref = std::shared_ptr<const SouvenirData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_NAME = "Name";
  static constexpr const char* COLUMN_DESCRIPTION = "Description";
  static constexpr const char* COLUMN_LIMIT = "Limit";
  static constexpr int32_t DEFAULT_LIMIT = 99;

  std::string souvenirID;
  std::string name;
  std::string description;
  // The save's souvenir record takes it as its cap; a row that is no table row holds 0.
  int32_t limit = 0;

  // Id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> souvenirList;

  static void LoadSouvenirCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  static bool TryGetSouvenirData(std::string_view souvenirID, Ref& data);

  // The first planet in table order that gives this souvenir; "" when none does.
  std::string FindFromPlanet() const;
  std::string ToString() const { return souvenirID + ": " + description; }

  static void ResetAll();
};

inline Tabra::CSVMap<std::string, SouvenirData::Ref> SouvenirData::souvenirList;

}  // namespace Aerivale

/*
 * Loads the souvenir table into a shared map and answers lookups by souvenir id. Rows are
 * collected in a local map, where a repeated id raises, and become visible only once all have been
 * read. FindFromPlanet reads the planet table instead, so it finds nothing until that table is
 * loaded.
 */
#include "data/records/souvenir_data.h"

#include "data/records/planet_data.h"
#include "data/records/table_records.h"

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

void SouvenirData::LoadSouvenirCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  souvenirList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_NAME, Cell::String);
  csvFactory.DefineField(COLUMN_DESCRIPTION, Cell::String);
  csvFactory.DefineField(COLUMN_LIMIT, Cell::Integer);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto souvenir = std::make_shared<SouvenirData>();
    csvFactory.GetString(COLUMN_ID, row, souvenir->souvenirID);
    csvFactory.GetString(COLUMN_NAME, row, souvenir->name);
    csvFactory.GetString(COLUMN_DESCRIPTION, row, souvenir->description);
    csvFactory.GetInt(COLUMN_LIMIT, row, souvenir->limit, DEFAULT_LIMIT);
    // The id is copied first because the next call moves the souvenir away in the same argument
    // list, where the order of evaluation is not fixed.
    std::string id = souvenir->souvenirID;
    AddUnique(rows, id, Ref(std::move(souvenir)), "souvenir", id);
  }
  souvenirList = std::move(rows);
}

bool SouvenirData::TryGetSouvenirData(std::string_view souvenirID, Ref& data) {
  auto it = souvenirList.find(std::string(souvenirID));
  if (it == souvenirList.end()) {
    // A miss still hands out a record, blank and with a limit of 0, so the caller may read through
    // data without a null check; only the return value tells the two cases apart.
    data = std::make_shared<SouvenirData>();
    return false;
  }
  data = it->second;
  return true;
}

std::string SouvenirData::FindFromPlanet() const {
  // Walks the planets on each call and compares both souvenir slots of each.
  for (auto& [id, planet] : PlanetData::planetList) {
    if (planet->souvenirA.souvenirID == souvenirID || planet->souvenirB.souvenirID == souvenirID) return id;
  }
  return "";
}

void SouvenirData::ResetAll() { souvenirList = {}; }

}  // namespace Aerivale

/*
 * Loads the planet table and answers the draws and queries a journey makes on it. Loading fills a
 * local map row by row and then moves it into planetList, which the distance queries scan from
 * start to end. Rows are shared as pointers to const, so what a caller needs to change, such as
 * the rarity weights, is handed out as a copy.
 */
#include "data/records/planet_data.h"

#include "data/records/table_records.h"
#include "engine/core/checked.h"
#include "engine/core/random.h"

#include <algorithm>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// Raises a negative weight to 0, so -3 is stored as 0. Inside the initialisers both names mean the
// parameters, not the members.
PlanetData::PlanetSouvenirWeight::PlanetSouvenirWeight(std::string souvenirID, int32_t weight)
    : souvenirID(std::move(souvenirID)), weight(std::max(weight, 0)) {}

std::string PlanetData::PlanetSouvenirWeight::ToString() const {
  return "Souvenir ID: " + souvenirID + " Weight: " + std::to_string(weight);
}

void PlanetData::LoadPlanetCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  // The old rows go before the load is checked, so a failed load ends with no planets.
  planetList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_NAME, Cell::String);
  csvFactory.DefineField(COLUMN_DESCRIPTION, Cell::String);
  csvFactory.DefineField(COLUMN_DISTANCE, Cell::Enum);
  csvFactory.DefineField(COLUMN_TRAVEL_TIME, Cell::Range);
  csvFactory.DefineField(COLUMN_ELEMENT, Cell::Enum);
  csvFactory.DefineField(COLUMN_SOUVENIRS_A, Cell::KeyIntegerValue);
  csvFactory.DefineField(COLUMN_SOUVENIRS_B, Cell::KeyIntegerValue);
  csvFactory.DefineField(COLUMN_MEMORY_RARITY, Cell::EnumKeyIntDictionary);
  csvFactory.DefineField(COLUMN_AT_LEAST_SOUVENIR, Cell::String);
  csvFactory.DefineField(COLUMN_APPEAR_WEIGHTING, Cell::Integer);

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto planet = std::make_shared<PlanetData>();
    csvFactory.GetString(COLUMN_ID, row, planet->planetID);
    csvFactory.GetString(COLUMN_NAME, row, planet->name);
    csvFactory.GetString(COLUMN_DESCRIPTION, row, planet->description);
    csvFactory.GetEnum(COLUMN_DISTANCE, row, planet->distance, Distance::Close);
    csvFactory.GetRange(COLUMN_TRAVEL_TIME, row, planet->travelTime);
    csvFactory.GetEnum(COLUMN_ELEMENT, row, planet->element, Element::None);
    // The loader keeps the weights as written; only the constructor clamps.
    csvFactory.GetKeyIntValue(COLUMN_SOUVENIRS_A, row, planet->souvenirA.souvenirID, planet->souvenirA.weight,
                              0);
    csvFactory.GetKeyIntValue(COLUMN_SOUVENIRS_B, row, planet->souvenirB.souvenirID, planet->souvenirB.weight,
                              0);
    // Each row passes its own new empty table as the default, so no two rows share one through
    // this argument.
    csvFactory.GetEnumKeyIntDictionary(COLUMN_MEMORY_RARITY, row, planet->memoryGetRarityWeights,
                                       Tabra::Shared<RarityWeights>(std::make_shared<RarityWeights>()));
    csvFactory.GetString(COLUMN_AT_LEAST_SOUVENIR, row, planet->atLeastGetSouvenir);
    csvFactory.GetInt(COLUMN_APPEAR_WEIGHTING, row, planet->planetAppearWeighting, 0);
    // The id is needed after planet has been moved into the Ref, so it is copied here.
    std::string id = planet->planetID;
    AddUnique(rows, id, Ref(std::move(planet)), "planet", id);
  }
  planetList = std::move(rows);
}

// Rolls once over the sum of both weights and gives A for a roll below A's weight, otherwise B.
// With weights 3 and 1, rolls 0, 1 and 2 give A and a roll of 3 gives B. If A's weight is 0, a
// roll of 0 already falls to B, which is how a planet without souvenirs ends up with B's empty id.
std::string PlanetData::DrawSouvenir() const {
  int32_t weightA = souvenirA.weight;
  // Two large weights stop at the integer limit here; a plain sum could overflow, which is
  // undefined for signed numbers.
  int32_t total = engine::SaturatingAdd(weightA, souvenirB.weight);
  int r = engine::Random::Range(0, total);
  return r < weightA ? souvenirA.souvenirID : souvenirB.souvenirID;
}

RarityWeights PlanetData::GetMemoryWeightingsForCalculation() const {
  // A row whose pointer is null yields an empty table.
  return memoryGetRarityWeights ? *memoryGetRarityWeights : RarityWeights{};
}

PlanetWeights PlanetData::GetPlanetWeightingsByDistance(Distance distance) {
  PlanetWeights weights;
  for (auto& [id, planet] : planetList) {
    // The key is the row's shared pointer, so the result keeps its planets alive even after
    // planetList is replaced or reset. Planets of weight 0 are entered too.
    if (planet->distance == distance) weights.emplace(planet, planet->planetAppearWeighting);
  }
  return weights;
}

std::vector<PlanetData::Ref> PlanetData::GetPlanetsByDistance(Distance distance) {
  std::vector<Ref> planets;
  for (auto& [id, planet] : planetList) {
    if (planet->distance == distance) planets.push_back(planet);
  }
  return planets;
}

std::string PlanetData::ToString() const {
  return planetID + " name=" + name + " desc=" + description + " element=" + EnumName(element) +
         " distance=" + EnumName(distance);
}

// Drops only the table's own references; a Ref held elsewhere stays valid.
void PlanetData::ResetAll() { planetList = {}; }

}  // namespace Aerivale

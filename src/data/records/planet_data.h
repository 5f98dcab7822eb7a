// The planet table: what a journey can reach, how far it is and of which element, how long the
// journey takes, which souvenirs and memory rarities it gives, and how often it is drawn.
#pragma once

#include "data/records/memory_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Aerivale {

class PlanetData;
using PlanetWeights = Tabra::CSVMap<std::shared_ptr<const PlanetData>, int32_t>;
using RarityWeights = Tabra::CSVMap<MemoryData::Rarity, int32_t>;

class PlanetData {
 public:
  // No rule treats Any specially: a query for Any matches rows of distance Any only.
  enum class Distance : int32_t { Close = 0, Near = 1, Far = 2, VeryFar = 3, Any = 99 };
  enum class Element : int32_t { None = 0, Water = 1, Earth = 2, Wood = 3, Fire = 4, Color = 5, Dark = 6 };

  struct PlanetSouvenirWeight {
    std::string souvenirID;
    int32_t weight = 0;

    PlanetSouvenirWeight() = default;
    PlanetSouvenirWeight(std::string souvenirID, int32_t weight);
    static const PlanetSouvenirWeight Empty;
    std::string ToString() const;
  };

  using Ref = std::shared_ptr<const PlanetData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_NAME = "Name";
  static constexpr const char* COLUMN_DESCRIPTION = "Description";
  static constexpr const char* COLUMN_DISTANCE = "Distance";
  static constexpr const char* COLUMN_TRAVEL_TIME = "Travel Time";
  static constexpr const char* COLUMN_ELEMENT = "Element";
  static constexpr const char* COLUMN_SOUVENIRS_A = "Souvenirs A";
  static constexpr const char* COLUMN_SOUVENIRS_B = "Souvenirs B";
  static constexpr const char* COLUMN_MEMORY_RARITY = "Memory Rarity";
  static constexpr const char* COLUMN_AT_LEAST_SOUVENIR = "At Least Souvenir";
  static constexpr const char* COLUMN_APPEAR_WEIGHTING = "Appear Weighting";

  std::string planetID;
  std::string name;
  std::string description;
  Distance distance = Distance::Close;
  // Journey length in hours; a journey draws its duration between the ends.
  Tabra::CSVRange travelTime;
  Element element = Element::None;
  PlanetSouvenirWeight souvenirA;
  PlanetSouvenirWeight souvenirB;
  Tabra::Shared<RarityWeights> memoryGetRarityWeights = std::make_shared<RarityWeights>();
  int32_t planetAppearWeighting = 0;
  // Given when a journey draws no souvenir at all.
  std::string atLeastGetSouvenir;

  // Id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> planetList;

  static void LoadPlanetCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // One of the planet's two souvenirs by their weights; "" for a planet without souvenirs.
  std::string DrawSouvenir() const;
  // A new rarity-to-weight table with the row's entries in their order.
  RarityWeights GetMemoryWeightingsForCalculation() const;
  // Every planet of exactly that distance with its appear weighting, in table order.
  static PlanetWeights GetPlanetWeightingsByDistance(Distance distance);
  static std::vector<Ref> GetPlanetsByDistance(Distance distance);
  bool IsElementPlanet() const { return element != Element::None; }

  std::string ToString() const;

  static void ResetAll();
};

inline const PlanetData::PlanetSouvenirWeight PlanetData::PlanetSouvenirWeight::Empty{};
inline Tabra::CSVMap<std::string, PlanetData::Ref> PlanetData::planetList;

}  // namespace Aerivale

template <>
struct Tabra::CSVEnum<Aerivale::PlanetData::Distance> {
  static constexpr std::string_view name = "PlanetData.Distance";
  static constexpr std::pair<std::string_view, int> members[] = {
      {"Close", 0}, {"Near", 1}, {"Far", 2}, {"VeryFar", 3}, {"Any", 99}};
};

template <>
struct Tabra::CSVEnum<Aerivale::PlanetData::Element> {
  static constexpr std::string_view name = "PlanetData.Element";
  static constexpr std::pair<std::string_view, int> members[] = {
      {"None", 0}, {"Water", 1}, {"Earth", 2}, {"Wood", 3}, {"Fire", 4}, {"Color", 5}, {"Dark", 6}};
};

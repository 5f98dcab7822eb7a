// The song-pricing table: which songs are sold for dandelions, at what price and discount, and
// where each stands in the song menu's default sorting.
#include "app/save/save_records.h"
#include "data/records/table_records.h"
#include "engine/core/checked.h"
#include "engine/scene/world.h"

#include <limits>

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// What every caller reads as "not sold for dandelions", and the sorting key of a song without a row.
constexpr int32_t kNotSold = std::numeric_limits<int32_t>::max();

void RegisterPricingShutdown() {
  static const bool registered = [] {
    engine::World::Instance().AtShutdown([] { MusicGameData::musicPricing = {}; });
    return true;
  }();
  (void)registered;
}

const MusicGameData::MusicGamePricing* FindPricing(std::string_view projectName) {
  auto it = MusicGameData::musicPricing.find(std::string(projectName));
  return it == MusicGameData::musicPricing.end() ? nullptr : &it->second;
}

}  // namespace

Tabra::CSVMap<std::string, MusicGameData::MusicGamePricing> MusicGameData::musicPricing;

int32_t MusicGameData::MusicGamePricing::GetFinalDandelion() const {
  // In single precision, as the price has always been computed: 150 at 10 % off is 135.
  const float price = (1.0f - discount) * static_cast<float>(requireDandelion);
  return engine::ToIntSaturated(price);
}

void MusicGameData::LoadPricing(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  RegisterPricingShutdown();
  TableRead read(csvFactory, csvData);
  musicPricing = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(keySongName, Cell::String);
  csvFactory.DefineField(keyPrice, Cell::String);
  csvFactory.DefineField(keySorting, Cell::Integer);
  csvFactory.DefineField(keyDiscount, Cell::Float);
  Tabra::CSVMap<std::string, MusicGamePricing> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    MusicGamePricing pricing;
    std::string price;
    csvFactory.GetString(keySongName, row, pricing.songID);
    csvFactory.GetString(keyPrice, row, price);
    // Any text but a whole number ("Free", a blank) keeps the song off sale.
    if (auto dandelions = Tabra::CSVUtility::IntegerForm(price)) {
      pricing.useDandelionToPurchase = true;
      pricing.requireDandelion = *dandelions;
    }
    csvFactory.GetInt(keySorting, row, pricing.defaultSorting, 0);
    csvFactory.GetFloat(keyDiscount, row, pricing.discount, 0);
    std::string songID = pricing.songID;
    AddUnique(rows, songID, std::move(pricing), "song pricing", songID);
  }
  musicPricing = std::move(rows);
}

int32_t MusicGameData::GetPrice(std::string_view projectName) {
  const MusicGamePricing* pricing = FindPricing(projectName);
  return pricing && pricing->useDandelionToPurchase ? pricing->GetFinalDandelion() : kNotSold;
}

int32_t MusicGameData::GetDefaultSorting(std::string_view projectName) {
  const MusicGamePricing* pricing = FindPricing(projectName);
  return pricing ? pricing->defaultSorting : kNotSold;
}

}  // namespace Aerivale

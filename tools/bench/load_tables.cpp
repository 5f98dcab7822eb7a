// Loading every shipped data table through the game's loaders, as start-up does: the tables are
// read from the baked package once, then parsed into the records on every iteration.
#include "data/csv/csv_factory.h"
#include "data/records/achievement_data.h"
#include "data/records/friend_data.h"
#include "data/records/harvest_data.h"
#include "data/records/item_data.h"
#include "data/records/light_speed_travel_data.h"
#include "data/records/login_bonus_data.h"
#include "data/records/memory_data.h"
#include "data/records/memory_puzzle_data.h"
#include "data/records/planet_data.h"
#include "data/records/preparation_data.h"
#include "data/records/souvenir_data.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Loader = std::function<void(std::string_view, Tabra::CSVFactory&)>;

void LoadTables(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  auto package = engine::AssetPackage::Open(engine::Assets::Instance().PackagePath("tables"));
  if (!package) {
    state.SkipWithError("the tables package is not baked");
    return;
  }
  const std::vector<std::pair<const char*, Loader>> order = {
      {"planets", Aerivale::PlanetData::LoadPlanetCSV},
      {"memories", Aerivale::MemoryData::LoadMemoryCSV},
      {"souvenirs", Aerivale::SouvenirData::LoadSouvenirCSV},
      {"crystals", Aerivale::ItemData::LoadCrystalCSV},
      {"equipment", Aerivale::ItemData::LoadEquipmentCSV},
      {"power_ups", Aerivale::ItemData::LoadPowerUpCSV},
      {"preparations", Aerivale::PreparationData::LoadPreparationCSV},
      {"harvests", Aerivale::HarvestData::LoadHarvestCSV},
      {"achievements", Aerivale::AchievementData::LoadAchievementCSV},
      {"friends", Aerivale::FriendData::LoadFriendCSV},
      {"light_speed", Aerivale::LightSpeedTravelData::LoadLightSpeedTravelCSV},
      {"puzzles", Aerivale::MemoryPuzzleData::LoadMemoryPuzzleCSV},
      {"login_bonus", Aerivale::LoginBonusData::LoadLoginBonusCSV},
  };
  std::vector<std::string> texts;
  for (const auto& [name, load] : order) {
    auto asset = package->Load(name, engine::AssetType::Text);
    texts.push_back(asset ? std::string(asset->Text()) : std::string());
  }
  for (auto _ : state) {
    Aerivale::PlanetData::ResetAll();
    Aerivale::MemoryData::ResetAll();
    Aerivale::SouvenirData::ResetAll();
    Aerivale::ItemData::ResetAll();
    Aerivale::PreparationData::ResetAll();
    Aerivale::HarvestData::ResetAll();
    Aerivale::AchievementData::ResetAll();
    Aerivale::FriendData::ResetAll();
    Aerivale::LightSpeedTravelData::ResetAll();
    Aerivale::MemoryPuzzleData::ResetAll();
    Aerivale::LoginBonusData::ResetAll();
    Tabra::CSVFactory factory;
    for (size_t i = 0; i < order.size(); ++i) order[i].second(texts[i], factory);
    benchmark::DoNotOptimize(Aerivale::MemoryData::memoryList.size());
  }
}

}  // namespace

BENCHMARK(LoadTables)->Name("LoadTables")->Unit(benchmark::kMillisecond);

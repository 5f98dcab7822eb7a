// Loading every shipped data table through the game's loaders, in the start-up's order and with its one
// factory: the tables are read from the baked package once, then parsed into the records on every iteration.
#include "app/shell/start_up_tables.h"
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

// The package is read and its texts are copied before the timed loop, so the figure covers
// resetting the records, making a factory and parsing, but not fetching the texts.
void LoadTables(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  auto package = engine::AssetPackage::Open(engine::Assets::Instance().PackagePath("tables"));
  if (!package) {
    state.SkipWithError("the tables package is not baked");
    return;
  }
  const auto& order = StartUpTables();
  std::vector<std::string> texts;
  for (const auto& [name, load] : order) {
    auto asset = package->Load(name, engine::AssetType::Text);
    // An asset that does not load still adds an empty string, so texts[i] keeps belonging to
    // order[i] in the timed loop.
    texts.push_back(asset ? std::string(asset->Text()) : std::string());
  }
  for (auto _ : state) {
    // The records outlast an iteration, so each pass resets them before parsing again. The resets
    // count towards the time.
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
    // One new factory is handed to every loader of the pass, and the shared index pairs each
    // loader with its own text.
    for (size_t i = 0; i < order.size(); ++i) order[i].load(texts[i], factory);
    // Using a result of the parsing keeps the compiler from dropping work that nothing else reads.
    benchmark::DoNotOptimize(Aerivale::MemoryData::memoryList.size());
  }
}

}  // namespace

BENCHMARK(LoadTables)->Name("LoadTables")->Unit(benchmark::kMillisecond);

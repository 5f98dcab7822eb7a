// Reading and writing the save's stream, as every start reads it and every change writes it, on a
// late-game save: all 402 memories owned, a full travel log of 30 entries, and the other lists as
// full as a long-time player has them.
#include "app/save/game_save.h"
#include "data/csv/csv_factory.h"
#include "data/records/achievement_data.h"
#include "data/records/friend_data.h"
#include "data/records/memory_data.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Aerivale;

// Pads n with leading zeros up to width, so 4 gives "Item_04" and, at width 3, 7 gives
// "Memory_007". A number already as long as width is left whole. The size test must stay:
// digits.size() is unsigned, and a subtraction below zero would wrap round to a huge count of
// zeros.
std::string Numbered(const std::string& prefix, int n, int width = 2) {
  std::string digits = std::to_string(n);
  return prefix + std::string(width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0') +
         digits;
}

// Fills the save with fixed values and loop counts, so that two runs over the same tables measure
// the same content. The memory table must be loaded before the call, because the owned memories
// are taken from its rows.
std::shared_ptr<GameSave> LateGameSave() {
  auto save = std::make_shared<GameSave>();
  // A fixed moment, not the clock, stands behind the times set below.
  const engine::DateTime now(2026, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  save->ownDandelion = 48210;
  save->lastTimeReceiveHomeMemory = ToStreamTime(now);
  for (int slot = 1; slot <= 5; ++slot)
    save->currentDandelions.emplace_back(Numbered("BigDandelion_", slot), now);
  for (int i = 1; i <= 28; ++i)
    save->ownItemList.push_back(std::make_shared<Item>(Numbered("Item_", i), i % 5 + 1));
  for (int i = 1; i <= 26; ++i)
    save->ownSouvenirList.push_back(std::make_shared<Souvenir>(Numbered("Souvenirs_", i), 40 + i));
  for (const auto& [id, row] : MemoryData::memoryList) {
    save->ownMemoryList.push_back(std::make_shared<Memory>(id));
    // The size is read after the push, so the 9th, 18th and so on up to the 396th are tagged: 44
    // of 402.
    save->ownMemoryList.back()->newTag = save->ownMemoryList.size() % 9 == 0;
  }
  for (int i = 1; i <= 3; ++i)
    save->currentVisitingFriends.push_back(std::make_shared<Friend>("F" + std::to_string(i), now));
  for (int i = 1; i <= 12; ++i) save->friendships.emplace_back("F" + std::to_string(i), 0.08f * i);
  for (int i = 1; i <= 10; ++i) save->achievements.emplace_back(Numbered("Achievement_", i), i % 5);
  for (int i = 0; i < 12; ++i) save->dispeledKeyMemories.push_back(Numbered("Memory_", 515 + 10 * i, 3));
  // The pairs repeat after 20 steps: i = 1 and i = 21 both give "Achievement_02S2", so the 32
  // entries hold 20 different names.
  for (int i = 1; i <= 32; ++i)
    save->achievementDoneNotified.push_back(Numbered("Achievement_", i % 10 + 1) + "S" +
                                            std::to_string(i % 4 + 1));
  for (int i = 1; i <= 24; ++i)
    save->discoveredItemName.push_back("F" + std::to_string(i % 12 + 1) + "A_Item_" + std::to_string(i));
  for (int i = 1; i <= 40; ++i) save->tutorialCheckpoints.push_back(Numbered("Checkpoint_", i));
  for (int i = 1; i <= 60; ++i) save->readRandomDialog.push_back(Numbered("Random_", i, 3));
  save->preparedDandelion = "DandelionSlot_06";
  save->preparedCrystal = "Item_04";
  save->equipment = {std::string("Item_16"), std::string("Item_23"), std::string("Item_12")};
  save->lightTravelChargeTime = ToStreamTime(now);
  save->lightTravelCharges = 4;
  save->jumpTimeCharges = 6;
  save->lastRunTime = save->lastUploadTime = save->timeSinceCreate = ToStreamTime(now);
  save->bearCatFriend = std::make_shared<Friend>("F9", now);
  for (const char* id : {"F10", "F11", "F12"})
    save->animalFriends.push_back(std::make_shared<Friend>(id, now));
  for (int i = 0; i < 60; ++i) {
    PuzzleRecord record;
    record.id = Numbered("Memory_", i + 1, 3);
    record.bestTime = 30.5f + i;
    record.bestStep = 40 + i;
    save->completedMemoryPuzzle.push_back(record);
  }
  for (int i = 1; i <= 16; ++i) save->musicGameRecord.push_back({Numbered("Tobiq", i), 0.05f * i});
  save->unlockedMusic = {"Tobiq06", "Sapphine06", "Muvo06", "Ilsary06"};
  save->cvLang("en");
  save->currentTravel = std::make_shared<Travel>();
  save->currentTravel->targetPlanet = "Planet_12";
  save->currentTravel->dandelionSlotUsed = "DandelionSlot_06";
  // Reads the equipment set above, so it has to come after that assignment.
  save->currentTravel->equipmentUsed = save->equipment;
  save->currentTravel->crystalUsed = "Item_04";
  save->currentTravel->travelStartTime = ToStreamTime(now);
  save->currentTravel->duration = 9.5f;
  for (int i = 1; i <= 9; ++i) save->kindsOfVisitor.push_back("F" + std::to_string(i));
  for (int i = 1; i <= 26; ++i) save->kindsOfSouvenir.push_back(Numbered("Souvenirs_", i));
  for (int i = 1; i <= 13; ++i) save->planetVisited.push_back(Numbered("Planet_", i));
  for (int i = 0; i < 30; ++i) {
    // Entries run from the newest to the oldest, an hour apart, the last one 29 hours before now.
    TravelLog log("TravelLog_OnTravelBackResult", Numbered("Planet_", i % 13 + 1), now.AddHours(-i));
    log.dandelionCount = 120 + i;
    log.totalDandelionCount = 48000 - 100 * i;
    // Three new ids for each entry: i = 0 gives 001 to 003 and i = 29 gives 088 to 090, so no
    // memory comes up twice in the log.
    for (int m = 0; m < 3; ++m) log.AddMemory(Numbered("Memory_", 3 * i + m + 1, 3));
    log.AddSouvenir(Numbered("Souvenirs_", i % 26 + 1));
    log.AddFriend("F" + std::to_string(i % 8 + 1), i % 2 == 0);
    save->travelLogs.push_back(std::move(log));
  }
  for (int i = 801; i <= 829; ++i) save->readEarthList.push_back("Memory_" + std::to_string(i));
  return save;
}

// The save of the tables' memories, or an error when the tables package is missing.
std::shared_ptr<GameSave> BenchSave(benchmark::State& state) {
  // Shared by both benchmarks and by the repeated calls the library makes to settle its iteration
  // count. It stays null after a failure, so the next call tries again and reports its own error.
  static std::shared_ptr<GameSave> save;
  if (save) return save;
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  auto package = engine::AssetPackage::Open(engine::Assets::Instance().PackagePath("tables"));
  // A package that did not open gives a null table too, so one test below covers both failures.
  auto table = package ? package->Load("memories", engine::AssetType::Text) : nullptr;
  if (!table) {
    state.SkipWithError("the tables package is not baked");
    return nullptr;
  }
  Tabra::CSVFactory factory;
  MemoryData::LoadMemoryCSV(table->Text(), factory);
  // These two tables may be absent: a missing one is passed over, while the memories are required.
  for (const char* name : {"achievements", "friends"}) {
    auto text = package->Load(name, engine::AssetType::Text);
    if (!text) continue;
    // Without the std::string, == would compare two pointers and not the text.
    if (std::string(name) == "achievements")
      AchievementData::LoadAchievementCSV(text->Text(), factory);
    else
      FriendData::LoadFriendCSV(text->Text(), factory);
  }
  // The stream's size depends on this count, so a table of another size stops the benchmark rather
  // than giving figures that cannot be compared.
  if (MemoryData::memoryList.size() != 402) {
    state.SkipWithError("the memory table does not hold 402 memories");
    return nullptr;
  }
  save = LateGameSave();
  return save;
}

void SaveEncode(benchmark::State& state) {
  auto save = BenchSave(state);
  if (!save) return;
  size_t bytes = 0;
  // The stream lives for one iteration, so freeing it is timed as well, and its size is kept
  // outside for the counter.
  for (auto _ : state) {
    auto stream = save->ToBytes();
    bytes = stream.Value().size();
    benchmark::DoNotOptimize(stream);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void SaveDecode(benchmark::State& state) {
  auto save = BenchSave(state);
  if (!save) return;
  // Encoded once before the loop, so that only the reading is timed.
  const std::vector<uint8_t> stream = save->ToBytes().Value();
  for (auto _ : state) {
    auto read = GameSave::FromBytes(stream);
    if (!read) {
      state.SkipWithError(read.Error().c_str());
      // SkipWithError does not leave the loop by itself, so the return is needed.
      return;
    }
    benchmark::DoNotOptimize(read);
  }
  state.counters["bytes"] = static_cast<double>(stream.size());
}

}  // namespace

BENCHMARK(SaveDecode)->Name("SaveDecode")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveEncode)->Name("SaveEncode")->Unit(benchmark::kMillisecond);

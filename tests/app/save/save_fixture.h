// What the save tests share: a game world on manual clocks, small tables, and a save folder of
// its own that is removed afterwards.
#pragma once

#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "data/csv/csv_factory.h"
#include "support/world_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace save_test {

// The home screen as the save sees it: it records each call in order and keeps the reveal's queue.
class FakeHome : public Aerivale::HomeScreenLink {
 public:
  FakeHome() { Register(this); }
  ~FakeHome() override { Register(nullptr); }

  void RefreshMemoryProgress() override { calls.push_back("RefreshMemoryProgress"); }
  void CreateFriendObjectsIfNotExistYet() override { calls.push_back("CreateFriendObjectsIfNotExistYet"); }
  void SetRandomDialogs() override { calls.push_back("SetRandomDialogs"); }
  void AddGainItemToQueue(const Aerivale::ReceiveItem& item) override {
    calls.push_back("AddGainItemToQueue");
    queue.push_back(item);
  }
  void StartShowingItemViews() override { calls.push_back("StartShowingItemViews"); }
  void ShowDataError() override { calls.push_back("ShowDataError"); }

  std::vector<std::string> calls;
  std::vector<Aerivale::ReceiveItem> queue;
};

class SaveTest : public testing_support::WorldFixture {
 protected:
  SaveTest();
  ~SaveTest() override;

  // Reads the friend, achievement, item, souvenir, memory and harvest tables of the record
  // fixtures.
  void LoadTables();
  // Reads every table the save's operations use from the game's own content, in the start-up
  // order.
  void LoadShippedTables();
  // A new save with the shipped tables, made current; notices counts the achievement checks.
  Aerivale::GameSave& NewCurrentSave();
  // Replaces the achievement table with one of these ids.
  void SetAchievementTable(const std::vector<std::string>& ids);

  std::string SaveFile() const { return Aerivale::GameSave::SaveFile(); }
  std::string FileBytes() const;
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
  // A sample save of tests/data/app.
  static std::string Sample(const std::string& name);

  engine::DateTime Now() { return engine::DateTime(wallClock.UtcTicks(), engine::DateTimeKind::Utc); }
  void SetClock(engine::DateTime time) { wallClock.Set(time.Ticks()); }

  std::filesystem::path folder;
  Tabra::CSVFactory factory;
  int notices = 0;
};

}  // namespace save_test

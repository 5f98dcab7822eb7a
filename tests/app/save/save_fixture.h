// What the save tests share: a game world on manual clocks, small tables, and a save folder of
// its own that is removed afterwards.
#pragma once

#include "app/save/game_save.h"
#include "data/csv/csv_factory.h"
#include "support/world_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace save_test {

class SaveTest : public testing_support::WorldFixture {
 protected:
  SaveTest();
  ~SaveTest() override;

  // Reads the friend, achievement, item, souvenir, memory and harvest tables of the record
  // fixtures.
  void LoadTables();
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
};

}  // namespace save_test

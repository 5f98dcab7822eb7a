// What the record tests share: a player whose progress each test sets, the fixture tables, and a
// fixture that empties every record container around each test.
#pragma once

#include "data/csv/csv_factory.h"
#include "data/records/player_progress.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace records_test {

// The save as the tables see it; registered while it lives.
class FakeProgress : public Aerivale::PlayerProgress {
 public:
  FakeProgress() { Register(this); }
  ~FakeProgress() override { Register(nullptr); }

  // The owned memory count; the number of owned memory ids when unset.
  std::optional<int32_t> memoryCount;
  std::set<std::string, std::less<>> ownedMemories;
  std::set<std::string, std::less<>> dispelled;
  std::map<std::string, int32_t, std::less<>> items;
  std::map<std::string, float, std::less<>> friendships;
  std::map<std::string, int32_t, std::less<>> achievementStages;
  std::set<std::string, std::less<>> notified;
  std::map<Aerivale::PlayerStatistic, int32_t> statistics;
  std::set<std::string, std::less<>> checkpoints;
  bool unlockAll = false;

  int32_t TotalMemoryCount() const override {
    return memoryCount.value_or(static_cast<int32_t>(ownedMemories.size()));
  }
  bool OwnsMemory(std::string_view id) const override { return ownedMemories.count(id) > 0; }
  bool IsDispelled(std::string_view id) const override { return dispelled.count(id) > 0; }
  std::optional<int32_t> OwnedItemAmount(std::string_view id) const override {
    auto it = items.find(id);
    return it == items.end() ? std::nullopt : std::optional<int32_t>(it->second);
  }
  float Friendship(std::string_view id) const override {
    auto it = friendships.find(id);
    return it == friendships.end() ? 0.0f : it->second;
  }
  std::optional<int32_t> AchievementStagesPassed(std::string_view id) const override {
    auto it = achievementStages.find(id);
    return it == achievementStages.end() ? std::nullopt : std::optional<int32_t>(it->second);
  }
  bool AchievementNotified(std::string_view stage) const override { return notified.count(stage) > 0; }
  int32_t Statistic(Aerivale::PlayerStatistic statistic) const override {
    auto it = statistics.find(statistic);
    return it == statistics.end() ? 0 : it->second;
  }
  bool RequireTutorial(std::string_view checkpoint) const override {
    return unlockAll || checkpoints.count(checkpoint) > 0;
  }
  bool UnlockAllMemories() const override { return unlockAll; }
};

// The text of a table in tests/data/records_fixtures.
std::string Fixture(const std::string& name);

// Empties every record container before and after each test.
class RecordsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Tabra::CSVFactory factory;
};

}  // namespace records_test

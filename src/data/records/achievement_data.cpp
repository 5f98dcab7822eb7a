/*
 * Builds the achievement rows from the table and measures their stages against the current save.
 * Loading fills a static list of shared, read-only rows, and the claim queries walk that list, so
 * they find nothing until a load has succeeded. Progress is not stored in the rows: each query
 * asks PlayerProgress::Current() again, and the answer follows the save. CurrentValue is the one
 * place where an objective's name becomes a number; the claim test and the progress text both rest
 * on it.
 */
#include "data/records/achievement_data.h"

#include "data/records/player_progress.h"
#include "data/records/table_records.h"
#include "data/records/table_text.h"

#include <algorithm>
#include <string_view>

namespace Aerivale {
namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

constexpr std::string_view kMemoryAmount = "MemoryAmount";

// Links an objective's name, as written in a requirement cell, to the statistic that measures it.
// A name with no entry here can't be measured, and its stage can't be claimed.
struct Objective {
  std::string_view name;
  PlayerStatistic statistic;
};

// Every objective but "MemoryAmount", which is the owned memory count.
constexpr Objective kObjectives[] = {
    {"TravelAmount", PlayerStatistic::TravelAmount},
    {"DandelionHarvest", PlayerStatistic::DandelionHarvest},
    {"DandelionConsumed", PlayerStatistic::DandelionConsumed},
    {"SouvenirAmount", PlayerStatistic::SouvenirAmount},
    {"VisitorCame", PlayerStatistic::VisitorCame},
    {"PlanetVisited", PlayerStatistic::PlanetVisited},
    {"PuzzleCount", PlayerStatistic::PuzzleCount},
    {"KindOfSouvenir", PlayerStatistic::KindOfSouvenir},
    {"KindOfVisitor", PlayerStatistic::KindOfVisitor},
    {"DispelCount", PlayerStatistic::DispelCount},
};

}  // namespace

// Negative amounts become 0, so a requirement of -5 is stored as 0 and is met by any value from 0
// up. The parameters share the members' names; inside the parentheses the parameter is meant.
AchievementData::AchievementDetail::AchievementDetail(std::string stageIdentifier, std::string description,
                                                      std::string requireObjective, int32_t requireAmount,
                                                      std::string completeReward, int32_t rewardAmount)
    : stageIdentifier(std::move(stageIdentifier)),
      description(std::move(description)),
      requireObjective(std::move(requireObjective)),
      requireAmount(std::max(0, requireAmount)),
      completeReward(std::move(completeReward)),
      rewardAmount(std::max(0, rewardAmount)) {}

// Returns an empty optional for an unknown or empty objective, which keeps that case apart from a
// real value of 0. Names must match exactly.
std::optional<int32_t> AchievementData::AchievementDetail::CurrentValue() const {
  auto& progress = PlayerProgress::Current();
  if (requireObjective == kMemoryAmount) return progress.TotalMemoryCount();
  for (auto& objective : kObjectives) {
    if (requireObjective == objective.name) return progress.Statistic(objective.statistic);
  }
  return std::nullopt;
}

int32_t AchievementData::AchievementDetail::GetTotalCount() const { return CurrentValue().value_or(0); }

// Uses CurrentValue and not GetTotalCount: with an unknown objective and a required amount of 0,
// the count's fallback would compare 0 with 0 and make the stage claimable.
bool AchievementData::AchievementDetail::CanClaim() const {
  auto value = CurrentValue();
  return value && *value >= requireAmount;
}

// The value is not capped at the requirement, so 7 reached of 5 reads "(7/5)".
std::string AchievementData::AchievementDetail::GetProgressText() const {
  auto value = CurrentValue();
  if (!value) return "";
  return "(" + std::to_string(*value) + "/" + std::to_string(requireAmount) + ")";
}

std::string AchievementData::AchievementDetail::ToString() const {
  return "Description: " + description + " Require: " + requireObjective +
         " Amount: " + std::to_string(requireAmount) + " reward: " + completeReward +
         "amount :" + std::to_string(rewardAmount);
}

const AchievementData::AchievementDetail& AchievementData::Stage(int stage) const {
  switch (stage) {
    case 1: return achievementDetail1;
    case 2: return achievementDetail2;
    case 3: return achievementDetail3;
    case 4: return achievementDetail4;
  }
  // Any other number gets the shared empty stage, whose objective is empty, so CanClaim is false
  // for it and callers need no null check.
  return AchievementDetail::Empty;
}

std::string AchievementData::ToString() const {
  std::string text = achievementID;
  for (int stage = 1; stage <= 4; ++stage) {
    text += "\n- Achievement" + std::to_string(stage) + ": " + Stage(stage).ToString();
  }
  return text;
}

// The old list is dropped before the read is checked, so a failed load leaves no rows rather than
// stale ones. New rows gather in a local map and are published together at the end. Rows that
// callers still hold stay alive through their shared pointers.
void AchievementData::LoadAchievementCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  achievementList = {};
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_ID, Cell::String);
  csvFactory.DefineField(COLUMN_COMPLETED_DESCRIPTION, Cell::String);
  csvFactory.DefineField(COLUMN_NON_COMPLETE_DESCRIPTION, Cell::String);
  for (int stage = 0; stage < 4; ++stage) {
    csvFactory.DefineField(COLUMN_STAGE_REQUIREMENT[stage], Cell::KeyIntegerValue);
    csvFactory.DefineField(COLUMN_STAGE_REWARD[stage], Cell::KeyIntegerValue);
  }

  Tabra::CSVMap<std::string, Ref> rows;
  for (int row = 0; row < read.Rows(); ++row) {
    auto achievement = std::make_shared<AchievementData>();
    std::string stageTextKey;
    csvFactory.GetString(COLUMN_ID, row, achievement->achievementID);
    csvFactory.GetString(COLUMN_COMPLETED_DESCRIPTION, row, achievement->completeAchievementDescription);
    csvFactory.GetString(COLUMN_NON_COMPLETE_DESCRIPTION, row, stageTextKey);
    // Lets the zero-based column loop reach the four named members. Index 0 goes with "Stage1
    // Requirement", the suffix "S1" and Stage(1).
    AchievementDetail* stages[] = {&achievement->achievementDetail1, &achievement->achievementDetail2,
                                   &achievement->achievementDetail3, &achievement->achievementDetail4};
    for (int stage = 0; stage < 4; ++stage) {
      std::string objective, reward;
      int32_t required = 0, paid = 0;
      csvFactory.GetKeyIntValue(COLUMN_STAGE_REQUIREMENT[stage], row, objective, required, 0);
      csvFactory.GetKeyIntValue(COLUMN_STAGE_REWARD[stage], row, reward, paid, 0);
      AchievementDetail detail(achievement->achievementID + "S" + std::to_string(stage + 1), "",
                               std::move(objective), required, std::move(reward), paid);
      // Filled in after construction so that the text shows the clamped amount. All four stages
      // share one text key and differ only in the number.
      detail.description = TableText::FormatValues(stageTextKey, detail.requireAmount);
      *stages[stage] = std::move(detail);
    }
    // Copied first because the next call moves the pointer away, and the id is still needed there.
    std::string id = achievement->achievementID;
    AddUnique(rows, id, Ref(std::move(achievement)), "achievement", id);
  }
  achievementList = std::move(rows);
}

// An achievement the save does not record counts as 0 stages passed, so its first stage can be
// found here; CheckAnyCanClaim skips such an achievement instead.
AchievementData::Ref AchievementData::GetFirstCanClaim() {
  auto& progress = PlayerProgress::Current();
  for (auto& [id, achievement] : achievementList) {
    int32_t passed = progress.AchievementStagesPassed(id).value_or(0);
    // With 2 stages passed, stage 3 is tested. At 4 there is no next stage and the achievement is
    // passed over.
    if (passed >= 0 && passed <= 3 && achievement->Stage(passed + 1).CanClaim()) return achievement;
  }
  return nullptr;
}

// The flag and the list answer different questions. With 1 stage passed and a value that meets
// stages 1 to 3, stage 2 sets canClaim, while each of the three is listed unless already notified.
// So canClaim can be true with an empty list. The details are copies and outlive a reload of the
// table.
std::vector<AchievementData::AchievementDetail> AchievementData::CheckAnyCanClaim(bool& canClaim) {
  auto& progress = PlayerProgress::Current();
  canClaim = false;
  std::vector<AchievementDetail> reached;
  for (auto& [id, achievement] : achievementList) {
    auto passed = progress.AchievementStagesPassed(id);
    if (!passed) continue;
    for (int stage = 1; stage <= 4; ++stage) {
      const AchievementDetail& detail = achievement->Stage(stage);
      if (!detail.CanClaim()) continue;
      if (*passed == stage - 1) canClaim = true;
      if (!progress.AchievementNotified(detail.stageIdentifier)) reached.push_back(detail);
    }
  }
  return reached;
}

void AchievementData::ResetAll() { achievementList = {}; }

}  // namespace Aerivale

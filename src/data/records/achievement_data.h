// The achievement table: four stages per achievement, each measured on one of the save's
// statistics and paid in dandelions. The stage texts are localised while the table is read, so a
// language change reads the table again.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Aerivale {

class AchievementData {
 public:
  struct AchievementDetail {
    // The achievement's id followed by "S1" to "S4".
    std::string stageIdentifier;
    // The localised stage text with the required amount filled in.
    std::string description;
    // The statistic measured, as named in the objectives table.
    std::string requireObjective;
    int32_t requireAmount = 0;
    // The reward's name as written; paying reads only rewardAmount.
    std::string completeReward;
    int32_t rewardAmount = 0;

    AchievementDetail() = default;
    AchievementDetail(std::string stageIdentifier, std::string description, std::string requireObjective,
                      int32_t requireAmount, std::string completeReward, int32_t rewardAmount);
    static const AchievementDetail Empty;

    // The objective's current value in the save; 0 for an objective that is not known.
    int32_t GetTotalCount() const;
    bool CanClaim() const;
    // "(3/5)"; "" for an objective that is not known.
    std::string GetProgressText() const;
    std::string ToString() const;

   private:
    std::optional<int32_t> CurrentValue() const;
  };

  using Ref = std::shared_ptr<const AchievementData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_COMPLETED_DESCRIPTION = "Completed Description";
  static constexpr const char* COLUMN_NON_COMPLETE_DESCRIPTION = "Non Complete Description";
  static constexpr const char* COLUMN_STAGE_REQUIREMENT[4] = {"Stage1 Requirement", "Stage2 Requirement",
                                                              "Stage3 Requirement", "Stage4 Requirement"};
  static constexpr const char* COLUMN_STAGE_REWARD[4] = {"Stage1 Reward", "Stage2 Reward", "Stage3 Reward",
                                                         "Stage4 Reward"};

  std::string achievementID;
  // Shown once all four stages are claimed.
  std::string completeAchievementDescription;
  AchievementDetail achievementDetail1;
  AchievementDetail achievementDetail2;
  AchievementDetail achievementDetail3;
  AchievementDetail achievementDetail4;

  // Id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> achievementList;

  // Reads the table with its stage texts in the current language; run again on a language change.
  static void LoadAchievementCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The first achievement in table order whose next stage can be claimed, or none.
  static Ref GetFirstCanClaim();
  // Every reached stage not yet announced of the achievements the save records, in table and
  // stage order; canClaim tells whether one of them has a claimable next stage.
  static std::vector<AchievementDetail> CheckAnyCanClaim(bool& canClaim);

  // Stage 1 to 4.
  const AchievementDetail& Stage(int stage) const;
  std::string ToString() const;

  static void ResetAll();
};

inline const AchievementData::AchievementDetail AchievementData::AchievementDetail::Empty{};
inline Tabra::CSVMap<std::string, AchievementData::Ref> AchievementData::achievementList;

}  // namespace Aerivale

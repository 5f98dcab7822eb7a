// The dispel-bonus table: the lasting bonus each key memory grants once it is dispelled, and the
// totals over the save's dispelled key memories that dandelion growth and harvests, the visitors'
// gift cooldowns and the light-speed charges read.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class DispelBonusData {
 public:
  // A bonus as written, target:value; the value is parsed when a total asks for it.
  struct Bonus {
    std::string target;
    std::string value;

    static constexpr const char* HARVEST_SPEED_REDUCE = "HarvestSpeedReduce";
    static constexpr const char* HARVEST_BONUS = "HarvestBonus";
    static constexpr const char* FRIEND_COOLDOWN_REDUCE = "FriendCooldownReduce";
    static constexpr const char* LIGHT_SPEED_TRAVEL = "LightSpeedTravel";

    // The value when the target is the one asked for, else 0; a value that is not a number of
    // the target's kind also gives 0.
    float GetHarvestReduce() const;
    int32_t GetHarvestBonus() const;
    float GetFriendCooldownReduce() const;
    int32_t GetLightSpeedTravel() const;
  };

  using Ref = std::shared_ptr<const DispelBonusData>;

  static constexpr const char* keyID = "ID";
  static constexpr const char* keyDescription = "BonusDescription";
  static constexpr const char* keyBonus = "Bonus";

  std::string dispelID;
  // Localisation key of the bonus text.
  std::string bonusDescription;
  Bonus bonus;

  // Key memory id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> dispelBonusList;

  static void LoadDispelBonusCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // Sums over the rows whose key memory the save has dispelled (every row under the unlock-all
  // debug flag). Growth takes 1 minus the harvest reduction as its time factor; every harvest
  // gives the harvest bonus on top; a visitor's gift cooldown is shortened by the cooldown
  // reduction; full light-speed charges are 6 plus the last.
  static float GetTotalHarvestReduce();
  static int32_t GetTotalHarvestBonus();
  static float GetTotalFriendCooldownReduce();
  static int32_t GetTotalLightSpeedTravel();

  static void ResetAll();
};

inline Tabra::CSVMap<std::string, DispelBonusData::Ref> DispelBonusData::dispelBonusList;

}  // namespace Aerivale

// The memory table: the photos a journey can bring home, with their planet, rarity and branch of
// the memory tree, who may come with them, the key memories that unlock them, the conditions under
// which they are given without a journey, their dialogues and the refund for a repeat.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Sprite;
}

namespace Aerivale {

class MemoryData {
 public:
  enum class Rarity : int32_t { N = 0, R = 1, SR = 2, SSR = 3 };
  // The three branches of the memory tree.
  enum class Type : int32_t { Origin = 0, Dark = 1, Earth = 2 };

  // The crystal and amount that dispelling a key memory costs.
  struct DispelRequirement {
    std::string resourceID;
    int32_t requireAmount = 0;

    static const DispelRequirement Empty;
    bool IsEmpty() const { return resourceID.empty() && requireAmount == 0; }
  };

  using Ref = std::shared_ptr<const MemoryData>;
  using List = std::vector<Ref>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_PLANET = "Planet";
  static constexpr const char* COLUMN_RARITY = "Rarity";
  static constexpr const char* COLUMN_TYPE = "Type";
  static constexpr const char* COLUMN_REFUND = "Refund";
  static constexpr const char* COLUMN_FRIENDS = "Friends";
  static constexpr const char* COLUMN_COSTUME = "Costume";
  static constexpr const char* COLUMN_UNLOCK_FROM_KEY = "Unlock From Key";
  static constexpr const char* COLUMN_EARN_REQUIREMENT = "Earn Requirement";
  static constexpr const char* COLUMN_KEY_REQUIREMENT = "Key Requirement";
  static constexpr const char* COLUMN_START_DIALOG_ID = "Start Dialog ID";
  static constexpr const char* COLUMN_START_REPLAY_ID = "Start Replay ID";
  static constexpr const char* COLUMN_IS_ENDING = "Is Ending";

  // Keys of "Earn Requirement".
  static constexpr const char* EARN_MEMORY_AMOUNT = "memoryAmount";
  static constexpr const char* EARN_OWN = "own";
  static constexpr const char* EARN_BY_TIME = "byTime";

  std::string memoryID;
  std::string fromPlanet;
  Rarity rarity = Rarity::N;
  Type type = Type::Origin;
  // Friend id to weight; "F0" stands for nobody.
  Tabra::Shared<Tabra::IntMap> appearFriendWeights = Tabra::CSVUtility::EmptyIntDictionaryValue();
  std::string costume;
  std::string unlockFromKey;
  Tabra::Shared<Tabra::StringMap> earnRequirements = Tabra::CSVUtility::EmptyDictionaryValue();
  DispelRequirement keyUnlockRequirements;
  std::string startingDialogID;
  std::string replayDialogID;
  int32_t refundAmount = 0;
  bool isEnding = false;
  // No column fills it; only the text form shows it.
  std::string description;

  // Id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> memoryList;
  // Runs after every load of the memory table: the save rebuilds its complete memory list.
  static std::function<void()> onMemoryListLoaded;
  // The picture of a name from the memory photo package, which the shell holds.
  static std::function<std::shared_ptr<const engine::Sprite>(std::string_view name)> photoSource;

  static void LoadMemoryCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  static bool TryGetMemoryData(std::string_view memoryID, Ref& data);

  // A new friend-to-weight table with the row's entries in their order.
  Tabra::IntMap GetMemoryFriendWeightingsForCalculation() const;

  // Rows of that rarity and planet that may be drawn, in table order; three memories that only
  // the story gives are never among them.
  static List GetEligibleMemoriesByRarityAndPlanet(Rarity rarity, std::string_view planetID);
  static List GetEligibleMemoriesByPlanet(std::string_view planetID);
  static List GetMemoryDataByType(Type type);
  static List GetNonOwnedMemoryDataByType(Type type);
  static List GetNonOwnedMemoryDataByTypeAndPlanet(Type type, std::string_view planetId);
  // Rows given over time at home ("byTime" is "true") that the player does not own.
  static List GetNonOwnedByTimeMemory();
  // Ids of the memories whose earn requirements are met now.
  static std::vector<std::string> CheckIfEarnMemories();

  // The display number: "Memory_515" of the Dark branch gives "015".
  std::string GetShortID() const;
  // The same without taking off the branch's offset: "515".
  std::string GetShortIDUnclamped() const;
  static std::string GetRareName(Rarity rarity);
  std::shared_ptr<const engine::Sprite> GetPhoto() const;

  bool UnlockedForDrawn() const;
  bool IsUnlocked() const;
  bool UnlockedFromDispel() const;
  bool UnlockedFromRequirement() const;
  bool IsKeyAndNotDispeled() const;

  // Rows that dispelling that key memory makes reachable.
  static int32_t GetUnlockedMemoryByDispel(std::string_view dispelParent);
  static int32_t TurnDandelionByRarity(Rarity rarity);

  std::string ToString() const;

  static void ResetAll();

 private:
  std::string ShortID(bool clamped) const;
};

inline const MemoryData::DispelRequirement MemoryData::DispelRequirement::Empty{};
inline Tabra::CSVMap<std::string, MemoryData::Ref> MemoryData::memoryList;
inline std::function<void()> MemoryData::onMemoryListLoaded;
inline std::function<std::shared_ptr<const engine::Sprite>(std::string_view)> MemoryData::photoSource;

}  // namespace Aerivale

template <>
struct Tabra::CSVEnum<Aerivale::MemoryData::Rarity> {
  static constexpr std::string_view name = "MemoryData.Rarity";
  static constexpr std::pair<std::string_view, int> members[] = {{"N", 0}, {"R", 1}, {"SR", 2}, {"SSR", 3}};
};

template <>
struct Tabra::CSVEnum<Aerivale::MemoryData::Type> {
  static constexpr std::string_view name = "MemoryData.Type";
  static constexpr std::pair<std::string_view, int> members[] = {{"Origin", 0}, {"Dark", 1}, {"Earth", 2}};
};

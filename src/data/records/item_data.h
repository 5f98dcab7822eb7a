// The three item tables (crystals, equipment, power-ups), their shared base row and lookup by id,
// and the effect rules that crystals and worn equipment apply while a journey draws its planet,
// its length and its rewards. Every table handed to a rule is the caller's own copy.
#pragma once

#include "data/records/planet_data.h"
#include "data/records/requirement_cell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class ItemData {
 public:
  enum class Type : int32_t {
    None = 0,
    Crystal = 1,
    BulbEquipment = 2,
    CharmEquipment = 3,
    PlantEquipment = 4,
    AnimalEquipment = 5,
    PowerUp = 6,
  };

  // What the trade square asks before it offers the item.
  struct UnlockRequirement : RequirementCell<UnlockRequirement> {
    using RequirementCell::RequirementCell;
    // Only "MemoryAmount" (capital M) is known: enough owned memories. Anything else is false.
    bool CheckUnlocked() const;
  };

  using Ref = std::shared_ptr<const ItemData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_TYPE = "Type";
  static constexpr const char* COLUMN_NAME = "Name";
  static constexpr const char* COLUMN_PRICE = "Price";
  static constexpr const char* COLUMN_DESCRIPTION = "Description";
  static constexpr const char* COLUMN_UNLOCK_REQUIREMENT = "Unlock Requirement";

  std::string ID;
  Type type = Type::Crystal;
  std::string name;
  int32_t price = 0;
  std::string description;
  UnlockRequirement unlockRequirement;

  // Every row of the three tables by id, in the order read. Never replaced: each loader adds to it.
  static Tabra::CSVMap<std::string, Ref> itemList;

  static void LoadCrystalCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  static void LoadEquipmentCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  static void LoadPowerUpCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The row of any kind; false with a new default row for an id in no table.
  static bool TryGetItemData(std::string_view itemID, Ref& data);

  // Clears the containers of all three kinds and the shared lookup.
  static void ResetAll();

 protected:
  void ReadBase(const Tabra::CSVFactory& csvFactory, int row);
};

inline Tabra::CSVMap<std::string, ItemData::Ref> ItemData::itemList;

// Count of memories or souvenirs to its draw weight.
using CountWeights = Tabra::IntKeyIntMap;
// Friend id to weight; "F0" stands for nobody coming.
using FriendWeights = Tabra::IntMap;

class CrystalData : public ItemData {
 public:
  // Weight added to one memory rarity's draw.
  struct RarityEffect {
    MemoryData::Rarity rarity = MemoryData::Rarity::N;
    int32_t weight = 0;

    static const RarityEffect Empty;
    bool IsEmpty() const { return weight <= 0; }
  };

  using Ref = std::shared_ptr<const CrystalData>;

  static constexpr const char* COLUMN_RARITY_EFFECT = "Rarity Effect";
  static constexpr const char* COLUMN_EXTRA_MEMORY = "Extra Memory";
  static constexpr const char* COLUMN_EXTRA_SOUVENIR = "Extra Souvenir";
  static constexpr const char* COLUMN_LIMIT = "Limit";
  static constexpr const char* COLUMN_OTHER_EFFECTS = "Other Effects";

  // Chances, 0 to 1, of one extra memory and one extra souvenir.
  float extraMemory = 0;
  float extraSouvenir = 0;
  RarityEffect rarityEffect;
  // Named effects; a crystal reads "memorySeed" and "souvenir".
  Tabra::Shared<Tabra::StringMap> otherEffects = Tabra::CSVUtility::EmptyDictionaryValue();
  // The most of this crystal a player may hold.
  int32_t limit = 0;

  static Tabra::CSVMap<std::string, Ref> crystalList;

  bool ExtraMemory() const;
  bool ExtraSouvenir() const;
  void ProcessMemoryEffect(CountWeights& memoryCountWeights) const;
  void ProcessSouvenirEffect(CountWeights& souvenirCountWeights) const;
  void ProcessRarityEffect(RarityWeights& rarityWeights) const;

 private:
  friend class ItemData;
  void Read(const Tabra::CSVFactory& csvFactory, int row);
};

inline const CrystalData::RarityEffect CrystalData::RarityEffect::Empty{};
inline Tabra::CSVMap<std::string, CrystalData::Ref> CrystalData::crystalList;

class EquipmentData : public ItemData {
 public:
  using Ref = std::shared_ptr<const EquipmentData>;
  using ElementEffects = Tabra::CSVMap<PlanetData::Distance, std::string>;

  static constexpr const char* COLUMN_ELEMENT_EFFECT = "Element Effect";
  static constexpr const char* COLUMN_TIME_EFFECT = "Time Effect";
  static constexpr const char* COLUMN_OTHER_EFFECTS = "Other Effects";

  // Keys of "Other Effects".
  static constexpr const char* EFFECT_MEMORY_SEED = "memorySeed";
  static constexpr const char* EFFECT_SOUVENIR = "souvenir";
  static constexpr const char* EFFECT_REDUCE_TIME = "reduceTime";
  static constexpr const char* EFFECT_EXTRA_SOUVENIR = "extraSouvenir";
  static constexpr const char* EFFECT_NON_REPEAT_MEMORY = "nonRepeatMemory";
  static constexpr const char* EFFECT_HALF_NON_REPEAT_MEMORY = "halfNonRepeatMemory";
  static constexpr const char* EFFECT_FRIEND = "friend";
  static constexpr const char* EFFECT_NO_FRIEND = "noFriend";

  // For a planet distance: an element name, a comma and a whole number of planet weight.
  Tabra::Shared<ElementEffects> elementEffect = std::make_shared<ElementEffects>();
  // Travel-time factor.
  float timeEffect = 1;
  Tabra::Shared<Tabra::StringMap> otherEffects = Tabra::CSVUtility::EmptyDictionaryValue();

  static Tabra::CSVMap<std::string, Ref> equipmentList;

  // Hours taken off a journey ("reduceTime"; 0 without it).
  float ReducingTravelTime() const;
  void ProcessReduceTime(float& time) const;
  // Multiplies by the time factor; a companion animal's factor shrinks with its friendship.
  void ProcessTimeEffect(float& time) const;
  void ProcessElementEffect(PlanetWeights& planetWeights) const;
  bool EarnExtraSouvenir() const;
  bool NonRepeatMemory() const;
  void ProcessFriendEffect(FriendWeights& friendWeights) const;
  void ProcessNoFriendEffect(FriendWeights& friendWeights) const;
  void ProcessMemoryEffect(CountWeights& memoryCountWeights) const;
  void ProcessSouvenirEffect(CountWeights& souvenirCountWeights) const;

 private:
  friend class ItemData;
  void Read(const Tabra::CSVFactory& csvFactory, int row);
};

inline Tabra::CSVMap<std::string, EquipmentData::Ref> EquipmentData::equipmentList;

class PowerUpData : public ItemData {
 public:
  using Ref = std::shared_ptr<const PowerUpData>;

  // Declared to the factory but not read; a header without it does no harm.
  static constexpr const char* COLUMN_EFFECT = "Effect";

  static Tabra::CSVMap<std::string, Ref> powerUpList;
};

inline Tabra::CSVMap<std::string, PowerUpData::Ref> PowerUpData::powerUpList;

}  // namespace Aerivale

template <>
struct Tabra::CSVEnum<Aerivale::ItemData::Type> {
  static constexpr std::string_view name = "ItemData.Type";
  static constexpr std::pair<std::string_view, int> members[] = {
      {"None", 0},           {"Crystal", 1},         {"BulbEquipment", 2}, {"CharmEquipment", 3},
      {"PlantEquipment", 4}, {"AnimalEquipment", 5}, {"PowerUp", 6}};
};

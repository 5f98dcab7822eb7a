// The friend table: who visits the island, which souvenirs they take and what they give back, how
// long they stay, and how friendship strengthens their gifts, stays and companion effects.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Aerivale {

class FriendData {
 public:
  // What a friend gives back: "Dandelion" pays dandelions, any other name is an item id.
  struct FriendReturnGift {
    std::string resourceName;
    int32_t amount = 0;

    FriendReturnGift() = default;
    FriendReturnGift(std::string resourceName, int32_t amount);
    static const FriendReturnGift Empty;
    std::string ToString() const;
  };

  using Ref = std::shared_ptr<const FriendData>;

  static constexpr const char* COLUMN_ID = "ID";
  static constexpr const char* COLUMN_NAME = "Name";
  static constexpr const char* COLUMN_SOUVENIR_RECEIVE_A = "Souvenir Receive A";
  static constexpr const char* COLUMN_SOUVENIR_RECEIVE_B = "Souvenir Receive B";
  static constexpr const char* COLUMN_GIFT_RETURN_A = "Gift Return A";
  static constexpr const char* COLUMN_GIFT_RETURN_B = "Gift Return B";
  static constexpr const char* COLUMN_GIFT_RETURN_C = "Gift Return C";
  static constexpr const char* COLUMN_STAY_TIME_HOURS = "Stay Time Hours";
  static constexpr const char* COLUMN_GIFT_COOLDOWN = "Gift Cooldown";
  static constexpr const char* COLUMN_FULL_FRIENDSHIP_GIFT = "100%F Gift";
  static constexpr const char* COLUMN_FULL_FRIENDSHIP_STAY_TIME = "100%F StayTime";
  static constexpr const char* COLUMN_FULL_FRIENDSHIP_REDUCE_TIME = "100%F ReduceTimeEffect";
  static constexpr const char* COLUMN_GIFT_A_FRIENDSHIP = "Gift A F";
  static constexpr const char* COLUMN_GIFT_B_FRIENDSHIP = "Gift B F";
  static constexpr const char* COLUMN_GIFT_C_FRIENDSHIP = "Gift C F";
  static constexpr const char* COLUMN_FULL_FRIENDSHIP_APPEAR_TIME = "100%F ReduceAppearTime";
  static constexpr const char* COLUMN_MEMORY_AMOUNT = "MemoryAmount";
  static constexpr const char* COLUMN_APPEAR_TIME = "Appear Time";

  std::string friendID;
  std::string name;
  // Souvenir ids taken for gift A and B; "Video" asks for a rewarded video instead.
  std::string receiveSouvenirA;
  std::string receiveSouvenirB;
  FriendReturnGift returnGiftA;
  FriendReturnGift returnGiftB;
  FriendReturnGift returnGiftC;
  float stayTimeHours = 0;
  float giftCooldown = 0;
  // The shares that full friendship adds; each scales with the friendship from 0 to 1.
  float giftEffectivenessBonus = 0;
  float stayTimeEffectivenessBonus = 0;
  float reduceTravelTimeBonus = 0;
  float giftAFriendshipContribute = 0;
  float giftBFriendshipContribute = 0;
  float giftCFriendshipContribute = 0;
  float reduceAppearTimeEffectivenessBonus = 0;
  int32_t requireMemoryCount = 0;
  float appearCooldown = 0;

  // Friend id to row, in table order.
  static Tabra::CSVMap<std::string, Ref> friendList;

  static void LoadFriendCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The friend who stands for an animal equipment ("Item_23" is "F10"); "" for any other id.
  static std::string AnimationToID(std::string_view animalID);
  // The row of a friend id, or none.
  static Ref Find(std::string_view friendID);

  std::string ToString() const { return friendID; }

  static void ResetAll();
};

inline const FriendData::FriendReturnGift FriendData::FriendReturnGift::Empty{};
inline Tabra::CSVMap<std::string, FriendData::Ref> FriendData::friendList;

}  // namespace Aerivale

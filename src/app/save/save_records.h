// The records the save holds: owned items, souvenirs and memories, visiting friends, dandelion
// slots, achievement stages, puzzle bests, friendships, the journey under way, the travel log and
// song bests. Each states its stored members once for the object stream, under the class and
// member names that every save file uses; members that are not stored are filled from the tables
// after loading.
#pragma once

#include "app/save/receive_item.h"
#include "app/save/save_time.h"
#include "data/csv/csv_factory.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "engine/core/random.h"
#include "engine/core/time_span.h"
#include "platform/device/local_notifications.h"
#include "platform/object_stream/object_stream.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Aerivale {

// Names the memory tree's branch enumeration in streams (the save's lastSavedMemoryType).
constexpr platform::StreamEnumName StreamEnum(MemoryData::Type) { return {"Aerivale.MemoryData+Type"}; }

// Text the stream may hold as null; kept apart from "" so that a file reads back as it was.
using NullableText = std::optional<std::string>;

inline constexpr int32_t kNoCap = std::numeric_limits<int32_t>::max();

class Item {
 public:
  // Stored.
  std::string id;
  int32_t amount = 0;
  // Filled from the item table by SetData.
  std::string name;
  std::string description;
  int32_t maxCap = kNoCap;
  ItemData::Type type = ItemData::Type::None;
  int32_t price = 0;
  ItemData::UnlockRequirement unlockRequirement;

  Item() = default;
  // The amount is clamped to 0 or more.
  Item(std::string id, int32_t amount);
  // The one record that stands for an item not owned; compared by identity, never changed.
  static const std::shared_ptr<Item>& Empty();

  // amount = clamp(amount + n, 0, maxCap).
  void AddAmount(int32_t n);
  bool Full() const { return amount >= maxCap; }
  // Copies the item table's row; the cap is a crystal's limit and 1 for other kinds.
  void SetData();

  static void Describe(platform::ClassDescription<Item>& d);
};

class Souvenir {
 public:
  std::string id;
  int32_t amount = 0;
  std::string name;
  std::string description;
  int32_t limit = kNoCap;

  Souvenir() = default;
  Souvenir(std::string id, int32_t amount);
  static const std::shared_ptr<Souvenir>& Empty();

  // amount = clamp(amount + n, 0, limit).
  void AddAmount(int32_t n);
  void SetData();

  static void Describe(platform::ClassDescription<Souvenir>& d);
};

class Memory {
 public:
  std::string id;
  // Not yet looked at.
  bool newTag = true;
  std::string fromPlanet;
  MemoryData::Rarity rarity = MemoryData::Rarity::N;
  int32_t refund = 0;
  MemoryData::Type type = MemoryData::Type::Origin;
  Tabra::Shared<Tabra::IntMap> appearFriendWeights = Tabra::CSVUtility::EmptyIntDictionaryValue();
  std::string costume;
  MemoryData::DispelRequirement keyUnlockRequirements;
  std::string startingDialogID;
  std::string replayDialogID;
  bool isEnding = false;

  Memory() = default;
  explicit Memory(std::string id) : id(std::move(id)) {}
  static const std::shared_ptr<Memory>& Empty();

  // Memories that the mainland-China edition treats apart.
  static const std::vector<std::string> chinaList;
  static bool InChinaList(std::string_view memoryID);
  // The localisation key of a branch; "" for a value that names none.
  static std::string GetTypeName(MemoryData::Type type);
  // The memory's small icon as the start-up preloaded it (id + "_Sml"); none, logged, without.
  std::shared_ptr<const engine::Sprite> GetIcon() const;

  void SetData();

  static void Describe(platform::ClassDescription<Memory>& d);
};

class Friend {
 public:
  std::string id;
  platform::StreamDateTime visitTime;  // arrival
  platform::StreamDateTime lastGiveTime;
  float cooldownTime = 0;  // hours until the next gift

  Friend() = default;
  Friend(std::string id, engine::DateTime visitTime);
  // No friend: id "" and, as visit time, the guarded now of its first use.
  static const std::shared_ptr<Friend>& Empty();

  engine::DateTime VisitTime() const { return ToDateTime(visitTime); }
  engine::DateTime LastGiveTime() const { return ToDateTime(lastGiveTime); }
  // Hours from the visit to now on the device clock; negative after the clock was set back.
  float GetTimePassedHours() const;

  static void Describe(platform::ClassDescription<Friend>& d);
};

class Dandelion {
 public:
  std::string id;                            // the slot's row of the harvest table
  platform::StreamDateTime lastHarvestTime;  // start of the current growth

  Dandelion() = default;
  Dandelion(std::string id, engine::DateTime lastHarvestTime);

  engine::DateTime LastHarvestTime() const { return ToDateTime(lastHarvestTime); }
  // Minutes since the last harvest on the device clock.
  float GetTimePassed() const;
  // The slot has grown a yield above 0, with growth sped up by the dispelled key memories'
  // bonuses. The slot must be a row of the harvest table.
  bool Harvestable() const;

  static void Describe(platform::ClassDescription<Dandelion>& d);
};

class Achievement {
 public:
  static constexpr int32_t kStages = 4;

  std::string id;
  int32_t stagePassed = 0;

  Achievement() = default;
  Achievement(std::string id, int32_t stagePassed) : id(std::move(id)), stagePassed(stagePassed) {}
  // The one record that stands for an achievement not recorded; compared by identity, never
  // changed.
  static Achievement& Empty();

  void AddStage();
  std::string ToString() const;

  // One record at stage 0 per row of the achievement table, in table order.
  static std::vector<Achievement> GetInitialList();
  static std::vector<std::string> GetDataList();
  // Drops records the table lacks and appends one at stage 0 for each new row; true when
  // nothing changed.
  static bool CheckAndUpdateList(std::vector<Achievement>& list);

  static void Describe(platform::ClassDescription<Achievement>& d);
};

class PuzzleRecord {
 public:
  std::string id;      // the memory of the puzzle
  float bestTime = 0;  // seconds
  int32_t bestStep = 0;
  bool skipped = false;
  bool extended = false;

  // The one record that stands for a puzzle not finished; compared by identity, never changed.
  static PuzzleRecord& Empty();

  static void Describe(platform::ClassDescription<PuzzleRecord>& d);
};

class Friendship {
 public:
  std::string id;        // friend id
  float friendship = 0;  // 0 to 1; 1 is full

  Friendship() = default;
  Friendship(std::string id, float friendship) : id(std::move(id)), friendship(friendship) {}

  // One record per row of the friend table, in table order, at 0.
  static std::vector<Friendship> GetDefault();
  // Appends a record at 0 for every friend of the table without one.
  static void Update(std::vector<Friendship>& list);

  static void Describe(platform::ClassDescription<Friendship>& d);
};

// The journey under way: built by the preparation window, started once, asked once a second
// whether it is due, and asked for its gains when Veyla is back. Every random choice of a
// journey goes through the two draws below.
class Travel {
 public:
  std::string targetPlanet;
  std::string dandelionSlotUsed;
  std::vector<NullableText> equipmentUsed;
  std::string crystalUsed;                   // "" for none
  platform::StreamDateTime travelStartTime;  // UTC
  float duration = 0;                        // hours
  bool timeJumpUsed = false;

  // The settings-store key of the scheduled return notification's id ("None" when none).
  static constexpr const char* kNotificationKey = "TravelID";

  // As the stream leaves it.
  Travel() = default;
  // A journey of that dandelion slot, without crystal or equipment, not started.
  explicit Travel(std::string dandelionSlotUsed);

  engine::DateTime TravelStartTime() const { return ToDateTime(travelStartTime); }
  // No other journey runs and a dandelion slot is chosen.
  bool CanStart() const;
  // The current save holds the slot's dandelions and, when one is packed, the crystal.
  bool Affordable() const;
  void AddEquipment(std::string id) { equipmentUsed.emplace_back(std::move(id)); }
  // Draws the planet and the duration, pays, makes a copy of this journey the current save's
  // journey, schedules the return notification, logs the spending and writes the save. False,
  // logged, and nothing spent or changed when it cannot start, cannot be paid for, or no planet
  // can be drawn.
  bool StartTravel();
  // The return notification as the shell leaves it: the game's name as title, no text yet.
  static platform::LocalNotification PrepareNotificationContent();
  // The journey's planned length: its drawn hours times the dandelion slot's multiplier, less
  // the equipment's hours off, times the equipment's factors, and 0.6 of that after a time jump;
  // 0 until the current save's first return check has set updateTravelReset.
  engine::TimeSpan EstimatedTimeNeeded() const;
  // More than the planned length has passed on the device clock.
  bool ShouldReturn() const;
  // Draws what the journey brings home: memory seeds (a dandelion refund for a memory drawn
  // again), souvenirs and visiting friends, in that order. Writes nothing into the save.
  // tutorialEverTriggered tells whether the first journeys' fixed rewards replaced the draws;
  // they may also change the target planet.
  std::vector<ReceiveItem> EndTravelReward(bool& tutorialEverTriggered);

  // A key by the weights, walking the table in its order; the type's default when the weights
  // add up to 0 or less.
  template <class K>
  static K DrawByWeightings(const Tabra::CSVMap<K, int32_t>& weightings);
  // A uniformly drawn element; the list must not be empty.
  template <class T>
  static const T& DrawInList(const std::vector<T>& list) {
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }

  static void Describe(platform::ClassDescription<Travel>& d);
};

template <class K>
K Travel::DrawByWeightings(const Tabra::CSVMap<K, int32_t>& weightings) {
  int64_t total = 0;
  for (const auto& entry : weightings) total += entry.second;
  if (total <= 0) return K{};
  // Weights beyond an int's range are not in any table; the draw stays within it.
  const int r =
      engine::Random::Range(0, static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max())));
  int64_t sum = 0;
  for (const auto& entry : weightings) {
    sum += entry.second;
    if (sum > r) return entry.first;
  }
  return K{};
}

// One entry of the travel log; its kind key is also the localisation key of its message.
class TravelLog {
 public:
  std::string keyForLog;
  NullableText planetID;
  NullableText itemID;
  NullableText musicID;
  int32_t dandelionCount = 0;
  int32_t totalDandelionCount = 0;
  std::vector<std::string> memoryIDs;
  std::vector<std::string> souvenirIDs;
  std::vector<std::string> friendIDs;
  std::vector<bool> extends;  // one per friend: the visit renewed a stay
  platform::StreamDateTime timeCreated;
  int32_t amount = 0;

  TravelLog() = default;
  TravelLog(std::string keyForLog, std::string planetID, engine::DateTime timeCreated);

  // The entries of each kind, stamped with the guarded now.
  static TravelLog FirstVisit(std::string planet);
  static TravelLog EarnHome(std::string memoryID);
  // A friend's return gift: an item, or dandelions when itemID is "".
  static TravelLog FriendExchange(std::string friendID, std::string itemID, int32_t dandelion);
  static TravelLog FirstCompleteMemoryPuzzle(std::string memoryID);
  static TravelLog GainDandelionHarvest(int32_t amount, int32_t total);
  static TravelLog GainDandelionAchievement(int32_t amount, int32_t total);
  static TravelLog SpendDandelionItem(int32_t amount, std::string itemID, int32_t total);
  static TravelLog SpendDandelionCrystal(int32_t amount, std::string itemID, int32_t total);
  static TravelLog SpendDandelionTravel(int32_t amount, int32_t total);
  static TravelLog SpendDandelionLightspeedTravel(int32_t amount, int32_t total);
  static TravelLog SpendDandelionMusic(int32_t amount, std::string musicID, int32_t total);

  // The entry's sentence in the current language, built from its kind's format.
  std::string ToMessage() const;
  // 1 for dandelions gained, plus one per memory, souvenir and friend.
  int32_t GetAllItemCount() const;
  engine::TimeSpan GetTimeDiff() const;
  // The entry's age in the current language ("Recent" under a minute).
  std::string GetTimeSinceCreated() const;
  std::string ToString() const;

  void SetDandelion(int32_t count) { dandelionCount = count; }
  void AddMemory(std::string memoryID) { memoryIDs.push_back(std::move(memoryID)); }
  void AddSouvenir(std::string souvenirID) { souvenirIDs.push_back(std::move(souvenirID)); }
  void AddFriend(std::string friendID, bool extend);
  engine::DateTime TimeCreated() const { return ToDateTime(timeCreated); }

  static void Describe(platform::ClassDescription<TravelLog>& d);
};

// One song's best play; and the song-pricing table, which is not stored.
class MusicGameData {
 public:
  // One row of the pricing table.
  struct MusicGamePricing {
    std::string songID;
    // Sold for dandelions: the "Price" cell is a whole number.
    bool useDandelionToPurchase = false;
    int32_t requireDandelion = 0;  // list price
    int32_t defaultSorting = 0;    // position in the default sorting
    float discount = 0;            // the share taken off the list price

    // The list price less the discount, truncated.
    int32_t GetFinalDandelion() const;
  };

  static constexpr const char* keySongName = "SongID";
  static constexpr const char* keyPrice = "Price";
  static constexpr const char* keySorting = "Sorting";
  static constexpr const char* keyDiscount = "Discount";

  // Song id to its row, read once at start-up.
  static Tabra::CSVMap<std::string, MusicGamePricing> musicPricing;

  std::string name;        // song id
  float completeRate = 0;  // 0 to 1

  // Reads the pricing table; a repeated song id or a column the header lacks raises.
  static void LoadPricing(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The final dandelion price; the largest integer for a song that is not sold for dandelions.
  static int32_t GetPrice(std::string_view projectName);
  // The row's position in the default sorting; the largest integer for a song without a row.
  static int32_t GetDefaultSorting(std::string_view projectName);

  static void Describe(platform::ClassDescription<MusicGameData>& d);
};

}  // namespace Aerivale

// What the static tables ask of the player's progress: owned memories and items, dispelled key
// memories, friendships, achievement records, the statistics the achievements measure and the
// tutorial checkpoints passed. The
// save implements it and registers itself; without a registration every query answers as for a
// player who owns nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Aerivale {

// The save's statistics that achievements measure (all but the owned memory count).
enum class PlayerStatistic : int32_t {
  TravelAmount,       // journeys finished
  DandelionHarvest,   // dandelions harvested
  DandelionConsumed,  // dandelions spent
  SouvenirAmount,     // souvenirs gained
  VisitorCame,        // visits
  PlanetVisited,      // planets reached at least once
  PuzzleCount,        // memory puzzles completed
  KindOfSouvenir,     // kinds of souvenir gained
  KindOfVisitor,      // kinds of visitor seen
  DispelCount,        // key memories dispelled
};

class PlayerProgress {
 public:
  virtual ~PlayerProgress() = default;

  // Owned memories (every memory row while the unlock-all debug flag is set).
  virtual int32_t TotalMemoryCount() const = 0;
  virtual bool OwnsMemory(std::string_view memoryID) const = 0;
  // Listed among the save's dispelled key memories.
  virtual bool IsDispelled(std::string_view memoryID) const = 0;
  // The owned amount of an item; none when the item is not owned at all.
  virtual std::optional<int32_t> OwnedItemAmount(std::string_view itemID) const = 0;
  // 0 to 1; 0 for a friend without a record.
  virtual float Friendship(std::string_view friendID) const = 0;
  // Stages passed (0 to 4) of the save's record of an achievement; none without a record.
  virtual std::optional<int32_t> AchievementStagesPassed(std::string_view achievementID) const = 0;
  // The stage's notice has been shown already.
  virtual bool AchievementNotified(std::string_view stageIdentifier) const = 0;
  virtual int32_t Statistic(PlayerStatistic statistic) const = 0;
  // The tutorial checkpoint has been passed (every one while the unlock-all debug flag is set).
  virtual bool RequireTutorial(std::string_view checkpoint) const = 0;
  // The shell's debug flag that makes every memory count as unlocked.
  virtual bool UnlockAllMemories() const = 0;

  // The registered progress, or one that owns nothing.
  static const PlayerProgress& Current();
  // Registers the progress the tables query; none clears it. The caller keeps it alive while it
  // is registered. A shutdown clears the registration.
  static void Register(const PlayerProgress* progress);
};

}  // namespace Aerivale

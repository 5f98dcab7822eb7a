// One gain (dandelions, a souvenir, an item, a visiting friend or a memory seed) on its way into
// the save and then to the reward reveal, which shows gains one by one. Journey results, home
// memories, login bonuses, friends' gifts and other rewards all go through it. Never stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Aerivale {

class GameSave;
class TravelLog;

class ReceiveItem {
 public:
  enum class GainType : int32_t {
    Dandelion = 0,
    Souvenir = 1,
    Crystal = 2,
    Equipment = 3,
    PowerUp = 4,
    Friend = 5,
    MemorySeed = 6,
  };

  GainType type = GainType::Dandelion;
  // Item, souvenir, friend or memory id; "" for dandelions.
  std::string itemID;
  int32_t amount = 0;
  // The memory that a dandelion gain replaces when a journey drew it twice; "" otherwise.
  std::string repeatedID;
  // The memory, equipment or power-up is owned already.
  bool repeatedItem = false;
  // Dandelions given instead of a memory already owned (its refund).
  int32_t turnDandelionAmount = 0;
  // The souvenir or crystal reaches its stack limit with this gain.
  bool limitExceed = false;
  // The friend is visiting already: the gain renews its stay.
  bool existing = false;
  bool showDescription = true;
  // Added to the save without being revealed; the reveal skips it.
  bool notShowing = false;
  // Dialogue played before the gain is shown; "" for none.
  std::string dialogBeforeReceiveID;
  std::function<void()> onAllDialogFinished;

  ReceiveItem() = default;
  ReceiveItem(GainType type, std::string itemID, int32_t amount)
      : type(type), itemID(std::move(itemID)), amount(amount) {}

  void SetDialogBeforeReceive(std::string dialogID, std::function<void()> callback) {
    dialogBeforeReceiveID = std::move(dialogID);
    onAllDialogFinished = std::move(callback);
  }

  // Sets the view flags against the current save, before the gain is added to it; nothing
  // without a current save.
  void ProcessForView();
  void ProcessForView(const GameSave& save);
  // Writes the gain into the save and runs the achievement notice check; does not write the file.
  void AddItemToSave(GameSave& save) const;
  // Records the gain in a journey's result entry.
  void AddTravelLog(TravelLog& log) const;
};

}  // namespace Aerivale

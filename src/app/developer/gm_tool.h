// The developer panel of the home scene: text fields and buttons that change the current save
// directly (dandelions, memories, souvenirs, items, friends, tutorial checkpoints, dispelled
// memories, light-speed charges, the video visitor's wait), delete the save or start a memory
// puzzle with chosen settings, each writing a short result into the panel's message line.
//
// Its commands change the save in memory only; the game's next write stores them. Deleting the
// save is the exception: a new save is written at once. The panel is built only where the
// configuration's developer switch is on.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Object;
class Text;
}  // namespace engine

namespace Aerivale {

class GameSave;
class Item;

class GmTool : public engine::Component {
 public:
  // Opens the memory puzzle with a memory of the table and the test settings; set by the scene,
  // which knows the puzzle window.
  using PuzzleOpener = std::function<void(const std::string& memoryID, float time, int32_t size, int32_t turn,
                                          bool allRandom)>;

  // ---- set by the scene ----
  // The panel: alpha 0 hidden, 1 shown.
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Text> message;
  // Catches the touches meant for the island while the panel is shown.
  engine::Weak<engine::Object> raycastBlock;
  // The button that opens and closes the panel; it shows once the island is set up.
  engine::Weak<engine::Object> openButton;
  PuzzleOpener openPuzzle;

  // ---- the fields, as typed ----
  std::string memoryID, memoryCount;
  std::string souvenirID, souvenirCount;
  std::string itemID, itemCount;
  std::string dandelionCount;
  std::string friendID;
  // A tutorial checkpoint's id, and the memory of a test puzzle.
  std::string tutorialID;
  // The test puzzle's settings; 0 keeps the memory's own.
  int32_t size = 0, time = 0, turn = 0;

  // ---- the field handlers ----
  void OnUpdateDandelionCount(const std::string& text) { dandelionCount = text; }
  void OnMemoryIDUpdate(const std::string& text) { memoryID = text; }
  void OnMemoryCountUpdate(const std::string& text) { memoryCount = text; }
  void OnSouvenirIDUpdate(const std::string& text) { souvenirID = text; }
  void OnSouvenirCountUpdate(const std::string& text) { souvenirCount = text; }
  void OnItemIDUpdate(const std::string& text) { itemID = text; }
  void OnItemCountUpdate(const std::string& text) { itemCount = text; }
  void OnFriendIDUpdate(const std::string& text) { friendID = text; }
  void UpdateTutorialID(const std::string& text) { tutorialID = text; }
  // Each reads an integer; a text that is none gives 0.
  void UpdateSize(const std::string& text);
  void UpdateTime(const std::string& text);
  void UpdateTurn(const std::string& text);

  // Shows the panel when it is hidden and hides it when it is shown; its touches and the
  // island's blocker follow.
  void ToggleOpen();
  bool IsOpen() const;

  // ---- the commands ----
  void AddDandelion();
  void RemoveDandelion();
  void UnlockAll();
  void AddPhoto();
  void AddPhotoRange();
  void RemoveMemory();
  void ResetPhoto();
  void RemoveSave();
  void AddSouvenir();
  void AddSouvenir(const std::string& sov);
  void AddAllSouvenir();
  void ResetSouvenir();
  void AddItem();
  void AddAllItem();
  void ResetItem();
  void AddFriend();
  void FriendByeBye();
  void UnlockAllTutorialCheckpoint();
  void RemoveTutorial();
  void DispelAll();
  void PlayPuzzle(bool allRandom);
  void ResetLightspeed();
  void ADFriendComeback();

  // Adds the item with AddToItemList, logs the amount now owned and gives the owned record.
  static std::shared_ptr<Item> AddItemWithCount(const std::string& id, int32_t count);

  // The checkpoints UnlockAllTutorialCheckpoint appends, in order.
  static const std::vector<std::string>& AllTutorialCheckpoints();

 protected:
  void Start() override;

 private:
  engine::Routine ShowButtonWhenReady();
  void Show(const std::string& text);
  // The count of a field; "Error Value" in the message line when it is no integer.
  std::optional<int32_t> Count(const std::string& text);
  // The souvenir count, or the reason it cannot be used (the message is shown).
  std::optional<int32_t> SouvenirCount();
  void AddSouvenir(const std::string& sov, int32_t count);
  void SetShown(bool shown);
};

}  // namespace Aerivale

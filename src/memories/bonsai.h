// The bonsai: the small tree on the island that opens the bonsai window, the way in to the two
// mini-games. The window's base page offers the rhythm game and the memory puzzle; its puzzle
// page lists the owned memories sixteen to a page, unfinished puzzles first, with the puzzle
// progress and the shared play charges, which refill an hour after the first of them was used.
#pragma once

#include "data/records/memory_data.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class Button;
class CanvasGroup;
class Image;
class Object;
class SkeletonRenderer;
class Text;
}  // namespace engine
class Bonsai;
class MemoryPuzzleWindow;

// The tree on the island. It sways, and every 12 s plays one of its two livelier idles.
class BonsaiController final : public engine::Component {
 public:
  // The bonsai opens with the milestone at 12 memories, which teaches the puzzle inside it.
  static constexpr int kRequiredMemories = 12;
  static constexpr float kIdleVariantSeconds = 12;

  // ---- set in the scene ----
  engine::Weak<engine::SkeletonRenderer> bonsaiSpine;
  engine::Weak<engine::BoxCollider2D> hitBox;  // receives taps; the tutorial frames it
  engine::Weak<Bonsai> bonsai;

  // ---- state ----
  float animTime = 0;

  // The window on its base page, or Veyla's notice while too few memories are owned.
  void ToBonsai();
  // A tap as a player makes it, with the island's input rule.
  void OnTapped();

 protected:
  void Start() override;
  void Update() override;
};

// One entry of the puzzle page: the memory's seed, its picture and number, and a mark once its
// puzzle has been finished. A tap opens the puzzle on that memory.
class MemoryPuzzleSeed final : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Button> button;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Image> rarityBackground, memoryImage;
  engine::Weak<engine::Text> memoryIDText;
  engine::Weak<engine::Object> finishedGO;
  engine::SpriteRef normalSeedNormalSprite, rareSeedNormalSprite, rareSeedNormalSpriteSC,
      superRareSeedNormalSprite, ssrSeedNormalSprite;
  engine::Weak<Bonsai> bonsai;
  engine::Weak<MemoryPuzzleWindow> puzzleWindow;

  // ---- state ----
  Aerivale::MemoryData::Ref data;

  void SetWithMemoryData(const Aerivale::MemoryData::Ref& memory, bool finished);

 private:
  void OnClicked();
};

class Bonsai final : public UIWindow {
 public:
  static constexpr int kEntriesPerPage = 16;
  // The rhythm game's entry stays covered below this many memories.
  static constexpr int kMusicGameMemories = 23;

  // ---- set in the scene ----
  engine::Weak<BonsaiController> controller;
  engine::Weak<engine::Text> progressText, puzzleGameChargesText, puzzleGameResetTimeText, progressTextPuzzle;
  engine::Weak<engine::Button> memoryPuzzleGameButton, musicGameButton;
  // Covers the rhythm game's entry while fewer than kMusicGameMemories memories are owned.
  engine::Weak<engine::Object> musicGameBlock;
  engine::Weak<engine::Object> baseSelect, puzzlePage;
  engine::Weak<engine::Object> puzzleSeedRoot, puzzlePageButtonRoot;
  engine::Weak<engine::Button> lastPageButton, nextPageButton;
  std::function<engine::Button&(engine::Object& parent)> pageButtonTemplate;
  std::function<MemoryPuzzleSeed&(engine::Object& parent)> puzzleEntryTemplate;
  engine::SpriteRef puzzlePageActive, puzzlePageInactive;

  // ---- state ----
  std::vector<engine::Weak<MemoryPuzzleSeed>> puzzleSeeds;
  std::vector<engine::Weak<engine::Button>> puzzlePageButtons;
  bool ready = false;
  std::vector<std::string> puzzleContent;
  int currentPuzzlePageIndex = 0;

  void ShowBase();
  void ShowMemoryPuzzle();
  void ShowPuzzlePage(int page);
  void LastPage();
  void NextPage();
  int GetPageStartIndex(int page) const;
  void UpdatePageDot(int page);
  void CheckRefillPuzzleGame(bool updateText);
  int PageCount() const;

 protected:
  engine::Routine OnStart() override;
  void Update() override;

 private:
  void OnOpened();
  void UpdatePagingButtons();
  void ShowChargesText();
  void ShowResetTimeText(double elapsedSeconds);
};

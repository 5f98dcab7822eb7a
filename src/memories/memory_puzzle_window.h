// The memory puzzle: a memory's photo cut into a square board of tiles, dealt in swapped pairs,
// to be put back by swapping two tiles at a time within a time and turn limit. Around the board:
// the info panel (limits, first-completion reward, skip item, best record), the shared play
// charges with their hourly reset, the clock and the turns, pause, win and loss, the lose panel
// with its video continue and skip item, the record, the reward and the travel log.
//
// One class, spread over files by concern: memory_puzzle_board.cpp (cutting, dealing, selection,
// the win test, the tutorial's hint) and memory_puzzle_game.cpp (everything around the board).
#pragma once

#include "app/save/save_records.h"
#include "app/videos/running_puzzle.h"
#include "data/records/memory_data.h"
#include "data/records/memory_puzzle_data.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine
namespace Tavrin {
class ObjectPool;
}
class PuzzlePieceController;
class Bonsai;

class MemoryPuzzleWindow final : public UIWindow, public Aerivale::RunningPuzzle {
 public:
  // Tiles a side: the pool holds 7 x 7.
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 7;
  static constexpr int kPoolSize = kMaxSize * kMaxSize;
  static constexpr const char* kPoolName = "Memory Pieces Pool";
  // Where the info panel shows the photo and the board: left of its column of limits.
  static constexpr glm::vec2 kInfoPlace{-405, 0};

  static MemoryPuzzleWindow* Instance() { return instance_.Get(); }

  // ---- the board, set in the scene ----
  engine::Weak<engine::Object> puzzleRoot;
  float margin = 6;
  // Makes one tile under the board, for the pool.
  std::function<PuzzlePieceController&(engine::Object& parent)> pieceTemplate;
  engine::Weak<engine::Image> preview;
  engine::Weak<engine::Image> previewButton;

  // ---- the board's state ----
  std::vector<engine::Weak<PuzzlePieceController>> puzzlePieces;
  std::shared_ptr<Tavrin::ObjectPool> memoryPiecesPool;
  engine::Weak<PuzzlePieceController> select1, select2;
  int size = 3;
  bool start = false;

  // ---- the panels, set in the scene ----
  engine::Weak<Bonsai> bonsai;
  engine::Weak<engine::CanvasGroup> infoGroup, playGroup, puzzleGroup, loseGroup;
  engine::Weak<engine::Image> loseBG;
  engine::Weak<engine::Text> recoverText;
  engine::Weak<engine::Image> recoverUseSkipItem;
  engine::Weak<engine::Text> recoverUseSkipItemOwn;
  engine::Weak<engine::Object> loseWindowNonFinishedGroup;
  engine::Weak<engine::Button> watchAdRecover, giveUpRecover, useSkipItem;
  engine::Weak<engine::Object> pauseGO;
  engine::Weak<engine::Object> previewFinishedGO;
  engine::Weak<engine::Object> completeGO;
  engine::Weak<engine::Image> completeSeed, completeMemoryPhoto, completeBorder;
  engine::Weak<engine::Text> completeText, failedText;
  engine::Weak<engine::Text> infoTimeText, infoTurnText, playTimeText, playTurnText;
  engine::Weak<engine::Image> infoReward;
  engine::Weak<engine::Text> infoRewardAmount;
  engine::Weak<engine::Image> infoSkip;
  engine::Weak<engine::Text> infoSkipAmount;
  engine::Weak<engine::Object> skipGO, rewardGO, bestRecordGO;
  engine::Weak<engine::Text> bestRecord;
  engine::Weak<engine::Image> memoryRarityBorder;
  engine::Weak<engine::Button> startButton, skipButton, pauseButton, resumeButton, giveUpButton;
  engine::Weak<engine::Text> startButtonText;
  engine::SpriteRef dandelionRewardSprite;
  engine::SpriteRef normalBorderSprite, rareBorderSprite, superRareBorderSprite, ssrBorderSprite;
  engine::SpriteRef normalBorderSpriteSC, rareBorderSpriteSC, superRareBorderSpriteSC, ssrBorderSpriteSC;
  engine::SpriteRef normalCompleteBorderSprite, rareCompleteBorderSprite, superRareCompleteBorderSprite,
      ssrCompleteBorderSprite;
  engine::SpriteRef normalCompleteBorderSpriteSC, rareCompleteBorderSpriteSC, superRareCompleteBorderSpriteSC,
      ssrCompleteBorderSpriteSC;
  engine::SpriteRef normalSeedNormalSprite, rareSeedNormalSprite, rareSeedNormalSpriteSC,
      superRareSeedNormalSprite, ssrSeedNormalSprite;
  engine::Weak<engine::ParticleSystem> normalMemoryEffect, rareMemoryEffect, superRareMemoryEffect,
      ssrMemoryEffect;

  // ---- the game's state ----
  Aerivale::MemoryData::Ref data;
  Aerivale::MemoryPuzzleData::Ref puzzleData;
  // The stored record, or PuzzleRecord::Empty() while the puzzle was never completed.
  Aerivale::PuzzleRecord* puzzleRecord = nullptr;
  float timeLimit = 0;
  float currentTime = 0;
  int turnLimit = 0;
  int currentTurn = 0;
  bool everExtended = false;
  bool resetPopupOpened = false;
  engine::Action onLoseClose;

  // ---- the board (memory_puzzle_board.cpp) ----
  void InitializePuzzlePieces(const engine::SpriteRef& puzzle, int tiles);
  void SwapRandom(int tiles);
  bool WaitForSelect1() const { return !select1; }
  bool WaitForSelect2() const { return select1 && !select2; }
  void SelectFirst(PuzzlePieceController& first);
  void SelectSecond(PuzzlePieceController& second);
  bool AllFinished() const;
  void DehighlighAll();
  // The tutorial's hint: the tile lying on `a`'s home cell when that cell is no side neighbour
  // of where `a` lies; none when `a` is home or the cell is beside it.
  PuzzlePieceController* FindNonCompleteNonNeighbourPuzzle(const PuzzlePieceController& a) const;
  // A tile's tap, while a game runs.
  void OnPieceClicked(PuzzlePieceController& piece);

  // ---- the game (memory_puzzle_game.cpp) ----
  void SetWithMemory(const std::string& memoryID, float timeOverride, int sizeOverride, int turnOverride,
                     bool allRandom);
  void OnOpen();
  void StartGame();
  void PauseGame();
  void ResumeGame();
  void GiveUpGame();
  void InstantComplete();
  void InstantComplete(engine::Action onComplete);
  void PlayerWin();
  void PlayerLost();
  void AddTimeTurn(float time, int turn) override;
  void CheckWinLose();
  void Complete(bool withItem);
  void Failed();
  void OpenLoseWindow();
  void CloseLoseWindow(engine::Action onClose);
  void OnLoseWindowClosed();
  void EndPuzzle();
  void UpdateTimeText();
  void UpdateTurnText();
  void UpdateResetPopupText();
  void ChangeSeedImageByRarity(Aerivale::MemoryData::Rarity rarity, bool playEffect);
  void PlayEffect(engine::ParticleSystem* particleSystem, float delay);

  // "mm:ss" of a span of seconds, never below zero.
  static std::string MinutesSeconds(double seconds);
  // The time left of the charges' reset hour on the guarded clock.
  static double ResetSecondsLeft();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  engine::Routine OnStart() override;
  void Update() override;

 private:
  void DelayClose();
  void DelayCloseWithReward();
  void DelayTutorialDialogSuccess();
  void DelayTutorialDialogFail();
  void ShowResetPrompt();
  void ShowNotEnoughItem();
  void ShowBonsaiPuzzlePage();
  void WatchContinueVideo();
  // Frees the board's tiles and their pictures.
  void ReleaseBoard();
  void SetGroup(engine::CanvasGroup* group, float alpha, bool live);
  engine::SpriteRef RarityBorder(bool complete) const;
  engine::SpriteRef SeedSprite(Aerivale::MemoryData::Rarity rarity) const;
  // Plays a dialogue and runs `then` when it ends; at once when neither table has it.
  void PlayDialogueThen(const std::string& id, engine::Action then);
  static inline engine::Weak<MemoryPuzzleWindow> instance_;
};

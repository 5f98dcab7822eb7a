// One tile of the memory puzzle and the hold-to-peek button. A tile knows the cell it belongs in
// and the cell where it lies, places itself on the board from them, shows the "in place" look
// once it is home while a game runs, and hands its taps to the puzzle window, which pairs two
// selections into a swap.
#pragma once

#include "engine/animation/tween.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

#include <glm/glm.hpp>

namespace engine {
class Button;
class Image;
}  // namespace engine

class MemoryPuzzleWindow;

class PuzzlePieceController final : public engine::Component {
 public:
  // The grey a tile in place takes, and how long its look takes to change.
  static constexpr float kFinishedGrey = 168 / 255.f;
  static constexpr float kLookSeconds = 0.6f;
  static constexpr float kSelectedScale = 1.2f;
  static constexpr float kSelectSeconds = 0.25f;

  // ---- set in the scene ----
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Image> finishedGO;
  engine::Weak<engine::Image> borderObject;
  // The window whose board this tile is on.
  engine::Weak<MemoryPuzzleWindow> window;

  // ---- state ----
  glm::ivec2 supposedPosition{0, 0};
  glm::ivec2 currentPosition{0, 0};
  engine::SpriteRef sprite;
  glm::vec2 gameObjectSize{0, 0};
  float margin = 0;
  glm::vec2 offset{0, 0};

  void Setup(glm::ivec2 supposed, glm::ivec2 current, engine::SpriteRef picture, glm::vec2 size, float gap,
             glm::vec2 boardOffset);
  void SetCurrentPosition(glm::ivec2 position);
  void UpdatePosition();
  void UpdateSpriteState();
  void Swap(PuzzlePieceController& swapWith);
  bool Finished() const { return currentPosition == supposedPosition; }
  void HighlightBorder();
  void DehighlightBorder();
  // Lets go of the picture, so that the board's pixels are freed with it.
  void Release();

 private:
  void OnClicked();
  void StopLookTweens();
  engine::TweenRef imageTween_, markMove_, markFade_, scaleTween_;
};

// The peek button: while it is held during a game the whole photo fades in over the board, and
// it fades out again once let go.
class PuzzlePreviewButton final : public engine::Component,
                                  public engine::PointerDownHandler,
                                  public engine::PointerUpHandler,
                                  public engine::PointerExitHandler {
 public:
  // Alpha a second: a whole fade takes half a second.
  static constexpr float kFadeRate = 2;

  engine::Weak<MemoryPuzzleWindow> window;
  bool pointerDown = false;

  void OnPointerDown(const engine::PointerEvent&) override { pointerDown = true; }
  void OnPointerUp(const engine::PointerEvent&) override { pointerDown = false; }
  void OnPointerExit(const engine::PointerEvent&) override { pointerDown = false; }

 protected:
  void Update() override;
};

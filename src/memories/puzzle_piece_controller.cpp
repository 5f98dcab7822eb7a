/*
 * Lays out and animates the tiles of the puzzle board and fades the peek photo. Setup gives a tile
 * its two cells and its measures, and from then on its place and look are derived from those
 * fields by UpdatePosition and UpdateSpriteState, which must follow each change of cell. The
 * window's start flag decides whether a game runs: without it tiles look plain and the peek button
 * does nothing. Taps go to the window.
 */
#include "memories/puzzle_piece_controller.h"

#include "app/shell/global_manager.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "memories/memory_puzzle_window.h"

#include <algorithm>

namespace {

void PlayAudio(const char* name) {
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio(name);
}

void SetAlpha(engine::Image& image, float alpha) {
  auto color = image.color;
  color.a = alpha;
  image.color = color;
}

// Equal channels darken the picture without tinting it; the alpha is carried over so that a fade
// is not undone.
void SetGrey(engine::Image& image, float grey) {
  image.color = engine::Color{grey, grey, grey, image.color.a};
}

}  // namespace

// ---- a tile -------------------------------------------------------------------------------------

void PuzzlePieceController::Setup(glm::ivec2 supposed, glm::ivec2 current, engine::SpriteRef picture,
                                  glm::vec2 size, float gap, glm::vec2 boardOffset) {
  supposedPosition = supposed;
  currentPosition = current;
  sprite = std::move(picture);
  gameObjectSize = size;
  margin = gap;
  offset = boardOffset;
  if (auto* image = button ? button->GetObject().Get<engine::Image>() : nullptr) image->sprite = sprite;
  GetTransform().SetSizeDelta(gameObjectSize);
  if (auto* mark = finishedGO.Get()) {
    // The mark is half as large as the tile and waits half a tile off its resting point: on a 100
    // by 80 tile it measures 50 by 40 and stands at (50, 40).
    mark->GetTransform().SetSizeDelta(gameObjectSize / 2.0f);
    mark->GetTransform().SetAnchoredPosition(gameObjectSize / 2.0f);
    mark->color = engine::Color::White();
  }
  // Both calls read the fields set above, so they come after them.
  UpdatePosition();
  UpdateSpriteState();
  if (auto* tile = button.Get()) {
    // Setup may run again on the same tile; without clearing, one tap would then be handled twice.
    tile->onClick.RemoveAllListeners();
    tile->onClick.Add(*this, [this] { OnClicked(); });
  }
}

void PuzzlePieceController::SetCurrentPosition(glm::ivec2 position) {
  currentPosition = position;
  UpdatePosition();
  UpdateSpriteState();
}

void PuzzlePieceController::UpdatePosition() {
  const glm::vec2 cell(currentPosition);
  // One step is a tile plus its gap, and the half size leads from the cell's corner to its middle.
  // With 100 by 100 tiles, a gap of 10 and no offset, cell (2, 1) lands at (270, 160).
  GetTransform().SetAnchoredPosition(cell * (gameObjectSize + glm::vec2(margin)) + offset +
                                     gameObjectSize / 2.0f);
}

void PuzzlePieceController::StopLookTweens() {
  for (auto* tween : {&imageTween_, &markMove_, &markFade_}) {
    // Killed, not completed: the tile keeps the look it has at this moment, and the next tween
    // starts from there.
    if (*tween) (*tween)->Kill();
    tween->reset();
  }
}

void PuzzlePieceController::UpdateSpriteState() {
  auto* image = button ? button->GetObject().Get<engine::Image>() : nullptr;
  auto* mark = finishedGO.Get();
  const auto* board = window.Get();
  if (!board || !board->start) {
    StopLookTweens();
    if (mark) mark->GetObject().SetActive(false);
    if (image) image->color = engine::Color::White();
    return;
  }
  // The callbacks below use the mark and the image directly, so both must exist before any tween
  // is made.
  if (Finished()) {
    if (!mark || !image) return;
    mark->GetObject().SetActive(true);
    StopLookTweens();
    // Read after the old tweens have stopped, so a change cut off halfway goes on from its present
    // grey without a jump.
    const float grey = image->color.r;
    imageTween_ = engine::Tweens::Value(*this, grey, kFinishedGrey, kLookSeconds,
                                        [image](float value) { SetGrey(*image, value); });
    markMove_ = engine::Tweens::To<glm::vec2>(
        *this, [mark] { return mark->GetTransform().AnchoredPosition(); },
        [mark](glm::vec2 at) { mark->GetTransform().SetAnchoredPosition(at); }, glm::vec2(0), kLookSeconds);
    markMove_->SetEase(engine::Ease::OutQuad);
    const float alpha = mark->color.a;
    markFade_ =
        engine::Tweens::Value(*this, alpha, 1, kLookSeconds, [mark](float value) { SetAlpha(*mark, value); });
    return;
  }
  if (mark) mark->GetObject().SetActive(false);
  StopLookTweens();
  if (image) image->color = engine::Color::White();
  if (mark) {
    // Parks the mark displaced and transparent, ready to slide and fade in the next time the tile
    // comes home.
    mark->GetTransform().SetAnchoredPosition(gameObjectSize / 2.0f);
    mark->color = engine::Color{1, 1, 1, 0};
  }
}

void PuzzlePieceController::Swap(PuzzlePieceController& swapWith) {
  // A tile swapped with itself changes nothing and makes no sound.
  if (&swapWith == this) return;
  // Both cells are exchanged before either look is refreshed, because the look depends on the
  // cell. One tile coming home is enough for the success sound.
  std::swap(currentPosition, swapWith.currentPosition);
  UpdatePosition();
  UpdateSpriteState();
  swapWith.UpdatePosition();
  swapWith.UpdateSpriteState();
  PlayAudio(Finished() || swapWith.Finished() ? "ClickPuzzleMatchSuccess" : "ClickPuzzleMatchFail");
}

void PuzzlePieceController::HighlightBorder() {
  // Completing the running tween puts the scale at its end value first, so quick taps cannot leave
  // the tile at a size in between.
  if (scaleTween_) scaleTween_->Complete();
  scaleTween_ = engine::Tweens::Scale(GetTransform(), kSelectedScale, kSelectSeconds);
  // Drawn over its neighbours while it stands out.
  GetObject().SetAsLastSibling();
  if (auto* border = borderObject.Get()) border->GetObject().SetActive(true);
}

void PuzzlePieceController::DehighlightBorder() {
  if (scaleTween_) scaleTween_->Complete();
  scaleTween_ = engine::Tweens::Scale(GetTransform(), 1.0f, kSelectSeconds);
  if (auto* border = borderObject.Get()) border->GetObject().SetActive(false);
}

void PuzzlePieceController::Release() {
  StopLookTweens();
  if (scaleTween_) scaleTween_->Kill();
  scaleTween_.reset();
  sprite.reset();
  // The picture is held twice, by the field and by the image, and both references have to go
  // before it can be freed.
  if (auto* image = button ? button->GetObject().Get<engine::Image>() : nullptr) image->sprite.reset();
  if (auto* border = borderObject.Get()) border->GetObject().SetActive(false);
}

void PuzzlePieceController::OnClicked() {
  auto* board = window.Get();
  // A tile already in its own cell cannot be selected, so a solved one stays where it is.
  if (!board || Finished()) return;
  board->OnPieceClicked(*this);
}

// ---- the peek button ----------------------------------------------------------------------------

void PuzzlePreviewButton::Update() {
  auto* board = window.Get();
  if (!board || !board->start) return;
  auto* photo = board->preview.Get();
  if (!photo) return;
  // Scaled by the frame time, so the fade lasts equally long at any frame rate: at 60 frames a
  // second each frame adds 1/30, and 30 frames make a whole fade.
  const float step = kFadeRate * engine::Time::DeltaTime();
  if (pointerDown) photo->GetObject().SetActive(true);
  const float alpha = std::clamp(photo->color.a + (pointerDown ? step : -step), 0.0f, 1.0f);
  SetAlpha(*photo, alpha);
  // A photo faded to nothing is switched off altogether, and the next press switches it on again
  // above.
  if (alpha <= 0) photo->GetObject().SetActive(false);
}

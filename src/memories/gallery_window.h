// The album's picture viewer: one full picture across the screen, which a finger pans and a pinch
// or the mouse wheel zooms (`GalleryImage`), with an overlay of controls that a tap shows or
// hides, and arrows to the pictures beside it.
#pragma once

#include "engine/animation/tween.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"
#include "ui/windows/ui_window.h"

#include <glm/vec2.hpp>
#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine

class ArtAlbumWindow;

class GalleryWindow : public UIWindow {
 public:
  static constexpr float kOverlayFade = 0.5f;

  // ---- set in the scene ----
  engine::Weak<ArtAlbumWindow> albumWindow;
  engine::Weak<engine::Image> mainImage;
  engine::Weak<engine::CanvasGroup> controlGroup;
  engine::Weak<engine::Button> nextButton, lastButton;

  // ---- state ----
  std::optional<size_t> current, next, last;  // positions in the album's package
  bool uiShowing = false;

  // Shows the picture at the album's position, fitted to the screen's width; hides the overlay
  // when asked.
  void OpenWithSprite(size_t picture, bool hideUI);
  void SetNextLast(std::optional<size_t> lastPicture, std::optional<size_t> nextPicture);
  void Next();
  void Last();
  void ShowUI();
  void HideUI();
  void ResetAll();

 protected:
  engine::Routine OnStart() override;

 private:
  void Step(const std::optional<size_t>& to);
  void FadeOverlay(float to);
  engine::TweenRef overlayFade_;
};

// The picture's input: one finger pans, two fingers pinch, the wheel zooms and a tap toggles the
// viewer's controls. Every frame it keeps the picture over the view: one larger than the view pans
// to its edges and no further, a smaller one stays inside.
class GalleryImage : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::ScrollHandler {
 public:
  static constexpr float kMinScale = 1, kMaxScale = 5;

  engine::Weak<GalleryWindow> window;
  engine::Weak<engine::Image> mainImage;

  glm::vec2 downPos{0, 0};
  glm::vec2 scalePointer1{0, 0}, scalePointer2{0, 0};

  void OnPointerDown(const engine::PointerEvent& eventData) override;
  void OnPointerUp(const engine::PointerEvent& eventData) override;
  void OnBeginDrag(const engine::PointerEvent& eventData) override;
  void OnDrag(const engine::PointerEvent& eventData) override;
  void OnScroll(const engine::PointerEvent& eventData) override;

 protected:
  void LateUpdate() override;

 private:
  void AddScale(float amount);
  // The screen's change of scale is the layout's: a pan moves the picture under the finger.
  glm::vec2 ScreenToLayout(glm::vec2 screenDelta) const;
};

/*
 * Shows one album picture at a time, with arrows to its neighbours and controls that fade, and
 * lets the player move and zoom it. The viewer knows pictures only by their position in the
 * album's package: it asks the album for the sprite and, after each step, for the new neighbours.
 * The picture's own component turns taps, drags, pinches and scrolling into changes of the image's
 * position and scale without checking the position; LateUpdate then brings it back within its
 * limits each frame. A tap toggles the controls through `uiShowing`, which both parts rely on.
 */
#include "memories/gallery_window.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "home/main_ui.h"
#include "memories/art_album_window.h"

#include <algorithm>
#include <cmath>

namespace {

void SetShown(engine::Button* button, bool shown) {
  if (button) button->GetObject().SetActive(shown);
}

}  // namespace

// ---- the viewer ----------------------------------------------------------------------------------

engine::Routine GalleryWindow::OnStart() {
  // The arrows step through the album; the scene's close button closes the viewer.
  if (auto* button = nextButton.Get()) button->onClick.Add(*this, [this] { Next(); });
  if (auto* button = lastButton.Get()) button->onClick.Add(*this, [this] { Last(); });
  co_await engine::NextFrame();
}

// Puts the image back to its own size in the centre, so the next picture does not inherit the zoom
// and position of the one before.
void GalleryWindow::ResetAll() {
  if (auto* image = mainImage.Get()) {
    image->GetTransform().SetLocalScale(1);
    image->GetTransform().SetAnchoredPosition({0, 0});
  }
}

void GalleryWindow::OpenWithSprite(size_t picture, bool hideUI) {
  ResetAll();
  if (hideUI) {
    uiShowing = false;
    if (auto* group = controlGroup.Get()) {
      // A fade still running would go on writing alpha and bring the controls back. With `hideUI`
      // false, as when stepping, the controls stay as they are.
      if (overlayFade_) overlayFade_->Pause();
      group->alpha = 0;
      group->blocksRaycasts = false;
    }
  }
  current = picture;
  auto* album = albumWindow.Get();
  auto sprite = album ? album->PictureAt(picture) : nullptr;
  if (auto* image = mainImage.Get()) {
    image->sprite = sprite;
    // As wide as the home screen's canvas, as tall as the picture's proportions make it.
    auto* hub = MainUI::Instance();
    auto* canvas = hub ? hub->uiCanvas.Get() : nullptr;
    const float width = canvas ? canvas->GetObject().transform.Size().x : 1920.f;
    // On a canvas 1920 wide, a 2000 by 1000 picture has aspect 2 and becomes 960 high. Without a
    // sprite, or with one of no height, 16:9 stands in and gives 1080, which also avoids a
    // division by zero.
    const float aspect = sprite && sprite->height > 0 ? sprite->width / sprite->height : 16.f / 9.f;
    image->GetTransform().SetSizeDelta({width, width / aspect});
  }
  OpenWindow();
}

void GalleryWindow::SetNextLast(std::optional<size_t> lastPicture, std::optional<size_t> nextPicture) {
  last = lastPicture;
  next = nextPicture;
  SetShown(nextButton.Get(), next.has_value());
  SetShown(lastButton.Get(), last.has_value());
}

void GalleryWindow::Next() { Step(next); }
void GalleryWindow::Last() { Step(last); }

void GalleryWindow::Step(const std::optional<size_t>& to) {
  auto* album = albumWindow.Get();
  if (!to || !album) return;
  // `to` refers to the member `next` or `last`, which SetNextLast overwrites below; the copy does
  // not change with it.
  const size_t picture = *to;
  OpenWithSprite(picture, false);
  std::optional<size_t> after, before;
  album->GetNextLast(picture, after, before);
  SetNextLast(before, after);
}

void GalleryWindow::ShowUI() {
  auto* group = controlGroup.Get();
  if (uiShowing || !group) return;
  uiShowing = true;
  // Set at once, so the controls take taps while they are still fading in.
  group->blocksRaycasts = true;
  FadeOverlay(1);
  engine::Weak<engine::CanvasGroup> weak(group);
  // FadeOverlay has just replaced the fade, so this handler belongs to the new one. The group is
  // held weakly because it may be destroyed before the fade ends.
  overlayFade_->OnComplete([weak] {
    if (weak) weak->blocksRaycasts = true;
  });
}

void GalleryWindow::HideUI() {
  auto* group = controlGroup.Get();
  if (!uiShowing || !group) return;
  uiShowing = false;
  // Cleared before the fade, so controls that are on their way out no longer take taps.
  group->blocksRaycasts = false;
  FadeOverlay(0);
}

void GalleryWindow::FadeOverlay(float to) {
  auto* group = controlGroup.Get();
  // Two fades on the same alpha would work against each other. `group` is used below without a
  // check, so callers must make sure that it exists, as ShowUI and HideUI do.
  if (overlayFade_) overlayFade_->Pause();
  engine::Weak<engine::CanvasGroup> weak(group);
  overlayFade_ = engine::Tweens::To<float>(
      *group, [weak] { return weak ? weak->alpha : 0.f; },
      [weak](float alpha) {
        if (weak) weak->alpha = alpha;
      },
      to, kOverlayFade);
}

// ---- the picture's input -------------------------------------------------------------------------

glm::vec2 GalleryImage::ScreenToLayout(glm::vec2 screenDelta) const {
  // Pointer movement comes in screen pixels, the position in canvas units: 30 pixels at a scale
  // factor of 1.5 are 20 units. Without a usable factor, pixels count as units.
  const auto* canvas = engine::Canvas::Of(GetObject());
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
  return screenDelta / scale;
}

// Kept for OnPointerUp, which tells a tap from a drag by the distance to this point.
void GalleryImage::OnPointerDown(const engine::PointerEvent& eventData) { downPos = eventData.position; }

void GalleryImage::OnBeginDrag(const engine::PointerEvent&) {
  const auto& touches = engine::Input::Touches();
  if (touches.size() != 2) return;
  scalePointer1 = touches[0].position;
  scalePointer2 = touches[1].position;
}

void GalleryImage::OnDrag(const engine::PointerEvent& eventData) {
  auto* image = mainImage.Get();
  if (!image) return;
  const auto& touches = engine::Input::Touches();
  if (touches.size() == 2) {
    // The spread since the pinch began, against a share of the screen's height.
    const float started = glm::distance(scalePointer1, scalePointer2);
    const float now = glm::distance(touches[0].position, touches[1].position);
    const float screenHeight = std::max(1.f, engine::Input::ScreenSize().y);
    // On a screen 1000 pixels high the divisor is 400, so fingers 100 pixels further apart than at
    // the start give 0.25, and closer fingers give a negative amount.
    AddScale((now - started) / (screenHeight / 2.5f));
    return;
  }
  // One finger, or a mouse with no touches at all, moves the picture; three or more do nothing.
  if (touches.size() > 2) return;
  auto& rect = image->GetTransform();
  rect.SetAnchoredPosition(rect.AnchoredPosition() + ScreenToLayout(eventData.delta));
}

void GalleryImage::OnScroll(const engine::PointerEvent& eventData) { AddScale(eventData.scrollDelta.y); }

void GalleryImage::AddScale(float amount) {
  auto* image = mainImage.Get();
  if (!image) return;
  auto& rect = image->GetTransform();
  glm::vec3 scale = rect.LocalScale();
  // Both axes get the same amount and the same limits, so a picture that starts at scale 1 keeps
  // its proportions.
  scale.x = std::clamp(scale.x + amount, kMinScale, kMaxScale);
  scale.y = std::clamp(scale.y + amount, kMinScale, kMaxScale);
  rect.SetLocalScale(scale);
}

void GalleryImage::OnPointerUp(const engine::PointerEvent& eventData) {
  auto* system = engine::EventSystem::Current();
  // Uses the event system's own drag threshold, or 10 pixels without one; a release at that
  // distance or beyond is not a tap.
  const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 10.f;
  auto* viewer = window.Get();
  if (!viewer || glm::distance(eventData.position, downPos) >= threshold) return;
  if (viewer->uiShowing)
    viewer->HideUI();
  else
    viewer->ShowUI();
}

void GalleryImage::LateUpdate() {
  auto* image = mainImage.Get();
  auto* parent = image ? image->GetTransform().Parent() : nullptr;
  if (!parent) return;
  auto& rect = image->GetTransform();
  const glm::vec2 view = parent->Size();
  const glm::vec2 picture = rect.Size() * glm::vec2(rect.LocalScale());
  glm::vec2 at = rect.AnchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    // The limits are where the edges of picture and view meet. A picture 2880 wide in a 1920 view
    // may move 480 either way, so no gap opens beside it; one 960 high in a 1080 view may move 60
    // and stays inside. The sign of `a` and `b` swaps between the two cases, hence min and max, as
    // clamp needs its bounds in order.
    const float a = view[axis] / 2 - picture[axis] / 2, b = picture[axis] / 2 - view[axis] / 2;
    at[axis] = std::clamp(at[axis], std::min(a, b), std::max(a, b));
  }
  rect.SetAnchoredPosition(at);
}

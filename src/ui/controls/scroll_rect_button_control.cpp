#include "ui/controls/scroll_rect_button_control.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered = [] {
  engine::World::Instance().AtShutdown(&ScrollRectButtonControl::ResetShared);
  return true;
}();

float ViewportWidth(const engine::ScrollView& view) {
  engine::Object* viewport = view.viewport.Get();
  return (viewport ? viewport->transform : view.GetTransform()).Size().x;
}

float ContentWidth(const engine::ScrollView& view) {
  engine::Object* content = view.content.Get();
  return content ? content->transform.Size().x : 0;
}

void TakeTouches(engine::CanvasGroup* group, bool take) {
  if (group) group->blocksRaycasts = take;
}

}  // namespace

void ScrollRectButtonControl::ResetShared() {
  (void)registered;
  targetPosition = {0, 0};
  lerping = false;
}

void ScrollRectButtonControl::Start() {
  onClickButton = GetObject().Get<engine::Button>();
  skeletonGraphic = GetObject().Get<engine::SkeletonGraphic>();
  if (auto* button = onClickButton.Get()) {
    button->onClick.RemoveAllListeners();  // the scene's own actions stay
    button->onClick.Add(*this, [this] { OnClick(); });
  }
}

void ScrollRectButtonControl::OnEnable() {
  if (auto* view = targetScrollRect.Get()) targetPosition = view->NormalizedPosition();
}

void ScrollRectButtonControl::OnClick() {
  auto* view = targetScrollRect.Get();
  if (!view) return;
  // Content that fits the viewport has nowhere to go; its step would divide by zero or less.
  float range = ContentWidth(*view) - ViewportWidth(*view);
  if (range <= 0) return;
  // The target follows the view only on enable, so a view dragged by hand since then would
  // glide from a stale target: a tap that starts a glide starts from where the view is, unless the
  // view still rests where the last glide left it.
  glm::vec2 now = view->NormalizedPosition();
  if (!lerping && std::abs(now.x - targetPosition.x) > 0.01f) targetPosition = now;
  speedMul = 1;
  float step = ViewportWidth(*view) / range;
  if (direction == Direction::Right) {
    targetPosition.x += step;
    if (targetPosition.x > 1) speedMul = targetPosition.x;
  } else {
    targetPosition.x -= step;
    if (targetPosition.x < 0) speedMul = 1 - targetPosition.x;
  }
  targetPosition = glm::clamp(targetPosition, glm::vec2(0), glm::vec2(1));
  lerpingControl = this;
  lerping = true;
}

void ScrollRectButtonControl::Update() {
  auto* view = targetScrollRect.Get();
  if (!view) return;
  float x = view->HorizontalNormalizedPosition();
  if (auto* picture = skeletonGraphic.Get()) {
    bool atEnd =
        (direction == Direction::Right && x >= 0.99f) || (direction == Direction::Left && x <= 0.01f);
    picture->color = engine::Color::White();
    if (ContentWidth(*view) < ViewportWidth(*view) || atEnd) picture->color.a = 0;
  }
  if (lerpingControl.Get() != this) return;
  auto* group = scrollRectCanvas.Get();
  if (!lerping) {
    targetPosition = view->NormalizedPosition();
    TakeTouches(group, true);
    return;
  }
  TakeTouches(group, false);
  float most = engine::Time::DeltaTime() * speedMul;
  x += std::clamp(targetPosition.x - x, -most, most);
  view->SetNormalizedPosition({x, 0});
  if (std::abs(targetPosition.x - x) <= 0.01f) {
    lerping = false;
    TakeTouches(group, true);
    lerpingControl.Reset();
  }
}

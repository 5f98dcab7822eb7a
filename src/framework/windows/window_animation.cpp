/*
 * Turns a window animation kind into a paused sequence with at most one tween of the frame. Build
 * sets the start pose at once, then appends either a slide along one axis or a uniform scale. The
 * position helpers hide whether local or anchored coordinates are used, so one space must be used
 * for building and for PutAtRest. The caller plays the sequence.
 */
#include "framework/windows/window_animation.h"

#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Tavrin::UI {
namespace {

float PositionOf(const engine::Transform& frame, int axis, WindowFrameSpace space) {
  return space == WindowFrameSpace::Local ? frame.LocalPosition()[axis] : frame.AnchoredPosition()[axis];
}

void SetPosition(engine::Transform& frame, int axis, float value, WindowFrameSpace space) {
  if (space == WindowFrameSpace::Local) {
    glm::vec3 p = frame.LocalPosition();
    p[axis] = value;
    frame.SetLocalPosition(p);
  } else {
    glm::vec2 p = frame.AnchoredPosition();
    p[axis] = value;
    frame.SetAnchoredPosition(p);
  }
}

void ResetPosition(engine::Transform& frame, WindowFrameSpace space) {
  if (space == WindowFrameSpace::Local) {
    frame.SetLocalPosition(glm::vec3(0));
  } else {
    // The anchored position has only x and y, so depth is cleared separately through the local
    // position. That is read after the anchored write, so the new x and y are kept.
    frame.SetAnchoredPosition({0, 0});
    glm::vec3 p = frame.LocalPosition();
    frame.SetLocalPosition(glm::vec3(p.x, p.y, 0));
  }
}

bool IsSlide(WindowInOutAnimation animation) {
  return animation == WindowInOutAnimation::SlideRight || animation == WindowInOutAnimation::SlideLeft ||
         animation == WindowInOutAnimation::SlideUp || animation == WindowInOutAnimation::SlideDown;
}

}  // namespace

engine::Ease WindowAnimations::EaseOf(WindowEaseType ease) {
  switch (ease) {
    case WindowEaseType::Linear: return engine::Ease::Linear;
    case WindowEaseType::EaseIn: return engine::Ease::InQuad;
    case WindowEaseType::EaseOut: return engine::Ease::OutQuad;
    case WindowEaseType::EaseInOut: return engine::Ease::InOutQuad;
    // The Back curves overshoot: InBack first pulls away from the goal, and OutBack runs past it
    // before settling.
    case WindowEaseType::EaseInPingPong: return engine::Ease::InBack;
    case WindowEaseType::EaseOutPingPong: return engine::Ease::OutBack;
  }
  return engine::Ease::OutQuad;
}

void WindowAnimations::PutAtRest(engine::Transform& frame, WindowFrameSpace space) {
  frame.SetLocalScale(1.0f);
  frame.SetLocalRotation(0);
  ResetPosition(frame, space);
}

std::shared_ptr<engine::Sequence> WindowAnimations::Build(const engine::Living& owner,
                                                          engine::Transform& frame, glm::vec2 windowSize,
                                                          WindowInOutAnimation animation, engine::Ease ease,
                                                          float duration, bool opening,
                                                          WindowFrameSpace space) {
  if (animation == WindowInOutAnimation::Custom) return nullptr;
  auto sequence = engine::Tweens::NewSequence(owner);
  sequence->Pause();
  if (IsSlide(animation)) {
    frame.SetLocalScale(1.0f);
    frame.SetLocalRotation(0);
    bool horizontal =
        animation == WindowInOutAnimation::SlideRight || animation == WindowInOutAnimation::SlideLeft;
    int axis = horizontal ? 0 : 1;
    // Half of both sizes puts a centred frame just outside the window. With a frame 800 wide and a
    // window 1000 wide the distance is 900: SlideRight opens from -900 to 0 and closes from 0 to
    // 900.
    float distance = (frame.Size()[axis] + windowSize[axis]) / 2;
    // The side an opening enters from; a closing leaves towards the other one.
    float sign = animation == WindowInOutAnimation::SlideRight || animation == WindowInOutAnimation::SlideUp
                     ? -1.0f
                     : 1.0f;
    // Only the sliding axis is written, so an offset on the other axis stays as it was.
    SetPosition(frame, axis, opening ? sign * distance : 0, space);
    // The getter and setter keep this bare pointer, so the frame must outlive the tween.
    engine::Transform* target = &frame;
    auto move = engine::Tweens::To<float>(
        frame.GetObject(), [target, axis, space] { return PositionOf(*target, axis, space); },
        [target, axis, space](float value) { SetPosition(*target, axis, value, space); },
        opening ? 0 : -sign * distance, duration);
    move->SetEase(ease);
    sequence->Append(move);
  } else if (animation == WindowInOutAnimation::ScaleFromCenter ||
             animation == WindowInOutAnimation::ScaleFromEdges) {
    ResetPosition(frame, space);
    frame.SetLocalRotation(0);
    bool fromCenter = animation == WindowInOutAnimation::ScaleFromCenter;
    // ScaleFromCenter opens from 0 up to 1, while ScaleFromEdges opens from 1.3 down to 1. Closing
    // runs the same range backwards.
    float rest = 1, away = fromCenter ? 0.0f : 1.3f;
    frame.SetLocalScale(opening ? away : rest);
    auto scale = engine::Tweens::Scale(frame, opening ? rest : away, duration);
    scale->SetEase(ease);
    sequence->Append(scale);
  }
  return sequence;
}

}  // namespace Tavrin::UI

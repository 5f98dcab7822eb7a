// The base of every game window: a panel that stays hidden until opened, plays a tweened in- and
// out-animation with an optional fade, runs one-shot and permanent callbacks when an opening or
// closing completes, and answers the back key. The static list of open windows is the game's
// test whether any window is open.
#pragma once

#include "engine/animation/tween.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "framework/windows/window_animation.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine

class UIWindow : public engine::Component {
 public:
  using OnWindowOpen = engine::Action;
  using OnWindowClosed = engine::Action;
  using BackAction = engine::Action;

  // Shared with the kit's windows, which animate alike.
  using InOutAnimation = Tavrin::UI::WindowInOutAnimation;
  using EaseType = Tavrin::UI::WindowEaseType;

  static const OnWindowOpen emptyOpenEvent;
  static const OnWindowClosed emptyCloseEvent;
  static const BackAction emptyBackEvent;
  // Windows opened and not yet fully closed, in the order of opening.
  static std::vector<UIWindow*> allWindowInstances;
  // The window that answers the back key.
  static engine::Weak<UIWindow> activeWindow;

  OnWindowOpen onWindowOpen = emptyOpenEvent;
  OnWindowOpen onWindowOpenAlways = emptyOpenEvent;
  OnWindowClosed onWindowClosed = emptyCloseEvent;
  OnWindowClosed onWindowClosedAlways = emptyCloseEvent;
  BackAction onBackPressed = emptyBackEvent;
  engine::TweenRef currentSeq;

  // ---- set per window in the scene ----
  engine::Weak<engine::CanvasGroup> windowCanvasGroup;
  engine::Weak<engine::Button> windowCanvasGroupButton;
  bool clickOutsideTheWindowToClose = false;
  bool onBackPressedCloseWindow = false;
  engine::Transform* windowFrame = nullptr;
  InOutAnimation inAnimation = InOutAnimation::None;
  EaseType inAnimEaseType = EaseType::EaseOut;
  InOutAnimation outAnimation = InOutAnimation::None;
  EaseType outAnimEaseType = EaseType::EaseOut;
  float inAnimationDuration = 0.5f;
  float outAnimationDuration = 0.5f;
  bool fadeEffectForInAnimation = false;
  bool fadeEffectForOutAnimation = false;

  // ---- state ----
  bool open = false;
  engine::TweenRef inAnimSeq;
  engine::TweenRef outAnimSeq;
  bool animating = false;
  bool initialized = false;
  bool dontClear = false;

  void OpenWindow();
  void CloseWindow();
  // A back action that survives the next back press.
  void SetBackPress(BackAction action);
  void BackPress();

  // Forgets every window; part of the engine's shutdown.
  static void ResetAll();

 protected:
  // The window's one-time set-up, run the first time its object is enabled; by default it waits
  // one frame. When it ends, the window hides itself.
  virtual engine::Routine OnStart();
  // Windows with per-frame work of their own call the base first.
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  engine::TweenRef BuildAnimation(InOutAnimation animation, EaseType ease, float duration, bool opening);
  void CompleteOpening();
  void CompleteClosing(bool animated);
  // The frame shrinks, when the screen's shape leaves it too little room, to lie whole on it.
  void FitFrameToScreen();
  void PutFrameAtRest();
  void SetAlpha(float alpha);
  void Fade(float to, float duration);
  void Unlist();

  engine::TweenRef fade_;
  bool settingUp_ = false;
};

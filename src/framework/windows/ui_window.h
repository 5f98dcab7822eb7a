// The kit's window: a panel registered under its name, opened and closed by name through the
// `UIWindowManager`, animated in and out with the shared window animations, that remembers the
// window that was active when it opened and the control selected last inside it, so that the
// keyboard focus goes back where it was when it closes.
#pragma once

#include "framework/ui_kit/ui_window_base.h"

#include "engine/animation/tween.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "framework/windows/window_animation.h"
#include "framework/windows/window_links.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Selectable;
class Transform;
}  // namespace engine

namespace Tavrin::UI {

class UIWindowManager;

class UIWindow : public UIWindowBase {
 public:
  using InOutAnimation = WindowInOutAnimation;
  using EaseType = WindowEaseType;

  // ---- set per window in the scene ----
  std::string windowName;
  engine::Weak<engine::CanvasGroup> windowCanvasGroup;
  // Covers the window behind its frame and catches the clicks outside it.
  engine::Weak<engine::Button> windowCanvasGroupButton;
  engine::Weak<WindowControlGroup> interactiveGroup;
  bool clickOutsideTheWindowToClose = false;
  engine::Transform* windowFrame = nullptr;
  InOutAnimation inAnimation = InOutAnimation::None;
  EaseType inAnimEaseType = EaseType::EaseOut;
  InOutAnimation outAnimation = InOutAnimation::None;
  EaseType outAnimEaseType = EaseType::EaseOut;
  float inAnimationDuration = 0.3f;
  float outAnimationDuration = 0.3f;
  bool fadeEffectForInAnimation = false;
  bool fadeEffectForOutAnimation = false;
  // Set by code: runs to its end, as a routine of the registry, before the window shows. An
  // opening uses it up; set it again for the next one.
  engine::Routine beforeOpenProcess;
  engine::Event<> onWindowOpenOneTime;
  engine::Event<> onWindowOpenAlways;
  engine::Event<> onWindowCloseOneTime;
  engine::Event<> onWindowCloseAlways;
  // The back action; listeners decide whether the window closes.
  engine::Event<> onBackPressed;
  // Receives the focus when the window opens under keys (when it can take the focus).
  engine::Weak<engine::Selectable> onOpenWindowActiveSelectable;
  // The virtual button that also triggers the back action; empty for none.
  std::string backCallbackAxisName;

  // ---- state ----
  // (The control selected last in this window, `currentActiveSelectable`, and `animating` are
  // kept by the window base, which the kit's controls read and write.)
  engine::Weak<UIWindow> fromWindow;
  bool open = false;
  engine::TweenRef inAnimSeq;
  engine::TweenRef outAnimSeq;
  bool initialized = false;

 protected:
  // The one-time set-up of a derived window, awaited before the window hides itself; by default
  // it waits one frame.
  virtual engine::Routine OnStart();
  // The back-action check; a derived window with per-frame work of its own calls the base.
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class UIWindowManager;

  engine::Routine SetUp();
  void SetAlpha(float alpha);
  void Fade(float to, float duration);
  // Runs `completion` after `seconds` on a timer that replaces the previous one.
  void StartTimer(float seconds, engine::Action completion);
  void CompleteOpening();
  void CompleteClosing();

  engine::TweenRef fade_;
  engine::TweenRef timer_;
};

}  // namespace Tavrin::UI

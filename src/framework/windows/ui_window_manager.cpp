/*
 * Keeps the map from names to windows and drives their opening and closing. OpenWindow starts a
 * routine that makes the window active, waits for its before-open step or one frame, then shows
 * and animates it until CompleteOpening. CloseWindow does its work at once, hands the activity to
 * an earlier window that is still open, and leaves the end to CompleteClosing. The opening flag
 * covers only the wait before the show step and admits one opening at a time.
 */
#include "framework/windows/ui_window_manager.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/selectable.h"

#include <set>

namespace Tavrin::UI {
namespace {

void ClearSelection() {
  if (auto* events = engine::EventSystem::Current()) events->SetSelectedGameObject(nullptr);
}

glm::vec2 WindowSize(const UIWindow& window) {
  auto* group = window.windowCanvasGroup.Get();
  return group ? group->GetTransform().Size() : glm::vec2(0);
}

}  // namespace

void UIWindowManager::OnCreate() {
  // The first manager stays; a second one, such as one in a scene loaded later, destroys its own
  // object before it touches any shared state.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  engine::World::Instance().KeepAcrossScenes(GetObject().Root());
  // The kit's controls ask the registry for its active window through their window base.
  engine::Weak<UIWindowManager> self = this;
  // The query is static and can outlive this manager, so it holds a weak reference and answers
  // null once the manager is gone.
  UIWindowBase::activeWindowQuery = [self]() -> UIWindowBase* {
    return self ? self->GetActiveWindow() : nullptr;
  };
}

void UIWindowManager::Start() {
  // The set-up of a window waits for the initialized flag, so clearing the map here comes before
  // those registrations.
  allWindows.clear();
  activeWindow.Reset();
  initialized = true;
}

// ---- the registry ------------------------------------------------------------------------------

void UIWindowManager::RegisterWindow(UIWindow& window) {
  auto it = allWindows.find(window.windowName);
  // A live window keeps its name against a second one, and registering the same window twice is
  // silent. An entry whose window was destroyed counts as free and is overwritten below.
  if (it != allWindows.end() && it->second.Get()) {
    if (it->second.Get() != &window)
      engine::Log::Error("Another window named \"" + window.windowName +
                         "\" has already been registered to the windows registry.");
    return;
  }
  allWindows[window.windowName] = &window;
}

void UIWindowManager::AbandonWindow(const std::string& name) {
  if (allWindows.erase(name) == 0)
    engine::Log::Info("Failed to Abandon window: Window with name - \"" + name +
                      "\" is not in windows registry");
}

UIWindow* UIWindowManager::GetWindowByName(const std::string& pageName) {
  auto it = allWindows.find(pageName);
  // An entry whose window was destroyed is treated like a missing name.
  if (it == allWindows.end() || !it->second) {
    engine::Log::Error("Window with name: " + pageName + " not in windows registry.");
    return nullptr;
  }
  return it->second.Get();
}

// ---- opening -----------------------------------------------------------------------------------------

void UIWindowManager::OpenWindow(const std::string& pageName) {
  UIWindow* window = GetWindowByName(pageName);
  if (!window) return;
  if (window->open) {
    engine::Log::Info("Window with name: " + pageName + " has already in open state.");
    return;
  }
  // The open flag is set only at the show step, so a second request for a window that is still
  // waiting is stopped here. The active window is then the waiting one, which is why its name is
  // logged.
  if (opening) {
    std::string busy = activeWindow ? activeWindow->windowName : std::string();
    engine::Log::Error("Window of name: " + busy +
                       " is now on its loading process. Try interrupt it before loading a new window.");
    return;
  }
  // OpenProcess clears this reference itself, but if it gets that far inside StartRoutine, the
  // assignment here comes after the clearing, hence the check below.
  currentOpenProcess = StartRoutine(OpenProcess(window));
  if (!opening) currentOpenProcess = {};  // it reached its show step without waiting
}

engine::Routine UIWindowManager::OpenProcess(engine::Weak<UIWindow> target) {
  opening = true;
  // Must be read before the next line replaces the active window; CloseWindow follows this link
  // back.
  target->fromWindow = activeWindow;
  activeWindow = target;
  if (target->beforeOpenProcess.Valid()) {
    engine::RoutineRef before = StartRoutine(std::move(target->beforeOpenProcess));
    // Left empty after the move, so the next opening does not start a used-up routine and waits
    // one frame instead.
    target->beforeOpenProcess = {};
    co_await engine::Until([before] { return !before.Running(); });
  } else {
    co_await engine::NextFrame();
  }
  // Cleared before the target is checked, so a window destroyed during the wait does not block
  // later openings.
  opening = false;
  currentOpenProcess = {};
  UIWindow* window = target.Get();
  if (!window) co_return;  // destroyed while it waited

  window->open = true;
  window->GetObject().SetActive(true);
  if (window->outAnimSeq) window->outAnimSeq->Kill();  // the frame belongs to the opening now
  InitializeAnimations(*window, window->inAnimSeq, window->inAnimation, window->inAnimEaseType, true);
  // The old selection goes first, since the focus chosen further down would otherwise be cleared
  // with it.
  ClearSelection();
  // The controls stay inactive during the animation; CompleteOpening activates them.
  if (auto* group = window->interactiveGroup.Get()) group->Deactivate();
  if (auto* group = window->windowCanvasGroup.Get()) group->blocksRaycasts = true;
  window->GetObject().SetAsLastSibling();
  if (window->fadeEffectForInAnimation) {
    window->SetAlpha(0);
    window->Fade(1, window->inAnimationDuration);
  } else {
    // A fade-out left from a closing that this opening cut short would keep pulling the alpha to
    // 0.
    if (window->fade_) window->fade_->Kill();
    window->SetAlpha(1);
  }
  window->animating = true;
  if (WindowInput::Method() == WindowInputMethod::KeyboardAndController) {
    if (auto* focus = dynamic_cast<WindowFocusTarget*>(window->onOpenWindowActiveSelectable.Get()))
      focus->SelectObject();
  }
  if (window->inAnimationDuration > 0) {
    // The timer, not the sequence, ends the opening, so a custom animation, which has no sequence
    // here, still completes after the set duration.
    if (window->inAnimSeq) window->inAnimSeq->Play();
    window->StartTimer(window->inAnimationDuration, [window] { window->CompleteOpening(); });
  } else {
    // Every opening ends in the rest pose; a custom animation is the window's own business.
    if (window->inAnimSeq && window->windowFrame)
      WindowAnimations::PutAtRest(*window->windowFrame, WindowFrameSpace::Anchored);
    // A closing timer still pending would run CompleteClosing and hide the window just shown.
    if (window->timer_) window->timer_->Kill();
    window->CompleteOpening();
  }
}

void UIWindowManager::InterruptOpenWindow() {
  if (!opening) return;
  // The stopped routine never reaches its own lines that reset the flag and the reference, so both
  // are reset here.
  currentOpenProcess.Stop();
  opening = false;
  currentOpenProcess = {};
}

// ---- closing -----------------------------------------------------------------------------------------

void UIWindowManager::CloseWindow(const std::string& pageName) {
  UIWindow* window = GetWindowByName(pageName);
  if (!window) return;
  if (!window->open) {
    engine::Log::Info("Window with name: " + pageName + " has already in close state.");
    return;
  }
  // Set before the animation ends, so a second close only logs, while a new opening may already
  // cut in.
  window->open = false;
  if (window->inAnimSeq) window->inAnimSeq->Kill();  // the frame belongs to the closing now
  InitializeAnimations(*window, window->outAnimSeq, window->outAnimation, window->outAnimEaseType, false);
  if (auto* group = window->interactiveGroup.Get()) group->Deactivate();
  if (auto* group = window->windowCanvasGroup.Get()) group->blocksRaycasts = true;
  if (window->fade_) window->fade_->Kill();
  // A window closed halfway through its fade-in jumps to full alpha, so a fade-out runs from 1 to
  // 0.
  window->SetAlpha(1);
  // Closing a window that is not the active one leaves the activity where it is.
  if (activeWindow == window) {
    // Back along the chain of windows opened from one another, to the first one still open. The
    // chain can loop (A opened from B after B was opened from A), so each window is visited once.
    std::set<UIWindow*> visited{window};
    // With B opened from A and C from B, closing B and then C passes over the closed B and makes A
    // active.
    UIWindow* next = window->fromWindow.Get();
    while (next && !next->open && visited.insert(next).second) next = next->fromWindow.Get();
    activeWindow = next && next->open ? next : nullptr;
  }
  if (window->fadeEffectForOutAnimation) window->Fade(0, window->outAnimationDuration);
  // Under keys the selection is left alone here, because CompleteClosing moves it to the window
  // that became active.
  if (WindowInput::Method() == WindowInputMethod::MouseAndTouch) ClearSelection();
  window->animating = true;
  if (window->outAnimationDuration > 0) {
    if (window->outAnimSeq) window->outAnimSeq->Play();
    window->StartTimer(window->outAnimationDuration, [window] {
      window->CompleteClosing();
      // Close listeners run inside CompleteClosing and may open this window again; if it is
      // already open by now, it must stay visible.
      if (!window->open) window->GetObject().SetActive(false);
    });
  } else {
    if (window->timer_) window->timer_->Kill();
    window->CompleteClosing();
  }
}

// ---- animations -----------------------------------------------------------------------------------

void UIWindowManager::InitializeAnimations(UIWindow& window, engine::TweenRef& animSeq,
                                           UIWindow::InOutAnimation targetAnimation,
                                           UIWindow::EaseType easeType, bool inAnim) {
  // The old sequence is ended before its reference is replaced, or it could go on moving the frame
  // beside the new one.
  if (animSeq) animSeq->Kill();
  animSeq = Animation(window, targetAnimation, inAnim, WindowAnimations::EaseOf(easeType));
}

std::shared_ptr<engine::Sequence> UIWindowManager::Animation(UIWindow& window, UIWindow::InOutAnimation kind,
                                                             bool inAnim, engine::Ease ease) {
  // Callers test for null before they play the sequence or put the frame at rest, so a custom
  // animation is left untouched.
  if (kind == UIWindow::InOutAnimation::Custom) return nullptr;
  // Without a frame there is nothing to move; the empty sequence can still be played and killed
  // like a real one.
  if (!window.windowFrame) {
    auto empty = engine::Tweens::NewSequence(window);
    empty->Pause();
    return empty;
  }
  return WindowAnimations::Build(window, *window.windowFrame, WindowSize(window), kind, ease,
                                 inAnim ? window.inAnimationDuration : window.outAnimationDuration, inAnim,
                                 WindowFrameSpace::Anchored);
}

// This and the builders below fix the kind and go through Animation. Unlike InitializeAnimations,
// they neither store the result in the window nor end the sequence it already holds.
std::shared_ptr<engine::Sequence> UIWindowManager::SlideRightAnimation(UIWindow& window, bool inAnim,
                                                                       engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::SlideRight, inAnim, ease);
}
std::shared_ptr<engine::Sequence> UIWindowManager::SlideLeftAnimation(UIWindow& window, bool inAnim,
                                                                      engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::SlideLeft, inAnim, ease);
}
std::shared_ptr<engine::Sequence> UIWindowManager::SlideUpAnimation(UIWindow& window, bool inAnim,
                                                                    engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::SlideUp, inAnim, ease);
}
std::shared_ptr<engine::Sequence> UIWindowManager::SlideDownAnimation(UIWindow& window, bool inAnim,
                                                                      engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::SlideDown, inAnim, ease);
}
std::shared_ptr<engine::Sequence> UIWindowManager::ScaleFromCenterAnimation(UIWindow& window, bool inAnim,
                                                                            engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::ScaleFromCenter, inAnim, ease);
}
std::shared_ptr<engine::Sequence> UIWindowManager::ScaleFromEdgesAnimation(UIWindow& window, bool inAnim,
                                                                           engine::Ease ease) {
  return Animation(window, UIWindow::InOutAnimation::ScaleFromEdges, inAnim, ease);
}

}  // namespace Tavrin::UI

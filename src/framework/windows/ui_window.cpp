/*
 * Runs a window's own side of its life. Set-up waits until the registry is initialized, registers
 * the window and hides it; after that a per-frame check raises the back action. UIWindowManager
 * drives opening and closing through the fade, timer and completion helpers here: it starts the
 * animation and the timer, and the completion step ends the animating state and fires the events.
 */
#include "framework/windows/ui_window.h"

#include "framework/ui_kit/ui_interface.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "framework/windows/ui_window_manager.h"

namespace Tavrin::UI {

// ---- one-time set-up ---------------------------------------------------------------------------------

void UIWindow::OnEnable() { StartRoutine(SetUp()); }

engine::Routine UIWindow::OnStart() { co_await engine::NextFrame(); }

engine::Routine UIWindow::SetUp() {
  if (!UIWindowManager::Instance())
    engine::Log::Error("UIWindow requires Gameobject UIWindowManager to be instantiate in the scene.");
  co_await engine::Until([] {
    auto* manager = UIWindowManager::Instance();
    return manager && manager->Initialized();
  });
  if (initialized) co_return;  // every opening enables the window again
  open = false;
  SetAlpha(1);
  if (auto* group = windowCanvasGroup.Get()) group->blocksRaycasts = false;
  UIWindowManager::Instance()->RegisterWindow(*this);
  if (clickOutsideTheWindowToClose) {
    if (auto* button = windowCanvasGroupButton.Get()) {
      button->onClick.Add(*this, [this] {
        // The manager is looked up at the click, not captured, and closes by name, so a click on a
        // window that is already closing only logs.
        if (auto* manager = UIWindowManager::Instance()) manager->CloseWindow(windowName);
      });
      button->transition = engine::Transition::None;
    }
  }
  co_await OnStart();
  GetObject().SetActive(false);
  if (auto* group = interactiveGroup.Get()) group->SetIdentifier(windowName);
  initialized = true;
}

void UIWindow::OnDestroy() {
  auto* manager = UIWindowManager::Instance();
  if (!manager) return;
  // A window turned away as a duplicate must not take the registered one's entry with it.
  auto it = manager->allWindows.find(windowName);
  if (it != manager->allWindows.end() && it->second.Get() && it->second.Get() != this) return;
  // Also reached when the entry's window is already gone, so a dead entry is erased too.
  manager->AbandonWindow(windowName);
}

// ---- the back action ------------------------------------------------------------------------------------

void UIWindow::Update() {
  auto* manager = UIWindowManager::Instance();
  // While an opening waits for its show step, no window raises the back action: the previous one
  // is no longer active and the new one is not open yet.
  if (!open || animating || !manager || manager->GetActiveWindow() != this) return;
  auto* events = engine::EventSystem::Current();
  if (!events || !events->ActiveAndEnabled()) return;
  bool back = WindowInput::KeyUp(engine::Key::Escape) ||
              (!backCallbackAxisName.empty() && WindowInput::ButtonDown(backCallbackAxisName));
  if (back) onBackPressed.Invoke();
}

// ---- fading and timing ------------------------------------------------------------------------------------

void UIWindow::SetAlpha(float alpha) {
  if (auto* group = windowCanvasGroup.Get()) group->alpha = alpha;
}

void UIWindow::Fade(float to, float duration) {
  // Two fades running together would both write the alpha, so the earlier one ends first, even
  // when there is no group to fade.
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  engine::Weak<engine::CanvasGroup> target = windowCanvasGroup;
  if (!target) return;
  fade_ = engine::Tweens::To<float>(
      *this, [target] { return target ? target->alpha : 0.0f; },
      [target](float alpha) {
        if (target) target->alpha = alpha;
      },
      to, duration);
}

void UIWindow::StartTimer(float seconds, engine::Action completion) {
  // Opening and closing share this one timer, so closing a window halfway through its opening
  // drops the pending CompleteOpening.
  if (timer_) timer_->Kill();
  timer_ = engine::Tweens::Delay(*this, seconds, std::move(completion));
}

// ---- completion steps ----------------------------------------------------------------------------------

void UIWindow::CompleteOpening() {
  timer_ = nullptr;
  animating = false;
  if (auto* group = interactiveGroup.Get()) group->Activate(true);
  // Recorded as the last selected control, so that focus has somewhere to return to when a window
  // opened from this one closes.
  if (auto* selectable = onOpenWindowActiveSelectable.Get()) {
    if (auto* control = InterfaceOn(&selectable->GetObject())) currentActiveSelectable = control;
  }
  onWindowOpenOneTime.Invoke();
  onWindowOpenOneTime.Clear();
  onWindowOpenAlways.Invoke();
}

void UIWindow::CompleteClosing() {
  timer_ = nullptr;
  animating = false;
  if (auto* group = windowCanvasGroup.Get()) {
    // CloseWindow kept the window catching clicks during its animation; this lets them through
    // again.
    group->blocksRaycasts = false;
    group->alpha = 0;
  }
  GetObject().SetActive(false);
  // CloseWindow has already moved the activity to an earlier window, so the focus lands on the
  // control last selected there, or stays as it is when no window is active.
  if (WindowInput::Method() == WindowInputMethod::KeyboardAndController) {
    auto* manager = UIWindowManager::Instance();
    UIWindow* active = manager ? manager->GetActiveWindow() : nullptr;
    if (auto* focus = active ? active->currentActiveSelectable.Get() : nullptr) focus->SelectObject();
  }
  onWindowCloseOneTime.Invoke();
  onWindowCloseOneTime.Clear();
  onWindowCloseAlways.Invoke();
}

}  // namespace Tavrin::UI

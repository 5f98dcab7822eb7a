#include "ui/windows/ui_window.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/layout.h"
#include "ui/windows/window_gates.h"

#include <algorithm>

namespace {

// How far a window's frame and its corner buttons keep from the screen's edges (the least screen
// margin of the house) when the screen's shape leaves them too little room.
constexpr float kFrameMargin = 40;

// One back press per frame: a window closed by it must not hand the same press to the next one.
long backHandledFrame = -1;

const bool registered = [] {
  engine::World::Instance().AtShutdown(&UIWindow::ResetAll);
  return true;
}();

// A tap leaves its button selected, and the Return and Space keys press the selected button: one
// behind an opening window is let go, so the keys reach nothing the window covers.
void ReleaseSelectionBehind(const engine::Object& window) {
  auto* events = engine::EventSystem::Current();
  engine::Object* selected = events ? events->CurrentSelectedGameObject() : nullptr;
  if (!selected || !selected->Get<engine::Button>()) return;
  for (const engine::Object* at = selected; at; at = at->Parent())
    if (at == &window) return;
  events->SetSelectedGameObject(nullptr);
}

}  // namespace

const UIWindow::OnWindowOpen UIWindow::emptyOpenEvent = [] {};
const UIWindow::OnWindowClosed UIWindow::emptyCloseEvent = [] {};
const UIWindow::BackAction UIWindow::emptyBackEvent = [] {};
std::vector<UIWindow*> UIWindow::allWindowInstances;
engine::Weak<UIWindow> UIWindow::activeWindow;

void UIWindow::ResetAll() {
  (void)registered;
  allWindowInstances.clear();
  activeWindow.Reset();
  backHandledFrame = -1;
}

// ---- one-time set-up -------------------------------------------------------------------------------

void UIWindow::OnEnable() { StartRoutine(SetUp()); }

engine::Routine UIWindow::OnStart() { co_await engine::NextFrame(); }

engine::Routine UIWindow::SetUp() {
  if (initialized || settingUp_) co_return;
  settingUp_ = true;
  // Not drawn until it opens: a set-up that waits for the loading would otherwise show every
  // window of the scene over the title page. Opening sets the alpha itself.
  SetAlpha(0);
  if (auto* group = windowCanvasGroup.Get()) {
    group->blocksRaycasts = false;
    group->interactable = false;
  }
  open = false;
  if (clickOutsideTheWindowToClose) {
    if (auto* button = windowCanvasGroupButton.Get()) {
      button->onClick.Add(*this, [this] { CloseWindow(); });
      button->transition = engine::Transition::None;
    }
  }
  co_await OnStart();
  settingUp_ = false;
  initialized = true;
  // A window opened while it was still setting up stays as it is.
  if (!open) GetObject().SetActive(false);
}

// ---- animations ---------------------------------------------------------------------------------------

engine::TweenRef UIWindow::BuildAnimation(InOutAnimation animation, EaseType ease, float duration,
                                          bool opening) {
  if (!windowFrame) return nullptr;
  glm::vec2 own(0);
  if (auto* group = windowCanvasGroup.Get()) own = group->GetTransform().Size();
  return Tavrin::UI::WindowAnimations::Build(*this, *windowFrame, own, animation,
                                             Tavrin::UI::WindowAnimations::EaseOf(ease), duration, opening,
                                             Tavrin::UI::WindowFrameSpace::Local);
}

void UIWindow::FitFrameToScreen() {
  // A frame that its animations scale keeps its own scale.
  const auto scales = [](InOutAnimation a) {
    return a == InOutAnimation::ScaleFromCenter || a == InOutAnimation::ScaleFromEdges;
  };
  if (!windowFrame || scales(inAnimation) || scales(outAnimation)) return;
  if (windowFrame->GetObject().Get<engine::ShrinkToFit>()) return;
  windowFrame->GetObject().Add<engine::ShrinkToFit>().margin = kFrameMargin;
}

void UIWindow::PutFrameAtRest() {
  if (windowFrame) Tavrin::UI::WindowAnimations::PutAtRest(*windowFrame, Tavrin::UI::WindowFrameSpace::Local);
}

void UIWindow::SetAlpha(float alpha) {
  if (auto* group = windowCanvasGroup.Get()) group->alpha = alpha;
}

void UIWindow::Fade(float to, float duration) {
  if (fade_) fade_->Kill();
  auto* group = windowCanvasGroup.Get();
  if (!group) return;
  engine::Weak<engine::CanvasGroup> target = group;
  fade_ = engine::Tweens::To<float>(
      *this, [target] { return target ? target->alpha : 0.0f; },
      [target](float a) {
        if (target) target->alpha = a;
      },
      to, duration);
}

// ---- opening and closing ---------------------------------------------------------------------------------

void UIWindow::OpenWindow() {
  if (open) {
    engine::Log::Warningf("Window:{} has already been open.", Name());
    return;
  }
  if (outAnimSeq) outAnimSeq->Kill();  // the frame belongs to the opening now
  FitFrameToScreen();
  inAnimSeq = BuildAnimation(inAnimation, inAnimEaseType, inAnimationDuration, true);
  // A window whose set-up never ran is set up here instead of hiding itself a frame later.
  if (!initialized && !GetObject().ActiveInHierarchy()) initialized = true;
  GetObject().SetActive(true);
  allWindowInstances.push_back(this);
  activeWindow = this;
  if (auto* group = windowCanvasGroup.Get()) {
    group->interactable = false;
    group->blocksRaycasts = true;
  }
  GetObject().SetAsLastSibling();
  ReleaseSelectionBehind(GetObject());
  open = true;
  if (fadeEffectForInAnimation) {
    SetAlpha(0);
    Fade(1, inAnimationDuration);
  } else {
    if (fade_) fade_->Kill();
    SetAlpha(1);
  }
  animating = true;
  onWindowOpenAlways();
  if (currentSeq) currentSeq->Kill();
  currentSeq = nullptr;
  if (inAnimationDuration > 0 && inAnimation != InOutAnimation::None) {
    currentSeq = engine::Tweens::Delay(*this, inAnimationDuration, [this] { CompleteOpening(); });
    if (inAnimSeq) inAnimSeq->Play();
    return;
  }
  PutFrameAtRest();
  CompleteOpening();
}

void UIWindow::CompleteOpening() {
  animating = false;
  if (auto* group = windowCanvasGroup.Get()) group->interactable = true;
  OnWindowOpen ran = onWindowOpen;
  ran();
  if (onWindowOpen == ran) onWindowOpen = emptyOpenEvent;
}

void UIWindow::CloseWindow() {
  if (!open) {
    engine::Log::Warningf("Window:{} has already been closed.", Name());
    return;
  }
  if (inAnimSeq) inAnimSeq->Kill();  // the frame belongs to the closing now
  outAnimSeq = BuildAnimation(outAnimation, outAnimEaseType, outAnimationDuration, false);
  if (auto* group = windowCanvasGroup.Get()) {
    group->interactable = false;
    group->blocksRaycasts = true;  // a closing window still swallows clicks
  }
  open = false;
  if (fade_) fade_->Kill();
  SetAlpha(1);
  if (fadeEffectForOutAnimation) Fade(0, outAnimationDuration);
  animating = true;
  if (currentSeq) currentSeq->Kill();
  currentSeq = nullptr;
  if (outAnimationDuration > 0 && outAnimation != InOutAnimation::None) {
    currentSeq = engine::Tweens::Delay(*this, outAnimationDuration, [this] { CompleteClosing(true); });
    if (outAnimSeq) outAnimSeq->Play();
    return;
  }
  PutFrameAtRest();
  CompleteClosing(false);
}

void UIWindow::Unlist() {
  std::erase(allWindowInstances, this);
  if (!allWindowInstances.empty()) activeWindow = allWindowInstances.back();
}

void UIWindow::CompleteClosing(bool animated) {
  animating = false;
  if (auto* group = windowCanvasGroup.Get()) group->blocksRaycasts = false;
  GetObject().SetActive(false);
  SetAlpha(0);
  // After an animated closing the callbacks see the window unlisted; after an immediate one they
  // run while it is still listed.
  if (animated) Unlist();
  onWindowClosedAlways();
  OnWindowClosed ran = onWindowClosed;
  ran();
  if (!animated) Unlist();
  if (onWindowClosed == ran) onWindowClosed = emptyCloseEvent;
}

// ---- the back key ------------------------------------------------------------------------------------

void UIWindow::SetBackPress(BackAction action) {
  onBackPressed = std::move(action);
  dontClear = true;
}

void UIWindow::BackPress() {
  if (onBackPressed) {
    onBackPressed();
    if (!dontClear && onBackPressed) onBackPressed = emptyBackEvent;
  }
  dontClear = false;
}

void UIWindow::Update() {
  if (!engine::Input::KeyReleased(engine::Key::Escape)) return;
  if (!open || activeWindow.Get() != this || animating) return;
  if (WindowGates::InputBlocked() || WindowGates::DialoguePlaying()) return;
  if (backHandledFrame == engine::Time::FrameCount()) return;
  backHandledFrame = engine::Time::FrameCount();
  BackPress();
  if (onBackPressedCloseWindow) CloseWindow();
}

void UIWindow::OnDestroy() { Unlist(); }

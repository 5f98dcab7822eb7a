#include "story/tutorial_trigger.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/windows/ui_window.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <numbers>

using Aerivale::GameSave;

namespace {

// A collider's corners in world space.
std::vector<glm::vec3> WorldCorners(const engine::Collider2D& collider) {
  const auto& transform = collider.GetTransform();
  std::vector<glm::vec3> corners;
  if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
    const glm::vec2 half = box->size / 2.f;
    for (glm::vec2 sign : {glm::vec2{-1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}, glm::vec2{1, -1}})
      corners.push_back(transform.TransformPoint(glm::vec3(box->offset + sign * half, 0)));
  } else if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
    for (glm::vec2 point : polygon->points)
      corners.push_back(transform.TransformPoint(glm::vec3(polygon->offset + point, 0)));
  }
  return corners;
}

bool Overlaps(const engine::Rect& rect, glm::vec2 screen) {
  return rect.x + rect.width > 0 && rect.y + rect.height > 0 && rect.x < screen.x && rect.y < screen.y;
}

}  // namespace

// ---- lifetime ------------------------------------------------------------------------------------

void TutorialTrigger::OnCreate() {
  if (instance_) {
    copy_ = true;
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
  GuidanceLink::current = this;
  forcingControl = ForceControlMode::None;
  if (indicatorFinger) fingerOffset = glm::vec3(indicatorFinger->GetTransform().AnchoredPosition(), 0);
  ShowIndicators(false);
}

void TutorialTrigger::OnDestroy() {
  if (copy_) return;
  if (GuidanceLink::current == this) GuidanceLink::current = nullptr;
  instance_ = {};
}

// ---- the entry points ----------------------------------------------------------------------------

bool TutorialTrigger::Trigger() {
  if (stepRunning_) return false;
  auto* manager = GlobalManager::Instance();
  const auto save = GameSave::currentSave;
  if (!manager || !save) return false;
  if (EndingTrigger()) return true;
  // The lite edition's end prompt is all that is left to a lite player past 250 memories.
  if (manager->liteVersion && save->TotalMemoryCount() >= 250)
    return MainUI::Instance() ? TriggerByMemoryCount() : false;
  // Outside the island the tree scene's lessons are the only ones.
  if (!MainUI::Instance()) return TreeChain();
  PreTrigger();
  if (HomeChain()) return true;
  return TriggerByDispelUnlock() || TriggerByMemoryCount();
}

// ---- the building blocks of a lesson -------------------------------------------------------------

void TutorialTrigger::StartStep(std::string name, engine::Routine body, bool thenTrigger) {
  engine::Log::Infof("Guidance: {}", name);
  step_ = StartRoutine(RunStep(std::move(name), std::move(body), thenTrigger));
}

engine::Routine TutorialTrigger::RunStep(std::string name, engine::Routine body, bool thenTrigger) {
  stepRunning_ = true;
  stepName_ = name;
  bool lost = false;
  try {
    co_await std::move(body);
  } catch (const StepEnded&) {
    lost = true;
  }
  if (lost) {
    engine::Log::Warningf("Guidance: the lesson \"{}\" lost its target and ends with input free", name);
    UnleashControl();
    if (auto* manager = GlobalManager::Instance()) manager->UnblockInput();
    if (auto* hub = MainUI::Instance()) hub->backDisabled = false;
  }
  stepRunning_ = false;
  stepName_.clear();
  if (storyTold_) {
    storyTold_ = false;
    if (auto* hub = MainUI::Instance()) hub->SetRandomDialogs();
  }
  if (thenTrigger && !lost) Trigger();
}

engine::Routine TutorialTrigger::Say(std::string id) {
  auto* player = DialogControl::Instance();
  if (!player) co_return;
  if (!DialogData::dialogList.contains(id) && !DialogData::tutorialDialogs.contains(id)) {
    engine::Log::Errorf("Guidance: the dialogue {} is missing", id);
    co_return;
  }
  player->StartDialog(id);
  co_await UntilDialogueEnds();
}

engine::Routine TutorialTrigger::UntilDialogueEnds() {
  auto* player = DialogControl::Instance();
  if (!player) co_return;
  auto done = std::make_shared<bool>(false);
  player->onAllDialogFinished = [done] { *done = true; };
  engine::Weak<DialogControl> weak(player);
  // Another chain that replaced this one takes its end action; its end is ours too.
  auto idle = std::make_shared<double>(0);
  co_await engine::Until([weak, done, idle] {
    if (*done || !weak) return true;
    *idle = weak->playing ? 0 : *idle + engine::Time::UnscaledDeltaTime();
    return *idle > 1.5;
  });
}

engine::Routine TutorialTrigger::TapOn(engine::Weak<engine::Collider2D> target) {
  if (!target || !target->GetObject().ActiveInHierarchy()) throw StepEnded{};
  auto tapped = std::make_shared<bool>(false);
  ForceControl(*target, [tapped] { *tapped = true; });
  co_await engine::Until([this, tapped] { return *tapped || forcingControl == ForceControlMode::None; });
  if (!*tapped) throw StepEnded{};
  UnleashControl();
}

engine::Routine TutorialTrigger::TapOn(engine::Weak<engine::Button> target, glm::vec2 scaleFactor) {
  co_await TapOn(engine::Weak<engine::Object>(target ? &target->GetObject() : nullptr), scaleFactor);
}

engine::Routine TutorialTrigger::TapOn(engine::Weak<engine::Object> target, glm::vec2 scaleFactor) {
  // A control still coming onto the screen is given a moment.
  auto waited = std::make_shared<double>(0);
  co_await engine::Until([target, waited] {
    *waited += engine::Time::UnscaledDeltaTime();
    return !target || target->ActiveInHierarchy() || *waited > kTargetPatience;
  });
  if (!target || !target->ActiveInHierarchy()) throw StepEnded{};
  auto tapped = std::make_shared<bool>(false);
  ForceUIControl(*target, [tapped] { *tapped = true; }, scaleFactor);
  co_await engine::Until([this, tapped] { return *tapped || forcingControl == ForceControlMode::None; });
  if (!*tapped) throw StepEnded{};
  UnleashControl();
}

engine::Routine TutorialTrigger::Camera(float size, float sizeSeconds, glm::vec2 position,
                                        float positionSeconds) {
  auto* manager = GlobalManager::Instance();
  if (!manager || !engine::Camera::Main()) co_return;
  auto sized = std::make_shared<bool>(false), moved = std::make_shared<bool>(false);
  manager->LerpCameraSize(size, sizeSeconds, [sized] { *sized = true; });
  manager->LerpCameraPosition(glm::vec3(position, kCameraZ), positionSeconds, [moved] { *moved = true; });
  const double until = engine::Time::Now() + std::max(sizeSeconds, positionSeconds) + 1;
  co_await engine::Until([sized, moved, until] { return (*sized && *moved) || engine::Time::Now() > until; });
}

engine::Routine TutorialTrigger::CameraOnto(const engine::Transform& target) {
  auto* zoom = ZoomControl::Instance();
  auto* camera = engine::Camera::Main();
  if (!zoom || !camera) co_return;
  const glm::vec3 at = target.Position();
  const glm::vec3 clamped =
      zoom->ClampCameraPosition(glm::vec3(at.x, at.y, kCameraZ), zoom->minCameraSize, camera->Aspect());
  co_await Camera(zoom->minCameraSize, 1, glm::vec2(clamped), 1);
}

engine::Routine TutorialTrigger::UntilOpen(engine::Weak<UIWindow> window) {
  const double until = engine::Time::Now() + kWindowPatience;
  co_await engine::Until([window, until] {
    return !window || (window->open && !window->animating) || engine::Time::Now() > until;
  });
  if (!window || !window->open) throw StepEnded{};
}

engine::Routine TutorialTrigger::UntilClosed(engine::Weak<UIWindow> window) {
  if (window && window->open) window->CloseWindow();
  const double until = engine::Time::Now() + kWindowPatience;
  co_await engine::Until([window, until] {
    return !window || (!window->open && !window->GetObject().ActiveSelf()) || engine::Time::Now() > until;
  });
}

engine::Routine TutorialTrigger::Fade(bool toColour, engine::Color colour, float seconds) {
  auto* manager = GlobalManager::Instance();
  if (!manager) co_return;
  auto done = std::make_shared<bool>(false);
  // A fade already running answers no one: the lesson goes on when it would have ended.
  const double until = engine::Time::Now() + seconds + 1;
  if (toColour)
    manager->ScreenFadeInColor(colour, seconds, [done] { *done = true; }, false);
  else
    manager->ScreenFadeOutColor(colour, seconds, [done] { *done = true; }, false);
  co_await engine::Until([done, until] { return *done || engine::Time::Now() > until; });
}

void TutorialTrigger::ClearTheTree() {
  auto* hub = MainUI::Instance();
  if (auto* bar = hub ? hub->memorySeedProgressUI.Get() : nullptr) bar->SetActive(false);
}

// ---- forced taps ---------------------------------------------------------------------------------

void TutorialTrigger::ForceControl(engine::Collider2D& target, engine::Action invokeAction) {
  if (auto* manager = GlobalManager::Instance()) manager->BlockInput();
  forceWorldspaceTarget = &target;
  forceUITarget = {};
  forceScaleFactor = {1, 1};
  forceInvokeAction = std::move(invokeAction);
  forcingControl = ForceControlMode::Worldspace;
  lostFor_ = 0;
  broughtIntoView_ = false;
  fingerClip_.clear();
}

void TutorialTrigger::ForceUIControl(engine::Object& target, engine::Action invokeAction,
                                     glm::vec2 scaleFactor) {
  if (auto* manager = GlobalManager::Instance()) manager->BlockInput();
  forceUITarget = &target;
  forceWorldspaceTarget = {};
  forceScaleFactor = scaleFactor;
  forceInvokeAction = std::move(invokeAction);
  forcingControl = ForceControlMode::UI;
  lostFor_ = 0;
  broughtIntoView_ = false;
  fingerClip_.clear();
}

void TutorialTrigger::UnleashControl() {
  if (auto* manager = GlobalManager::Instance()) manager->UnblockInput();
  forcingControl = ForceControlMode::None;
  ShowIndicators(false);
}

std::optional<engine::Rect> TutorialTrigger::TargetScreenRect() const {
  if (forcingControl == ForceControlMode::UI) {
    auto* target = forceUITarget.Get();
    if (!target || !target->ActiveInHierarchy()) return std::nullopt;
    auto* canvas = engine::Canvas::Of(*target);
    if (!canvas) return std::nullopt;
    return canvas->ScreenRect(target->transform);
  }
  auto* target = forceWorldspaceTarget.Get();
  auto* camera = engine::Camera::Main();
  if (!target || !camera || !target->Enabled() || !target->GetObject().ActiveInHierarchy())
    return std::nullopt;
  const auto corners = WorldCorners(*target);
  if (corners.empty()) return std::nullopt;
  glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const auto& corner : corners) {
    const glm::vec2 screen(camera->WorldToScreen(corner));
    low = glm::min(low, screen);
    high = glm::max(high, screen);
  }
  return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

void TutorialTrigger::Update() {
  ShowIndicators(forcingControl != ForceControlMode::None);
  if (forcingControl == ForceControlMode::None) return;
  const auto rect = TargetScreenRect();
  const glm::vec2 screen = engine::Input::ScreenSize();
  if (!rect || !Overlaps(*rect, screen) || !rect->Contains(rect->Center()) ||
      !engine::Rect{0, 0, screen.x, screen.y}.Contains(rect->Center())) {
    ShowIndicators(false);
    TargetLost();
    return;
  }
  lostFor_ = 0;
  PlaceIndicators(*rect);
  const auto& touches = engine::Input::Touches();
  if (touches.empty() || touches.front().phase != engine::TouchPhase::Began) return;
  if (!rect->Contains(touches.front().position)) return;
  // The action stays set: it either ends the forced tap or sets the next one.
  if (auto action = forceInvokeAction) action();
}

// Veyla shows her bubble again whenever she turns to something new; while a story is told it is
// put away after every such turn, before the frame is drawn.
void TutorialTrigger::LateUpdate() {
  if (!storyTold_) return;
  if (auto* veyla = VEYLAAIController::Instance(); veyla && veyla->randomDialogBubble)
    veyla->randomDialogBubble->SetActive(false);
  if (auto* crystal = PortalCrystalController::Instance(); crystal && crystal->randomDialogBubble)
    crystal->randomDialogBubble->SetActive(false);
}

void TutorialTrigger::TargetLost() {
  if (forcingControl == ForceControlMode::Worldspace && !broughtIntoView_) {
    broughtIntoView_ = true;
    auto* zoom = ZoomControl::Instance();
    auto* camera = engine::Camera::Main();
    auto* manager = GlobalManager::Instance();
    if (zoom && camera && manager && forceWorldspaceTarget) {
      const glm::vec3 at = forceWorldspaceTarget->GetTransform().Position();
      manager->LerpCameraPosition(zoom->ClampCameraPosition(glm::vec3(at.x, at.y, kCameraZ),
                                                            camera->orthographicSize, camera->Aspect()),
                                  0.8f, nullptr);
    }
  }
  lostFor_ += engine::Time::UnscaledDeltaTime();
  if (lostFor_ <= kTargetPatience) return;
  engine::Log::Warningf("Guidance: the target of \"{}\" is missing, hidden or off the screen", stepName_);
  UnleashControl();
}

void TutorialTrigger::ShowIndicators(bool shown) {
  if (auto* circle = indicatorCircle.Get()) {
    if (auto* parent = circle->GetTransform().Parent()) parent->GetObject().SetActive(shown);
  }
  if (auto* finger = indicatorFinger.Get()) finger->GetObject().SetActive(shown);
}

void TutorialTrigger::PlaceIndicators(const engine::Rect& target) {
  auto* circle = indicatorCircle.Get();
  auto* finger = indicatorFinger.Get();
  if (!circle || !finger) return;
  auto* parent = circle->GetTransform().Parent();
  auto* canvas = engine::Canvas::Of(circle->GetObject());
  if (!parent || !canvas || !parent->Parent()) return;
  const auto& space = *parent->Parent();
  glm::vec2 centre, corner;
  if (!canvas->ScreenToLocal(space, target.Center(), centre) ||
      !canvas->ScreenToLocal(space, target.Min(), corner))
    return;
  // The ring is round about a square target and long like a pill about a wide or tall one: its
  // ends are half circles whose inner edge passes just outside the target's corners, so a pill
  // button is framed as closely as a square one and the ring keeps to the window that holds it.
  const glm::vec2 half = glm::abs(centre - corner);
  const float shortHalf = std::min(half.x, half.y);
  const float end = std::max(shortHalf * std::numbers::sqrt2_v<float> * circleMargin, 1.0f);
  const glm::vec2 extent = half - shortHalf + end;  // half the ring's size
  // The holder keeps the ring's round size; the picture, sliced at its middle, stretches to a pill.
  const glm::vec2 round = parent->Size();
  const float s = round.y > 0 ? 2 * end / round.y : 1;
  circle->GetTransform().SetSizeDelta(round * (extent / end - 1.0f));
  parent->SetAnchoredPosition(centre);
  parent->SetLocalScale(glm::vec3(forceScaleFactor.x * s, forceScaleFactor.y * s, 1));
  // The finger stands below a target in the upper half of the screen and points up at it, and
  // above one in the lower half, pointing down; where that side would cover a text of the
  // target's window (its title, the time or question over its button), it takes the other.
  const bool upper = target.Center().y >= engine::Input::ScreenSize().y / 2;
  const glm::vec2 reach = glm::vec2(fingerOffset) + glm::vec2(0, -extent.y * forceScaleFactor.y);
  auto& hand = finger->GetTransform();
  const engine::Rect room = space.LocalRect();
  // The hand is drawn beyond its box on the side away from its tip: a whole box is kept clear.
  const glm::vec2 inset = hand.Size() + glm::vec2(fingerMargin);
  // A ring wider than the room beside it (the whole tree at a close-up) would push the finger off
  // the screen: it stays inside, over the edge of the ring, still pointing at the target.
  const auto place = [&](bool below) {
    const glm::vec2 at = below ? centre + reach : centre - reach;
    if (room.width > 2 * inset.x && room.height > 2 * inset.y)
      return glm::clamp(at, room.Min() + inset, room.Max() - inset);
    return at;
  };
  bool below = upper;
  glm::vec2 at = place(below);
  const std::vector<engine::Rect> texts = TextsNearTarget(*canvas, space);
  const auto covers = [&](glm::vec2 point, bool pointingUp) {
    const glm::vec2 low = pointingUp ? fingerDrawnMin : glm::vec2(fingerDrawnMin.x, -fingerDrawnMax.y);
    const glm::vec2 high = pointingUp ? fingerDrawnMax : glm::vec2(fingerDrawnMax.x, -fingerDrawnMin.y);
    const engine::Rect drawn{point.x + low.x, point.y + low.y, high.x - low.x, high.y - low.y};
    return std::any_of(texts.begin(), texts.end(), [&](const engine::Rect& text) {
      return text.x < drawn.x + drawn.width && drawn.x < text.x + text.width &&
             text.y < drawn.y + drawn.height && drawn.y < text.y + text.height;
    });
  };
  if (covers(at, below) && !covers(place(!below), !below)) {
    below = !below;
    at = place(below);
  }
  hand.SetAnchoredPosition(at);
  const char* clip = below ? "PointUp" : "PointDown";
  if (fingerClip_ != clip) {
    fingerClip_ = clip;
    if (auto* state = finger->State()) state->SetAnimation(0, clip, true);
  }
}

namespace {

// The rectangles of the texts shown under `object`, on the screen; `skip`'s own are left out.
void ShownTexts(const engine::Object& object, const engine::Object* skip, engine::Canvas& canvas,
                std::vector<engine::Rect>& out) {
  if (!object.ActiveSelf() || &object == skip) return;
  if (auto* text = object.Get<engine::Text>(); text && text->Enabled() && !text->text.empty())
    out.push_back(canvas.ScreenRect(object.transform));
  for (const auto& child : object.Children()) ShownTexts(*child, skip, canvas, out);
}

}  // namespace

std::vector<engine::Rect> TutorialTrigger::TextsNearTarget(const engine::Canvas& guide,
                                                           const engine::Transform& space) const {
  std::vector<engine::Rect> local;
  auto* target = forcingControl == ForceControlMode::UI ? forceUITarget.Get() : nullptr;
  auto* canvas = target ? engine::Canvas::Of(*target) : nullptr;
  if (!canvas) return local;
  // The target's window: the nearest ancestor that is one, or else its whole canvas.
  const engine::Object* holder = target;
  while (holder->Parent() && !holder->Get<UIWindow>()) holder = holder->Parent();
  std::vector<engine::Rect> screen;
  ShownTexts(*holder, target, *canvas, screen);
  for (const engine::Rect& r : screen) {
    glm::vec2 low, high;
    if (!guide.ScreenToLocal(space, r.Min(), low) || !guide.ScreenToLocal(space, r.Max(), high)) continue;
    const glm::vec2 a = glm::min(low, high), b = glm::max(low, high);
    local.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
  }
  return local;
}

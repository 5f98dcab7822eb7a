/*
 * Pans, zooms and steers the main camera from touches and from a followed object. Update first
 * moves towards the followed object, then, if nothing blocks input, hands the touches to
 * HandleTouches, which changes size and position without regard to the limits; LateUpdate brings
 * both back inside them. A drag spans many frames, so its progress lives in fields: everDown says
 * whether the finger may pan, lastMousePos where it was, and everDoubleFinger that a pinch has
 * taken the touch over.
 */
#include "home/zoom_control.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/event_system.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

#include <algorithm>
#include <cmath>

using engine::TouchPhase;

namespace {

bool Begun(const engine::Touch& touch) { return touch.phase == TouchPhase::Began; }
bool Moving(const engine::Touch& touch) { return touch.phase == TouchPhase::Moved; }

// The collider's box in world units.
Bounds3 WorldBox(const engine::BoxCollider2D& box) {
  const auto& transform = box.GetTransform();
  const glm::vec2 half = box.size * 0.5f;
  // The box starts inside out, so the first corner replaces both ends. All four corners go through
  // the transform because a rotated box can have its extremes at any of them.
  Bounds3 bounds{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f}) {
      const glm::vec3 corner = transform.TransformPoint(glm::vec3(box.offset + glm::vec2(sx, sy) * half, 0));
      bounds.min = glm::min(bounds.min, corner);
      bounds.max = glm::max(bounds.max, corner);
    }
  return bounds;
}

}  // namespace

void ZoomControl::OnCreate() {
  // A second control destroys its own object and leaves the first one registered. OnDestroy
  // compares before it resets for the same reason: a duplicate that goes away must not clear the
  // registration of the one in use.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void ZoomControl::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void ZoomControl::Start() {
  paused = false;
  lastMousePos = downPos = glm::vec3(0);
  everMoved = everDown = everDoubleFinger = false;
  ResetCamera();
  lastTwoFingerDistance = 0;
  // The threshold is meant in density-independent units.
  if (auto* events = engine::EventSystem::Current()) {
    const int threshold = events->pixelDragThreshold;
    // A threshold of 10 pixels becomes 20 at 320 dpi. At 96 dpi the formula gives 6, and the
    // maximum keeps the 10.
    events->pixelDragThreshold =
        std::max(threshold, static_cast<int>(engine::Input::Dpi() * static_cast<float>(threshold) / 160.0f));
  }
}

void ZoomControl::ResetCamera() {
  if (auto* camera = engine::Camera::Main()) {
    camera->orthographicSize = initialCameraSize;
    camera->GetTransform().SetPosition(initialCameraPosition);
  }
}

void ZoomControl::LerpResetCamera() {
  auto* manager = GlobalManager::Instance();
  if (!manager) return;
  manager->LerpCameraPosition(initialCameraPosition, 0.5f, nullptr);
  manager->LerpCameraSize(initialCameraSize, 0.5f, nullptr);
}

glm::vec3 ZoomControl::ClampCameraPosition(glm::vec3 position, float orthoSize, float aspect) const {
  const glm::vec2 half(orthoSize * aspect, orthoSize);
  auto clamp = [](float value, float lo, float hi) {
    // With bounds from -20 to 20 and a half view of 15, x may run from -5 to 5. With a half view
    // of 25 the limits cross (5 and -5) and the result is their middle, 0; std::clamp must not be
    // called with crossed limits.
    return lo <= hi ? std::clamp(value, lo, hi) : (lo + hi) / 2;
  };
  return {clamp(position.x, maxCameraBounds.min.x + half.x, maxCameraBounds.max.x - half.x),
          clamp(position.y, maxCameraBounds.min.y + half.y, maxCameraBounds.max.y - half.y), kCameraZ};
}

void ZoomControl::Focus(engine::Transform& target) { traceTarget = &target.GetObject(); }

void ZoomControl::Unfocus() { traceTarget.Reset(); }

std::optional<Bounds3> ZoomControl::DandelionArea() const {
  auto* hub = MainUI::Instance();
  auto* field = hub ? hub->dandelionController.Get() : nullptr;
  auto save = Aerivale::GameSave::currentSave;
  if (!field || !save || !field->AnyDandelionAvailable()) return std::nullopt;
  Bounds3 area{glm::vec3(0), glm::vec3(0)};
  bool any = false;
  // Index i means the same plant in both lists, so the loop ends with the shorter one.
  for (size_t i = 0; i < field->harvesters.size() && i < save->currentDandelions.size(); ++i) {
    auto* plant = field->harvesters[i].Get();
    if (!plant || !plant->dandelionHitBox || !save->currentDandelions[i].Harvestable()) continue;
    const Bounds3 box = WorldBox(*plant->dandelionHitBox);
    // The first box is taken as it is. Merged with the zero box that area starts as, it would
    // stretch the area to the world's origin.
    area = any ? Bounds3{glm::min(area.min, box.min), glm::max(area.max, box.max)} : box;
    any = true;
  }
  return area;
}

void ZoomControl::Update() {
  auto* manager = GlobalManager::Instance();
  if (!manager || !manager->sceneInitialized) return;
  auto* camera = engine::Camera::Main();
  if (!camera) return;

  // Each update covers a quarter of the distance left: 8 units become 6, then 4.5. This comes
  // before the input check, so the camera goes on following while a dialogue or a window holds
  // back the touches.
  if (auto* target = traceTarget.Get()) {
    glm::vec3 at = camera->GetTransform().Position();
    const glm::vec3 to = target->transform.Position();
    at.x += (to.x - at.x) * 0.25f;
    at.y += (to.y - at.y) * 0.25f;
    const glm::vec3 clamped = ClampCameraPosition(at, camera->orthographicSize, camera->Aspect());
    camera->GetTransform().SetPosition(glm::vec3(clamped.x, clamped.y, at.z));
  }

  const bool free = !paused && UIWindow::allWindowInstances.empty() && !WindowGates::DialoguePlaying() &&
                    !manager->blockInput && !WindowGates::InputBlocked();
  if (!free) {
    // A finger that stays down through the blocked time may not pan afterwards; it takes a new
    // touch to set everDown again.
    everDown = false;
    return;
  }
  HandleTouches(*camera);
}

void ZoomControl::HandleTouches(engine::Camera& camera) {
  auto* events = eventCamera.Get();
  if (!events) return;
  const auto& touches = engine::Input::Touches();
  // Touches are measured with the camera that stays still. Measured with the main one, each pan
  // would shift the world point under a resting finger and so feed back into the next step.
  auto eventWorld = [events](const engine::Touch& touch) {
    return events->ScreenToWorld(glm::vec3(touch.position, 0));
  };

  if (touches.size() == 2) {
    const engine::Touch &a = touches[0], &b = touches[1];
    // When either finger lands, the distance is taken afresh, so the zoom starts from the present
    // size and not from the spread of an earlier pinch.
    if (Begun(a) || Begun(b)) lastTwoFingerDistance = glm::distance(eventWorld(a), eventWorld(b));
    if (Moving(a) || Moving(b)) {
      // The size changes by the difference in world units: fingers going from 3 to 4 apart turn a
      // size of 8 into 7.
      const float distance = glm::distance(eventWorld(a), eventWorld(b));
      // Fingers moving apart close in.
      camera.orthographicSize -= distance - lastTwoFingerDistance;
      lastTwoFingerDistance = distance;
    }
    everDoubleFinger = true;
    return;
  }
  // After a pinch, the finger that stays down is ignored until no touch is left. Its lastMousePos
  // dates from before the pinch, and panning from there would make the view jump.
  if (touches.size() != 1 || everDoubleFinger) {
    if (touches.empty()) everDoubleFinger = false;
    return;
  }

  const engine::Touch& touch = touches.front();
  const std::optional<Bounds3> area = DandelionArea();
  // The plants are tested against the main camera's view, since that is where the player sees
  // them. The test runs again on each move, so a drag stops panning while the finger is over the
  // area.
  auto mayPan = [&] {
    const glm::vec2 world(camera.ScreenToWorld(glm::vec3(touch.position, 0)));
    return !area || !area->ContainsXY(world);
  };
  switch (touch.phase) {
    case TouchPhase::Began: {
      lastMousePos = eventWorld(touch);
      downPos = glm::vec3(touch.position, 0);
      // A touch that ended while the camera was not free to see it leaves nothing behind.
      everMoved = false;
      // A drag that begins on a widget (a panel over the island, a button) moves no camera.
      auto* system = engine::EventSystem::Current();
      everDown = mayPan() && !(system && system->PointerBlocked(touch.id));
      break;
    }
    case TouchPhase::Moved:
      if (!everDown) break;
      {
        const glm::vec3 world = eventWorld(touch);
        auto* system = engine::EventSystem::Current();
        const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 0.0f;
        if (mayPan() && glm::distance(glm::vec2(downPos), touch.position) > threshold) {
          // The minus sign makes the island go along with the finger. The step shrinks with the
          // view: at size 5.0625, half the largest, a finger movement of 2 units moves the camera
          // by 1.
          const glm::vec3 step = -(world - lastMousePos) * (camera.orthographicSize / maxCameraSize);
          glm::vec3 at = camera.GetTransform().Position();
          camera.GetTransform().SetPosition(glm::vec3(at.x + step.x, at.y + step.y, at.z));
          everMoved = true;
        }
        // Kept up to date below the threshold too, so that the pan begins from the finger's
        // present place and does not catch up the first pixels in one leap.
        lastMousePos = world;
      }
      break;
    // A touch cancelled mid-drag (the window lost its focus) ends as a lifted one does, or the
    // next tap would be taken for the end of a drag.
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      everMoved = false;
      everDown = false;
      break;
    case TouchPhase::Stationary: break;
  }
}

void ZoomControl::LateUpdate() {
  auto* camera = engine::Camera::Main();
  if (!camera) return;
  // The size has to be limited first, because the room left for the position depends on it.
  camera->orthographicSize = std::clamp(camera->orthographicSize, minCameraSize, maxCameraSize);
  camera->GetTransform().SetPosition(
      ClampCameraPosition(camera->GetTransform().Position(), camera->orthographicSize, camera->Aspect()));
}

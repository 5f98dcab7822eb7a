/*
 * Turns the device's acceleration into small offsets of scene objects around their rest positions.
 * Each frame Step subtracts the calibrated offset, filters and limits the result, and hands it to
 * Move, which places every view from its stored rest, so errors do not build up. The two controls
 * differ in their views, depth rule and vertical flip. Their SetUp routines wait, calibrate, and
 * apply the player's setting last.
 */
#include "home/accelerometer_control.h"

#include "app/shell/global_manager.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "platform/settings/settings_store.h"

#include <algorithm>

using Orientation = GlobalManager::ScreenOrientation;

namespace {

// A rectangle's rest mixes spaces: x and y are anchored, z is local. Place writes the same mix
// back, so the two must change together.
glm::vec3 RestOf(const engine::Object& object) {
  const auto& transform = object.transform;
  return transform.IsRect() ? glm::vec3(transform.AnchoredPosition(), transform.LocalPosition().z)
                            : transform.LocalPosition();
}

void Place(engine::Object& object, glm::vec3 position) {
  auto& transform = object.transform;
  if (transform.IsRect()) {
    transform.SetAnchoredPosition(glm::vec2(position));
    glm::vec3 local = transform.LocalPosition();
    transform.SetLocalPosition(glm::vec3(local.x, local.y, position.z));
  } else {
    transform.SetLocalPosition(position);
  }
}

}  // namespace

// A null target gets a zero rest position and is later skipped by Move.
AccelerometerBase::AccelControlView::AccelControlView(engine::Object* target, glm::vec3 minTiltDistance,
                                                      glm::vec3 maxTiltDistance, bool inverse)
    : target(target),
      originalLocalPosition(target ? RestOf(*target) : glm::vec3(0)),
      minTiltDistance(minTiltDistance),
      maxTiltDistance(maxTiltDistance),
      inverse(inverse) {}

void AccelerometerBase::Calibrate() {
  offsetValue = engine::Input::Acceleration();
  lowPassValue = lastAcceleration = currentRotation = glm::vec3(0);
}

void AccelerometerBase::ApplySetting() {
  // A missing setting counts as "ON". Otherwise this clears any pause already in force.
  if (platform::SettingsStore::Instance().GetString(kSettingsKey, "ON") == "OFF") {
    PauseControl();
    disabled = true;
  } else {
    ResumeControl();
    disabled = false;
  }
}

void AccelerometerBase::PauseControl() {
  // Both values are cleared together because Step adds only the change since lastAcceleration.
  // Clearing just one would leave a lasting offset after resuming. The filter value survives, so
  // the first step after resuming returns to the filtered tilt at once.
  currentRotation = lastAcceleration = glm::vec3(0);
  Move(glm::vec3(0));
  paused = true;
}

void AccelerometerBase::Step(bool waitForReady) {
  if (disabled) return;
  // Orientation is checked before the pause, so a turn seen here recalibrates even a paused
  // control, but not a disabled one.
  if (auto* manager = GlobalManager::Instance()) {
    const Orientation now = GlobalManager::CurrentOrientation();
    if (now != manager->orientation) {
      manager->orientation = now;
      Calibrate();
    }
  }
  if (paused || (waitForReady && !ready)) return;
  const float factor = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
  // Each step covers a fixed share of the remaining gap. With factor 1/60 and a steady reading of
  // 0.6, the value goes 0, 0.01, then about 0.0198. A factor of 0 freezes it.
  lowPassValue += (engine::Input::Acceleration() - offsetValue - lowPassValue) * factor;
  // The multiplier must be above zero. Move multiplies by it again, so the limit cancels out: with
  // multiplier 2 the tilt stops at 0.5, and 0.5 * 2 gives exactly the view's full distance.
  const float reach = 1 / multiplier;
  lowPassValue = glm::clamp(lowPassValue, glm::vec3(-reach), glm::vec3(reach));
  currentRotation += lowPassValue - lastAcceleration;
  lastAcceleration = lowPassValue;
  Move(currentRotation);
}

void AccelerometerBase::Move(glm::vec3 tilt) {
  if (FlipVertical()) tilt.y = -tilt.y;
  for (const auto& view : accelControlViews) {
    auto* target = view.target.Get();
    if (!target) continue;
    // A layer marked inverse moves against the others, so that it seems to stand in front.
    const glm::vec3 d = view.inverse ? -tilt : tilt;
    const glm::vec3& rest = view.originalLocalPosition;
    glm::vec3 position = rest;
    for (int axis = 0; axis < 3; ++axis) {
      // The sign is tested after inversion, so an inverse view uses its min distance for a
      // positive tilt. At tilt x 0.5 and multiplier 1, the background moves 0.5 * 0.4 = 0.2 and
      // the tree -0.5 * 1 = -0.5.
      const float distance = d[axis] > 0 ? view.maxTiltDistance[axis] : view.minTiltDistance[axis];
      position[axis] = rest[axis] + d[axis] * distance * multiplier;
    }
    position.x = std::clamp(position.x, rest.x - view.minTiltDistance.x, rest.x + view.maxTiltDistance.x);
    position.y = std::clamp(position.y, rest.y - view.minTiltDistance.y, rest.y + view.maxTiltDistance.y);
    ClampDepth(position, view);
    Place(*target, position);
  }
}

// ---- the island's layers -------------------------------------------------------------------------

void AccelerometerControl::OnCreate() {
  // The first instance wins; a later one destroys its whole object. OnDestroy clears the pointer
  // only for its holder, so a duplicate's end leaves the first registered.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void AccelerometerControl::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void AccelerometerControl::Start() { StartRoutine(SetUp()); }

engine::Routine AccelerometerControl::SetUp() {
  // The views are made before the wait, so their rest is the layout at start. Until ready is set,
  // Step(true) moves nothing.
  accelControlViews = {
      {bgTransform.Get(), {0.4f, 1.5f, 0}, {0.4f, 0.6f, 0}, false},
      {frontTransform.Get(), {3, 2, 0}, {3, 1.5f, 0}, false},
      {treeTransform.Get(), {1, 1.75f, 0}, {1, 0.65f, 0}, true},
  };
  ready = false;
  co_await engine::Seconds(kCalibrationDelay);
  lowPassFilterFactor = 1.0f / 60;
  Calibrate();
  paused = false;
  ready = true;
  ApplySetting();
}

bool AccelerometerControl::FlipVertical() const {
  auto* manager = GlobalManager::Instance();
  // The two conditions do not cancel: with both true the vertical term is still negated once.
  return upSideDown || (manager && manager->orientation == Orientation::LandscapeRight);
}

void AccelerometerControl::ClampDepth(glm::vec3& position, const AccelControlView& view) const {
  position.z = view.originalLocalPosition.z;
}

// ---- interface rectangles ------------------------------------------------------------------------

void AccelerometerUIControl::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void AccelerometerUIControl::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void AccelerometerUIControl::Start() { StartRoutine(SetUp()); }

engine::Routine AccelerometerUIControl::SetUp() {
  // Update calls Step(false), which ignores ready, so the pause is what holds this control still
  // during the delay. The views are built only afterwards, taking their rest positions then.
  paused = true;
  co_await engine::Seconds(kCalibrationDelay);
  lowPassFilterFactor = 1.0f / 60;
  Calibrate();
  accelControlViews.clear();
  for (const auto& rect : movableBG)
    accelControlViews.emplace_back(rect.Get(), glm::vec3(125, 125, 0), glm::vec3(125, 125, 0));
  for (const auto& rect : movableContent)
    accelControlViews.emplace_back(rect.Get(), glm::vec3(75, 75, 0), glm::vec3(75, 75, 0));
  paused = false;
  ready = true;
  ApplySetting();
}

void AccelerometerUIControl::ClampDepth(glm::vec3& position, const AccelControlView& view) const {
  const glm::vec3& rest = view.originalLocalPosition;
  // Both lists are built with z distances of 0, so this range shrinks to the rest depth for them.
  position.z = std::clamp(position.z, rest.z - view.minTiltDistance.z, rest.z + view.maxTiltDistance.z);
}

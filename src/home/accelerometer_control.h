// Tilting the device moves the home island's layers a little against each other: the background,
// the front layer and the tree (`AccelerometerControl`), and interface rectangles the same way
// (`AccelerometerUIControl`). Both calibrate on the device's resting position 2 s after they
// start and after every change of screen orientation, smooth the tilt with a low-pass filter,
// and can be switched off by the player (settings key "ACCEC") or paused by the tutorial. On a
// desktop the arrow keys stand for tilting.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Object;
}

// What both controls share: the filter, the calibration and the views they move.
class AccelerometerBase : public engine::Component {
 public:
  // One moving layer or rectangle.
  struct AccelControlView {
    engine::Weak<engine::Object> target;
    glm::vec3 originalLocalPosition{0};  // the rest position, taken when the view is made
    glm::vec3 minTiltDistance{0};        // reach per unit of tilt towards negative values, and its bound
    glm::vec3 maxTiltDistance{0};        // the same towards positive values
    bool inverse = false;                // moves against the tilt

    AccelControlView() = default;
    AccelControlView(engine::Object* target, glm::vec3 minTiltDistance, glm::vec3 maxTiltDistance,
                     bool inverse = false);
  };

  static constexpr const char* kSettingsKey = "ACCEC";
  static constexpr float kCalibrationDelay = 2;

  float multiplier = 1;  // the tilt is clamped to ±1 / multiplier and displacements scaled by it
  float lowPassFilterFactor = 0;
  glm::vec3 offsetValue{0};  // the acceleration at rest
  glm::vec3 lowPassValue{0};
  glm::vec3 lastAcceleration{0};
  glm::vec3 currentRotation{0};
  std::vector<AccelControlView> accelControlViews;
  bool paused = false;
  bool ready = false;
  bool disabled = false;  // the player's setting

  // Back to rest, and no movement until resumed.
  void PauseControl();
  void ResumeControl() { paused = false; }

 protected:
  // Takes the current acceleration as rest and clears the filter.
  void Calibrate();
  // After calibration: the player's setting pauses or resumes.
  void ApplySetting();
  // The frame's work; `flipVertical` tells whether the vertical term is negated.
  void Step(bool waitForReady);
  virtual bool FlipVertical() const { return false; }
  // Places every view at the tilt given, clamped to its reach.
  void Move(glm::vec3 tilt);
  virtual void ClampDepth(glm::vec3& position, const AccelControlView& view) const = 0;
};

class AccelerometerControl final : public AccelerometerBase {
 public:
  static AccelerometerControl* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  bool upSideDown = false;  // reverses the vertical direction
  engine::Weak<engine::Object> bgTransform, frontTransform, treeTransform;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override { Step(true); }
  bool FlipVertical() const override;
  void ClampDepth(glm::vec3& position, const AccelControlView& view) const override;

 private:
  engine::Routine SetUp();
  static inline engine::Weak<AccelerometerControl> instance_;
};

class AccelerometerUIControl final : public AccelerometerBase {
 public:
  static AccelerometerUIControl* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  std::vector<engine::Weak<engine::Object>> movableBG, movableContent;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override { Step(false); }
  void ClampDepth(glm::vec3& position, const AccelControlView& view) const override;

 private:
  engine::Routine SetUp();
  static inline engine::Weak<AccelerometerUIControl> instance_;
};

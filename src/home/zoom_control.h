// The home island's camera under the player's fingers: one finger pans, two zoom, the view stays
// inside the island's bounds and size limits and can follow a moving figure. It also tells the
// island's tap handlers whether the current touch dragged or pinched, so that a drag never taps
// the portal, a building or a visitor. A one-finger touch that begins over grown dandelions
// harvests them instead of panning.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Camera;
class Object;
class Transform;
}  // namespace engine

// An axis-aligned box in world units.
struct Bounds3 {
  glm::vec3 min{0}, max{0};
  bool ContainsXY(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

class ZoomControl final : public engine::Component {
 public:
  static ZoomControl* Instance() { return instance_.Get(); }
  // The depth every camera position on the island keeps.
  static constexpr float kCameraZ = -90;

  // ---- set in the scene ----
  engine::Weak<engine::Camera> eventCamera;  // never moves: turns touches into world points
  float minCameraSize = 1.85f;
  float maxCameraSize = 10.125f;
  float initialCameraSize = 10.125f;
  Bounds3 maxCameraBounds;  // the world area the view must stay in
  glm::vec3 initialCameraPosition{0, 0, kCameraZ};

  // ---- state ----
  glm::vec3 lastMousePos{0};  // world point of the touch in the previous frame
  glm::vec3 downPos{0};       // screen point where the one-finger touch began
  float lastTwoFingerDistance = 0;
  bool everMoved = false;         // the current touch has dragged the camera
  bool everDown = false;          // the current one-finger touch may drag
  bool everDoubleFinger = false;  // two fingers have been down during the current touch
  bool paused = false;
  engine::Weak<engine::Object> traceTarget;  // followed while set

  void ResetCamera();
  // Eases back to the initial position and size over 0.5 s.
  void LerpResetCamera();
  // A position at which a view of that size and aspect stays inside the bounds; z is always -90.
  // Along an axis where the view is larger than the bounds, the view is centred on them.
  glm::vec3 ClampCameraPosition(glm::vec3 position, float orthoSize, float aspect) const;
  void Focus(engine::Transform& target);
  void Unfocus();
  void PauseControl() { paused = true; }
  void ResumeControl() { paused = false; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // The box around the hit boxes of the plants whose slot is harvestable; none when no plant is
  // available (then every touch may pan).
  std::optional<Bounds3> DandelionArea() const;
  void HandleTouches(engine::Camera& camera);

  static inline engine::Weak<ZoomControl> instance_;
};

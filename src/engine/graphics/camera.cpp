/*
 * Keeps a list of the enabled cameras and maps points between the world and the screen. Enabling
 * and disabling maintain the list, and drawing and tap lookup take their order from its sorted
 * copy. Both conversions derive from the viewport's pixels, the half extent and one
 * pixels-per-unit scale, so they undo each other.
 */
#include "engine/graphics/camera.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
long enableCounter = 0;
}  // namespace

void Camera::OnEnable() {
  // Each enabling takes a new number, so a camera switched off and on again falls behind others of
  // its depth.
  made_ = ++enableCounter;
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

std::vector<Camera*> Camera::AllInDrawOrder() {
  std::vector<Camera*> cameras;
  for (Camera* c : EnabledCameras()) {
    if (c->ActiveAndEnabled()) cameras.push_back(c);
  }
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->made_ < b->made_;
  });
  return cameras;
}

Camera* Camera::Main() {
  auto cameras = AllInDrawOrder();
  return cameras.empty() ? nullptr : cameras.front();
}

glm::vec2 Camera::ScreenSize() { return Input::ScreenSize(); }

Rect Camera::PixelRect() const {
  glm::vec2 screen = ScreenSize();
  return {viewport.x * screen.x, viewport.y * screen.y, viewport.width * screen.x,
          viewport.height * screen.y};
}

float Camera::Aspect() const {
  Rect r = PixelRect();
  // A viewport without height counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1;
}

glm::vec2 Camera::HalfExtent() const { return {orthographicSize * Aspect(), orthographicSize}; }

Rect Camera::WorldRect() const {
  glm::vec2 half = HalfExtent();
  glm::vec3 p = GetTransform().Position();
  return {p.x - half.x, p.y - half.y, 2 * half.x, 2 * half.y};
}

float Camera::PixelsPerUnit() const {
  // The floor keeps the division finite when the size is zero or negative.
  float size = std::max(orthographicSize, 1e-6f);
  return PixelRect().height / (2 * size);
}

// The camera's own rotation and scale are not applied: views pan and zoom, they do not turn.
glm::vec3 Camera::WorldToScreen(glm::vec3 world) const {
  // With a full 1920 x 1080 viewport and the default size, half is about (18, 10.125) and the
  // scale 53.33, so the camera's own position lands on (960, 540).
  Rect r = PixelRect();
  glm::vec2 half = HalfExtent();
  glm::vec3 p = GetTransform().Position();
  float ppu = PixelsPerUnit();
  return {r.x + (world.x - p.x + half.x) * ppu, r.y + (world.y - p.y + half.y) * ppu, world.z};
}

glm::vec3 Camera::ScreenToWorld(glm::vec3 screen) const {
  Rect r = PixelRect();
  glm::vec2 half = HalfExtent();
  glm::vec3 p = GetTransform().Position();
  float ppu = PixelsPerUnit();
  return {(screen.x - r.x) / ppu - half.x + p.x, (screen.y - r.y) / ppu - half.y + p.y, screen.z};
}

}  // namespace engine

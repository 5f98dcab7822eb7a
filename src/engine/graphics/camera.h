// Orthographic cameras. A camera shows the world area `orthographicSize` units above and below
// its position over its viewport, with the width set by the aspect; several cameras draw in
// depth order, each clearing its viewport to its background first when it asks to.
//
// Screen points are pixels from the bottom-left corner of the screen, y up (as Input gives
// them); a screen point's z is the world z it maps to.
#pragma once

#include "engine/graphics/color.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera : public Component {
 public:
  // One world unit is 53.33 px at 1920 x 1080: the 540 px half-height is 10.125 units.
  static constexpr float kDefaultOrthographicSize = 540.0f / 53.33f;

  float orthographicSize = kDefaultOrthographicSize;
  Color background = Color::Hex("#b0e0ec");
  bool clear = true;           // fill the viewport with the background before drawing
  int depth = 0;               // lower depths draw first; the lowest enabled camera is the main one
  uint32_t cullingMask = ~0u;  // bit n shows objects of layer n
  Rect viewport{0, 0, 1, 1};   // normalised to the screen, from the bottom-left corner

  // The camera with the lowest depth (first made wins a tie), or none.
  static Camera* Main();
  // Enabled cameras on active objects, in drawing order.
  static std::vector<Camera*> AllInDrawOrder();

  bool Sees(int objectLayer) const {
    return objectLayer >= 0 && objectLayer < 32 && (cullingMask >> objectLayer) & 1u;
  }
  // Width over height of the viewport in pixels.
  float Aspect() const;
  // The viewport in screen pixels.
  Rect PixelRect() const;
  // Half-width and half-height of the view in world units.
  glm::vec2 HalfExtent() const;
  // The world area in view.
  Rect WorldRect() const;
  float PixelsPerUnit() const;

  glm::vec3 WorldToScreen(glm::vec3 world) const;
  glm::vec3 ScreenToWorld(glm::vec3 screen) const;
  glm::vec2 ScreenToWorld(glm::vec2 screen) const { return glm::vec2(ScreenToWorld(glm::vec3(screen, 0))); }

  // The screen size cameras divide; the display keeps it, tests without one may set it.
  static glm::vec2 ScreenSize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  long made_ = 0;  // order of enabling, for ties
};

}  // namespace engine

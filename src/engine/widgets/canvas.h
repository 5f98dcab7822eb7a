// The root of a tree of widgets. The layout is made for 1920 x 1080: a canvas scales its tree so
// that it matches the screen's width or height by a factor (by default halfway between, in log
// space), which keeps the layout whole from 4:3 to 21:9. The canvas stands in front of its camera
// (the main one unless set), so every widget has world corners; it draws its widgets in
// hierarchy order, later on top, and canvases among themselves by sort order.
//
// Each frame's layout stage rescales the canvas and lays out its layout groups.
#pragma once

#include "engine/graphics/camera.h"
#include "engine/graphics/renderable.h"
#include "engine/widgets/event_data.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Graphic;

class Canvas : public Renderable {
 public:
  // Widget units per sprite pixel are 53.33 / the sprite's pixels per unit: the art is drawn in px at
  // 1920 x 1080, where one world unit is 53.33 px, so a sprite shows at its drawn size.
  static constexpr float kReferencePixelsPerUnit = 53.33f;
  // The sorting layer canvases draw in: over the world's layers.
  static constexpr int kSortingLayer = 1000;

  glm::vec2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height; between, a blend in log space.
  float matchWidthOrHeight = 0.5f;
  // Larger sort orders draw over smaller ones and take pointers first.
  int sortOrder = 0;
  // A canvas inside another one keeps its parent's order unless this is set.
  bool overrideSorting = false;
  Weak<Camera> camera;      // none: the main camera (or screen pixels when there is none)
  float planeDistance = 1;  // world units in front of the camera

  // Every enabled canvas on an active object that draws and takes pointers on its own (roots,
  // and nested ones with overrideSorting), topmost first.
  static std::vector<Canvas*> AllTopmostFirst();
  // The canvas a widget belongs to (the nearest one above it or on it).
  static Canvas* Of(const Object& object);

  bool IsRoot() const;
  // The canvas whose scaling and camera this one uses.
  Canvas& RootCanvas();
  int EffectiveSortOrder() const;
  // Screen pixels per widget unit.
  float ScaleFactor() const { return scaleFactor_; }
  Camera* EffectiveCamera() const;

  // A screen point on the canvas plane in world space, and back.
  glm::vec3 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(glm::vec3 world) const;
  // A screen point in the local space of a widget of this canvas; false when it cannot be.
  bool ScreenToLocal(const Transform& rect, glm::vec2 screen, glm::vec2& local) const;
  // A widget's rectangle on the screen (the bounds of its corners).
  Rect ScreenRect(const Transform& rect) const;

  // Rescales to the screen and lays out the tree now (the layout stage does this every frame).
  void UpdateLayout();

  // Widgets hit at a screen point, topmost first (appended to `hits`).
  void Raycast(glm::vec2 screen, std::vector<RaycastResult>& hits);

  void Draw(DrawContext& context) override;
  std::optional<Rect> WorldBounds() const override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyScaler();
  void DrawTree(Object& object, DrawContext& context, float alpha, int clips);
  void RaycastTree(Object& object, glm::vec2 screen, bool blocks, int& depth,
                   std::vector<RaycastResult>& hits);

  float scaleFactor_ = 1;
  int hook_ = 0;
  long made_ = 0;
};

// Screen conversions for any widget, through its canvas.
namespace widgets {
bool ScreenToLocal(const Transform& rect, glm::vec2 screen, glm::vec2& local);
bool ContainsScreenPoint(const Transform& rect, glm::vec2 screen);
}  // namespace widgets

}  // namespace engine

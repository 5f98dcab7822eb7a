// What can be drawn. Each frame's draw stage collects the enabled Renderable components of
// active objects, culls them by camera, sorts them by sorting layer, order in layer, depth
// (farther first) and hierarchy order, and asks each to emit its triangles into a DrawContext.
// Consecutive triangles with the same texture, blend and clip go to the renderer in one batch.
#pragma once

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class RenderDevice;

// Where a renderable's triangles go during a draw. Positions are given in a local space with
// its local-to-world matrix, and land on the screen through the camera.
class DrawContext {
 public:
  virtual ~DrawContext() = default;

  virtual const Camera& GetCamera() const = 0;
  // Screen pixels per world unit through the camera (for widths given in pixels).
  virtual float PixelsPerUnit() const = 0;

  // Draws a mesh. `texture` nullptr draws untextured; `material` nullptr draws the normal look.
  virtual void Draw(const Mesh& mesh, const glm::mat4& localToWorld, const Texture* texture,
                    const Material* material = nullptr) = 0;

  // Clips what follows to a rectangle in screen pixels (bottom-left origin, y up), within any
  // clip already in force; Pop restores the previous one.
  virtual void PushClip(const Rect& screenRect) = 0;
  virtual void PopClip() = 0;

  // A mesh to build into and draw at once, cleared on each call.
  Mesh& Scratch() {
    scratch_.Clear();
    return scratch_;
  }

 private:
  Mesh scratch_;
};

class Renderable : public Component {
 public:
  Renderable();
  ~Renderable() override;

  int sortingLayer = 0;  // lower layers are drawn first
  int orderInLayer = 0;  // within a layer, lower orders first
  MaterialRef material;  // none: the normal look

  // Emits this frame's triangles.
  virtual void Draw(DrawContext& context) = 0;
  // Bounds in world space for culling; none means always drawn. Asked in the draw stage.
  virtual std::optional<Rect> WorldBounds() const { return std::nullopt; }

  // The object's local-to-world matrix, worked out once per draw by the draw stage (so that
  // culling, sorting and drawing do not each walk the hierarchy).
  const glm::mat4& DrawMatrix() const { return drawMatrix_; }

 private:
  friend void DrawWorld(RenderDevice& device, int screenWidth, int screenHeight);
  glm::mat4 drawMatrix_{1};
};

// Clips the renderables of its object's subtree to a rectangle (a scroll view, the tutorial's
// highlighted area). The rectangle is the object's own rect (rect objects) or `rect` in its
// local space, turned into a screen rectangle through the camera; nested masks intersect.
class RectMask : public Component {
 public:
  ~RectMask() override;
  Rect rect{-0.5f, -0.5f, 1, 1};  // local units, for objects without a rectangle
  // The clip in screen pixels (bottom-left origin, y up) through a camera.
  Rect ScreenRect(const Camera& camera) const;
  // How many masks are enabled; without any, drawing skips looking for them.
  static int EnabledCount();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool counted_ = false;
};

// Counts of the last drawn frame, for tests and benchmarks.
struct DrawStats {
  int renderables = 0;  // drawn after culling
  int culled = 0;
  int batches = 0;  // geometry calls to the renderer
  int triangles = 0;
  int stillCalls = 0;       // renderer calls of the frame copied from the still rather than made
  size_t pictureBytes = 0;  // the renderer's copies of pictures, once the frame is drawn
};

}  // namespace engine

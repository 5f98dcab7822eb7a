// A line among widgets: a row of points in the widget's local space joined by a band of even
// width with round joins, in the widget's colour. Lines in the world have LineRenderer; this one
// is drawn by its canvas, in the canvas's order.
#pragma once

#include "engine/widgets/graphic.h"

#include <vector>

namespace engine {

class LineGraphic : public Graphic {
 public:
  float width = 12;  // layout units

  // Points in the widget's local space.
  void SetPositions(std::vector<glm::vec2> positions) { points_ = std::move(positions); }
  // World points, brought into the widget's local space.
  void SetWorldPositions(const std::vector<glm::vec3>& positions);
  const std::vector<glm::vec2>& Positions() const { return points_; }

  void Populate(Mesh& mesh, Color tint) override;
  bool HitTest(glm::vec2) const override { return false; }

 private:
  std::vector<glm::vec2> points_;
};

}  // namespace engine

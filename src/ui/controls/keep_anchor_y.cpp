/*
 * Zeroes a rect transform's anchored y, keeping x and skipping the write when y is already 0.
 */
#include "ui/controls/keep_anchor_y.h"

#include "engine/scene/object.h"

void KeepAnchorY::Update() {
  if (!GetTransform().IsRect()) return;
  glm::vec2 anchored = GetTransform().AnchoredPosition();
  if (anchored.y != 0) GetTransform().SetAnchoredPosition({anchored.x, 0});
}

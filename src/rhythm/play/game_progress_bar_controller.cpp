/*
 * Draws the bar as flat quads from a list of switch points and the current progress.
 * RefreshMaterial replaces the points and UpdateMaterial moves only the progress; Populate reads
 * both when the mesh is made.
 */
#include "rhythm/play/game_progress_bar_controller.h"

#include "engine/graphics/geometry.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace Tavrin::Rhythm {

void GameProgressBarController::ResetMaterial() {
  data.fill(0);
  currentP = 0;
  dataCount = 1;
}

void GameProgressBarController::RefreshMaterial(float currentProgress,
                                                const std::vector<float>& changeOfColor) {
  // Entry 0 stays 0, so at most 99 switch points fit; later ones are dropped.
  const size_t points = std::min(changeOfColor.size(), static_cast<size_t>(kEntries - 1));
  for (size_t i = 0; i < points; ++i) data[i + 1] = changeOfColor[i];
  currentP = currentProgress;
  dataCount = static_cast<int>(points) + 1;
}

void GameProgressBarController::Populate(engine::Mesh& mesh, engine::Color tint) {
  const engine::Rect rect = GetTransform().LocalRect();
  const auto band = [&](float from, float to, engine::Color colour) {
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    if (to <= from) return;
    engine::Rect part{rect.x + rect.width * from, rect.y, rect.width * (to - from), rect.height};
    engine::geometry::Quad(mesh, part, {}, colour * tint);
  };
  const float p = std::clamp(currentP, 0.0f, 1.0f);
  band(p, 1, colorTrack);
  // From 0 the segments alternate: good, poor, good...
  for (int i = 0; i < dataCount; ++i) {
    // With entries 0, 0.3, 0.5 and progress 0.4, good fills 0 to 0.3 and poor 0.3 to 0.4; the
    // third segment would end before it starts, so band drops it.
    const float from = data[static_cast<size_t>(i)];
    const float to = i + 1 < dataCount ? data[static_cast<size_t>(i + 1)] : p;
    band(from, std::min(to, p), i % 2 == 0 ? colorPerfect : colorMissed);
  }
}

}  // namespace Tavrin::Rhythm

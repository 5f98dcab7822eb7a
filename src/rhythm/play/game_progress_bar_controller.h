// The play's progress bar: filled up to the current progress in segments that alternate between
// good play and poor play, from the switch points the score code adds (a poor stretch begins, a
// good judgement ends one).
#pragma once

#include "engine/graphics/color.h"
#include "engine/widgets/graphic.h"

#include <array>
#include <vector>

namespace Tavrin::Rhythm {

class GameProgressBarController : public engine::Graphic {
 public:
  static constexpr int kEntries = 100;

  // Segment colours: good play, the poor stretches, and the part still to come.
  engine::Color colorPerfect{1, 1, 1, 1}, colorNormal{1, 1, 1, 1}, colorMissed{1, 1, 1, 1};
  engine::Color colorTrack{1, 1, 1, 0.3f};

  // Entry 0 is 0, then the switch points as fractions of the whole play.
  std::array<float, kEntries> data{};
  int dataCount = 1;
  float currentP = 0;

  void ResetMaterial();
  void RefreshMaterial(float currentProgress, const std::vector<float>& changeOfColor);
  void UpdateMaterial(float currentProgress) { currentP = currentProgress; }

  void Populate(engine::Mesh& mesh, engine::Color tint) override;
  bool HitTest(glm::vec2) const override { return false; }
};

}  // namespace Tavrin::Rhythm

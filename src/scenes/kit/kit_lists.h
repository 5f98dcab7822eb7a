// The house look of the kit's two list controls: the selection menu (a paper panel with a
// column of pill slots, a spark beside the highlight, arrows and a scroll bar) and the wheel
// picker (paper tiles on a drum, the centre one ringed while the picker is selected). Each
// slot and tile carries a "Label" text for the caller's filler.
#pragma once

#include "scenes/kit/builder.h"

namespace Tavrin::UI {
class UISelectionMenu;
class UIWheelPicker;
}  // namespace Tavrin::UI

namespace scenes {

struct ListMetrics {
  static constexpr float slotWidth = 520, slotHeight = 88, slotGap = 16;
  static constexpr float indicator = 44, arrow = 40, scrollWidth = 16;
  static constexpr float tileWidth = 340, tileHeight = 104;  // 425 wide at the centre's scale
  static constexpr float wheelWidth = 460, wheelHeight = 560;
};

// A menu of `slots` slots, its panel pinned by the caller's node; closed until opened.
Tavrin::UI::UISelectionMenu& BuildSelectionMenu(const Node& parent, int slots);
Tavrin::UI::UIWheelPicker& BuildWheelPicker(const Node& parent);

}  // namespace scenes

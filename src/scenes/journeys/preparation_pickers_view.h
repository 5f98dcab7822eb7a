// The preparation window's three pickers as they look: paper panels over the dimmed island with
// a title, the tiles (night-blue dandelion and crystal slots, paper equipment tiles under a header
// per kind, scrolling sideways), the chosen tile's description and a teal confirm button.
#pragma once

#include "scenes/kit/builder.h"

class ChooseCrystalWindow;
class ChooseDandelionWindow;
class ChooseEquipmentWindow;
class PreparationWindow;

namespace scenes {

// Each builds its picker and sets it as the preparation window's.
ChooseDandelionWindow& BuildChooseDandelionWindow(const Node& canvas, PreparationWindow& preparation);
ChooseCrystalWindow& BuildChooseCrystalWindow(const Node& canvas, PreparationWindow& preparation);
ChooseEquipmentWindow& BuildChooseEquipmentWindow(const Node& canvas, PreparationWindow& preparation);

}  // namespace scenes

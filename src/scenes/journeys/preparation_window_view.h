// The journey's preparation window as it looks: a paper panel over the dimmed island with the
// journey's night picture on the left; on the right the title, the dandelion and crystal slots on
// night blue with their names, three paper equipment slots, the travel tip, a quiet "Not yet" and
// the teal "Set off".
#pragma once

#include "scenes/kit/builder.h"

class MainUI;
class PreparationWindow;

namespace scenes {

// Builds the window and sets it as the hub's preparation window.
PreparationWindow& BuildPreparationWindow(const Node& canvas, MainUI& hub);

}  // namespace scenes

// The window that tells what a dispel opened: a paper panel with the result and one button.
#pragma once

#include "scenes/kit/builder.h"

class MemoryTreeScene;
class UIWindow;

namespace scenes {

UIWindow& BuildDispelResultWindow(const Node& canvas, MemoryTreeScene& tree);

}  // namespace scenes

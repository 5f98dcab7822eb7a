#include "home/island_input.h"

#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

bool IslandTapAllowed() {
  if (!UIWindow::allWindowInstances.empty() || WindowGates::DialoguePlaying()) return false;
  if (auto* zoom = ZoomControl::Instance(); zoom && (zoom->everMoved || zoom->everDoubleFinger)) return false;
  auto* hub = MainUI::Instance();
  return !hub || hub->CheckZendoCanStillPlay();
}

#include "home/island_input.h"

#include "app/shell/scene_links.h"
#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

bool IslandTapAllowed() {
  if (!UIWindow::allWindowInstances.empty() || WindowGates::DialoguePlaying()) return false;
  // Between a lesson's lines and its finger the camera moves to the target while the input is
  // free; a tap then would open a window under the lesson.
  if (GuidanceLink::current && GuidanceLink::current->StepRunning()) return false;
  if (auto* zoom = ZoomControl::Instance(); zoom && (zoom->everMoved || zoom->everDoubleFinger)) return false;
  auto* hub = MainUI::Instance();
  return !hub || hub->CheckZendoCanStillPlay();
}

#include "support/canvas_harness.h"

namespace testing_support {

CanvasHarness::CanvasHarness(int width, int height) : SceneHarness(width, height) {
  AddCamera();
  scene().AddRoot("Event System").Add<engine::EventSystem>();
  auto& root = scene().AddRoot("Canvas");
  root.transform.MakeRect();
  canvas_ = &root.Add<engine::Canvas>();
  Step();
}

glm::vec2 CanvasHarness::CentreOf(const engine::Object& widget) {
  canvas_->UpdateLayout();
  return canvas_->ScreenRect(widget.transform).Center();
}

}  // namespace testing_support

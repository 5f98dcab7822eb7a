// A SceneHarness with a camera, an event system and a 1920 x 1080 canvas, for tests that press
// widgets through real touches.
#pragma once

#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "support/scene_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Text;
}

namespace testing_support {

class CanvasHarness : public SceneHarness {
 protected:
  explicit CanvasHarness(int width = 960, int height = 540);

  engine::Canvas& canvas() { return *canvas_; }
  engine::Object& canvasObject() { return canvas_->GetObject(); }
  // The screen point at the centre of a widget.
  glm::vec2 CentreOf(const engine::Object& widget);
  void TapWidget(const engine::Object& widget) { Tap(CentreOf(widget)); }

 private:
  engine::Canvas* canvas_ = nullptr;
};

// Characters of a label, spaces aside, that no face of its font can draw.
int MissingGlyphs(const engine::Text& label);

// The shapes of screen the game supports, for a test that runs at each: 4:3, 16:9 and 21:9.
struct ScreenShape {
  const char* name;
  int width, height;
};
testing::internal::ParamGenerator<ScreenShape> ScreenShapes();
// "FourByThree", "SixteenByNine" or "TwentyOneByNine", as a test's name.
std::string ScreenShapeName(const testing::TestParamInfo<ScreenShape>& info);

}  // namespace testing_support

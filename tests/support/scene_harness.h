// The harness for scenes that draw: a WorldFixture with a hidden window of a given size (the
// offscreen video driver), touches and keys injected as a player's steps, and the drawn frame
// to read pixels from or save as a picture. Frames are rasterized only when their pixels are
// read, unless a test asks for every frame to be drawn at once.
//
//   class PortalTest : public SceneHarness {};
//   TEST_F(PortalTest, TapOpensTheWindow) {
//     Tap(ScreenOf(portal));
//     ...
//   }
#pragma once

#include "engine/graphics/camera.h"
#include "engine/graphics/display.h"
#include "engine/input/input.h"
#include "support/world_fixture.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace testing_support {

class SceneHarness : public WorldFixture {
 protected:
  explicit SceneHarness(int width = 640, int height = 360, bool rasterizeOnDemand = true);
  ~SceneHarness() override;

  engine::Display& display() { return *display_; }
  bool HasDisplay() const { return display_ != nullptr; }

  // A camera on a new root object, at z = -10 and the given position.
  engine::Camera& AddCamera(glm::vec2 position = {0, 0},
                            float orthographicSize = engine::Camera::kDefaultOrthographicSize);
  // Where a world point shows on the screen through the main camera.
  glm::vec2 ScreenOf(glm::vec3 world) const;

  // ---- a player's steps; each runs frames ----
  void Press(glm::vec2 screen, int pointer = 0);            // down, one frame
  void Drag(glm::vec2 to, int pointer = 0, int steps = 4);  // moves there over frames
  void Release(int pointer = 0);                            // up where it is, one frame
  void Tap(glm::vec2 screen, int pointer = 0);              // press and release
  void Key(engine::Key key);                                // down for a frame, then up
  void Resize(int width, int height);                       // and one frame

  // ---- the drawn frame ----
  engine::Color32 Pixel(int x, int y) const { return display_->ReadPixel(x, y); }
  // Saves the last frame as `name`.png in the test output folder and gives its path.
  std::string Screenshot(const std::string& name);
  // The last frame as read (drawn over what the renderer kept of the frames before it) against
  // the same frame drawn again with every call made: how many pixels differ, and how many of its
  // calls the read took from what was kept.
  struct KeptDrawing {
    int pixelsOff = 0;
    int keptCalls = 0;
  };
  KeptDrawing CompareWithWholeDrawing();
  static std::string OutputFolder();

 private:
  void OpenDisplay();
  std::unique_ptr<engine::Display> display_;
  int width_ = 0, height_ = 0;
  bool rasterizeOnDemand_ = true;
  std::map<int, glm::vec2> pointers_;
};

}  // namespace testing_support

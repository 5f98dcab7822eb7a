/*
 * Runs scenes against a display that shows no window and feeds them touches and keys through
 * engine::Input. Each step injects an event and then calls Step, inherited from WorldFixture,
 * whose frame lets the scene see it. The positions of pressed pointers are kept in pointers_, so
 * Drag and Release go on from where the pointer last was.
 */
#include "support/scene_harness.h"

#include "engine/graphics/render_device.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testing_support {

SceneHarness::SceneHarness(int width, int height, bool rasterizeOnDemand)
    : width_(width), height_(height), rasterizeOnDemand_(rasterizeOnDemand) {
  // (WorldFixture keeps the graphics driver loaded for the leak checker.)
  // Tests never open a real window: without the variable, the offscreen driver is chosen here.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // What a frame shows does not depend on how fast a thread decodes.
  engine::RenderDevice::detailAtOnce = true;
  OpenDisplay();
}

void SceneHarness::OpenDisplay() {
  std::string error;
  engine::DisplayOptions options;
  options.width = width_;
  options.height = height_;
  options.vsync = false;
  options.rasterizeOnDemand = rasterizeOnDemand_;
  display_ = engine::Display::Open(options, &error);
  if (!display_) {
    // The failure is not fatal: construction goes on with display_ null, which HasDisplay reports.
    ADD_FAILURE() << error;
    return;
  }
  // A frame of zero seconds leaves both manual clocks where they are.
  Step(0);
}

SceneHarness::~SceneHarness() {
  // The scene's textures and hooks go before the window does.
  world().Shutdown();
  display_.reset();
}

engine::Camera& SceneHarness::AddCamera(glm::vec2 position, float orthographicSize) {
  auto& object = scene().AddRoot("Camera");
  object.transform.SetLocalPosition(glm::vec3(position, -10));
  auto& camera = object.Add<engine::Camera>();
  camera.orthographicSize = orthographicSize;
  return camera;
}

glm::vec2 SceneHarness::ScreenOf(glm::vec3 world) const {
  engine::Camera* camera = engine::Camera::Main();
  // Without a main camera the world's x and y come back unchanged.
  return camera ? glm::vec2(camera->WorldToScreen(world)) : glm::vec2(world);
}

void SceneHarness::Press(glm::vec2 screen, int pointer) {
  pointers_[pointer] = screen;
  engine::Input::PointerDown(pointer, screen);
  Step();
}

void SceneHarness::Drag(glm::vec2 to, int pointer, int steps) {
  // Four steps from x 0 to 100 send 25, 50, 75 and 100. A pointer that was never pressed starts at
  // `to`.
  glm::vec2 from = pointers_.count(pointer) ? pointers_[pointer] : to;
  for (int i = 1; i <= steps; ++i) {
    glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    engine::Input::PointerMove(pointer, p);
    Step();
  }
  pointers_[pointer] = to;
}

void SceneHarness::Release(int pointer) {
  // A pointer that is not down is released at (0, 0).
  glm::vec2 at = pointers_.count(pointer) ? pointers_[pointer] : glm::vec2(0);
  pointers_.erase(pointer);
  engine::Input::PointerUp(pointer, at);
  Step();
}

void SceneHarness::Tap(glm::vec2 screen, int pointer) {
  Press(screen, pointer);
  Release(pointer);
}

void SceneHarness::Key(engine::Key key) {
  engine::Input::KeyDown(key);
  Step();
  engine::Input::KeyUp(key);
  Step();
}

void SceneHarness::Resize(int width, int height) {
  display_->Resize(width, height);
  Step();
}

std::string SceneHarness::OutputFolder() {
  const char* set = std::getenv("AERIVALE_TEST_OUTPUT");
  // A variable set to an empty text counts as unset.
  std::filesystem::path folder =
      set && *set ? set : std::filesystem::temp_directory_path() / "aerivale-tests";
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string SceneHarness::Screenshot(const std::string& name) {
  std::string path = (std::filesystem::path(OutputFolder()) / (name + ".png")).string();
  EXPECT_TRUE(display_->Screenshot(path)) << path;
  return path;
}

SceneHarness::KeptDrawing SceneHarness::CompareWithWholeDrawing() {
  KeptDrawing out;
  const std::vector<uint8_t> kept = display_->ReadPixels();
  // Taken before DrawWorld below, so that the count belongs to the drawing just read.
  out.keptCalls = display_->LastFrameStats().stillCalls;
  // Nothing runs between the two drawings, so the second is the same frame.
  engine::RenderDevice::keepStill = false;
  const glm::ivec2 size = display_->Size();
  engine::DrawWorld(display_->Device(), size.x, size.y);
  const std::vector<uint8_t> whole = display_->ReadPixels();
  // The switch is static and outlives this test, so it goes back on before anything is compared.
  engine::RenderDevice::keepStill = true;
  EXPECT_EQ(kept.size(), whole.size());
  // Four bytes make a pixel; red, green and blue are compared, alpha is not.
  for (size_t i = 0; i + 3 < std::min(kept.size(), whole.size()); i += 4) {
    if (kept[i] != whole[i] || kept[i + 1] != whole[i + 1] || kept[i + 2] != whole[i + 2]) ++out.pixelsOff;
  }
  return out;
}

}  // namespace testing_support

/*
 * Checks the camera's conversions between world units and screen pixels. One test resizes the
 * window through three aspect ratios and converts points both ways; the other gives a camera half
 * the screen and checks where the world origin lands.
 */
#include "engine/graphics/camera.h"
#include "support/scene_harness.h"

namespace {

class CameraTest : public testing_support::SceneHarness {};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAtEveryAspect) {
  auto& camera = AddCamera({3, -2});
  for (glm::ivec2 size : {glm::ivec2(800, 600), glm::ivec2(1260, 540), glm::ivec2(960, 540)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    Resize(size.x, size.y);
    ASSERT_EQ(display().Size(), size);
    float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    EXPECT_FLOAT_EQ(camera.Aspect(), aspect);
    // The height shows 2 x 10.125 units whatever the width.
    glm::vec3 top = camera.ScreenToWorld(glm::vec3(size.x / 2.0f, static_cast<float>(size.y), 0));
    EXPECT_NEAR(top.x, 3, 1e-4);
    EXPECT_NEAR(top.y, -2 + engine::Camera::kDefaultOrthographicSize, 1e-3);
    glm::vec3 left = camera.ScreenToWorld(glm::vec3(0, 0, 0));
    // At 800 x 600 the aspect is 4/3, so half the width is 10.125 * 4/3 = 13.5 units and the left
    // edge lies at 3 - 13.5 = -10.5.
    EXPECT_NEAR(left.x, 3 - engine::Camera::kDefaultOrthographicSize * aspect, 1e-3);
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(7.5f, 4.25f, 2), glm::vec3(-12, -9, -1)}) {
      glm::vec3 back = camera.ScreenToWorld(camera.WorldToScreen(world));
      EXPECT_NEAR(back.x, world.x, 1e-4);
      EXPECT_NEAR(back.y, world.y, 1e-4);
      EXPECT_EQ(back.z, world.z);
    }
  }
}

TEST_F(CameraTest, AViewportDividesTheScreen) {
  auto& camera = AddCamera({0, 0}, 5);
  camera.viewport = {0.5f, 0, 0.5f, 1};
  glm::vec3 centre = camera.WorldToScreen({0, 0, 0});
  // The right half of a 640 x 360 screen spans 320 to 640, so its middle is 480; 360 pixels over 2
  // x 5 units give 36.
  EXPECT_NEAR(centre.x, 480, 1e-3);
  EXPECT_NEAR(centre.y, 180, 1e-3);
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 36);
  EXPECT_EQ(engine::Camera::Main(), &camera);
}

}  // namespace

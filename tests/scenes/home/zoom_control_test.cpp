// The island's camera under a player's fingers: a drag on empty ground pans, a pinch zooms within
// the size limits, the view never leaves the island's art, a pinch's last finger does not pan,
// and nothing moves while a window is open.
#include "home/zoom_control.h"
#include "engine/graphics/camera.h"
#include "home/main_ui.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

namespace {

class ZoomControlTest : public testing_support::GameHarness {
 protected:
  engine::Camera& Camera() { return *engine::Camera::Main(); }
  glm::vec2 CameraAt() { return glm::vec2(Camera().GetTransform().Position()); }
  ZoomControl& Zoom() { return *ZoomControl::Instance(); }
  // The view lies inside the art's bounds.
  void ExpectInsideBounds() {
    const glm::vec2 half = Camera().HalfExtent();
    const glm::vec2 at = CameraAt();
    const auto& bounds = Zoom().maxCameraBounds;
    EXPECT_GE(at.x - half.x, bounds.min.x - 1e-3f);
    EXPECT_LE(at.x + half.x, bounds.max.x + 1e-3f);
    EXPECT_GE(at.y - half.y, bounds.min.y - 1e-3f);
    EXPECT_LE(at.y + half.y, bounds.max.y + 1e-3f);
  }
  // A pinch about the screen's middle from one finger distance to another.
  void Pinch(float from, float to) {
    const glm::vec2 middle(640, 500);
    Press(middle - glm::vec2(from / 2, 0), 0);
    Press(middle + glm::vec2(from / 2, 0), 1);
    Drag(middle - glm::vec2(to / 2, 0), 0, 6);
    Drag(middle + glm::vec2(to / 2, 0), 1, 6);
    Release(1);
    Release(0);
    Step();
  }
};

TEST_F(ZoomControlTest, ADragOnEmptyGroundPansOncePastTheDragThreshold) {
  StartOnIsland();
  EXPECT_FLOAT_EQ(Camera().orthographicSize, Zoom().initialCameraSize);
  const glm::vec2 start = CameraAt();
  EXPECT_EQ(start, glm::vec2(Zoom().initialCameraPosition));

  // Less than the drag threshold: no pan.
  Press({300, 600});
  Drag({304, 600});
  EXPECT_EQ(CameraAt(), start);
  EXPECT_FALSE(Zoom().everMoved);
  // Past it, the island follows the finger: the camera goes the other way, at the widest view as
  // far as the art's margin allows.
  Drag({260, 600});
  EXPECT_GT(CameraAt().x, start.x);
  EXPECT_TRUE(Zoom().everMoved);
  Release();
  EXPECT_FALSE(Zoom().everMoved) << "cleared once the touch has ended";
  ExpectInsideBounds();
}

TEST_F(ZoomControlTest, APinchZoomsWithinTheLimitsAndTheViewStaysInsideTheArt) {
  StartOnIsland();
  Pinch(100, 300);
  const float closer = Camera().orthographicSize;
  EXPECT_LT(closer, Zoom().initialCameraSize) << "fingers apart close in";
  EXPECT_GE(closer, Zoom().minCameraSize);
  // Far apart, many times: the size stops at the closest view.
  for (int i = 0; i < 4; ++i) Pinch(50, 1200);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, Zoom().minCameraSize);
  Screenshot("camera-closest");
  // Pans to the corners at the closest view stay inside the art.
  for (glm::vec2 to : {glm::vec2(1270, 710), glm::vec2(10, 10), glm::vec2(1270, 10), glm::vec2(10, 710)}) {
    for (int i = 0; i < 12; ++i) {
      Press({640, 360});
      Drag(glm::vec2(640, 360) + (glm::vec2(640, 360) - to) * 0.9f, 0, 4);
      Release();
    }
    ExpectInsideBounds();
  }
  // Fingers together zoom out, at most to the whole island.
  for (int i = 0; i < 6; ++i) Pinch(1200, 50);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, Zoom().maxCameraSize);
  ExpectInsideBounds();
}

TEST_F(ZoomControlTest, ThePinchsLastFingerDoesNotPanUntilBothAreLifted) {
  StartOnIsland();
  Pinch(100, 300);
  const glm::vec2 middle(640, 500);
  Press(middle - glm::vec2(50, 0), 0);
  Press(middle + glm::vec2(50, 0), 1);
  Drag(middle + glm::vec2(150, 0), 1, 4);
  Release(1);
  EXPECT_TRUE(Zoom().everDoubleFinger);
  const glm::vec2 at = CameraAt();
  Drag(middle - glm::vec2(250, 0), 0, 6);
  EXPECT_EQ(CameraAt(), at);
  Release(0);
  Step();
  EXPECT_FALSE(Zoom().everDoubleFinger);
  Press(middle);
  Drag(middle - glm::vec2(200, 0), 0, 6);
  EXPECT_NE(CameraAt(), at) << "a new one-finger touch pans";
  Release();
}

TEST_F(ZoomControlTest, TouchesNeitherPanNorZoomWhileAWindowIsOpen) {
  StartOnIsland();
  MainUI::Instance()->confirmation->OpenWindow();
  RunFor(0.5);
  const glm::vec2 at = CameraAt();
  const float size = Camera().orthographicSize;
  Press({300, 600});
  Drag({200, 550}, 0, 6);
  Release();
  Pinch(100, 400);
  EXPECT_EQ(CameraAt(), at);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, size);
}

TEST_F(ZoomControlTest, AFollowedFigureLeadsTheCameraAndTheResetEasesBack) {
  StartOnIsland();
  Pinch(50, 900);
  auto& target = scene().AddRoot("Walker");
  target.transform.SetPosition(glm::vec3(-10, -4, 0));
  Zoom().Focus(target.transform);
  RunFor(1);
  ExpectInsideBounds();
  EXPECT_LT(CameraAt().x, -5.0f) << "the camera has gone most of the way";
  Zoom().Unfocus();
  Zoom().LerpResetCamera();
  RunFor(0.6);
  EXPECT_NEAR(CameraAt().x, Zoom().initialCameraPosition.x, 1e-3f);
  EXPECT_NEAR(CameraAt().y, Zoom().initialCameraPosition.y, 1e-3f);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, Zoom().initialCameraSize);
}

}  // namespace

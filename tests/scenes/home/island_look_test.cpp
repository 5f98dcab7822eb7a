// The island seen close, in a full-HD window: at the closest view the camera allows, wherever the
// story's camera stops, every picture is drawn from at least half a texture pixel per screen pixel,
// so edges stay sharp. The sky is a bare gradient and may stretch further. The memory bar under the
// tree shows its title and count whole.
#include "app/save/game_save.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

class IslandLookTest : public testing_support::GameHarness {
 protected:
  IslandLookTest() : GameHarness(1920, 1080) {}
};

TEST_F(IslandLookTest, TheClosestViewsStaySharp) {
  StartOnIsland();
  auto& camera = *engine::Camera::Main();
  const float closest = ZoomControl::Instance()->minCameraSize;
  EXPECT_FLOAT_EQ(closest, 1.85f);
  // The places the key-memory scenes fly to at the closest size, and the field and the portal.
  const glm::vec2 stops[] = {{-12.83f, -4.13f}, {-11.41f, -1.8f}, {-15.19f, -3.16f},
                             {3.85f, -0.61f},   {11.81f, -1.18f}, {7.11f, -0.79f},
                             {-8.94f, -5.6f},   {4.2f, -3.6f},    {-1.1f, -3.6f}};
  float worst = 0;
  std::string worstName;
  int stop = 0;
  for (glm::vec2 at : stops) {
    camera.orthographicSize = closest;
    camera.GetTransform().SetPosition(glm::vec3(at, ZoomControl::kCameraZ));
    Step();
    const engine::Rect view = camera.WorldRect();
    const float screenPerUnit = camera.PixelsPerUnit();
    for (auto* renderer : scene().FindComponents<engine::SpriteRenderer>()) {
      if (!renderer->sprite || !renderer->GetObject().ActiveInHierarchy()) continue;
      if (renderer->GetObject().name == "home-sky") continue;
      auto bounds = renderer->WorldBounds();
      if (!bounds || bounds->x > view.x + view.width || bounds->x + bounds->width < view.x ||
          bounds->y > view.y + view.height || bounds->y + bounds->height < view.y)
        continue;
      const float stretch =
          screenPerUnit / (renderer->sprite->pixelsPerUnit * renderer->GetTransform().LossyScale().x);
      if (stretch > worst) {
        worst = stretch;
        worstName = renderer->GetObject().name;
      }
    }
    Screenshot("island-close-" + std::to_string(stop++));
  }
  EXPECT_LE(worst, 2.0f) << worstName << " is stretched " << worst << " times";
  RecordProperty("worst_stretch", std::to_string(worst) + " " + worstName);
  std::cout << "worst stretch at the closest view: " << worst << " (" << worstName << ")\n";
}

// The bar's track clips the fill that slides in from its left, and not the captions above and below it.
TEST_F(IslandLookTest, TheMemoryBarShowsItsTitleAndCountWhole) {
  StartOnIsland();
  Aerivale::GameSave::currentSave->AddToMemoryList("Memory_001");
  auto& hub = *MainUI::Instance();
  hub.RefreshMemoryProgress();
  Step();
  for (engine::TextMesh* caption : {hub.memorySeedProgressTitle.Get(), hub.memorySeedProgressText.Get()}) {
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(caption->text.empty());
    const glm::vec3 at = caption->GetTransform().Position();
    for (auto* up = caption->GetTransform().Parent(); up; up = up->Parent()) {
      const auto* mask = up->GetObject().Get<engine::RectMask>();
      if (!mask || !mask->Enabled()) continue;
      const glm::vec3 local = up->InverseTransformPoint(at);
      EXPECT_TRUE(mask->rect.Contains({local.x, local.y}))
          << caption->GetObject().name << " is cut off by the clip of " << up->GetObject().name;
    }
  }
  Screenshot("island-memory-bar");
}

// The sky, the back layer and the island stand still while the creatures go about their day: they
// are drawn once and kept, and every frame reads as if drawn whole, also as the camera pans away
// and settles again.
TEST_F(IslandLookTest, WhatStaysIsKeptAndEveryFrameReadsAsDrawnWhole) {
  StartOnIsland();
  auto& camera = *engine::Camera::Main();
  const glm::vec3 home = camera.GetTransform().Position();
  int kept = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // A pan that stops after half a second, and one back after a second (within the camera's
    // bounds, so that it moves in each of those frames).
    if (frame < 30 || (frame >= 60 && frame < 90)) {
      const float x = 0.04f * static_cast<float>(frame < 30 ? frame : 90 - frame);
      camera.GetTransform().SetPosition(home + glm::vec3(x, 0, 0));
    }
    Step();
    const KeptDrawing drawing = CompareWithWholeDrawing();
    EXPECT_EQ(drawing.pixelsOff, 0) << "frame " << frame;
    if (frame == 29 || frame == 89) EXPECT_EQ(drawing.keptCalls, 0) << "the camera moved, frame " << frame;
    if (frame == 59 || frame == 119) EXPECT_GE(drawing.keptCalls, 8) << "the island stayed, frame " << frame;
    kept += drawing.keptCalls > 0 ? 1 : 0;
  }
  EXPECT_GE(kept, 50);
  Screenshot("island-kept");
}

}  // namespace

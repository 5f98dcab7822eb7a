// The dandelion field in the running game: plants grown from the harvest table, a swipe across
// them that harvests each, and the yield, the log and the plant's stage afterwards.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

using State = DandelionHarvest::State;

class DandelionFieldTest : public testing_support::GameHarness {
 protected:
  void EnterIsland(const std::string& language = "ENG") {
    platform::SettingsStore::Instance().SetString("Language", language);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Manager().titlePage && Manager().titlePage->ActiveInHierarchy() && !Manager().fading; }));
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntilIsland());
  }
  DandelionController& Field() { return *MainUI::Instance()->dandelionController; }
  DandelionHarvest& Plant(int i) { return *Field().harvesters[static_cast<size_t>(i)]; }
  // The middle of a plant's touch area on the screen.
  glm::vec2 ScreenOfPlant(int i) {
    auto& box = *Plant(i).dandelionHitBox;
    return ScreenOf(box.GetTransform().TransformPoint(glm::vec3(box.offset, 0)));
  }
};

TEST_F(DandelionFieldTest, Look) {
  EnterIsland();
  RunFor(2);
  Screenshot("field-island");
  const glm::vec2 stops[] = {{-12.83f, -4.13f}, {-11.41f, -1.8f}, {-15.19f, -3.16f}, {3.85f, -0.61f},
                             {11.81f, -1.18f},  {7.11f, -0.79f},  {-8.94f, -5.6f}, {-1.1f, -3.6f}, {3.75f, -4.0f}};
  int n = 0;
  for (auto at : stops) {
    auto* camera = engine::Camera::Main();
    camera->orthographicSize = 1.85f;
    camera->GetTransform().SetPosition(glm::vec3(at, -90));
    RunFor(0.1);
    Screenshot("field-stop-" + std::to_string(n++));
  }
}

}  // namespace

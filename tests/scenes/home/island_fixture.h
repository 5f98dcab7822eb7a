// The island as a returning player reaches it: the language stored, the title page tapped, the
// start-up run until the island is handed over; and where the island's objects show on screen.
#pragma once

#include "app/shell/global_manager.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace island_test {

class IslandFixture : public testing_support::GameHarness {
 protected:
  using GameHarness::GameHarness;

  // Reaches the island in the given language, with the save that is on disk (a new one if none).
  void EnterIsland(const std::string& language = "ENG") {
    platform::SettingsStore::Instance().SetString("Language", language);
    Start();
    ASSERT_TRUE(RunUntil([&] {
      return Manager().titlePage && Manager().titlePage->ActiveInHierarchy() && !Manager().fading;
    }));
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntilIsland());
  }
  // The middle of a collider's box on the screen.
  glm::vec2 ScreenOfBox(const engine::BoxCollider2D& box) {
    return ScreenOf(box.GetTransform().TransformPoint(glm::vec3(box.offset, 0)));
  }
};

}  // namespace island_test

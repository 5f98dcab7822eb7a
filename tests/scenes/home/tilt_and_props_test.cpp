// The island's tilt, the title page's logo drifting over it, and the dispel props in the running
// game. A desktop's arrow keys set the device's tilt as a phone's accelerometer would (half a g
// each way); the tests set it the same way. The props of dispelled key memories are there when the island
// starts.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "home/accelerometer_control.h"
#include "home/main_ui.h"
#include "platform/settings/settings_store.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

class TiltTest : public testing_support::GameHarness {
 protected:
  ~TiltTest() override { engine::Input::SetAcceleration({0, 0, -1}); }
  AccelerometerControl& Tilt() { return *AccelerometerControl::Instance(); }
  glm::vec3 At(const engine::Weak<engine::Object>& layer) { return layer->transform.LocalPosition(); }
  // Holds the device at a tilt long enough for the filter to settle.
  void Hold(glm::vec2 g, double seconds = 8) {
    engine::Input::SetAcceleration({g.x, g.y, -std::sqrt(std::max(0.0f, 1 - g.x * g.x - g.y * g.y))});
    RunFor(seconds);
  }
};

TEST_F(TiltTest, LayersFollowTheTiltWithinTheirReachAndTheFarLayerMovesAgainstThem) {
  StartOnIsland();
  ASSERT_TRUE(Tilt().ready);
  Hold({0, 0}, 2);
  const glm::vec3 rest(0);
  EXPECT_EQ(At(Tilt().bgTransform), rest) << "held still, nothing moves";
  EXPECT_EQ(At(Tilt().frontTransform), rest);

  // Right and up, as the right and up arrow keys hold it: half the reach at half a g.
  Hold({0.5f, 0.5f});
  EXPECT_NEAR(At(Tilt().frontTransform).x, 1.5f, 0.05f);
  EXPECT_NEAR(At(Tilt().frontTransform).y, 0.75f, 0.05f);
  EXPECT_NEAR(At(Tilt().bgTransform).x, 0.2f, 0.02f);
  EXPECT_NEAR(At(Tilt().bgTransform).y, 0.3f, 0.02f);
  EXPECT_NEAR(At(Tilt().treeTransform).x, -0.5f, 0.02f) << "the far islets move the other way";
  EXPECT_NEAR(At(Tilt().treeTransform).y, -0.875f, 0.02f);
  Screenshot("tilt-right-up");

  // Beyond the filter's bound, ±1 / multiplier, each layer stops at its reach, down and left
  // included.
  Tilt().multiplier = 2;
  Hold({-0.8f, -0.8f}, 12);
  EXPECT_NEAR(At(Tilt().frontTransform).x, -3, 1e-3f);
  EXPECT_NEAR(At(Tilt().frontTransform).y, -2, 1e-3f);
  EXPECT_NEAR(At(Tilt().treeTransform).x, 1, 1e-3f);
  EXPECT_NEAR(At(Tilt().treeTransform).y, 0.65f, 1e-3f);
  EXPECT_EQ(At(Tilt().frontTransform).z, 0);

  // The tutorial's pause puts every layer back at rest.
  Tilt().PauseControl();
  Step();
  EXPECT_EQ(At(Tilt().frontTransform), rest);
  EXPECT_EQ(At(Tilt().treeTransform), rest);
  Hold({0.5f, 0}, 2);
  EXPECT_EQ(At(Tilt().frontTransform), rest);
}

TEST_F(TiltTest, TurningTheScreenRecalibratesOnTheNewRest) {
  StartOnIsland();
  Hold({0.5f, 0});
  ASSERT_GT(At(Tilt().frontTransform).x, 1.0f);
  // Held as it is, the screen turns: the current tilt becomes the rest.
  Resize(720, 1280);
  EXPECT_EQ(Manager().orientation, GlobalManager::ScreenOrientation::Portrait);
  Step();
  EXPECT_NEAR(At(Tilt().frontTransform).x, 0, 1e-3f);
  RunFor(4);
  EXPECT_NEAR(At(Tilt().frontTransform).x, 0, 1e-3f);
  Hold({0, 0});
  EXPECT_LT(At(Tilt().frontTransform).x, -1.0f) << "levelling it is now a tilt to the left";
}

TEST_F(TiltTest, WithTiltSwitchedOffTheLayersRestAndTheIslandStillOpens) {
  platform::SettingsStore::Instance().SetString("ACCEC", "OFF");
  StartOnIsland();
  EXPECT_TRUE(Tilt().ready);
  EXPECT_TRUE(Tilt().disabled);
  Hold({0.5f, 0.5f});
  EXPECT_EQ(At(Tilt().frontTransform), glm::vec3(0));
  EXPECT_EQ(At(Tilt().bgTransform), glm::vec3(0));
}

TEST_F(TiltTest, InterfaceRectanglesFollowTheTiltBackgroundsFurtherThanContent) {
  StartOnIsland();
  // One background and two content rectangles on a canvas of their own, in place of the title
  // page's logo.
  ASSERT_TRUE(AccelerometerUIControl::Instance());
  engine::DestroyNow(&AccelerometerUIControl::Instance()->GetObject());
  Step();
  auto& canvas = scene().AddRoot("Tilted Canvas");
  canvas.Add<engine::Canvas>();
  auto rect = [&](const char* name, glm::vec2 at) -> engine::Object& {
    auto& object = canvas.AddChild(name);
    object.transform.MakeRect();
    object.transform.SetAnchoredPosition(at);
    return object;
  };
  auto& background = rect("Background", {0, 0});
  auto& first = rect("First", {100, 50});
  auto& second = rect("Second", {-100, -50});
  auto& control = canvas.Add<AccelerometerUIControl>();
  control.movableBG = {&background};
  control.movableContent = {&first, &second};
  Step();
  EXPECT_TRUE(control.paused) << "paused until it has calibrated";
  RunFor(2.1);
  ASSERT_TRUE(control.ready);
  ASSERT_EQ(control.accelControlViews.size(), 3u);
  Hold({0.5f, -0.5f});
  EXPECT_NEAR(background.transform.AnchoredPosition().x, 62.5f, 2);
  EXPECT_NEAR(background.transform.AnchoredPosition().y, -62.5f, 2);
  EXPECT_NEAR(first.transform.AnchoredPosition().x, 100 + 37.5f, 2);
  EXPECT_NEAR(second.transform.AnchoredPosition().y, -50 - 37.5f, 2);
  control.PauseControl();
  EXPECT_EQ(first.transform.AnchoredPosition(), glm::vec2(100, 50));
}

TEST_F(TiltTest, TheTitlePagesLogoDriftsWithTheTilt) {
  StartOnTitle();
  ASSERT_TRUE(RunUntil(
      [] { return AccelerometerUIControl::Instance() && AccelerometerUIControl::Instance()->ready; }));
  auto& control = *AccelerometerUIControl::Instance();
  ASSERT_EQ(control.accelControlViews.size(), 1u);
  engine::Object& logo = *control.accelControlViews.front().target;
  const glm::vec2 rest = logo.transform.AnchoredPosition();
  Hold({0.5f, 0.5f});
  EXPECT_NEAR(logo.transform.AnchoredPosition().x, rest.x + 37.5f, 2);
  EXPECT_NEAR(logo.transform.AnchoredPosition().y, rest.y + 37.5f, 2);
  Screenshot("tilt-title");
  Hold({0, 0});
  EXPECT_NEAR(logo.transform.AnchoredPosition().x, rest.x, 1);
  TapWidget(*Manager().titlePage);
  EXPECT_TRUE(RunUntilIsland());
}

class DispelPropsTest : public testing_support::GameHarness {};

TEST_F(DispelPropsTest, ThePropsOfDispelledKeyMemoriesStandOnTheIsland) {
  {
    auto save = GameSave::New();
    save->dispeledKeyMemories = {"Memory_566", "Memory_627"};
    ASSERT_TRUE(GameSave::Save(*save));
  }
  StartOnIsland();
  auto* props = scene().Find("Island/Dispel Props");
  ASSERT_TRUE(props);
  std::vector<std::string> shown;
  for (const auto& child : props->Children())
    if (child->ActiveSelf()) shown.push_back(child->name);
  EXPECT_THAT(shown, testing::UnorderedElementsAre("dispel-pinwheels", "dispel-tall-dandelions"));
  EXPECT_EQ(props->ChildCount(), 12);
  Screenshot("dispel-props");
}

}  // namespace

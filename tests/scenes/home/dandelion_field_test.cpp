// The dandelion field in the running game: plants grown from the harvest table, a swipe across
// them that harvests each without moving the camera, growth over time sped up and sweetened by
// dispelled key memories, and the island's input rule.
#include "app/save/game_save.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;
using State = DandelionHarvest::State;

// The tests call StartOnIsland before any of these helpers, since the objects behind them belong
// to the running island. Each helper looks its object up again on every call and keeps nothing
// between calls.
class DandelionFieldTest : public testing_support::GameHarness {
 protected:
  DandelionController& Field() { return *MainUI::Instance()->dandelionController; }
  DandelionHarvest& Plant(int i) { return *Field().harvesters[static_cast<size_t>(i)]; }
  glm::vec2 ScreenOfPlant(int i) { return ScreenOfBox(*Plant(i).dandelionHitBox); }
  bool FigureShown(int i) { return Plant(i).dandelionFigure->GetObject().ActiveInHierarchy(); }
  GameSave& Save() { return *GameSave::currentSave; }
  glm::vec3 CameraAt() { return engine::Camera::Main()->GetTransform().Position(); }
};

TEST_F(DandelionFieldTest, ASwipeAcrossTheGrownPlantsHarvestsEachAndLeavesTheCameraWhereItIs) {
  StartOnIsland();
  // A new save: three slots grown full since the beginning of time, two locked.
  ASSERT_EQ(Save().currentDandelions.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Plant(i).state, State::Grow3) << i;
    EXPECT_EQ(Plant(i).deservedAmount, 100) << i;
    EXPECT_TRUE(FigureShown(i)) << i;
  }
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(Plant(i).state, State::Harvested) << i;
    EXPECT_FALSE(FigureShown(i)) << i << ": a locked slot shows no plant";
  }
  EXPECT_TRUE(Field().leafParticles->IsPlaying());
  Screenshot("field-grown");
  const glm::vec3 camera = CameraAt();
  const int before = Save().ownDandelion;

  // One finger stays down from here to Release. The press lands on the first plant and the drags
  // pass over the other two, so all three harvests must come from a single gesture rather than
  // three taps.
  Press(ScreenOfPlant(0));
  Drag(ScreenOfPlant(1), 0, 6);
  Drag(ScreenOfPlant(2), 0, 6);
  Release();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Plant(i).state, State::Harvested) << i;
  // Three plants at a deserved amount of 100 each give 300. No key memory has been dispelled, so
  // no bonus is added.
  EXPECT_EQ(Save().ownDandelion, before + 300);
  EXPECT_EQ(MainUI::Instance()->ownDandelionText->text, std::to_string(Save().ownDandelion)) << "the counter";
  EXPECT_EQ(Save().dandelionUnitHarvested, 3);
  // Fatal, because front() on an empty list is undefined.
  ASSERT_FALSE(Save().travelLogs.empty());
  const auto& log = Save().travelLogs.front();
  EXPECT_EQ(log.keyForLog, "GainDandelionHarvest_Log");
  EXPECT_EQ(log.dandelionCount, 300) << "harvests within a minute make one entry";
  // The shared entry has to carry the total after the last harvest. A total kept from the first
  // one would be 200 short.
  EXPECT_EQ(log.totalDandelionCount, Save().ownDandelion);
  EXPECT_EQ(CameraAt(), camera) << "a drag that begins over grown dandelions never pans";
  EXPECT_FALSE(ZoomControl::Instance()->everMoved);
  // Read before any more time runs, because the figures are hidden once the animation is over.
  EXPECT_EQ(Plant(0).dandelionFigure->State()->CurrentName(0), "click");

  // The figures go once "click" has played, and the harvest is written a second later.
  RunFor(1.6);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FigureShown(i)) << i;
  EXPECT_FALSE(Field().AnyDandelionAvailable());
  EXPECT_FALSE(Field().leafParticles->IsPlaying());
  // Load reads the written save back, so the checks below compare the file with the save in
  // memory.
  auto written = GameSave::Load();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->ownDandelion, Save().ownDandelion);
  // The slot began at the earliest possible time, so a later value shows that the harvest stamped
  // it and that the stamp reached the file.
  EXPECT_GT(written->currentDandelions[0].LastHarvestTime(), engine::DateTime::MinValue());
}

TEST_F(DandelionFieldTest, PlantsRegrowWithTimeFasterAndSweeterForDispelledKeyMemories) {
  StartOnIsland();
  // Past the three first harvests, which give at least 100 each.
  Save().dandelionUnitHarvested = 3;
  // The shipped bonuses: 515, 585, 627 and 641 speed growth by 5 % each; 597 gives 5 more.
  Save().dispeledKeyMemories = {"Memory_515", "Memory_585", "Memory_627", "Memory_641", "Memory_597"};
  Tap(ScreenOfPlant(0));
  ASSERT_EQ(Plant(0).state, State::Harvested);
  const int before = Save().ownDandelion;
  // 100 for the plant and 5 from Memory_597. The sum also shows that the new save started with no
  // dandelions.
  EXPECT_EQ(before, 105) << "the yield and the harvest bonus";
  EXPECT_EQ(Save().travelLogs.front().dandelionCount, 105);

  // Steps of 1, 179 and 180 minutes take 0.8 of their time: 0.8, 144 and 144 minutes.
  struct Case {
    // Minutes since the harvest, not since the previous case. The stages change at 0.8, 144 and
    // 288 minutes: 179 x 0.8 = 143.2 brings 0.8 to 144, and 180 x 0.8 = 144 brings that to 288.
    double minutes;
    State state;
    int amount;
  };
  double passed = 0;
  for (const Case& c :
       {Case{0.5, State::Harvested, 0}, Case{0.9, State::Grow1, 1}, Case{143, State::Grow1, 1},
        Case{145, State::Grow2, 45}, Case{288.5, State::Grow3, 100}}) {
    // Only the difference to the previous case is added. From 143 to 145 minutes the clock moves
    // (145 - 143) * 60 = 120 seconds.
    wallClock.AdvanceSeconds((c.minutes - passed) * 60);
    passed = c.minutes;
    RunFor(1.1);
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(Plant(0).state, c.state);
    // The deserved amount leaves the harvest bonus out: it reads 100 for the full plant, while the
    // tap at the end of the test pays 105.
    EXPECT_EQ(Plant(0).deservedAmount, c.amount);
    EXPECT_EQ(Save().currentDandelions[0].Harvestable(), c.amount > 0) << "the save and the field agree";
    if (c.state == State::Grow1) Screenshot("field-sprouting");
  }
  RunFor(1);
  Screenshot("field-regrown");
  Tap(ScreenOfPlant(0));
  EXPECT_EQ(Save().ownDandelion, before + 105);
}

TEST_F(DandelionFieldTest, NoHarvestWhileAWindowIsOpen) {
  StartOnIsland();
  MainUI::Instance()->confirmation->OpenWindow();
  RunFor(0.5);
  const int before = Save().ownDandelion;
  Tap(ScreenOfPlant(1));
  EXPECT_EQ(Plant(1).state, State::Grow3);
  EXPECT_EQ(Save().ownDandelion, before);
  MainUI::Instance()->confirmation->CloseWindow();
  RunFor(0.5);
  // The same tap as before, now with the window closed. Its success shows that the first tap was
  // aimed well and that the window held it back.
  Tap(ScreenOfPlant(1));
  EXPECT_EQ(Plant(1).state, State::Harvested);
  EXPECT_EQ(Save().ownDandelion, before + 100);
}

TEST_F(DandelionFieldTest, TheShellKeepsTenDandelionsReadyToFlyToTheCounter) {
  StartOnIsland();
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  ASSERT_TRUE(pools);
  auto pool = pools->GetObjectPool("UI Dandelions", true);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->Size(), 10);
  for (const auto& entry : pool->pool) {
    auto* icon = entry.GameObject();
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->ActiveSelf());
    auto* image = icon->Get<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->sprite);
  }
  // A busy pool makes one more.
  for (int i = 0; i < 10; ++i) pool->GetNextAvailableObject(false);
  // The ten objects taken above were not given back, so none is free. The size going from 10 to 11
  // shows that this one was newly made and not handed out twice.
  EXPECT_TRUE(pool->GetNextAvailableObject(true).GameObject());
  EXPECT_EQ(pool->Size(), 11);
}

}  // namespace

// The guidance in the running game, played only through touches where the finger points: a new
// island from its first start to the first journey and its light-speed return, lessons resumed
// after a restart in their middle, a target that goes missing or off the screen, and the touches
// a forced tap ignores.
#include "story/tutorial_trigger.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using Aerivale::GameSave;
using Mode = TutorialTrigger::ForceControlMode;

class TutorialTriggerTest : public testing_support::GameHarness {
 protected:
  explicit TutorialTriggerTest(int width = 1280, int height = 720) : GameHarness(width, height) {}

  GameSave& Save() { return *GameSave::currentSave; }
  MainUI& Hub() { return *MainUI::Instance(); }
  TutorialTrigger& Guide() { return *TutorialTrigger::Instance(); }
  bool Done(const char* checkpoint) { return Save().RequireTutorial(checkpoint); }

  // The ring is up, placed, and its finger with it.
  static bool Pointing() {
    auto* guide = TutorialTrigger::Instance();
    return guide && guide->forcingControl != Mode::None && guide->indicatorCircle &&
           guide->indicatorCircle->GetObject().ActiveInHierarchy();
  }
  // The centre of the ring on the screen.
  glm::vec2 Ring() { return CentreOf(Guide().indicatorCircle->GetObject()); }
  engine::Rect RingRect() {
    auto& circle = Guide().indicatorCircle->GetObject();
    return engine::Canvas::Of(circle)->ScreenRect(circle.transform);
  }

  // Waits for the finger, checks that the ring frames `target` (its screen rectangle), takes a
  // picture, and taps the middle of the ring as a new player would.
  void FollowTheFinger(const std::function<engine::Rect()>& targetRect, const std::string& shot) {
    ASSERT_TRUE(RunUntil(Pointing, 15)) << "no finger for " << shot;
    RunFor(0.4);
    const engine::Rect target = targetRect();
    const engine::Rect ring = RingRect();
    EXPECT_TRUE(ring.Contains(target.Center())) << shot << ": the ring is on its target";
    EXPECT_GE(ring.width, std::max(target.width, target.height)) << shot << ": the ring is as large as it";
    EXPECT_TRUE(Manager().InputIsBlocked()) << shot << ": everything else is blocked";
    if (!shot.empty()) Screenshot("guide-" + shot);
    Tap(Ring());
  }
  engine::Rect RectOf(const engine::Object& widget) {
    return engine::Canvas::Of(widget)->ScreenRect(widget.transform);
  }
  engine::Rect RectOf(const engine::BoxCollider2D& box) {
    const glm::vec2 centre = ScreenOfBox(box);
    return {centre.x - 1, centre.y - 1, 2, 2};
  }

  // The down of the three grown plants, gathered with one swipe.
  void HarvestTheField() {
    auto& field = *Hub().dandelionController;
    std::vector<glm::vec2> points;
    for (auto& plant : field.harvesters)
      if (plant && plant->active && plant->dandelionHitBox && plant->dandelionHitBox->ActiveAndEnabled())
        points.push_back(ScreenOfBox(*plant->dandelionHitBox));
    ASSERT_FALSE(points.empty());
    Press(points.front());
    for (auto point : points) Drag(point, 0, 6);
    Release();
  }

  // The lesson's dialogue, once it has started, read to its end.
  void ReadTheLesson() {
    ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; })) << "the lesson's dialogue";
    ASSERT_TRUE(ReadDialogueToItsEnd());
  }

  // From a new island to the opening read and the field harvested.
  void ThroughTheOpening() {
    ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; })) << "the opening plays";
    Screenshot("guide-opening");
    ASSERT_TRUE(ReadDialogueToItsEnd());
    ASSERT_TRUE(Done("001-1"));
    ASSERT_TRUE(RunUntil([&] { return Hub().tutoial001Group->ActiveInHierarchy(); }));
    RunFor(2);
    Screenshot("guide-harvest-hint");
    HarvestTheField();
    ASSERT_TRUE(Done("001")) << "the third harvest";
  }

  // The portal shown, then the first journey set off by following the finger.
  void ThroughTheFirstJourney(const std::string& suffix) {
    ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; })) << "the portal's dialogue";
    ASSERT_TRUE(ReadDialogueToItsEnd());
    ASSERT_TRUE(Done("003"));
    auto& window = *Hub().preparationWindow;
    FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "portal" + suffix);
    ASSERT_TRUE(RunUntilReady(window));
    FollowTheFinger([&] { return RectOf(window.chooseDandelionButton->GetObject()); },
                    "dandelion-slot" + suffix);
    auto& picker = *window.chooseDandelionWindow;
    ASSERT_TRUE(RunUntilReady(picker));
    FollowTheFinger([&] { return RectOf(picker.confirmButton->GetObject()); }, "dandelion-confirm" + suffix);
    FollowTheFinger([&] { return RectOf(window.doneButton->GetObject()); }, "set-off" + suffix);
    ASSERT_TRUE(Save().IsTravelling());
    EXPECT_TRUE(Done("007-1"));
    EXPECT_TRUE(Done("007"));
  }
};

TEST_F(TutorialTriggerTest, ANewIslandIsLedFromTheFirstStartToTheFirstLightSpeedReturn) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ThroughTheFirstJourney("");

  // Veyla leaves; the finger comes back to the portal, which now offers the way back.
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "light-speed-portal");
  auto& window = *Hub().lightSpeedWindow;
  ASSERT_TRUE(RunUntilReady(window));
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(window.returnButton->GetObject()); }, "light-speed-return");
  auto& question = *window.confirmation;
  ASSERT_TRUE(RunUntilReady(question));
  const int before = Save().ownDandelion;
  FollowTheFinger([&] { return RectOf(question.yesButton->GetObject()); }, "light-speed-yes");
  ASSERT_TRUE(RunUntil([&] { return !Save().IsTravelling(); }, 20)) << "she comes home at light speed";
  EXPECT_LT(Save().ownDandelion, before) << "paid with the down gathered";
  EXPECT_EQ(Guide().forcingControl, Mode::None);
  ASSERT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }, 20)) << "input is free again";
}

TEST_F(TutorialTriggerTest, ARestartInTheMiddleOfALessonPlaysItAgainFromItsStart) {
  StartOnIsland("ENG");
  // Quit while the opening is being read: it plays again.
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }));
  Restart();
  EXPECT_FALSE(Done("001-1"));
  ThroughTheOpening();

  // Quit with the preparation window open under the finger: the portal lesson is over, the
  // journey's lesson starts again at the portal.
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(*Hub().preparationWindow));
  ASSERT_TRUE(RunUntil(Pointing));
  Restart();
  EXPECT_TRUE(Done("003"));
  EXPECT_FALSE(Done("007-1"));
  EXPECT_FALSE(Hub().preparationWindow->open);
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "portal-after-restart");
  auto& window = *Hub().preparationWindow;
  ASSERT_TRUE(RunUntilReady(window));
  FollowTheFinger([&] { return RectOf(window.chooseDandelionButton->GetObject()); }, "");
  ASSERT_TRUE(RunUntilReady(*window.chooseDandelionWindow));
  FollowTheFinger([&] { return RectOf(window.chooseDandelionWindow->confirmButton->GetObject()); }, "");
  FollowTheFinger([&] { return RectOf(window.doneButton->GetObject()); }, "");
  ASSERT_TRUE(Save().IsTravelling());

  // Quit while Veyla is away, before the light-speed lesson: "007" is saved, so the next start
  // does not ask for it again and the island is free.
  Restart();
  EXPECT_TRUE(Done("007"));
  EXPECT_EQ(Guide().forcingControl, Mode::None);
  EXPECT_FALSE(Manager().InputIsBlocked());
}

TEST_F(TutorialTriggerTest, ATargetThatGoesMissingEndsTheLessonWithInputFree) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil(Pointing));
  // The portal disappears under the finger.
  Hub().portalController->GetObject().SetActive(false);
  ASSERT_TRUE(
      RunUntil([&] { return Guide().forcingControl == Mode::None; }, TutorialTrigger::kTargetPatience + 2));
  RunFor(0.2);
  EXPECT_FALSE(Manager().InputIsBlocked());
  EXPECT_FALSE(Guide().StepRunning());
  EXPECT_FALSE(Guide().indicatorCircle->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(Done("007-1"));
  // With the portal back, the next call starts the lesson again.
  Hub().portalController->GetObject().SetActive(true);
  ASSERT_TRUE(Guide().Trigger());
  EXPECT_TRUE(RunUntil(Pointing));
}

TEST_F(TutorialTriggerTest, AWorldTargetOffTheScreenIsBroughtIntoView) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil(Pointing));
  // The camera is taken far to the right, at the closest zoom: the portal leaves the screen.
  auto& camera = *engine::Camera::Main();
  camera.orthographicSize = 1.85f;
  camera.GetTransform().SetPosition(glm::vec3(14, 0, -90));
  RunFor(0.1);
  ASSERT_TRUE(RunUntil(Pointing, 3)) << "the camera goes to the portal";
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  EXPECT_TRUE(RunUntilReady(*Hub().preparationWindow));
}

TEST_F(TutorialTriggerTest, OnlyTheFirstFingerThatBeginsOnTheTargetPressesIt) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil(Pointing));
  RunFor(0.3);
  auto& window = *Hub().preparationWindow;
  const glm::vec2 target = Ring();
  // A touch beside the target, and one that slides onto it, do nothing.
  Tap(target + glm::vec2(0, 300));
  Press(target + glm::vec2(300, 0));
  Drag(target);
  Release();
  // A second finger on the target while the first rests elsewhere does nothing either.
  Press(target + glm::vec2(-300, 0), 0);
  Press(target, 1);
  Release(1);
  Release(0);
  RunFor(0.5);
  EXPECT_FALSE(window.open);
  EXPECT_EQ(Guide().forcingControl, Mode::Worldspace);
  Tap(target);
  EXPECT_TRUE(RunUntilReady(window));
}

// The ring keeps its target framed, and the dialogue box leaves it uncovered, on every shape of
// screen the layout allows.
class TutorialTriggerScreenTest : public TutorialTriggerTest,
                                  public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  TutorialTriggerScreenTest() : TutorialTriggerTest(GetParam().first, GetParam().second) {}
};

TEST_P(TutorialTriggerScreenTest, TheFirstJourneyIsFramedOnEveryScreen) {
  StartOnIsland("SC");
  ThroughTheOpening();
  const std::string suffix = "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
  ThroughTheFirstJourney(suffix);
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialTriggerScreenTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1680, 720}));

}  // namespace

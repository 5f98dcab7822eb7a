// The guidance in the running game, played only through touches where the finger points: a new
// island from its first start to the first journey and its light-speed return, lessons resumed
// after a restart in their middle, a target that goes missing or off the screen, and the touches
// a forced tap ignores.
#include "story/tutorial_trigger.h"

#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/trade_square.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

#include <functional>

namespace {

using Aerivale::GameSave;
using Mode = TutorialTrigger::ForceControlMode;

class TutorialTriggerTest : public testing_support::GameHarness {
 protected:
  explicit TutorialTriggerTest(int width = 1280, int height = 720) : GameHarness(width, height) {
    guidance = true;
  }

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
    RunFor(2.5);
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

namespace {

// Which milestone a start-up plays, from the checkpoints and the count alone: each case is an
// island written to disk and the game started on it.
struct MilestoneCase {
  int memories;
  std::vector<std::string> done;
  const char* plays;  // the first line, "rating" for the rating prompt, "" for nothing
  bool lite = false;
  bool travelling = false;
};

const std::vector<std::string> kPastTheFirstJourney = {"001-1", "001", "003", "007-1", "007"};
std::vector<std::string> With(std::vector<std::string> more) {
  auto all = kPastTheFirstJourney;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}
const std::vector<std::string> kUpTo30 = {"MemCount2",  "MemCount3A", "MemCount3B", "MemCount4",
                                          "MemCount5",  "MemCount7",  "MemCount12", "MemCount15",
                                          "MemCount25", "MemCount20", "MemCount23"};
std::vector<std::string> UpTo(std::vector<std::string> more) {
  auto all = kUpTo30;
  all.insert(all.end(), more.begin(), more.end());
  return With(all);
}

TEST_F(TutorialTriggerTest, EachStartPlaysTheFirstMilestoneThatIsDue) {
  StartOnIsland("ENG");
  const std::vector<MilestoneCase> cases = {
      {3, With({}), "T055_D_01"},
      {3, With({"MemCount2"}), "T010_D_01"},
      {3, With({"MemCount2", "MemCount3A"}), "T011_D_01"},
      {5, With({"MemCount2", "MemCount3A"}), "T011_D_01"},
      // Row 4 waits for the tree's part of row 3; row 5 does not.
      {5, With({"MemCount2", "MemCount3A", "MemCount3B"}), "T014_D_01"},
      {5, With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4"}), "T016_D_01"},
      {12, With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4", "MemCount5", "MemCount7"}),
       "T076_D_01"},
      {35, UpTo({}), "T023_D_01"},
      {60,
       UpTo({"MemCount30", "MemCount31", "MemCount32", "MemCount40", "MemCount50", "MemCount51",
             "MemCount55"}),
       "rating"},
      {60,
       UpTo({"MemCount30", "MemCount31", "MemCount32", "MemCount40", "MemCount50", "MemCount51", "MemCount55",
             "AskForRating"}),
       "T038_D_01"},
      {5, With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4"}), "", false, true},
      {250, With({}), "lite", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memories << " memories, plays " << c.plays);
    Save().tutorialCheckpoints = c.done;
    Save().RemoveAllMemory();
    for (int i = 1; i <= c.memories; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
    if (c.travelling) {
      ASSERT_FALSE(Save().IsTravelling());
      auto travel = std::make_shared<Aerivale::Travel>("DandelionSlot_01");
      travel->targetPlanet = "Planet_01";
      travel->travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
      travel->duration = 100;
      Save().currentTravel = travel;
    }
    config.liteVersion = c.lite;
    GameSave::Save(Save());
    ASSERT_NO_FATAL_FAILURE(Restart());
    RunFor(0.5);
    auto& player = *DialogControl::Instance();
    const std::string plays = c.plays;
    if (plays == "rating" || plays == "lite") {
      auto& dialog = *Hub().lightSpeedWindow->confirmation;
      ASSERT_TRUE(RunUntilReady(dialog));
      EXPECT_EQ(dialog.content->text,
                LocalizationManager::GetValue(plays == "rating" ? "AskForRating" : "LiteEnding"));
      EXPECT_EQ(dialog.closeButton->GetObject().ActiveSelf(), plays == "rating");
      if (plays == "rating") EXPECT_TRUE(Done("AskForRating")) << "asked once";
      dialog.Close();
    } else if (plays.empty()) {
      EXPECT_FALSE(player.playing);
      EXPECT_FALSE(Guide().StepRunning());
    } else {
      ASSERT_TRUE(player.playing);
      ASSERT_TRUE(player.currentDialog);
      EXPECT_EQ(player.currentDialog->ID, plays);
      RunFor(2.5);
      Screenshot("guide-milestone-" + plays);
    }
    Save().currentTravel.reset();
  }
}

}  // namespace

namespace {

TEST_F(TutorialTriggerTest, TheFingerShowsATradeNoveltyAndThenALargerDandelionSlot) {
  StartOnIsland("ENG");
  Save().tutorialCheckpoints = With({"MemCount2", "MemCount3A", "MemCount3B"});
  for (int i = 1; i <= 4; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  Save().ownDandelion = 500;
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());

  // Four memories: the stall, and the trade square opened on its novelties.
  ReadTheLesson();
  auto& square = *Hub().tradeSquare;
  FollowTheFinger([&] { return RectOf(*square.controller->hitBox); }, "milestone-stall");
  ASSERT_TRUE(RunUntilReady(square));
  EXPECT_TRUE(RunUntil([&] { return Done("MemCount4"); }, 2)) << "marked once the square is open";
  ReadTheLesson();
  Screenshot("guide-milestone-trade-square");
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return !square.open; }));

  // Seven memories, with the achievements' milestone done: the portal, the dandelion slot and
  // the new tile of its picker.
  Save().TutorialCheckpointDone("MemCount5");
  for (int i = 5; i <= 7; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  ASSERT_TRUE(Guide().TriggerByMemoryCount());
  ReadTheLesson();
  auto& window = *Hub().preparationWindow;
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(window));
  FollowTheFinger([&] { return RectOf(window.chooseDandelionButton->GetObject()); }, "");
  auto& picker = *window.chooseDandelionWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  FollowTheFinger([&] { return RectOf(picker.dandelionChoices[1]->dandelionButton->GetObject()); },
                  "milestone-slot-1");
  EXPECT_TRUE(Done("MemCount7"));
  RunFor(0.5);
  EXPECT_EQ(Guide().forcingControl, Mode::None);
  EXPECT_FALSE(Manager().InputIsBlocked());
}

}  // namespace

namespace {

TEST_F(TutorialTriggerTest, AFirstLightSpeedReturnThatCannotBeMadeLeavesInputFree) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ThroughTheFirstJourney("");
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  auto& window = *Hub().lightSpeedWindow;
  ASSERT_TRUE(RunUntilReady(window));
  ReadTheLesson();
  // The down was spent meanwhile: the way back cannot be paid, the question never comes.
  Save().ownDandelion = 0;
  FollowTheFinger([&] { return RectOf(window.returnButton->GetObject()); }, "");
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning(); }, TutorialTrigger::kWindowPatience + 6));
  EXPECT_FALSE(window.confirmation->open);
  EXPECT_EQ(Guide().forcingControl, Mode::None);
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }, 3));
  EXPECT_TRUE(Save().IsTravelling());

  // A journey that has already ended has no way back to show either.
  window.CloseWindow();
  Save().currentTravel.reset();
  Guide().Force007();
  RunFor(0.5);
  EXPECT_FALSE(Guide().StepRunning());
  EXPECT_EQ(Guide().forcingControl, Mode::None);
  EXPECT_FALSE(Manager().InputIsBlocked());
}

}  // namespace

namespace {

TEST_F(TutorialTriggerTest, TwelveMemoriesOpenTheBonsaiAndTheFingerPlaysThePuzzlesFirstSwap) {
  StartOnIsland("ENG");
  Save().tutorialCheckpoints =
      With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4", "MemCount5", "MemCount7"});
  for (int i = 1; i <= 12; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());

  ReadTheLesson();
  auto& bonsai = *Hub().bonsai;
  FollowTheFinger([&] { return RectOf(*bonsai.controller->hitBox); }, "milestone-bonsai");
  ASSERT_TRUE(RunUntilReady(bonsai));
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(bonsai.memoryPuzzleGameButton->GetObject()); },
                  "milestone-puzzle-game");
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(bonsai.puzzleSeeds.front()->button->GetObject()); },
                  "milestone-puzzle-seed");
  ASSERT_TRUE(
      RunUntil([] { return MemoryPuzzleWindow::Instance() && Ready(*MemoryPuzzleWindow::Instance()); }));
  auto& puzzle = *MemoryPuzzleWindow::Instance();
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(puzzle.startButton->GetObject()); }, "milestone-puzzle-start");
  ASSERT_TRUE(RunUntil([&] { return Done("MemCount12"); }, 2));
  ReadTheLesson();
  // Two pieces to swap, one after the other, then the preview.
  for (const char* shot : {"milestone-puzzle-first-piece", "milestone-puzzle-second-piece"}) {
    ASSERT_TRUE(RunUntil(Pointing, 15));
    const auto piece = [&] {
      for (const auto& candidate : puzzle.puzzlePieces)
        if (candidate && RectOf(candidate->button->GetObject()).Contains(RingRect().Center()))
          return RectOf(candidate->button->GetObject());
      return engine::Rect{};
    };
    FollowTheFinger(piece, shot);
  }
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(puzzle.previewButton->GetObject()); }, "milestone-puzzle-preview");
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning(); }));
  EXPECT_FALSE(Manager().InputIsBlocked());
}

}  // namespace

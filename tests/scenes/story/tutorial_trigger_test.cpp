// The guidance in the running game, played only through touches where the finger points: a new
// island from its first start to the first journey and its light-speed return, lessons resumed
// after a restart in their middle, a target that goes missing or off the screen, and the touches
// a forced tap ignores.
#include "story/tutorial_trigger.h"

#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/time_span.h"
#include "engine/dialogue/say_box.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/dandelion_controller.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/rock_storage.h"
#include "home/trade_square.h"
#include "home/veyla_ai_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/bonsai.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_puzzle_window.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree.h"
#include "memories/memory_tree_scene.h"
#include "memories/puzzle_piece_controller.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

#include <functional>
#include <utility>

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
  // The island as these checkpoints and the first `memories` memories leave it, with whatever
  // `more` adds, written to disk and the game started on it.
  void StartOn(std::vector<std::string> checkpoints, int memories, const std::function<void()>& more = {}) {
    StartOnIsland("ENG");
    Save().tutorialCheckpoints = std::move(checkpoints);
    for (int i = 1; i <= memories; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
    if (more) more();
    GameSave::Save(Save());
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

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
  // The texts shown in `window`, but those on the target itself, that the drawn hand covers.
  std::vector<std::string> TextsUnderTheFinger(const engine::Object& window, const engine::Rect& target) {
    const auto& object = Guide().indicatorFinger->GetObject();
    const glm::vec2 tip = RectOf(object).Center();
    const float scale = engine::Canvas::Of(object)->RootCanvas().ScaleFactor();
    glm::vec2 low = Guide().fingerDrawnMin * scale, high = Guide().fingerDrawnMax * scale;
    if (tip.y > target.Center().y) low.y = -std::exchange(high.y, -low.y);  // pointing down: mirrored
    const engine::Rect finger{tip.x + low.x, tip.y + low.y, high.x - low.x, high.y - low.y};
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<std::string> covered;
    std::function<void(const engine::Object&)> visit = [&](const engine::Object& object) {
      if (!object.ActiveSelf()) return;
      if (auto* text = object.Get<engine::Text>(); text && !text->text.empty()) {
        const engine::Rect r = RectOf(object);
        if (!target.Contains(r.Center()) && overlap(r, finger)) covered.push_back(text->text);
      }
      for (const auto& child : object.Children()) visit(*child);
    };
    visit(window);
    return covered;
  }

  void FollowTheFinger(const std::function<engine::Rect()>& targetRect, const std::string& shot,
                       const engine::Object* window = nullptr) {
    ASSERT_TRUE(RunUntil(Pointing, 15)) << "no finger for " << shot;
    RunFor(0.4);
    const engine::Rect target = targetRect();
    const engine::Rect ring = RingRect();
    EXPECT_TRUE(ring.Contains(target.Center())) << shot << ": the ring is on its target";
    EXPECT_GE(ring.width, std::max(target.width, target.height)) << shot << ": the ring is as large as it";
    EXPECT_TRUE(Manager().InputIsBlocked()) << shot << ": everything else is blocked";
    const engine::Rect finger = RectOf(Guide().indicatorFinger->GetObject());
    const glm::vec2 screen = engine::Input::ScreenSize();
    EXPECT_TRUE(finger.x >= 0 && finger.y >= 0 && finger.x + finger.width <= screen.x &&
                finger.y + finger.height <= screen.y)
        << shot << ": the finger stands on the screen";
    if (window)
      EXPECT_THAT(TextsUnderTheFinger(*window, target), testing::IsEmpty()) << shot << ": the finger hides";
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
    FollowTheFinger([&] { return RectOf(picker.confirmButton->GetObject()); }, "dandelion-confirm" + suffix,
                    &picker.GetObject());
    FollowTheFinger([&] { return RectOf(window.doneButton->GetObject()); }, "set-off" + suffix,
                    &window.GetObject());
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
  FollowTheFinger([&] { return RectOf(window.returnButton->GetObject()); }, "light-speed-return",
                  &window.GetObject());
  auto& question = *window.confirmation;
  ASSERT_TRUE(RunUntilReady(question));
  const int before = Save().ownDandelion;
  FollowTheFinger([&] { return RectOf(question.yesButton->GetObject()); }, "light-speed-yes",
                  &question.GetObject());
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

  // Quit while Veyla is away, before the light-speed lesson: the journey is not asked for
  // again, and the next start shows the way back that was never shown.
  Restart();
  EXPECT_TRUE(Done("007"));
  ASSERT_TRUE(Save().IsTravelling());
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "light-speed-after-restart");
  ASSERT_TRUE(RunUntilReady(*Hub().lightSpeedWindow));
  ReadTheLesson();
  ASSERT_TRUE(RunUntil(Pointing)) << "the way back is pointed at";

  // Quit again in the middle of it: it comes back once more, and plays to its end.
  Restart();
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  auto& lightSpeed = *Hub().lightSpeedWindow;
  ASSERT_TRUE(RunUntilReady(lightSpeed));
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(lightSpeed.returnButton->GetObject()); }, "");
  ASSERT_TRUE(RunUntilReady(*lightSpeed.confirmation));
  FollowTheFinger([&] { return RectOf(lightSpeed.confirmation->yesButton->GetObject()); }, "");
  ASSERT_TRUE(RunUntil([&] { return !Save().IsTravelling(); }, 20)) << "she comes home at light speed";
  ASSERT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }, 20)) << "input is free again";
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
  bool darkMemory = false;  // the last memory is the first dark memory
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
const std::vector<std::string> kUpTo22 = {"MemCount2",  "MemCount3A", "MemCount3B", "MemCount4",
                                          "MemCount5",  "MemCount7",  "MemCount12", "MemCount15",
                                          "MemCount25", "MemCount20"};
std::vector<std::string> UpTo(std::vector<std::string> more) {
  auto all = kUpTo30;
  all.insert(all.end(), more.begin(), more.end());
  return With(all);
}

TEST_F(TutorialTriggerTest, EachStartPlaysTheFirstMilestoneThatIsDue) {
  StartOnIsland("ENG");
  const std::vector<MilestoneCase> cases = {
      {3, With({}), "T055_D_01"},
      // The dark world waits for the dark memory when a journey's third memory was another (with
      // it, a start shows its reveal again first; see the tree steps).
      {3, With({"MemCount2"}), ""},
      {3, With({"MemCount2", "MemCount3A"}), "T011_D_01", false, false, true},
      {5, With({"MemCount2", "MemCount3A"}), "T011_D_01", false, false, true},
      // A dark world already played without it is played again once it comes, and the tree's
      // lesson, which would find no seed to show, does not send the player there.
      {3, With({"MemCount2", "MemCount3A"}), ""},
      // Row 4 waits for the tree's part of row 3; row 5 does not.
      {5, With({"MemCount2", "MemCount3A", "MemCount3B"}), "T014_D_01"},
      {5, With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4"}), "T016_D_01"},
      {12, With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4", "MemCount5", "MemCount7"}),
       "T076_D_01"},
      {35, UpTo({}), "T023_D_01"},
      // Row 23 comes before a row 30 that is also due; one row a call.
      {35, With(kUpTo22), "T084_D_01"},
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
    for (int i = 1; i <= c.memories; ++i)
      Save().AddToMemoryList(c.darkMemory && i == c.memories ? "Memory_515" : fmt::format("Memory_{:03}", i));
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

// Two memories: the storehouse, then Veyla herself, held still while the finger points at her.
TEST_F(TutorialTriggerTest, TwoMemoriesShowTheStorehouseAndThenVeylaWhoTalksWhenTapped) {
  ASSERT_NO_FATAL_FAILURE(StartOn(With({RockStorageController::kUnlockCheckpoint}), 2));
  ReadTheLesson();
  auto& storage = *Hub().rockStorage;
  FollowTheFinger([&] { return RectOf(*storage.controller->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(storage));
  ReadTheLesson();
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return !storage.open; }));
  auto& veyla = *VEYLAAIController::Instance();
  FollowTheFinger([&] { return RectOf(*veyla.GetObject().Get<engine::BoxCollider2D>()); }, "milestone-veyla");
  EXPECT_TRUE(Done("MemCount2"));
  ReadTheLesson();
  EXPECT_TRUE(
      RunUntil([&] { return Guide().forcingControl == Mode::None && !Manager().InputIsBlocked(); }, 5));
}

TEST_F(TutorialTriggerTest, TheFingerShowsATradeNoveltyAndThenALargerDandelionSlot) {
  ASSERT_NO_FATAL_FAILURE(
      StartOn(With({"MemCount2", "MemCount3A", "MemCount3B"}), 4, [&] { Save().ownDandelion = 500; }));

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

// Between a lesson's lines and its finger the camera moves while the input is free: the back key
// and taps on the island then do nothing, or the question or window they open would stand under
// the finger's hold and the window it opens.
TEST_F(TutorialTriggerTest, NeitherTheBackKeyNorTheIslandActsWhileALessonTakesTheCameraToItsTarget) {
  ASSERT_NO_FATAL_FAILURE(
      StartOn(With({"MemCount2", "MemCount3A", "MemCount3B"}), 4, [&] { Save().ownDandelion = 500; }));
  ReadTheLesson();
  RunFor(0.3);
  ASSERT_EQ(Guide().forcingControl, Mode::None) << "the camera is still on its way to the stall";
  ASSERT_FALSE(Manager().InputIsBlocked());
  Key(engine::Key::Escape);
  auto& square = *Hub().tradeSquare;
  Tap(RectOf(*square.controller->hitBox).Center());
  ASSERT_EQ(Guide().forcingControl, Mode::None) << "the tap came before the finger";
  RunFor(0.5);
  auto& question = *Hub().confirmation;
  EXPECT_FALSE(question.open);
  EXPECT_FALSE(square.open) << "the stall opens from the finger only";
  FollowTheFinger([&] { return RectOf(*square.controller->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(square));
  EXPECT_FALSE(question.open);
  ReadTheLesson();
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return !square.open && UIWindow::allWindowInstances.empty(); }));
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning(); }, 5));

  // With the lesson over, the back key on the bare island asks again.
  Key(engine::Key::Escape);
  EXPECT_TRUE(RunUntil([&] { return question.open; }, 2));
}

// A player who keeps sending Veyla on one slot gets the same-slot hint when the preparation
// opens. When a lesson opens it instead, the hint's line could not be tapped on under the
// lesson's hold, so it waits for the player's own next opening.
TEST_F(TutorialTriggerTest, TheSameSlotHintWaitsForAnOpeningThatNoLessonHolds) {
  ASSERT_NO_FATAL_FAILURE(StartOn(UpTo({}), 30, [&] {
    Save().ownDandelion = 2000;
    Save().consecutiveDandelionPreparation = 6;
  }));

  // Thirty memories: the lesson of the next dandelion slot opens the preparation.
  ReadTheLesson();
  auto& window = *Hub().preparationWindow;
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(window));
  EXPECT_FALSE(window.dandelionPointer->ActiveSelf());
  EXPECT_EQ(Save().consecutiveDandelionHintCount, 0);
  FollowTheFinger([&] { return RectOf(window.chooseDandelionButton->GetObject()); }, "");
  auto& picker = *window.chooseDandelionWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  FollowTheFinger([&] { return RectOf(picker.dandelionChoices[3]->dandelionButton->GetObject()); }, "");
  EXPECT_TRUE(Done("MemCount30"));
  ReadTheLesson();
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning() && !Manager().InputIsBlocked(); }, 5));

  // The player's own opening: the hint plays, its line goes on with a tap, and the hint is spent.
  if (picker.open) {
    Key(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return !picker.open && !picker.animating; }));
  }
  RunFor(0.5);
  TapWidget(window.backButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !window.open && !window.animating; }));
  ASSERT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }, 3));
  TapPortal();
  ASSERT_TRUE(RunUntilReady(window));
  EXPECT_TRUE(window.dandelionPointer->ActiveSelf());
  EXPECT_EQ(Save().consecutiveDandelionHintCount, 1);
  EXPECT_EQ(Save().consecutiveDandelionPreparation, 0);
  ASSERT_TRUE(RunUntil([&] { return DialogControl::Instance()->playing; }, 2));
  ReadTheLesson();
  EXPECT_TRUE(RunUntil([&] { return !DialogControl::Instance()->playing; }, 5));
  EXPECT_FALSE(window.dandelionPointer->ActiveSelf());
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

namespace {

using Aerivale::MemoryData;
using Aerivale::ReceiveItem;
using Gain = Aerivale::ReceiveItem::GainType;

// The memory tree's lessons and the first journeys' fixed path, played where the finger points.
class TreeStepsTest : public TutorialTriggerTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  TreeStepsTest() : TutorialTriggerTest(GetParam().first, GetParam().second) {}

  std::string Shot(const std::string& name) {
    return name + "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
  }
  MemoryGridUI& Grid() { return *MemoryGridUI::Instance(); }
  MemoryPhotoUI& Viewer() { return *Grid().photoUI; }
  engine::CanvasGroup& Pages() { return *Grid().memoryScrollPages->GetObject().Get<engine::CanvasGroup>(); }
  std::string Line() {
    auto& player = *DialogControl::Instance();
    return player.playing && player.currentDialog ? player.currentDialog->ID : "";
  }

  engine::Rect TreeRect() { return RectOf(*Hub().memoryTree->hitBox); }
  // Taps where the finger points at the tree and waits for its scene to stand, uncovered.
  void FollowTheFingerToTheTree(const std::string& shot) {
    ASSERT_TRUE(RunUntil(Pointing, 15)) << "no finger for " << shot;
    EXPECT_FALSE(Hub().memorySeedProgressUI->ActiveInHierarchy()) << "the memory bar would cover the crown";
    FollowTheFinger([&] { return TreeRect(); }, shot);
    ASSERT_TRUE(RunUntil(
        [&] {
          return MemoryTreeScene::Instance() && Manager().sceneInitialized && !Manager().fading &&
                 Manager().fullScreenCoverCG->alpha <= 0;
        },
        15))
        << "the tree's scene";
  }
  // The dialogue that plays now, once it has started; it must be `id`.
  void Hear(const std::string& id) {
    ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 15)) << id;
    EXPECT_EQ(Line(), id);
  }
  // Reads on, through whatever chains play, until the line `id` is shown.
  void ReadOnTo(const std::string& id) {
    auto& player = *DialogControl::Instance();
    ASSERT_TRUE(RunUntil(
        [&] {
          if (Line() == id) return true;
          if (player.playing && player.sayDialog->StoryText()->GetObject().ActiveInHierarchy()) {
            TapDialogueBox();
            RunFor(0.3);
          }
          return false;
        },
        30))
        << id;
  }
  // Receives every gain of the reward reveal as a player does; gives the gains it showed.
  std::vector<std::string> ReceiveTheReveal() {
    auto& reveal = *Hub().gainItemWindow;
    std::vector<std::string> shown;
    for (int guard = 0; guard < 40; ++guard) {
      if (!RunUntil([&] { return Ready(reveal) || (!reveal.open && !shown.empty()); }, 15) || !reveal.open)
        break;
      RunFor(2.6);  // every button is usable by then
      if (reveal.currentView && (shown.empty() || shown.back() != reveal.currentView->itemID))
        shown.push_back(reveal.currentView->itemID);
      if (reveal.showPhoto && reveal.showPhoto->interactable) {
        TapWidget(reveal.showPhoto->GetObject());
      } else {
        for (auto& button : reveal.receiveButtons)
          if (button && button->GetObject().ActiveInHierarchy() && button->interactable) {
            TapWidget(button->GetObject());
            break;
          }
      }
      RunFor(1.2);
      if (reveal.open && reveal.photo && reveal.photo->color.a > 0.99f) {
        TapWidget(reveal.showPhoto->GetObject());
        RunFor(0.5);
      }
    }
    return shown;
  }
  void Own(int first, int last) {
    for (int i = first; i <= last; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  }
};

TEST_P(TreeStepsTest, TheFirstJourneyBringsTheFirstMemoryAndTheTreeShowsItsPhoto) {
  StartOnIsland("ENG");
  ThroughTheOpening();
  ThroughTheFirstJourney("");
  FollowTheFinger([&] { return RectOf(*Hub().portalController->hitBox); }, "");
  auto& window = *Hub().lightSpeedWindow;
  ASSERT_TRUE(RunUntilReady(window));
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(window.returnButton->GetObject()); }, "");
  ASSERT_TRUE(RunUntilReady(*window.confirmation));
  FollowTheFinger([&] { return RectOf(window.confirmation->yesButton->GetObject()); }, "");

  // Whatever the journey drew, she brings the first memory home from Fluffwood.
  ASSERT_TRUE(RunUntil([&] { return Hub().gainItemWindow->open; }, 25));
  EXPECT_TRUE(Done("012"));
  const auto log = std::ranges::find(Save().travelLogs, std::string("TravelLog_OnTravelBackResult"),
                                     &Aerivale::TravelLog::keyForLog);
  ASSERT_NE(log, Save().travelLogs.end());
  EXPECT_EQ(log->planetID.value_or(""), "Planet_01");
  EXPECT_THAT(ReceiveTheReveal(), testing::ElementsAre("Memory_034"));
  EXPECT_EQ(Save().TotalMemoryCount(), 1);

  // The way to the tree, and its first visit: the pages hidden while the crystal speaks.
  ReadTheLesson();
  FollowTheFingerToTheTree(Shot("tree-walk"));
  Hear("T003_D_01");
  EXPECT_EQ(Pages().alpha, 0);
  RunFor(2.5);
  Screenshot("guide-" + Shot("tree-welcome"));
  ASSERT_TRUE(ReadDialogueToItsEnd());

  // The pages come in and take touches again.
  Hear("T004_D_01");
  EXPECT_EQ(Pages().alpha, 1);
  EXPECT_TRUE(Pages().blocksRaycasts);
  RunFor(2.5);
  Screenshot("guide-" + Shot("tree-pages"));
  ASSERT_TRUE(ReadDialogueToItsEnd());

  // The first memory's photo, without its controls while Veyla looks at it.
  Hear("T005_D_01");
  ASSERT_TRUE(Viewer().GetObject().ActiveInHierarchy());
  ASSERT_TRUE(Viewer().setMemory && Viewer().setMemory->data);
  EXPECT_EQ(Viewer().setMemory->data->memoryID, "Memory_034");
  EXPECT_EQ(Viewer().willHidePhotoUI->alpha, 0);
  RunFor(2.5);
  Screenshot("guide-" + Shot("tree-first-photo"));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil([&] { return Viewer().willHidePhotoUI->alpha >= 1; }, 3)) << "the controls come back";
  EXPECT_TRUE(Done("016"));
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked() && !Guide().StepRunning(); }, 3));
  Screenshot("guide-" + Shot("tree-photo-controls"));
}

TEST_P(TreeStepsTest, TheFirstDarkMemoryIsShownAgainAfterARestartAndLeadsToTheDarkBranch) {
  StartOnIsland("ENG");
  // Closed while the first dark memory was being revealed.
  Save().tutorialCheckpoints = With({"012", "016", "018", "023", "029", "030", "MemCount2"});
  for (const char* memory : {"Memory_034", "Memory_049", "Memory_515"}) Save().AddToMemoryList(memory);
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_TRUE(RunUntil([&] { return Hub().gainItemWindow->open; }, 10)) << "the reveal comes back";
  EXPECT_THAT(ReceiveTheReveal(), testing::ElementsAre("Memory_515"));

  // The dark world ends, then the tree is shown where the cold seed hangs.
  Hear("T010_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil([&] { return Done("MemCount3A"); }, 10));
  Hear("T011_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  FollowTheFingerToTheTree("");
  auto& scene = *MemoryTreeScene::Instance();
  FollowTheFinger([&] { return RectOf(scene.switchButtons[1]->GetObject()); }, Shot("tree-dark-tab"));
  Hear("T012_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_EQ(scene.currentType, MemoryData::Type::Dark);
  auto& seed = *Grid().FindSeedUIByID("Memory_515");
  FollowTheFinger([&] { return RectOf(seed.seedButton->GetObject()); }, Shot("tree-dark-seed"));
  Hear("T013_D_01");
  EXPECT_EQ(Viewer().setMemory->data->memoryID, "Memory_515");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_TRUE(Done("MemCount3B"));
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked() && !Guide().StepRunning(); }, 3));
}

TEST_P(TreeStepsTest, FortyMemoriesShowAPhotosPlanetAndFiftyFiveAnEarthMemorysReplay) {
  StartOnIsland("ENG");
  Save().tutorialCheckpoints =
      UpTo({"012", "016", "018", "023", "029", "030", "MemCount30", "MemCount31", "MemCount32"});
  Own(1, 40);
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The trade square's novelties first, then the tree, and in it Memory 031's planet.
  ReadTheLesson();
  auto& square = *Hub().tradeSquare;
  FollowTheFinger([&] { return RectOf(*square.controller->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(square));
  ReadTheLesson();
  FollowTheFingerToTheTree("");
  auto& seed = *Grid().FindSeedUIByID("Memory_031");
  FollowTheFinger([&] { return RectOf(seed.seedButton->GetObject()); }, Shot("tree-planet-seed"));
  ASSERT_TRUE(RunUntil([&] { return Viewer().GetObject().ActiveInHierarchy(); }));
  FollowTheFinger([&] { return RectOf(Viewer().homeButton->GetObject()); }, Shot("tree-planet-button"));
  Hear("NOTICE_003");
  EXPECT_THAT(DialogControl::Instance()->sayDialog->StoryText()->text, testing::HasSubstr("Fluffwood"));
  ReadOnTo("T031_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_TRUE(Done("MemCount40"));
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked() && !Guide().StepRunning(); }, 3));

  // Fifty-five, with the first Earth memory come by itself: its replay from the Earth tab.
  Save().tutorialCheckpoints.insert(Save().tutorialCheckpoints.end(), {"MemCount50", "MemCount51"});
  Own(41, 54);
  Save().AddToMemoryList("Memory_801");
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());
  ReadTheLesson();
  FollowTheFingerToTheTree("");
  EXPECT_TRUE(Done("MemCount55")) << "marked as soon as it starts";
  auto& scene = *MemoryTreeScene::Instance();
  FollowTheFinger([&] { return RectOf(scene.switchButtons[2]->GetObject()); }, "");
  auto& earth = *Grid().FindSeedUIByID("Memory_801");
  FollowTheFinger([&] { return RectOf(earth.seedButton->GetObject()); }, "");
  FollowTheFinger([&] { return RectOf(Viewer().replayDialogButton->GetObject()); }, Shot("tree-replay"));
  Hear("Memory_801_Replay");
  ReadOnTo("T037_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked() && !Guide().StepRunning(); }, 3));
  EXPECT_EQ(Viewer().willHidePhotoUI->alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TreeStepsTest, testing::Values(std::pair{1280, 720}, std::pair{1024, 768}));

// Which journeys' rewards are fixed, from the checkpoints and the count alone.
TEST_F(TutorialTriggerTest, TheFirstJourneysBringFixedRewardsFromAFixedPlanet) {
  StartOnIsland("ENG");
  struct Case {
    std::vector<std::string> done;
    int memories;
    std::vector<std::string> gains;  // "" for a drawn Fluffwood memory; none: the journey draws
    const char* planet;
    const char* marks;
  };
  const std::vector<Case> cases = {
      {{"001", "003", "007"}, 0, {"Memory_034"}, "Planet_01", "012"},
      // Before the first journey's lesson is done, the second's rewards come first.
      {{"001", "003"}, 0, {"Souvenirs_06", "Souvenirs_10", "F1"}, "Planet_01", "018"},
      {{"007", "012", "018", "029"}, 1, {"Memory_049", "Souvenirs_06"}, "Planet_01", "030"},
      {{"007", "012", "018", "030", "MemCount2"}, 2, {"Memory_515"}, "Planet_07", ""},
      {{"007", "012", "018", "030", "MemCount2", "MemCount3A", "MemCount3B"}, 3, {""}, "Planet_07", ""},
      {{"007", "012", "018", "030", "MemCount2", "MemCount3A", "MemCount3B", "MemCount4"},
       4,
       {""},
       "Planet_07",
       ""},
      {{"007", "012", "018", "030", "MemCount2", "MemCount3A", "MemCount3B", "MemCount4", "MemCount5"},
       5,
       {},
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memories << " memories, " << c.planet);
    Save().tutorialCheckpoints = c.done;
    Save().RemoveAllMemory();
    for (int i = 0; i < c.memories; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", 100 + i));
    std::vector<ReceiveItem> reward;
    std::string planet = "Planet_05";
    const bool fixed = Guide().ForceTravelReward(reward, planet);
    EXPECT_EQ(fixed, !c.gains.empty());
    EXPECT_EQ(planet, fixed ? c.planet : "Planet_05");
    ASSERT_EQ(reward.size(), c.gains.size());
    for (size_t i = 0; i < reward.size(); ++i) {
      EXPECT_EQ(reward[i].amount, 1);
      if (!c.gains[i].empty()) {
        EXPECT_EQ(reward[i].itemID, c.gains[i]);
        continue;
      }
      // A memory of Fluffwood's origin branch that the island does not have yet.
      MemoryData::Ref data;
      ASSERT_TRUE(MemoryData::TryGetMemoryData(reward[i].itemID, data) && data) << reward[i].itemID;
      EXPECT_EQ(reward[i].type, Gain::MemorySeed);
      EXPECT_EQ(data->fromPlanet, "Planet_01");
      EXPECT_EQ(data->type, MemoryData::Type::Origin);
      EXPECT_EQ(Save().FindMemory(data->memoryID), Aerivale::Memory::Empty());
    }
    if (*c.marks) EXPECT_TRUE(Done(c.marks));
  }

  // With every Fluffwood memory owned, the fifth journey draws as any other.
  Save().tutorialCheckpoints = {"007", "012", "018", "030", "MemCount2", "MemCount3A", "MemCount3B"};
  for (const auto& row : MemoryData::GetMemoryDataByType(MemoryData::Type::Origin))
    if (row->fromPlanet == "Planet_01") Save().AddToMemoryList(row->memoryID);
  std::vector<ReceiveItem> reward;
  std::string planet = "Planet_05";
  EXPECT_FALSE(Guide().ForceTravelReward(reward, planet));
  EXPECT_TRUE(reward.empty());
  EXPECT_EQ(planet, "Planet_05");
}

// The hook without a lesson, and a first visit that is asked again, leave the tree usable.
TEST_F(TutorialTriggerTest, TheTreesArrivalNeverLeavesInputBlocked) {
  ASSERT_NO_FATAL_FAILURE(StartOn(With({"MemCount2", "MemCount3A", "MemCount3B", "MemCount4", "MemCount5",
                                        "012", "016", "018", "023", "029", "030", "037-1"}),
                                  6));
  RunFor(0.5);
  ASSERT_FALSE(Guide().StepRunning()) << "nothing is due on the island";
  // The week's reminder to keep a copy in the cloud is answered first.
  auto& reminder = *Hub().lightSpeedWindow->confirmation;
  RunFor(1);
  if (reminder.open) {
    ASSERT_TRUE(RunUntilReady(reminder));
    TapWidget(reminder.closeButton->GetObject());
    ASSERT_TRUE(RunUntil([&] { return !reminder.open && UIWindow::allWindowInstances.empty(); }));
  }
  Tap(ScreenOfBox(*Hub().memoryTree->hitBox));
  ASSERT_TRUE(RunUntil([&] { return MemoryTreeScene::Instance() && !Manager().fading; }, 15));
  RunFor(1.5);
  EXPECT_FALSE(Manager().InputIsBlocked());
  EXPECT_FALSE(Guide().StepRunning());

  // Asked again in the tree before its photo step, the guidance only hides the pages.
  std::erase(Save().tutorialCheckpoints, "016");
  EXPECT_TRUE(Guide().Trigger());
  EXPECT_EQ(MemoryGridUI::Instance()->memoryScrollPages->GetObject().Get<engine::CanvasGroup>()->alpha, 0);
  EXPECT_FALSE(Guide().StepRunning());
}

}  // namespace

namespace {

// What comes on its own (here the hourly memory) waits while a lesson flies the camera to its
// next target, and comes once the lesson is over.
TEST_F(TutorialTriggerTest, TheHourlyMemoryWaitsForTheLessonThatRuns) {
  ASSERT_NO_FATAL_FAILURE(StartOn(With({"MemCount2", "MemCount3A", "MemCount3B"}), 4));
  ReadTheLesson();
  // An hour and more since the last home memory, while the camera goes to the stall.
  Save().lastTimeReceiveHomeMemory =
      Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC() - engine::TimeSpan::FromHours(2));
  auto& reveal = *Hub().gainItemWindow;
  auto& square = *Hub().tradeSquare;
  ASSERT_TRUE(RunUntil(Pointing, 15));
  EXPECT_FALSE(reveal.open) << "nothing covers the stall";
  FollowTheFinger([&] { return RectOf(*square.controller->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(square));
  ReadTheLesson();
  EXPECT_FALSE(reveal.open);
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return !square.open; }));
  EXPECT_TRUE(RunUntil([&] { return reveal.open; }, 5)) << "the memory comes after the lesson";
}

}  // namespace

namespace {

// Twenty-three memories: the bonsai's other game, its song menu, and the first song started with
// the rhythm game's lesson. A quit before the start plays the milestone again from its first line.
TEST_F(TutorialTriggerTest, TwentyThreeMemoriesLeadThroughTheBonsaiToTheFirstSongAndItsLesson) {
  ASSERT_NO_FATAL_FAILURE(StartOn(With(kUpTo22), 23));
  const auto firstLine = [] {
    auto& player = *DialogControl::Instance();
    return player.playing && player.currentDialog ? player.currentDialog->ID : std::string();
  };
  ASSERT_TRUE(RunUntil([&] { return !firstLine().empty(); }));
  EXPECT_EQ(firstLine(), "T084_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  auto* bonsai = Hub().bonsai.Get();
  FollowTheFinger([&] { return RectOf(*bonsai->controller->hitBox); }, "");
  ASSERT_TRUE(RunUntilReady(*bonsai));
  Restart();
  EXPECT_FALSE(Done("MemCount23"));

  ASSERT_TRUE(RunUntil([&] { return !firstLine().empty(); }));
  EXPECT_EQ(firstLine(), "T084_D_01");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  bonsai = Hub().bonsai.Get();
  FollowTheFinger([&] { return RectOf(*bonsai->controller->hitBox); }, "milestone-song-bonsai");
  ASSERT_TRUE(RunUntilReady(*bonsai));
  ReadTheLesson();
  FollowTheFinger([&] { return RectOf(bonsai->musicGameButton->GetObject()); }, "milestone-song-game");
  ASSERT_TRUE(RunUntil([] { return MusicGameWindow::Instance() && Ready(*MusicGameWindow::Instance()); }));
  auto& menu = *MusicGameWindow::Instance();
  auto& first = *menu.items.front();
  EXPECT_EQ(first.header.projectName, MusicGameWindow::kBuiltInSong) << "the free song comes first";
  FollowTheFinger([&] { return RectOf(first.openMusicButton->GetObject()); }, "milestone-song-entry");
  EXPECT_FALSE(Done("MemCount23")) << "marked by the start alone";
  // The ring about the wide Play button, at the panel's foot, is drawn long and keeps to the panel.
  ASSERT_TRUE(RunUntil(Pointing, 15));
  RunFor(0.4);
  const engine::Rect panel = RectOf(menu.detailObject->transform.Parent()->GetObject());
  const engine::Rect ring = RingRect();
  EXPECT_TRUE(panel.Contains(ring.Min()) && panel.Contains(ring.Max()))
      << "the ring " << ring.x << ", " << ring.y << " to " << ring.x + ring.width << ", "
      << ring.y + ring.height << " in the panel " << panel.x << ", " << panel.y << " to "
      << panel.x + panel.width << ", " << panel.y + panel.height;
  const engine::Rect play = RectOf(menu.detailStartButton->GetObject());
  EXPECT_TRUE(ring.Contains(play.Min()) && ring.Contains(play.Max())) << "and frames the whole button";
  FollowTheFinger([&] { return RectOf(menu.detailStartButton->GetObject()); }, "milestone-song-start");
  // Marked once the screen has faded and the song is handed to the player.
  EXPECT_TRUE(RunUntil([&] { return Done("MemCount23"); }, 5));

  // The song opens with its lesson, and the island leaves input free behind it.
  using Tavrin::Rhythm::RGPlayer;
  ASSERT_TRUE(RunUntil([] { return RGPlayer::Instance() && RGPlayer::tutorialEnd; }, 20));
  EXPECT_TRUE(RGPlayer::tutorialMode);
  EXPECT_TRUE(RunUntil(
      [] {
        auto* dialog = DialogControl::Instance();
        return dialog && dialog->playing && dialog->currentDialog && dialog->currentDialog->ID == "T086_D_01";
      },
      10))
      << "the lesson's first line";
  if (auto* guide = TutorialTrigger::Instance()) EXPECT_EQ(guide->forcingControl, Mode::None);
}

}  // namespace

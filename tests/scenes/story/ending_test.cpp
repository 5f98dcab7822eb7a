// The story's scenes outside the lessons, played through touches: a key memory faced in the tree
// and its scene on the way back to the island, each key's flight to its corner once, Puff's
// collar lesson, the tutorial review from the settings, and the finale from the tree's prompt to
// the thanks button and back to free play, in the store and the China edition.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/save/save_time.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "data/records/review_tutorial_data.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/credit_window.h"
#include "home/dispel_object.h"
#include "home/friend_controller.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/settings_window.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree.h"
#include "memories/memory_tree_scene.h"
#include "story/dialog_control.h"
#include "story/tutorial_review_window.h"
#include "story/tutorial_trigger.h"
#include "support/game/game_harness.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

#include <set>

namespace {

using Aerivale::GameSave;
using Aerivale::MemoryData;
using Mode = TutorialTrigger::ForceControlMode;

// Every lesson of the island and every milestone done: only the story's own scenes are left.
std::vector<std::string> AllLessons() {
  // The checkpoints of the key memories, such as 515Dispel, are left out of this list, so a key
  // memory that has been faced still has its scene to play.
  std::vector<std::string> done = {"001-1", "001", "003", "007-1", "007", "012", "016", "018", "023", "029",
                                   "030", "AskForRating", "Purchase_Item_23",
                                   // Watched once: the finale waits for the tree's offer again.
                                   "Ending_Watched"};
  // Each count becomes a checkpoint name, 2 giving MemCount2 and 250 giving MemCount250. Three
  // memories have two checkpoints, A and B, which the loop cannot form, so they are added by hand
  // after it.
  for (int count : {2,  4,  5,  7,  12, 15, 20, 23, 25,  30,  31,  32,  40, 50,
                    51, 55, 60, 70, 80, 81, 82, 90, 100, 120, 140, 150, 250})
    done.push_back(fmt::format("MemCount{}", count));
  for (const char* more : {"MemCount3A", "MemCount3B"}) done.push_back(more);
  return done;
}

// What one key memory's scene is expected to do: the checkpoint it marks, the line it opens with,
// and the orthographic size and position of the camera at the end of its flight.
struct KeyScene {
  const char* memory;
  const char* checkpoint;
  const char* dialogue;
  float size;
  glm::vec2 position;
};
// The order matters. With all of these memories faced, the test expects one scene per start from
// the top down, so a row moved here changes which scene is awaited after which restart.
const std::vector<KeyScene> kKeyScenes = {
    {"Memory_214", "214Dispel", "T060_D_01", 4.46f, {-8.23f, 0}},
    {"Memory_515", "515Dispel", "T057_D_01", 4.46f, {-8.23f, 0}},
    {"Memory_659", "659Dispel", "T068_D_01", 1.85f, {-12.83f, -4.13f}},
    {"Memory_545", "545Dispel", "T061_D_01", 1.85f, {-11.41f, -1.8f}},
    {"Memory_641", "641Dispel", "T067_D_01", 1.85f, {-15.19f, -3.16f}},
    {"Memory_627", "627Dispel", "T066_D_01", 1.85f, {3.85f, -0.61f}},
    {"Memory_608", "608Dispel", "T065_D_01", 1.85f, {11.81f, -1.18f}},
    {"Memory_585", "585Dispel", "T063_D_01", 1.85f, {7.11f, -0.79f}},
    {"Memory_202", "202Dispel", "T059_D_01", 2.21f, {14.41f, -3.75f}},
    {"Memory_192", "192Dispel", "T058_D_01", 4.77f, {6.63f, 5.57f}},
    {"Memory_597", "597Dispel", "T064_D_01", 1.85f, {-8.94f, -5.6f}},
    {"Memory_566", "566Dispel", "T062_D_01", 3.36f, {12.99f, -4.44f}},
};

class StoryScenesTest : public testing_support::GameHarness {
 protected:
  explicit StoryScenesTest(int width = 1280, int height = 720) : GameHarness(width, height) {
    // Set in the constructor, so that it is in place before a test starts the island.
    guidance = true;
  }

  // These helpers look their object up at every call. A test restarts the game and changes scenes,
  // so a reference kept across either may point at something that is gone.
  GameSave& Save() { return *GameSave::currentSave; }
  MainUI& Hub() { return *MainUI::Instance(); }
  TutorialTrigger& Guide() { return *TutorialTrigger::Instance(); }
  DialogControl& Player() { return *DialogControl::Instance(); }
  bool Done(const char* checkpoint) { return Save().RequireTutorial(checkpoint); }
  // Compares the line on screen, not the chain it belongs to. Once the player has gone on to the
  // chain's second line, asking for the first one's id gives false.
  bool Playing(const char* id) {
    auto& player = Player();
    return player.playing && player.currentDialog && player.currentDialog->ID == id;
  }
  // Static, so it can be handed to RunUntil as a plain function. The guide and its circle are
  // tested for null because this is polled while scenes change, and a circle that exists but is
  // hidden does not count as pointing.
  static bool Pointing() {
    auto* guide = TutorialTrigger::Instance();
    return guide && guide->forcingControl != Mode::None && guide->indicatorCircle &&
           guide->indicatorCircle->GetObject().ActiveInHierarchy();
  }
  glm::vec2 Ring() { return CentreOf(Guide().indicatorCircle->GetObject()); }
  // Taps where the guide points instead of at a widget chosen by the test, so a finger on the
  // wrong place makes the next step fail. The ring is measured after the wait of 0.4 seconds, when
  // the tap is about to be made. A failed assertion leaves only this helper, which is why callers
  // wrap it in ASSERT_NO_FATAL_FAILURE.
  void FollowTheFinger(const std::string& shot) {
    ASSERT_TRUE(RunUntil(Pointing, 15)) << "no finger for " << shot;
    RunFor(0.4);
    if (!shot.empty()) Screenshot("story-" + shot);
    Tap(Ring());
  }
  // True when the scene is ready for a tap: initialised, no fade running, input free and the
  // full-screen cover gone completely. The cover is checked for null first, so a scene without one
  // counts as not settled.
  bool Settled() {
    auto& manager = Manager();
    return manager.sceneInitialized && !manager.fading && !manager.blockInput && manager.fullScreenCoverCG &&
           manager.fullScreenCoverCG->alpha <= 0;
  }
  // What holds the island, for a failure's message.
  std::string Holding() {
    // Window names follow the word "windows", and a confirmation window adds its text in brackets,
    // so the message shows which question was left open. As it is streamed into an assertion, it
    // is built only when that assertion fails.
    std::string text = fmt::format("blocked {} fading {} dialogue {} lesson {} windows", Manager().blockInput,
                                   Manager().fading, Player().playing, Guide().StepRunning());
    for (const UIWindow* window : UIWindow::allWindowInstances) {
      text += " " + window->GetObject().name;
      if (auto* dialog = dynamic_cast<const ConfirmationWindow*>(window); dialog && dialog->content)
        text += " (" + dialog->content->text + ")";
    }
    return text;
  }
  // The weekly reminder of the cloud copy, as a player answers it: not now.
  void AnswerTheReminder() {
    auto& dialog = *Hub().confirmation;
    // The reminder gets a second to appear. If it has not come by then there is nothing to answer,
    // and the helper returns without a tap.
    RunFor(1);
    if (!Ready(dialog)) return;
    TapWidget(dialog.noButton->GetObject());
    RunFor(1);
  }
  void EnterTheTree() {
    AnswerTheReminder();
    // The tree is tapped through the screen, so the wait also requires that no window is open; the
    // reminder has been answered just before for the same reason.
    ASSERT_TRUE(RunUntil([&] { return Settled() && UIWindow::allWindowInstances.empty(); }, 10)) << Holding();
    Tap(ScreenOfBox(*Hub().memoryTree->hitBox));
    // Both the scene and its grid must exist before the caller takes references to them, and the
    // fade into the tree must be over.
    ASSERT_TRUE(
        RunUntil([&] { return MemoryTreeScene::Instance() && MemoryGridUI::Instance() && Settled(); }, 10))
        << Holding();
  }
  void StartPastTheLessons() {
    StartOnIsland("ENG");
    // A failed assertion inside StartOnIsland ends only that call. Without this check the next
    // lines would use a save that may not exist.
    if (HasFatalFailure()) return;
    Save().tutorialCheckpoints = AllLessons();
    // The weekly reminder of the cloud copy has just been shown.
    Save().lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(engine::DateTime::Now());
    // The save is written before the restart, so that the game comes up with the lessons already
    // done. Tests that change the save and then restart keep the same order.
    GameSave::Save(Save());
    // The opening that a new island starts with is not wanted here.
    Restart();
  }
};

// ---- the key memories ------------------------------------------------------------------------------

TEST_F(StoryScenesTest, AKeyMemoryFacedInTheTreePlaysItsSceneOnceBackOnTheIsland) {
  StartPastTheLessons();
  Save().AddToMemoryList("Memory_515");
  Save().FindMemory("Memory_515")->newTag = false;
  // The tree is expected to open on the type saved last, so this brings it up on the dark
  // memories, where the test looks for its seed. The wait further down checks that it did.
  Save().lastSavedMemoryType = MemoryData::Type::Dark;
  Save().AddToItemList(std::make_shared<Aerivale::Item>("Item_07", 3));
  ASSERT_NO_FATAL_FAILURE(EnterTheTree());
  auto& tree = *MemoryTreeScene::Instance();
  auto& grid = *MemoryGridUI::Instance();
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree.currentType == MemoryData::Type::Dark; }, 3));
  RunFor(1.2);
  auto* seed = grid.FindSeedUIByID("Memory_515");
  ASSERT_TRUE(seed);
  TapWidget(seed->seedButton->GetObject());
  auto& viewer = *grid.photoUI;
  ASSERT_TRUE(RunUntil([&] { return viewer.GetObject().ActiveInHierarchy(); }, 2));
  RunFor(0.5);
  // Opening the photo may start a dialogue. It is read to its end before the dispel button is
  // tapped.
  if (Player().playing) ASSERT_TRUE(ReadDialogueToItsEnd());
  TapWidget(viewer.dispelButton->GetObject());
  auto& result = *tree.dispelResultWindow;
  ASSERT_TRUE(RunUntilReady(result));
  // The memory is recorded as faced by the time the result shows, before OK is tapped. The list
  // holds this one id and no second entry for it.
  EXPECT_THAT(Save().dispeledKeyMemories, testing::ElementsAre("Memory_515"));
  TapWidget(*result.GetObject().Find("Frame/OK"));

  // Home again: the camera flies to the tree and its story plays, without holding input.
  ASSERT_TRUE(RunUntil(
      [&] { return !MemoryTreeScene::Instance() && MainUI::Instance() && Playing("T057_D_01"); }, 20));
  EXPECT_TRUE(Done("515Dispel")) << "marked as it starts";
  // The flight's zoom takes 2 seconds, so after 2.2 the camera has reached 4.46, the size
  // kKeyScenes gives for Memory_515.
  RunFor(2.2);
  auto& camera = *engine::Camera::Main();
  EXPECT_NEAR(camera.orthographicSize, 4.46f, 0.05f);
  Screenshot("story-key-returned-515");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  // The step may outlast its last line a little, so the test waits for it to end before it
  // restarts.
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning() && !Manager().InputIsBlocked(); }, 5));

  // Once only: the next start plays nothing.
  Restart();
  RunFor(1);
  EXPECT_FALSE(Player().playing);
  EXPECT_FALSE(Guide().StepRunning());
}

// Each key memory's scene on every shape of screen the layout allows.
class KeyScenesTest : public StoryScenesTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  KeyScenesTest() : StoryScenesTest(GetParam().first, GetParam().second) {}
  std::string Shape() const { return fmt::format("{}x{}", GetParam().first, GetParam().second); }

  // The smallest rectangle around the points, whatever their order: (5, 1) and (2, 4) give x 2, y
  // 1, width 3 and height 3. It starts from the first point, so the list must not be empty.
  static engine::Rect Around(const std::vector<glm::vec2>& points) {
    glm::vec2 low = points.front(), high = points.front();
    for (glm::vec2 p : points) low = glm::min(low, p), high = glm::max(high, p);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  // The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
  // to 10 and another from 10 to 20 fail at 10 < 10.
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  static std::string Text(const engine::Rect& r) {
    return fmt::format("({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", r.x, r.y, r.x + r.width, r.y + r.height);
  }
  // What the faced memory brought shows whole in its scene while its dialogue is told: a picture
  // inside the screen, clear of the HUD's buttons and not hidden behind the dialogue's panel (its
  // middle is not), a flower's head on the screen and above the panel.
  void ExpectWhatItBroughtInView(const KeyScene& key) {
    // Gathered anew for each scene, since only the buttons active at that moment count. An empty
    // list would let the overlap check below pass without testing anything, so it fails at once.
    std::vector<engine::Rect> buttons;
    CollectButtons(Hub().uiCanvas->GetObject(), buttons);
    ASSERT_FALSE(buttons.empty());
    const engine::Rect panel = Around(Corners(*Player().GetObject().Find("Say Box/Panel")));
    const glm::vec2 screen = engine::Camera::ScreenSize();
    const engine::Rect whole{0, 0, screen.x, screen.y};
    int shown = 0;
    for (const auto& child : scene().Find("Island/Dispel Props")->Children()) {
      auto* prop = child->Get<DispelObject>();
      // Props of the other key memories hang under the same parent and are passed over. One that
      // does match must be active, because an inactive one would not be seen in the scene.
      if (!prop || prop->dispelKey != key.memory) continue;
      ASSERT_TRUE(child->ActiveInHierarchy());
      if (auto* look = child->Get<engine::SpriteRenderer>(); look && look->WorldBounds()) {
        const engine::Rect b = *look->WorldBounds();
        // Two opposite corners of the sprite's world bounds are projected to the screen, and
        // Around sorts them into a proper rectangle whichever way the axes run.
        const engine::Rect r =
            Around({ScreenOf({b.x, b.y, 0}), ScreenOf({b.x + b.width, b.y + b.height, 0})});
        ++shown;
        EXPECT_TRUE(whole.Contains(r.Min()) && whole.Contains(r.Max())) << child->name << " at " << Text(r);
        EXPECT_FALSE(panel.Contains(r.Center()))
            << child->name << " at " << Text(r) << " behind the dialogue at " << Text(panel);
        for (const engine::Rect& button : buttons)
          EXPECT_FALSE(Overlap(r, button))
              << child->name << " at " << Text(r) << " under a button at " << Text(button);
      }
      for (const auto& part : child->Children())
        if (auto* figure = part->Get<engine::SkeletonRenderer>(); figure && figure->skeleton.Data()) {
          const auto& data = *figure->skeleton.Data();
          // The head's position comes from the skeleton's data, in the figure's own space. The
          // part's transform takes it to the world and ScreenOf from there to the screen.
          const glm::vec2 head = data.bones[static_cast<size_t>(data.FindBone("head"))].position;
          const glm::vec2 at = ScreenOf(part->transform.TransformPoint(glm::vec3(head, 0)));
          ++shown;
          EXPECT_TRUE(whole.Contains(at) && at.y > panel.y + panel.height)  // the screen's y goes up
              << part->name << " at " << at.x << ", " << at.y << " with the panel at " << Text(panel);
        }
    }
    // Without this count a memory whose prop is missing, or has neither a sprite nor a skeleton,
    // would pass with nothing checked.
    EXPECT_GT(shown, 0) << key.memory << " brought nothing to see";
  }

 private:
  std::vector<glm::vec2> Corners(const engine::Object& widget) {
    auto* canvas = engine::Canvas::Of(widget);
    // The layout is brought up to date before the rectangle is read, so a widget that has just
    // been shown or moved is measured where it now stands.
    canvas->RootCanvas().UpdateLayout();
    const engine::Rect r = canvas->ScreenRect(widget.transform);
    return {r.Min(), r.Max()};
  }
  void CollectButtons(const engine::Object& object, std::vector<engine::Rect>& out) {
    // Stops at an inactive object, which leaves out its children too, even those that are active
    // themselves. That is why testing ActiveSelf is enough on the way down.
    if (!object.ActiveSelf()) return;
    if (object.Get<engine::Button>()) out.push_back(Around(Corners(object)));
    for (const auto& child : object.Children()) CollectButtons(*child, out);
  }
};

// The shapes are 4:3, 16:9 and 21:9. The size also forms the test's name, for example 1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, KeyScenesTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1680, 720}),
                         [](const auto& info) {
                           return fmt::format("{}x{}", info.param.first, info.param.second);
                         });

TEST_P(KeyScenesTest, EachFacedKeyMemoryFliesToItsCornerOnceInTableOrder) {
  StartPastTheLessons();
  // All twelve faced at once: one scene per start, in the table's order.
  for (const auto& scene : kKeyScenes) {
    Save().AddToMemoryList(scene.memory);
    Save().dispeledKeyMemories.push_back(scene.memory);
  }
  GameSave::Save(Save());
  for (const auto& scene : kKeyScenes) {
    SCOPED_TRACE(scene.checkpoint);
    Restart();
    // Either sign of a scene will do here, because the last one runs its step for a while before
    // it speaks. Which of the two is right for this row is checked below.
    ASSERT_TRUE(RunUntil([&] { return Playing(scene.dialogue) || Guide().StepRunning(); }, 10));
    // The checkpoint is a plain character pointer, so the string_view is needed to compare the
    // text and not the addresses.
    const bool held = std::string_view(scene.checkpoint) == "566Dispel";
    if (held) {
      // The last one flies in with input held, and speaks on arrival.
      RunFor(0.5);
      EXPECT_TRUE(Manager().InputIsBlocked());
      EXPECT_FALSE(Player().playing);
      // For this scene the checkpoint is marked when the dialogue starts, not when the flight
      // does.
      EXPECT_FALSE(Done(scene.checkpoint));
      ASSERT_TRUE(RunUntil([&] { return Playing(scene.dialogue); }, 5));
    } else {
      EXPECT_TRUE(Playing(scene.dialogue));
      EXPECT_FALSE(Manager().InputIsBlocked());
    }
    EXPECT_TRUE(Done(scene.checkpoint));
    // The other scenes speak from the start of the flight, so they need the whole 2 seconds of
    // zoom and a little more. The last one has its flight behind it when it speaks, and half a
    // second is enough.
    RunFor(held ? 0.5 : 2.2);
    auto& camera = *engine::Camera::Main();
    EXPECT_NEAR(camera.orthographicSize, scene.size, 0.05f);
    // The position arrives in 1 s while the size still shrinks over 2 s, so near the island's
    // edges the zoom's bounds, for the size the camera has as it arrives, stop it short; the
    // wider the screen, the shorter.
    const glm::vec3 at = camera.GetTransform().Position();
    EXPECT_NEAR(at.y, scene.position.y, 0.05f);
    if (std::abs(at.x - scene.position.x) > 0.05f) {
      auto& zoom = *ZoomControl::Instance();
      // Halfway between the two sizes, because the position arrives after 1 of the zoom's 2
      // seconds. A start at 8 and an end at 1.85, for example, would give 4.925.
      const float arriving = (zoom.initialCameraSize + scene.size) / 2;
      const glm::vec3 bound =
          zoom.ClampCameraPosition(glm::vec3(scene.position, -90), arriving, camera.Aspect());
      // The product is positive only when both lie on the same side of the middle, so a camera
      // that flew the wrong way fails here. The next two checks compare distances without their
      // sign: at least as far out as the bound allows, and no farther than the corner itself.
      EXPECT_GT(at.x * scene.position.x, 0) << "towards the corner";
      EXPECT_GE(std::abs(at.x), std::abs(bound.x) - 0.05f);
      EXPECT_LE(std::abs(at.x), std::abs(scene.position.x));
    }
    // Nothing of the island's own stands over the story: the memory bar under the tree and the
    // talk bubbles keep out of it.
    EXPECT_FALSE(Hub().memorySeedProgressUI->ActiveInHierarchy());
    EXPECT_FALSE(VEYLAAIController::Instance()->randomDialogBubble->ActiveInHierarchy());
    EXPECT_FALSE(PortalCrystalController::Instance()->randomDialogBubble->ActiveInHierarchy());
    ExpectWhatItBroughtInView(scene);
    Screenshot(fmt::format("story-key-{}-{}", scene.checkpoint, Shape()));
    ASSERT_TRUE(ReadDialogueToItsEnd());
    // The step has to be finished before the next restart, or the following row would start from a
    // scene that was cut short.
    ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning() && !Manager().InputIsBlocked(); }, 5));
  }
  Restart();
  RunFor(1);
  EXPECT_FALSE(Player().playing) << "every scene has played";
}

// ---- Puff's collar ---------------------------------------------------------------------------------

TEST_F(StoryScenesTest, PuffsCollarIsPutOnByTheFingerAndPuffSaysHello) {
  StartPastTheLessons();
  auto& checkpoints = Save().tutorialCheckpoints;
  // AllLessons has marked the collar's checkpoint as done. Taking that one out again leaves its
  // lesson as the only one open. std::remove just moves the kept entries forward, and erase then
  // cuts off the rest.
  checkpoints.erase(std::remove(checkpoints.begin(), checkpoints.end(), "Purchase_Item_23"),
                    checkpoints.end());
  Save().AddToItemList(std::make_shared<Aerivale::Item>("Item_23", 1));
  // Bought once the first equipment slot had opened.
  for (int i = 1; i <= 6; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  GameSave::Save(Save());
  Restart();
  ASSERT_TRUE(RunUntil([&] { return Playing("T072_D_01"); }, 10));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  auto& preparation = *Hub().preparationWindow;
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-portal"));
  ASSERT_TRUE(RunUntilReady(preparation));
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-slot"));
  auto& picker = *preparation.chooseEquipmentWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  // The picker opens with a line of its own. The finger for the tile is followed after that line
  // has been read.
  ASSERT_TRUE(RunUntil([&] { return Playing("T073_D_01"); }, 5));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-tile"));
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-confirm"));
  ASSERT_TRUE(RunUntil(
      [&] {
        // A slot may be empty, so each entry is tested before its id is compared.
        return std::any_of(Save().equipment.begin(), Save().equipment.end(),
                           [](const auto& id) { return id && *id == "Item_23"; });
      },
      5))
      << "Puff is packed";
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-back"));
  ASSERT_TRUE(RunUntil([&] { return Playing("L009_RD_01"); }, 5));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_NO_FATAL_FAILURE(FollowTheFinger("collar-puff"));
  ASSERT_TRUE(RunUntil([&] { return Playing("T074_D_01"); }, 5));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_TRUE(Done("Purchase_Item_23"));
  ASSERT_TRUE(RunUntil([&] { return !Guide().StepRunning(); }, 5));
}

// ---- the tutorial review ---------------------------------------------------------------------------

TEST_F(StoryScenesTest, TheReviewWindowReplaysAnOpenLessonAndKeepsTheOthersLocked) {
  // This replaces the list in the running game, with no save and no restart. The review window has
  // not been opened yet and takes its locks from these checkpoints.
  StartPastTheLessons();
  // Read as far as the portal: the first two lessons are open.
  Save().tutorialCheckpoints = {"001-1", "001", "003"};
  auto& settings = *Hub().settingsWindow;
  settings.OpenWindow();
  ASSERT_TRUE(RunUntilReady(settings));
  auto* button = settings.GetObject().Find("Frame/General/Lessons/Review");
  ASSERT_TRUE(button);
  Screenshot("story-settings-lessons");
  TapWidget(*button);
  auto& review = static_cast<TutorialReviewWindow&>(*settings.tutorialReviewWindow);
  ASSERT_TRUE(RunUntil([&] { return Ready(review) && !Manager().fading; }, 5)) << Holding();
  RunFor(0.3);
  Screenshot("story-review-page-1");
  // Six lessons fit on a page, and adding 5 before the division rounds up: 12 lessons make 2 pages
  // and 13 make 3.
  const auto pages = (Aerivale::ReviewTutorialData::reviewTutorialList.size() + 5) / 6;
  EXPECT_EQ(review.pageButtons.size(), pages);
  EXPECT_EQ(review.reviewIDs[0]->text, "01");
  EXPECT_EQ(review.reviewIDs[1]->text, "02");
  // A locked entry shows the localised text in place of its number, and its button does not react.
  EXPECT_EQ(review.reviewIDs[2]->text, LocalizationManager::GetValue("LockedDandelion"));
  EXPECT_FALSE(review.reviewButtons[2]->interactable);
  EXPECT_FALSE(review.lastPageButton->GetObject().ActiveSelf());
  EXPECT_TRUE(review.nextPageButton->GetObject().ActiveSelf());

  // A locked entry does nothing; an open one replays every line of its lesson.
  TapWidget(review.reviewButtons[2]->GetObject());
  RunFor(0.5);
  EXPECT_FALSE(Player().playing);
  TapWidget(review.reviewButtons[0]->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Playing("T054_D_01"); }, 3));
  RunFor(0.8);
  EXPECT_LT(review.hideGroup->alpha, 0.05f) << "the window steps aside";
  Screenshot("story-review-replay");
  // The condition below runs again and again while one line is on screen, so a set keeps each id
  // once. The id is noted before the tap, because the tap may move the player on.
  std::set<std::string> read;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Player().currentDialog) read.insert(Player().currentDialog->ID);
        // No tap is made during a fade, which is when the player is between two lines.
        if (Player().playing && !Manager().fading) TapDialogueBox();
        return !Player().playing;
      },
      40));
  EXPECT_EQ(read.size(), 6u) << "the whole opening";
  ASSERT_TRUE(RunUntil([&] { return review.hideGroup->alpha >= 1 && review.hideGroup->interactable; }, 5));

  // The pages count on: the first entry of the second page is 07.
  TapWidget(review.nextPageButton->GetObject());
  RunFor(0.3);
  // The index counts from zero, so 1 is the second page. Its first entry is the seventh lesson,
  // still locked until MemCount3B is marked below.
  EXPECT_EQ(review.currentPageIndex, 1);
  EXPECT_EQ(review.reviewIDs[0]->text, LocalizationManager::GetValue("LockedDandelion"));
  Save().TutorialCheckpointDone("MemCount3B");
  // The page is shown again so that its labels take in the new checkpoint.
  review.ShowPage(1);
  EXPECT_EQ(review.reviewIDs[0]->text, "07");
  Screenshot("story-review-page-2");

  // Back closes it behind a fade.
  review.BackPress();
  ASSERT_TRUE(RunUntil([&] { return !review.open && !Manager().fading; }, 5));
}

// The review's six lessons and its arrows stay on the screen from 4:3 to 21:9.
class ReviewScreenTest : public StoryScenesTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ReviewScreenTest() : StoryScenesTest(GetParam().first, GetParam().second) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, ReviewScreenTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1680, 720}), [](const auto& info) {
                           return fmt::format("{}x{}", info.param.first, info.param.second);
                         });

TEST_P(ReviewScreenTest, TheReviewWindowFitsTheScreen) {
  StartPastTheLessons();
  auto& settings = *Hub().settingsWindow;
  settings.OpenWindow();
  ASSERT_TRUE(RunUntilReady(settings));
  // Opened by a direct call: this test is about the layout, and the way through the settings
  // button is covered by the test before it.
  settings.ReviewTutorial();
  auto& review = static_cast<TutorialReviewWindow&>(*settings.tutorialReviewWindow);
  ASSERT_TRUE(RunUntil([&] { return Ready(review) && !Manager().fading; }, 5)) << Holding();
  RunFor(0.3);
  const glm::vec2 screen(GetParam().first, GetParam().second);
  // The arrow back is left out, since it is hidden on the first page. What is checked below is the
  // centre of each control, not its whole outline.
  std::vector<const engine::Object*> controls = {&review.nextPageButton->GetObject()};
  for (auto& button : review.reviewButtons) controls.push_back(&button->GetObject());
  for (const auto* control : controls) {
    const glm::vec2 at = CentreOf(*control);
    EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y) << control->name;
  }
  Screenshot(fmt::format("story-review-{}x{}", GetParam().first, GetParam().second));
}

// ---- the finale ------------------------------------------------------------------------------------

class EndingTest : public StoryScenesTest, public testing::WithParamInterface<bool> {
 protected:
  // The edition is set while the fixture is built, so the island starts with it.
  EndingTest() { config.forChina = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Editions, EndingTest, testing::Values(false, true), [](const auto& info) {
  return info.param ? std::string("China") : std::string("Store");
});

TEST_P(EndingTest, TheFinaleRunsFromTheTreesPromptToTheThanksAndBackToPlay) {
  const std::string edition = GetParam() ? "china" : "store";
  StartPastTheLessons();
  for (const auto& [id, row] : MemoryData::memoryList) Save().AddToMemoryList(id);
  // Memories with requirements for their key count as key memories here and are entered as faced.
  // Their scenes are marked as played in the next loop; otherwise one of them would come up on the
  // return to the island in place of the finale.
  for (const auto& [id, row] : MemoryData::memoryList)
    if (!row->keyUnlockRequirements.IsEmpty()) Save().dispeledKeyMemories.push_back(id);
  for (const auto& scene : kKeyScenes) Save().TutorialCheckpointDone(scene.checkpoint);
  Save().lastSavedMemoryType = MemoryData::Type::Earth;
  GameSave::Save(Save());

  // The tree's last memory offers the ending.
  ASSERT_NO_FATAL_FAILURE(EnterTheTree());
  auto& tree = *MemoryTreeScene::Instance();
  auto& grid = *MemoryGridUI::Instance();
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree.currentType == MemoryData::Type::Earth; }, 3));
  RunFor(1);
  // The page is held to the last dot there is: with 3 pages, a result of 3 or more taps the dot at
  // index 2.
  const int page = grid.GetPageOfSeedID("Memory_829");
  auto& scroller = *grid.memoryScrollPages;
  TapWidget(*scroller.refPageDots->pageDots[static_cast<size_t>(std::min(page, scroller.TotalPages() - 1))]);
  RunFor(0.5);
  TapWidget(grid.FindSeedUIByID("Memory_829")->seedButton->GetObject());
  auto& viewer = *grid.photoUI;
  ASSERT_TRUE(RunUntil([&] { return viewer.GetObject().ActiveInHierarchy(); }, 2));
  RunFor(0.4);
  // A dialogue that comes with the photo is read first. The ending is offered after the replay
  // that the button starts, because Ending_Watched is already among the checkpoints.
  if (Player().playing) ASSERT_TRUE(ReadDialogueToItsEnd());
  TapWidget(viewer.replayDialogButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Player().playing; }, 3));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  auto* prompt = tree.confirmationWindow.Get();
  ASSERT_TRUE(RunUntil([&] { return Ready(*prompt); }, 3));
  TapWidget(prompt->yesButton->GetObject());

  // On the island the finale plays, input held but for the dialogue.
  ASSERT_TRUE(RunUntil(
      [&] { return MainUI::Instance() && !MemoryTreeScene::Instance() && Playing("ED001_D_01"); }, 20));
  EXPECT_EQ(Manager().endingFlow, GlobalManager::EndingFlow::Started);
  RunFor(1);
  Screenshot("ending-" + edition + "-01-goodbye");
  ASSERT_TRUE(ReadDialogueToItsEnd());

  // The credits: each card once, and the stages between them.
  std::vector<std::string> cards;
  std::set<std::string> dialogues{"ED001_D_01"};
  auto& credits = *Hub().creditWindow;
  bool daysAfter = false, yang = false, shin = false, cg1 = false, cg2 = false, thanksWaited = false;
  int shot = 2;
  // Notes a stage the first time it is seen and takes one picture of it; later calls return at
  // once. It lets the game run on for 1.2 seconds, so what the caller read before the call may
  // have changed. The counter is shared by all pictures, which keeps their file names in the order
  // of the show.
  auto stage = [&](bool& seen, bool now, const char* name) {
    if (seen || !now) return;
    seen = true;
    RunFor(1.2);
    Screenshot(fmt::format("ending-{}-{:02}-{}", edition, shot++, name));
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        if (credits.open && !Manager().fading) {
          const std::string card = credits.bigTitle->text + "|" + credits.title1->text;
          // A card stays up over many polls, so it is added only when its text differs from the
          // last one. Both titles form the key, which tells apart cards that share just one of
          // them.
          if (cards.empty() || cards.back() != card) {
            cards.push_back(card);
            RunFor(0.6);
            Screenshot(fmt::format("ending-{}-{:02}-card-{}", edition, shot++, cards.size()));
          }
        }
        stage(daysAfter, Hub().daysAfterWindow->open && !Manager().fading, "days-after");
        stage(yang, Hub().yangFigure->GetObject().ActiveInHierarchy() && !Manager().fading, "yang");
        stage(shin, Hub().shinFigure->GetObject().ActiveInHierarchy() && !Manager().fading, "shin");
        auto* picture = Hub().cgImage.Get();
        const bool showing = picture->GetObject().ActiveInHierarchy() && !Manager().fading;
        // Both pictures use the same image widget, so the name of its sprite tells which one is
        // showing.
        stage(cg1, showing && picture->sprite && picture->sprite->name == Hub().endingCG1, "picture-1");
        stage(cg2, showing && picture->sprite && picture->sprite->name == Hub().endingCG2, "picture-2");
        if (Player().playing) {
          // The first five characters name the chain, ED002_D_01 giving ED002, so the later lines
          // of a chain do not count as new dialogues.
          const std::string chain = Player().currentDialog ? Player().currentDialog->ID.substr(0, 5) : "";
          if (!chain.empty() && dialogues.insert(chain).second) {
            RunFor(1.5);
            Screenshot(fmt::format("ending-{}-{:02}-{}", edition, shot++, chain));
          }
          // The fade is asked about again, because up to 1.5 seconds may have passed since the
          // dialogue was noticed.
          if (!Manager().fading) TapDialogueBox();
        }
        // The thanks window, faded in, holds its button back a moment.
        if (Hub().thanksForPlayingWindow->open && !Manager().fading &&
            !Hub().thanksForPlayingButton->interactable)
          thanksWaited = true;
        return Hub().thanksForPlayingWindow->open && !Manager().fading &&
               Hub().thanksForPlayingButton->interactable;
      },
      400));
  // The China edition shows one card more than the store's.
  EXPECT_EQ(cards.size(), GetParam() ? 11u : 10u);
  EXPECT_TRUE(daysAfter && yang && shin && cg1 && cg2);
  EXPECT_TRUE(thanksWaited);
  EXPECT_THAT(dialogues, testing::IsSupersetOf({"ED002", "ED003", "ED004", "ED005", "ED006"}));
  EXPECT_FALSE(Manager().InputIsBlocked()) << "the thanks button waits for the player";
  Screenshot(fmt::format("ending-{}-{:02}-thanks", edition, shot++));

  // The thanks button shows the logo, and the island comes back.
  TapWidget(Hub().thanksForPlayingButton->GetObject());
  ASSERT_TRUE(RunUntil(
      [&] { return Hub().iconShow->ActiveInHierarchy() && Hub().iconShowWhiteFade->color.a < 0.05f; }, 6));
  Screenshot(fmt::format("ending-{}-{:02}-logo", edition, shot++));
  // The flow reaches this state before the thanks window is gone, so the window gets a wait of its
  // own.
  ASSERT_TRUE(RunUntil([&] { return Manager().endingFlow == GlobalManager::EndingFlow::Unavailable; }, 10));
  ASSERT_TRUE(RunUntil([&] { return !Hub().thanksForPlayingWindow->GetObject().ActiveSelf(); }, 3));
  EXPECT_FALSE(Manager().InputIsBlocked());
  EXPECT_FALSE(Guide().StepRunning());
  EXPECT_EQ(VEYLAAIController::Instance()->currentBehaviour, VEYLAAIController::VEYLABehaviour::Idle);
  // These groups are hidden while a dialogue plays, so their return shows that the island has its
  // controls back.
  for (auto& group : Hub().dialogHidingGroups) EXPECT_GT(group->alpha, 0.5f);
  RunFor(1);
  Screenshot(fmt::format("ending-{}-{:02}-after", edition, shot++));
  // Asks the guide directly for another step. False means that it found nothing left to play.
  EXPECT_FALSE(Guide().Trigger()) << "the finale plays once";
  EXPECT_FALSE(Player().playing);
}

}  // namespace

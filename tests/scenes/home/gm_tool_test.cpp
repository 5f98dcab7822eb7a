// The developer panel in the running game, driven as a tester drives it: the "GM" button opens
// it, fields are tapped and typed into, commands are pressed, and the save in memory changes.
// With the configuration's developer switch off, nothing of it exists to be reached.
#include "app/developer/gm_tool.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/souvenir_data.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "home/dandelion_controller.h"
#include "home/main_ui.h"
#include "journeys/preparation_window.h"
#include "memories/memory_puzzle_window.h"
#include "platform/files/durable_file.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using Aerivale::GameSave;
using Aerivale::GmTool;

// Each test begins on a running English island with the developer switch on, because the
// constructor already starts it. A test that needs another language has to restart.
class GmToolTest : public testing_support::GameHarness {
 protected:
  // The switch and the guidance choice are set before the island starts. A subclass has to pass
  // its choice in as an argument, since its own constructor body runs only after the island is up.
  explicit GmToolTest(bool withGuidance = false) {
    config.developerConsole = true;
    guidance = withGuidance;
    StartOnIsland("ENG");
  }

  // The panel is searched for by name among the scene's roots on every call, so the result belongs
  // to the scene that is active now. A miss is recorded as a failure, and the first root is
  // returned only because a reference has to be.
  engine::Object& Root() {
    for (const auto& root : engine::World::Instance().ActiveScene().Roots())
      if (root->name == "Developer Panel") return *root;
    ADD_FAILURE() << "no developer panel";
    return *engine::World::Instance().ActiveScene().Roots().front();
  }
  GmTool& Tool() { return *Root().Get<GmTool>(); }
  // Row and name are object names in the panel's tree: "Dandelions" and "Count" lead to
  // "Panel/Frame/Dandelions/Count". Renaming an object there breaks the lookup here.
  engine::Object& Control(const std::string& row, const std::string& name) {
    engine::Object* control = Root().Find("Panel/Frame/" + row + "/" + name);
    EXPECT_NE(control, nullptr) << row << "/" << name;
    return *control;
  }
  // Taps the field, clears what it holds and types the text, as a tester does.
  void TypeInto(const std::string& row, const std::string& field, const std::string& text) {
    engine::Object& object = Control(row, field);
    TapWidget(object);
    auto* input = object.Get<engine::InputField>();
    ASSERT_TRUE(input->IsFocused()) << row << "/" << field;
    // End puts the caret behind the last character. Backspace removes what stands before the
    // caret, so from the front of the text the loop below would never finish.
    Key(engine::Key::End);
    while (!input->GetText().empty()) Key(engine::Key::Backspace);
    engine::Input::Type(text);
    // A frame has to pass before the field takes in the typed text.
    Step();
    EXPECT_EQ(input->GetText(), text);
  }
  // This overload hides the harness's Press for a screen point. A test of this fixture that wants
  // to put a finger down has to write SceneHarness::Press.
  void Press(const std::string& row, const std::string& command) { TapWidget(Control(row, command)); }
  std::string Message() { return Tool().message->text; }
  // The button is a toggle, so this is for a closed panel only. Called while the panel is open, it
  // would close it and fail the check.
  void Open() {
    TapWidget(*Root().Find("Toggle"));
    ASSERT_TRUE(Tool().IsOpen());
  }
  GameSave& Save() { return *GameSave::currentSave; }
  // Empty entries in the list are passed over rather than followed.
  bool Owns(const std::string& memory) {
    return std::any_of(Save().ownMemoryList.begin(), Save().ownMemoryList.end(),
                       [&](const auto& m) { return m && m->id == memory; });
  }
};

TEST_F(GmToolTest, TheButtonOpensAPanelThatHoldsTheIslandsTouchesUntilItCloses) {
  GmTool& tool = Tool();
  EXPECT_FALSE(tool.IsOpen());
  EXPECT_FALSE(tool.raycastBlock->ActiveSelf());
  EXPECT_FALSE(tool.canvasGroup->blocksRaycasts);

  Open();
  EXPECT_EQ(tool.canvasGroup->alpha, 1);
  EXPECT_TRUE(tool.canvasGroup->interactable);
  EXPECT_TRUE(tool.raycastBlock->ActiveSelf());
  // Touches on the panel and beside it land on the blocker, not on the portal or the dandelions
  // behind it.
  TapPortal();
  RunFor(1);
  EXPECT_FALSE(MainUI::Instance()->preparationWindow->open);
  const int32_t owned = Save().ownDandelion;
  // Slots without a plant or a usable hit box are skipped. A new island has grown plants, so a tap
  // that got through the panel would raise the count.
  for (auto& plant : MainUI::Instance()->dandelionController->harvesters)
    if (plant && plant->active && plant->dandelionHitBox && plant->dandelionHitBox->ActiveAndEnabled())
      Tap(ScreenOfBox(*plant->dandelionHitBox));
  RunFor(1);
  EXPECT_EQ(Save().ownDandelion, owned);
  // A drag across the panel leaves the island's camera where it is.
  const glm::vec3 camera = engine::Camera::Main()->GetTransform().Position();
  SceneHarness::Press({400, 400});
  Drag({900, 300}, 0, 10);
  Release();
  RunFor(1);
  EXPECT_EQ(engine::Camera::Main()->GetTransform().Position(), camera);

  // The frame's close button and the corner button both close it.
  TapWidget(*Root().Find("Panel/Frame/Close"));
  EXPECT_FALSE(tool.IsOpen());
  EXPECT_FALSE(tool.raycastBlock->ActiveSelf());
  Open();
  TapWidget(*Root().Find("Toggle"));
  EXPECT_FALSE(tool.IsOpen());
  EXPECT_EQ(tool.canvasGroup->alpha, 0);
  // Closed, it leaves the island's touches alone.
  TapPortal();
  // The same tap that did nothing under the open panel now opens the preparation window, which
  // shows that it was aimed at the portal all along.
  EXPECT_TRUE(RunUntilReady(*MainUI::Instance()->preparationWindow));
}

TEST_F(GmToolTest, DandelionsAndMemoriesChangeAsTyped) {
  Open();
  // A new save's first harvests give at least 100 each.
  TypeInto("Dandelions", "Count", "10");
  Press("Dandelions", "Add");
  // 10 was typed, but the minimum for a first harvest applies to this command too, so 100 arrive.
  EXPECT_EQ(Save().ownDandelion, 100);
  EXPECT_EQ(MainUI::Instance()->ownDandelionText->text, "100");
  TypeInto("Dandelions", "Count", "30");
  Press("Dandelions", "Remove");
  EXPECT_EQ(Save().ownDandelion, 70);
  // Text that is no number is refused before anything changes, so the count stays at 100 - 30 =
  // 70.
  TypeInto("Dandelions", "Count", "ten");
  Press("Dandelions", "Add");
  EXPECT_EQ(Message(), "Error Value");
  EXPECT_EQ(Save().ownDandelion, 70);

  TypeInto("Memories", "ID", "Memory_002");
  Press("Memories", "Add");
  EXPECT_EQ(Message(), "AddMemory: IDMemory_002 is new True");
  EXPECT_TRUE(Owns("Memory_002"));
  TypeInto("Memories", "ID", "Memory_9999");
  Press("Memories", "Add");
  EXPECT_EQ(Message(), "Memory With ID Memory_9999 does not exist");
  // The ID field still holds Memory_9999, so the removal is tried with the same unknown id and
  // answers with its own message.
  Press("Memories", "Remove");
  EXPECT_EQ(Message(), "RemovePhoto:ID not found");

  Press("Memories", "Unlock all");
  EXPECT_EQ(Message(), "All Photo Unlocked");
  const size_t all = Aerivale::MemoryData::memoryList.size();
  // Memory_002 was already owned, so a size equal to the table's shows that unlocking all adds no
  // duplicate.
  EXPECT_EQ(Save().ownMemoryList.size(), all);
  // Taking three memories out leaves exactly three for the counted command to find.
  for (const char* id : {"Memory_001", "Memory_003", "Memory_004"}) {
    TypeInto("Memories", "ID", id);
    Press("Memories", "Remove");
    EXPECT_EQ(Message(), std::string("RemovePhoto: Photo-") + id);
  }
  // Five asked for, three missing: the three are added and counted.
  TypeInto("Memories", "Count", "5");
  Press("Memories", "Add count");
  EXPECT_EQ(Message(), "Successfully added 3 memories");
  EXPECT_EQ(Save().ownMemoryList.size(), all);
  // A fraction is refused as a whole, not cut down to 2.
  TypeInto("Memories", "Count", "2.5");
  Press("Memories", "Add count");
  EXPECT_EQ(Message(), "Error Value");

  Press("Memories", "Reset");
  EXPECT_TRUE(Save().ownMemoryList.empty());
  // A negative count adds every memory not owned.
  TypeInto("Memories", "Count", "-1");
  Press("Memories", "Add count");
  // The reset above emptied the list, so every memory of the table is missing and the message
  // counts them all.
  EXPECT_EQ(Message(), "Successfully added " + std::to_string(all) + " memories");
  RunFor(0.5);
  Screenshot("gm_tool_memories_ENG");
}

TEST_F(GmToolTest, SouvenirsAndItemsAreAddedCheckedAndReset) {
  Open();
  TypeInto("Souvenirs", "ID", "Souvenirs_02");
  TypeInto("Souvenirs", "Count", "0");
  Press("Souvenirs", "Add");
  // Zero is a readable number but no usable count, so it gets a different message from "lots"
  // below.
  EXPECT_EQ(Message(), "Invalid Souvenir Count");
  TypeInto("Souvenirs", "Count", "lots");
  Press("Souvenirs", "Add");
  EXPECT_EQ(Message(), "Error Value");
  EXPECT_TRUE(Save().ownSouvenirList.empty());
  TypeInto("Souvenirs", "Count", "2");
  Press("Souvenirs", "Add");
  // The message shows the name's text key, not its translation.
  EXPECT_EQ(Message(), "'Souvenirs_02_Name' x 2 is added");
  EXPECT_EQ(Save().FindSouvenir("Souvenirs_02")->amount, 2);
  TypeInto("Souvenirs", "ID", "Souvenirs_999");
  Press("Souvenirs", "Add");
  EXPECT_EQ(Message(), "No such Souvenir ID");

  // A count that cannot be used adds nothing at all, and says so.
  TypeInto("Souvenirs", "Count", "-3");
  Press("Souvenirs", "Add all");
  EXPECT_EQ(Message(), "Invalid Souvenir Count");
  // Only Souvenirs_02 from the earlier command is there; the refused count has not added a part of
  // the table.
  EXPECT_EQ(Save().ownSouvenirList.size(), 1u);
  TypeInto("Souvenirs", "Count", "1");
  Press("Souvenirs", "Add all");
  EXPECT_EQ(Message(), "All Souvenir Unlocked");
  EXPECT_EQ(Save().ownSouvenirList.size(), Aerivale::SouvenirData::souvenirList.size());
  // Adding all also raises what is already owned: 2 from before and 1 from this command make 3.
  // The unknown id still standing in the ID field plays no part.
  EXPECT_EQ(Save().FindSouvenir("Souvenirs_02")->amount, 3);
  Press("Souvenirs", "Reset");
  EXPECT_EQ(Message(), "Souvenir Data is reset");
  EXPECT_TRUE(Save().ownSouvenirList.empty());

  TypeInto("Items", "ID", "Item_07");
  TypeInto("Items", "Count", "2");
  // Created before the press, so that the line logged by the command falls within the capture. The
  // log and the panel word the same result differently, and both are checked.
  engine::LogCapture log;
  Press("Items", "Add");
  EXPECT_EQ(Message(), "AddItem: Item-Item_07 now amount is 2");
  EXPECT_TRUE(log.Contains("AddItem: itemID=Item_07 now amount is 2", engine::LogLevel::Info));
  TypeInto("Items", "Count", "x");
  Press("Items", "Add");
  EXPECT_EQ(Message(), "Error Value");
  // An id of no table is stored all the same, with its table members empty.
  TypeInto("Items", "ID", "Item_999");
  TypeInto("Items", "Count", "4");
  Press("Items", "Add");
  EXPECT_EQ(Message(), "AddItem: Item-Item_999 now amount is 4");
  EXPECT_EQ(Save().FindItem("Item_999")->name, "");
  Press("Items", "Reset");
  EXPECT_TRUE(Save().ownItemList.empty());
  Press("Items", "Add all");
  EXPECT_EQ(Message(), "All Item Unlocked");
  // The sizes match only because of the reset before. Item_999 belongs to no table and would
  // otherwise make the list one longer.
  EXPECT_EQ(Save().ownItemList.size(), Aerivale::ItemData::itemList.size());
}

TEST_F(GmToolTest, FriendsGuidanceAndChargesFollowTheirCommands) {
  Open();
  TypeInto("Friends", "ID", "F2");
  Press("Friends", "Visit");
  const auto& visitor = Save().FindFriend("F2");
  ASSERT_NE(visitor, Aerivale::Friend::Empty());
  // Kept before the next command, which moves the visit time of this same friend.
  const engine::DateTime arrived = visitor->VisitTime();
  Press("Friends", "Bye-bye");
  // The visit time goes back by 12 hours, so the earlier value minus the new one is positive. The
  // tolerance of 0.01 hours is 36 seconds.
  EXPECT_NEAR((arrived - Save().FindFriend("F2")->VisitTime()).TotalHours(), 12, 0.01);
  {
    engine::LogCapture log;
    TypeInto("Friends", "ID", "F999");
    Press("Friends", "Visit");
    Press("Friends", "Bye-bye");
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // The matcher asks only that both lines are present, in either order, and lets other errors
    // pass.
    EXPECT_THAT(errors, testing::IsSupersetOf({"ID: F999 Not Found for friend data",
                                               "ID: F999 Not Found for friend data visiting"}));
    // Looking up an unknown id gives the shared empty friend, so this shows that neither command
    // created an entry for F999.
    EXPECT_EQ(Save().FindFriend("F999"), Aerivale::Friend::Empty());
  }
  // Set to something other than zero first, or the check after the command would prove nothing.
  Save().timeSinceADFDGone = {5, 1};
  Press("Friends", "Video friend back");
  EXPECT_EQ(Save().timeSinceADFDGone.ticks, 0);

  // Passing every checkpoint twice lists each twice; one removal leaves the other.
  Save().tutorialCheckpoints.clear();
  Press("Guidance", "Pass all checkpoints");
  Press("Guidance", "Pass all checkpoints");
  const auto& all = GmTool::AllTutorialCheckpoints();
  // The command appends its whole list without looking for ids already there, so two presses on an
  // empty list give twice its size.
  ASSERT_EQ(Save().tutorialCheckpoints.size(), 2 * all.size());
  EXPECT_EQ(std::count(Save().tutorialCheckpoints.begin(), Save().tutorialCheckpoints.end(), "MemCount250"),
            2);
  TypeInto("Guidance", "ID", "007-1");
  Press("Guidance", "Remove");
  EXPECT_EQ(Message(), "Removed");
  EXPECT_EQ(std::count(Save().tutorialCheckpoints.begin(), Save().tutorialCheckpoints.end(), "007-1"), 1);
  // With one listing left, RequireTutorial answers true for this id.
  EXPECT_TRUE(Save().RequireTutorial("007-1"));
  TypeInto("Guidance", "ID", "999");
  Press("Guidance", "Remove");
  EXPECT_EQ(Message(), "Tutorial ID not found.");

  Press("Save", "Dispel all");
  EXPECT_EQ(Save().dispeledKeyMemories.size(), Aerivale::MemoryData::memoryList.size());
  Save().lightTravelCharges = 0;
  // Copied before the command, to show that filling the charges leaves the time of the last charge
  // alone.
  const auto stamp = Save().lightTravelChargeTime;
  Press("Save", "Full light speed");
  EXPECT_EQ(Save().lightTravelCharges, GameSave::FullLightSpeedCharges());
  EXPECT_EQ(Save().lightTravelChargeTime.ticks, stamp.ticks);
}

TEST_F(GmToolTest, ThePuzzleOpensOnTheTypedMemoryWithTheTypedSettings) {
  Open();
  // The puzzle commands take their memory from the ID field of the guidance row; the puzzle row
  // holds only the settings.
  TypeInto("Guidance", "ID", "Memory_404");
  Press("Puzzle", "Play");
  EXPECT_EQ(Message(), "No Memory ID");

  TypeInto("Guidance", "ID", "Memory_005");
  TypeInto("Puzzle", "Size", "5");
  TypeInto("Puzzle", "Time", "45");
  TypeInto("Puzzle", "Turn", "many");
  GmTool& tool = Tool();
  // Text that is no number counts as 0 for the turns, which later leaves the puzzle with its
  // memory's own limit.
  EXPECT_EQ(tool.turn, 0);
  // A time that is no number leaves the size as it was.
  TypeInto("Puzzle", "Time", "soon");
  EXPECT_EQ(tool.time, 0);
  EXPECT_EQ(tool.size, 5);
  TypeInto("Puzzle", "Time", "45");
  Press("Puzzle", "Play all random");
  MemoryPuzzleWindow& puzzle = *MemoryPuzzleWindow::Instance();
  ASSERT_TRUE(RunUntilReady(puzzle));
  EXPECT_EQ(puzzle.data->memoryID, "Memory_005");
  EXPECT_EQ(puzzle.size, 5);
  EXPECT_FLOAT_EQ(puzzle.timeLimit, 45);
  EXPECT_EQ(puzzle.turnLimit, puzzle.puzzleData->turn);  // 0 keeps the memory's own
  // The panel stays over the puzzle until it is closed.
  EXPECT_TRUE(tool.IsOpen());
  TapWidget(*Root().Find("Toggle"));
  RunFor(0.5);
  Screenshot("gm_tool_puzzle_ENG");
}

TEST_F(GmToolTest, DeletingTheSaveWritesANewOneAtOnceWhileOtherCommandsWaitForTheGamesWrite) {
  Open();
  // A file that cannot be read counts as empty text.
  const auto bytesOnDisk = [] { return platform::ReadWholeFile(GameSave::SaveFile()).value_or(""); };
  // Writes the save once, so that there is a file to compare with after the commands.
  GameSave::Save(Save());
  const auto before = bytesOnDisk();
  TypeInto("Dandelions", "Count", "500");
  Press("Dandelions", "Add");
  TypeInto("Memories", "Count", "4");
  Press("Memories", "Add count");
  // The whole file is compared byte by byte, so a write of any changed value would show.
  EXPECT_EQ(bytesOnDisk(), before);

  Press("Save", "Delete save");
  EXPECT_FALSE(Tool().IsOpen());
  EXPECT_EQ(Save().ownDandelion, 0);
  EXPECT_TRUE(Save().ownMemoryList.empty());
  EXPECT_EQ(MainUI::Instance()->ownDandelionText->text, "0");
  // Loaded without letting the game run on after the command, so the new save must have been
  // written by the command itself.
  auto onDisk = GameSave::Load();
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->ownDandelion, 0);
  EXPECT_TRUE(onDisk->ownMemoryList.empty());
}

TEST_F(GmToolTest, TheMessagesReadOnTheChineseIsland) {
  // The fixture has already started the island in English, so another language needs a restart.
  Restart("SC");
  // A fatal failure inside a helper ends only that helper, so the test has to ask for it and stop
  // by itself.
  ASSERT_FALSE(HasFatalFailure());
  Open();
  TypeInto("Souvenirs", "ID", "Souvenirs_01");
  TypeInto("Souvenirs", "Count", "3");
  Press("Souvenirs", "Add");
  EXPECT_EQ(Message(), "'Souvenirs_01_Name' x 3 is added");
  RunFor(0.5);
  Screenshot("gm_tool_SC");
}

// With the guidance leading, as in the game: after the save is deleted the new island's first
// lesson begins at once.
class GmToolGuidanceTest : public GmToolTest {
 protected:
  GmToolGuidanceTest() : GmToolTest(/*withGuidance=*/true) {}
};

TEST_F(GmToolGuidanceTest, DeletingTheSaveStartsTheNewIslandsFirstLesson) {
  // An island whose lessons are all behind it. The panel's list leaves out the harvest lesson's
  // "003", as it stands.
  Save().tutorialCheckpoints = GmTool::AllTutorialCheckpoints();
  Save().tutorialCheckpoints.push_back("003");
  // The restart begins from the written save, so the finished lessons have to be in the file
  // first.
  GameSave::Save(Save());
  ASSERT_NO_FATAL_FAILURE(Restart());
  RunFor(1);
  // No lesson may be running yet; otherwise the one seen after the deletion could be an old one.
  ASSERT_FALSE(TutorialTrigger::Instance()->StepRunning());

  Open();
  Press("Save", "Delete save");
  EXPECT_FALSE(Tool().IsOpen());
  EXPECT_TRUE(Save().tutorialCheckpoints.empty());
  EXPECT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 5)) << "the opening lesson plays";
  EXPECT_TRUE(TutorialTrigger::Instance()->StepRunning());
}

// Built on the harness directly, because GmToolTest turns the switch on and starts the island in
// its constructor.
class GmToolSwitchedOffTest : public testing_support::GameHarness {};

TEST_F(GmToolSwitchedOffTest, WithTheSwitchOffNoPanelOrButtonExists) {
  ASSERT_FALSE(config.developerConsole);  // players' default
  StartOnIsland("ENG");
  ASSERT_FALSE(HasFatalFailure());
  const auto& roots = engine::World::Instance().ActiveScene().Roots();
  for (const auto& root : roots) {
    EXPECT_NE(root->name, "Developer Panel");
    // Searching for the component as well finds a panel that has another name or sits deeper in
    // the tree.
    EXPECT_EQ(root->GetInChildren<GmTool>(), nullptr) << root->name;
  }
  // Where the button would stand, a tap opens nothing.
  Tap({60, 660});
  RunFor(0.5);
  // The roots are fetched again, because a panel created by the tap could be a new one among them.
  for (const auto& root : engine::World::Instance().ActiveScene().Roots())
    EXPECT_EQ(root->GetInChildren<GmTool>(), nullptr);
}

}  // namespace

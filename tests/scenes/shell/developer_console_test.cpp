// The developer console in the running game: with the configuration's developer switch on, the
// backquote key opens it over the island, what is typed is echoed and its commands run; with
// the switch off no console exists and the key does nothing.
#include "framework/debugging/developer_console.h"
#include "app/shell/global_manager.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "framework/input/universal_input_module.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

using Tavrin::Debugging::DeveloperConsole;

// The fixture drives the console by simulated keys alone and reads the result back from the
// DeveloperConsole instance. Each test sets or checks the configuration's switch before it starts
// the island, because by the end of the start the console either exists or does not. TypeLine
// feeds a whole line through the input layer, and Contents copies the text of the console's lines
// in order for exact comparison.
class DeveloperConsoleGameTest : public testing_support::GameHarness {
 protected:
  void TypeLine(const std::string& text) {
    engine::Input::Type(text);
    // A frame passes between the text and the Return, so the two do not arrive as one batch of
    // input.
    Step();
    Key(engine::Key::Return);
  }
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const auto& line : DeveloperConsole::Instance()->allLines()) contents.push_back(line.content);
    return contents;
  }
};

TEST_F(DeveloperConsoleGameTest, WithTheSwitchOnTheBackquoteOpensItAndItsCommandsRun) {
  config.developerConsole = true;
  StartOnIsland("ENG");
  ASSERT_FALSE(HasFatalFailure());
  DeveloperConsole* console = DeveloperConsole::Instance();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(console->IsReady());
  EXPECT_EQ(console->consoleCanvasGroup->alpha, 0);

  auto* module = Tavrin::UI::UniversalInputModule::Current();
  ASSERT_NE(module, nullptr) << "the shell's event system is not the kit's";
  EXPECT_TRUE(module->enableInput);
  Key(engine::Key::BackQuote);
  ASSERT_TRUE(console->active());
  EXPECT_EQ(console->consoleCanvasGroup->alpha, 1);
  EXPECT_FALSE(module->enableInput) << "the interface still takes input under the console";
  TypeLine("Veyla is on her way");
  TypeLine("/help");
  // ElementsAre fixes both order and count, so a stray extra line fails. Two lines stand before
  // anything typed. Plain text adds only its echo, while "/help" adds three lines: its echo, a
  // separator and the error, since no such command is registered.
  EXPECT_THAT(Contents(),
              testing::ElementsAre(testing::StartsWith("Unseen"), "Console Window Initialization Completed.",
                                   "Veyla is on her way", "/help", testing::StartsWith("Separator"),
                                   "Console Error 2: Command /help not found."));
  RunFor(0.5);
  Screenshot("developer_console_ENG");

  TypeLine("/clear");
  // The command's own echo goes too: nothing of "/clear" is left in the list.
  EXPECT_THAT(Contents(), testing::IsEmpty());
  // The typed history is kept apart from the shown lines, so Up still recalls "/clear" after the
  // list was emptied.
  Key(engine::Key::Up);
  EXPECT_EQ(console->textInput->GetText(), "/clear");

  // Closed, the panel neither shows nor catches pointers.
  Key(engine::Key::BackQuote);
  EXPECT_FALSE(console->active());
  EXPECT_EQ(console->consoleCanvasGroup->alpha, 0);
  EXPECT_FALSE(console->consoleCanvasGroup->blocksRaycasts);
  EXPECT_TRUE(module->enableInput);
}

TEST_F(DeveloperConsoleGameTest, TheConsoleReadsOverTheChineseIsland) {
  config.developerConsole = true;
  StartOnIsland("SC");
  ASSERT_FALSE(HasFatalFailure());
  Key(engine::Key::BackQuote);
  TypeLine("你好，天空");
  // Two command signs in one line give error 1, not the error 2 that a single unknown command
  // gets.
  TypeLine("/a /b");
  RunFor(0.5);
  Screenshot("developer_console_SC");
  EXPECT_EQ(DeveloperConsole::Instance()->allLines().back().content,
            "Console Error 1: Multiple command sign \"/\" detected.");
}

TEST_F(DeveloperConsoleGameTest, WithTheSwitchOffThereIsNoConsoleToReach) {
  ASSERT_FALSE(config.developerConsole);  // players' default
  StartOnIsland("ENG");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(DeveloperConsole::Instance(), nullptr);
  Key(engine::Key::BackQuote);
  engine::Input::Type("/clear");
  Step();
  Key(engine::Key::Return);
  // Checked again after the key and a full typed line, so a console created only on first use
  // would be caught as well.
  EXPECT_EQ(DeveloperConsole::Instance(), nullptr);
  // An object could stand in the scene without being registered as the instance, so the roots are
  // searched by name too.
  for (const auto& root : engine::World::Instance().ActiveScene().Roots())
    EXPECT_NE(root->name, "Developer Console");
}

}  // namespace

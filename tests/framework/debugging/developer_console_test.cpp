// The developer console driven by keys and typing: commands and their errors, the echo, the
// history, the line limit, lines written while hidden, prompts, and a console without debug
// mode, which is not there at all.
#include "framework/debugging/developer_console.h"
#include "framework/debugging/console_view.h"

#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "support/canvas_harness.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tavrin::Debugging::ConsoleView;
using Tavrin::Debugging::DeveloperConsole;
using testing::ElementsAre;
using testing::IsEmpty;
using Line = DeveloperConsole::ConsoleLine;

// Drives a console with simulated keys and typed text, then checks the lines it stores, the text
// it shows and the state of its input field. Make builds the panel and must come first, because
// Open, Enter and Contents all work on that console through the input system or the static
// instance. Lines reach the console by three paths: typed input, the static Toast calls, and
// errors raised while a command is run or registered. Tests that compare whole contents flush the
// output first, so the start notice and earlier lines do not count.
class DeveloperConsoleTest : public testing_support::CanvasHarness {
 protected:
  // Command names are kept in static state and a taken name is refused, so a "cmd" left by one
  // test would break the next test that registers it. Resetting afterwards also matters because
  // the registered lambdas capture locals of the test by reference.
  DeveloperConsoleTest() { DeveloperConsole::ResetRegistry(); }
  ~DeveloperConsoleTest() override { DeveloperConsole::ResetRegistry(); }

  // A panel made the way the game's scene makes it, and one frame for its start.
  DeveloperConsole& Make(bool debugMode = true) {
    auto& panel = canvasObject().AddChild("Console");
    panel.transform.SetSizeDelta({1800, 600});
    auto& console = panel.Add<DeveloperConsole>();
    // The flag and the references below are set before Step, the console's first frame. With
    // debugMode false the console removes itself, so the returned reference must not be used then.
    console.enableDebugMode = debugMode;
    console.consoleCanvasGroup = &panel.Add<engine::CanvasGroup>();
    console.textOutput = &panel.AddChild("Output").Add<engine::Text>();
    auto& field = panel.AddChild("Input");
    field.transform.SetSizeDelta({1600, 80});
    field.Add<engine::Image>();
    auto& input = field.Add<engine::InputField>();
    input.textComponent = &field.AddChild("Text").Add<engine::Text>();
    console.textInput = &input;
    Step();
    return console;
  }
  // Types a line into the focused field and presses Return, as a developer does.
  void Enter(const std::string& text) {
    // The text gets a frame of its own before Return, so the submit finds the whole line in the
    // field.
    engine::Input::Type(text);
    Step();
    Key(engine::Key::Return);
  }
  void Open() {
    Key(engine::Key::BackQuote);
    // Needs a console made earlier, since the instance is used without a null check. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(DeveloperConsole::Instance()->active());
  }
  // Copies the text alone, without writer, colour or time, so expectations do not depend on the
  // clock.
  static std::vector<std::string> Contents() {
    std::vector<std::string> contents;
    for (const Line& line : DeveloperConsole::Instance()->allLines()) contents.push_back(line.content);
    return contents;
  }
  static std::string Separator() { return Line::Separator().content; }
  static std::string Unseen() { return Line::Unseen().content; }
  static constexpr const char* kReady = "Console Window Initialization Completed.";
};

TEST_F(DeveloperConsoleTest, TheToggleKeyShowsTheStartNoticeAndEchoesWhatIsTyped) {
  auto& console = Make();
  ASSERT_TRUE(console.IsReady());
  // Hidden means fully transparent and no longer catching pointer hits meant for what lies behind.
  EXPECT_EQ(console.consoleCanvasGroup->alpha, 0);
  EXPECT_FALSE(console.consoleCanvasGroup->blocksRaycasts);
  Open();
  EXPECT_EQ(console.consoleCanvasGroup->alpha, 1);
  EXPECT_TRUE(console.textInput->IsFocused());
  EXPECT_EQ(console.textInput->characterLimit, 128);
  Enter("hello sky");
  // The notice waited while hidden; the echo is no command, so no separator follows it.
  EXPECT_THAT(Contents(), ElementsAre(Unseen(), kReady, "hello sky"));
  EXPECT_EQ(console.allLines().back().who, "User");
  EXPECT_EQ(console.textInput->GetText(), "");
  EXPECT_TRUE(console.textInput->IsFocused());
  // The output shows every line; a standard line with the local time and its writer.
  EXPECT_THAT(
      console.textOutput->text,
      testing::ContainsRegex("<color=#FFFFFFFF>\\[[0-2][0-9]:[0-5][0-9]\\] User >hello sky</color>\n"));
  // The time is the local time of the rebuild: the wall clock with its zone.
  wallClock.Set(0);
  // With the clock at 0 the shown time is the offset alone: 9 * 60 + 5 = 545 minutes, at
  // 600'000'000 units a minute, reads 09:05. The product, 327'000'000'000, does not fit a 32-bit
  // int, hence int64_t.
  wallClock.SetOffset(int64_t{600'000'000} * (9 * 60 + 5));
  console.RefreshOutput();
  EXPECT_NE(console.textOutput->text.find("[09:05] User >hello sky"), std::string::npos);

  Key(engine::Key::BackQuote);
  EXPECT_FALSE(console.active());
  EXPECT_EQ(console.consoleCanvasGroup->alpha, 0);
  EXPECT_THAT(Contents(), ElementsAre(Separator(), kReady, "hello sky"));  // the marker became a separator
}

TEST_F(DeveloperConsoleTest, CommandsRunWithLowerCaseArgumentsAndEveryFaultIsAnErrorLine) {
  std::vector<std::vector<std::string>> calls;
  // Registering works before a console exists, because the registry does not belong to an
  // instance.
  DeveloperConsole::RegisterCommand({"cmd"},
                                    [&](const std::vector<std::string>& args) { calls.push_back(args); });
  DeveloperConsole::RegisterCommand(
      {"boom"}, [](const std::vector<std::string>&) { throw std::runtime_error("the crystal cracked"); });
  auto& console = Make();
  Open();
  console.FlushOutput();

  // Arguments are split at every single space and lowered, so the two spaces in "A  B" leave an
  // empty argument between "a" and "b". The echo keeps the line as typed. A bare command gets an
  // empty list, not one empty argument.
  Enter("/cmd A  B");
  Enter("/cmd");
  EXPECT_THAT(calls, ElementsAre(ElementsAre("a", "", "b"), IsEmpty()));
  EXPECT_THAT(Contents(), ElementsAre("/cmd A  B", Separator(), "/cmd", Separator()));

  struct Case {
    const char* input;
    const char* error;  // the last line written; none: only echoed
  };
  // The command name is not lowered as arguments are: "/CLR" is unknown although "/clr" works
  // below. "/a /b" gives error 1 and not 2, so the second slash is noticed before the name is
  // looked up. An exception from a command is caught and its text appended. A leading blank makes
  // the line plain text.
  const Case cases[] = {
      {"/CLR", "Console Error 2: Command /CLR not found."},
      {"/a /b", "Console Error 1: Multiple command sign \"/\" detected."},
      {"/boom", "Console Error 99: Unable to Execute Command.\n Exception thrown: \nthe crystal cracked"},
      {" /cmd", nullptr},
  };
  for (const Case& c : cases) {
    console.FlushOutput();
    Enter(c.input);
    if (c.error) {
      // The error being the last line also shows that no separator follows a failed command,
      // unlike one that ran.
      EXPECT_EQ(console.allLines().back().content, c.error) << c.input;
      EXPECT_EQ(console.allLines().back().color, engine::Color32({255, 0, 0, 255})) << c.input;
    } else {
      EXPECT_THAT(Contents(), ElementsAre(c.input)) << c.input;
    }
  }
  // Both calls date from before the loop; had " /cmd" run, there would be three.
  EXPECT_EQ(calls.size(), 2u);

  // One taken name in the list is enough for an error, and it is that name the line reports.
  DeveloperConsole::RegisterCommand({"cmd", "other"}, [](const std::vector<std::string>&) {});
  EXPECT_EQ(console.allLines().back().content,
            "Console Error 2: The command name: cmd for registry is already in use.");
  // This command exists without the test registering it, and it tolerates an extra argument.
  // Nothing survives it, neither its own echo nor a separator.
  Enter("/clr x");
  EXPECT_THAT(Contents(), IsEmpty());
  EXPECT_EQ(console.textOutput->text, "");
}

TEST_F(DeveloperConsoleTest, TheHistoryKeepsTheNewestEightAndTheArrowsBrowseIt) {
  auto& console = Make();
  Open();
  Key(engine::Key::Up);  // an empty history leaves the field alone
  EXPECT_EQ(console.textInput->GetText(), "");
  for (int i = 1; i <= 9; ++i) Enter("line " + std::to_string(i));
  EXPECT_EQ(console.inputHistory().size(), 8u);
  EXPECT_EQ(console.inputHistory().front(), "line 2");
  Key(engine::Key::Up);
  EXPECT_EQ(console.textInput->GetText(), "line 9");
  Key(engine::Key::Up);
  EXPECT_EQ(console.textInput->GetText(), "line 8");
  EXPECT_EQ(console.textInput->CaretPosition(), 6);
  Key(engine::Key::Down);
  Key(engine::Key::Down);  // down from the newest stays on it
  EXPECT_EQ(console.textInput->GetText(), "line 9");
  Enter("");  // the browsed entry again: taken like any input
  EXPECT_EQ(console.inputHistory().back(), "line 9");
  EXPECT_EQ(console.browsingIndex(), 0);

  // Blanks alone do nothing but keep the field focused.
  const size_t lines = console.allLines().size();
  Enter("   ");
  EXPECT_EQ(console.allLines().size(), lines);
  EXPECT_TRUE(console.textInput->IsFocused());

  // While hidden the arrows leave the field alone, so it cannot take the player's keys.
  Key(engine::Key::BackQuote);
  Key(engine::Key::Up);
  EXPECT_FALSE(console.textInput->IsFocused());
}

TEST_F(DeveloperConsoleTest, LinesWrittenWhileHiddenWaitAndTheOutputKeepsAHundredLines) {
  auto& console = Make();
  Open();
  console.FlushOutput();
  for (int i = 0; i < 100; ++i) DeveloperConsole::ToastSystem("line " + std::to_string(i));
  EXPECT_EQ(console.allLines().front().content, "line 0");
  DeveloperConsole::ToastWarning("one more");
  EXPECT_EQ(console.allLines().size(), 100u);
  EXPECT_EQ(console.allLines().front().content, "line 1");
  EXPECT_EQ(console.allLines().back().color, engine::Color32({255, 255, 0, 255}));

  Key(engine::Key::BackQuote);
  console.FlushOutput();
  // The second argument decides whether the error is written at all, so only this one and "plain"
  // wait as unseen.
  DeveloperConsole::ToastError("while away", true);
  DeveloperConsole::ToastError("never written", false);
  // Each colour channel becomes two hex digits in the output, so 1, 2, 3, 4 shows as #01020304.
  DeveloperConsole::Toast(Line("plain", engine::Color32{1, 2, 3, 4}));
  EXPECT_THAT(Contents(), IsEmpty());
  EXPECT_EQ(console.unseenLines().size(), 2u);
  // Opening moves the waiting lines behind the marker and empties their queue.
  Open();
  EXPECT_THAT(Contents(), ElementsAre(Unseen(), "while away", "plain"));
  EXPECT_TRUE(console.unseenLines().empty());
  EXPECT_NE(console.textOutput->text.find("<color=#01020304>plain</color>"), std::string::npos);
}

TEST_F(DeveloperConsoleTest, APromptTakesTheNextAnswerWithoutEchoOrHistory) {
  auto& console = Make();
  Open();
  console.FlushOutput();
  std::string answer;
  DeveloperConsole::CommandPrompt("Which planet?", [&](const std::string& text) { answer = text; });
  EXPECT_TRUE(console.prompting());
  Enter("Lumen");
  Step();
  // The answer arrives as typed, capital included, unlike the arguments of a command.
  EXPECT_EQ(answer, "Lumen");
  EXPECT_FALSE(console.prompting());
  EXPECT_THAT(Contents(), ElementsAre("Which planet?"));
  EXPECT_TRUE(console.inputHistory().empty());
  EXPECT_EQ(console.textInput->GetText(), "");
  EXPECT_TRUE(console.textInput->IsFocused());
}

TEST_F(DeveloperConsoleTest, WithoutDebugModeTheConsoleRemovesItselfAndLinesAreDropped) {
  Make(false);
  Step();
  EXPECT_EQ(DeveloperConsole::Instance(), nullptr);
  EXPECT_EQ(canvasObject().Find("Console"), nullptr);
  DeveloperConsole::ToastSystem("nobody hears this");  // no console: nothing happens
  Key(engine::Key::BackQuote);
}

TEST_F(DeveloperConsoleTest, TheMarkerLinesAreAsWideAsEachOther) {
  EXPECT_EQ(Line::Separator().content.size(), 154u);
  EXPECT_EQ(Line::Unseen().content.size(), 154u);
  // The caption counts towards the width: its 21 characters leave 133 for the rest of the 154.
  EXPECT_EQ(Line::Unseen().content.substr(0, 21), "Unseen - newly added-");
  // A line that is not standard is shown without time and writer; the next check shows the
  // standard form.
  EXPECT_FALSE(Line::Separator().standard);
  EXPECT_EQ(Line("System", "hi", {0, 255, 0, 255}).ToLine("09:05"),
            "<color=#00FF00FF>[09:05] System >hi</color>");
}

TEST_F(DeveloperConsoleTest, AMessagePanelNeedsItsTemplate) {
  EXPECT_EQ(ConsoleView::ShowConsole("report", &canvas()), nullptr);
  EXPECT_TRUE(log.Contains("ShowConsole: missing prefab!", engine::LogLevel::Info));
  EXPECT_EQ(canvasObject().Find("ConsoleView"), nullptr);

  ConsoleView::SetPrefab([](engine::Object& parent) -> engine::Object& {
    auto& panel = parent.AddChild("Panel");
    auto& view = panel.Add<ConsoleView>();
    view.consoleText = &panel.AddChild("Text").Add<engine::Text>();
    // The template is left inactive and named "Panel", so the checks below prove that ShowConsole
    // itself activates and renames it.
    panel.SetActive(false);
    return panel;
  });
  ConsoleView* view = ConsoleView::ShowConsole("report", &canvas());
  // The template is static, so it is taken back before the ASSERT, which could otherwise leave it
  // set for later tests.
  ConsoleView::SetPrefab(nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetObject().name, "ConsoleView");
  EXPECT_TRUE(view->GetObject().ActiveSelf());
  EXPECT_EQ(view->consoleText->text, "report");
  EXPECT_EQ(view->GetObject().transform.SizeDelta(), glm::vec2(1, 1));
  view->CloseAndDestroy();
  Step();
  EXPECT_EQ(canvasObject().Find("ConsoleView"), nullptr);
}

}  // namespace

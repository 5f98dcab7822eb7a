/*
 * Runs the in-game console: Update turns key presses into toggling, submitting and history
 * browsing once StartUp has set ready_. ProcessInput hands the field's text to a waiting prompt,
 * or else records it, echoes it and lets EvaluateInput split a slash command and run it from the
 * shared registry. The Toast calls lead to Write on the one live instance, which queues lines
 * while the console is hidden and redraws the whole output while it is shown. Show moves the queue
 * into the output, and Hide retires the marker put above those lines.
 */
#include "framework/debugging/developer_console.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/scene/sole_instance.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "framework/helpers/easy_string_builder.h"
#include "framework/input/universal_event_system.h"
#include "framework/input/universal_input_module.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace Tavrin::Debugging {

namespace {

// Both marker lines are 154 characters wide.
constexpr size_t kMarkerWidth = 154;
const std::string kSeparatorText = "Separator";
const std::string kUnseenText = "Unseen - newly added";

// Cuts blanks at both ends: two spaces, "/clear" and a line break give first 2 and last 7, so 6
// characters are kept. Text of blanks alone returns early, since substr would throw on a start of
// npos.
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Changes only the ASCII letters A to Z; other bytes, such as those of multi-byte UTF-8
// characters, pass unchanged.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return text;
}

// The local time as "HH:mm" on the wall clock in force.
std::string LocalHoursMinutes() {
  engine::WallClock& wall = engine::Clocks::Wall();
  int64_t utc = wall.UtcTicks();
  int64_t local = utc + wall.LocalOffsetTicks(utc);
  constexpr int64_t kTicksPerMinute = 600'000'000;
  // Whole minutes since midnight, local time: 845 gives "14:05".
  int64_t minutes = (local / kTicksPerMinute) % (24 * 60);
  return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
}

// Does nothing when there is no current event system or it has no active module.
void SetEventInput(bool on) {
  auto* system = UI::UniversalEventSystem::current();
  UI::UniversalInputModule* module = system ? system->activeModule.Get() : nullptr;
  if (!module) return;
  if (on) {
    module->EnableInput();
  } else {
    module->DisableInput();
  }
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------------

DeveloperConsole::ConsoleLine::ConsoleLine(std::string who, std::string content, engine::Color32 color)
    : who(std::move(who)), content(std::move(content)), color(color), standard(true) {}

DeveloperConsole::ConsoleLine::ConsoleLine(std::string content, engine::Color32 color)
    : content(std::move(content)), color(color) {}

DeveloperConsole::ConsoleLine DeveloperConsole::ConsoleLine::Separator() {
  // Dashes fill the label up to the full width: 9 characters of label take 145 dashes. The label
  // must not be longer than kMarkerWidth, because the unsigned subtraction would wrap to a huge
  // count.
  return {kSeparatorText + std::string(kMarkerWidth - kSeparatorText.size(), '-'),
          engine::Color::White().Straight()};
}

// Hide finds this line again by comparing it as a whole, so each call must give the same text and
// colour.
DeveloperConsole::ConsoleLine DeveloperConsole::ConsoleLine::Unseen() {
  return {kUnseenText + std::string(kMarkerWidth - kUnseenText.size(), '-'),
          engine::Color{1, 1, 0, 1}.Straight()};
}

// The colour is written as eight hex digits, RRGGBBAA. At "14:05" an opaque white line by User
// with the content hi reads "[14:05] User >hi" inside its colour tag; a marker line gets the
// colour tag alone.
std::string DeveloperConsole::ConsoleLine::ToLine(const std::string& hhmm) const {
  std::string colour = fmt::format("{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
  if (!standard) return "<color=#" + colour + ">" + content + "</color>";
  return "<color=#" + colour + ">[" + hhmm + "] " + who + " >" + content + "</color>";
}

// ---- commands and writing -------------------------------------------------------------------

std::map<std::string, DeveloperConsole::ConsoleCommand>& DeveloperConsole::Registry() {
  // Built on first use, so commands can be registered during static initialisation in any order,
  // and shared by every console the process creates.
  static std::map<std::string, ConsoleCommand> registry;
  return registry;
}

void DeveloperConsole::ResetRegistry() { Registry().clear(); }

void DeveloperConsole::RegisterCommand(const std::vector<std::string>& commandNames,
                                       ConsoleCommand::CommandFunction function) {
  for (const std::string& name : commandNames) {
    // The first registration of a name wins. The other names of the same call are still
    // registered, each with its own copy of the function. The error line is lost when no console
    // exists yet.
    if (Registry().count(name)) {
      ToastError("Console Error 2: The command name: " + name + " for registry is already in use.");
      continue;
    }
    Registry()[name] = ConsoleCommand{name, function};
  }
}

void DeveloperConsole::Toast(const ConsoleLine& line) {
  // Without a live console the line is dropped, not kept for a later one.
  if (DeveloperConsole* console = Instance()) console->Write(line);
}
void DeveloperConsole::Toast(const std::string& who, const std::string& content, engine::Color32 color) {
  Toast(ConsoleLine(who, content, color));
}
void DeveloperConsole::ToastError(const std::string& content) {
  if (DeveloperConsole* console = Instance()) Toast("System", content, console->errorTextColor.Straight());
}
void DeveloperConsole::ToastWarning(const std::string& content) {
  if (DeveloperConsole* console = Instance()) Toast("System", content, console->warningTextColor.Straight());
}
void DeveloperConsole::ToastSystem(const std::string& content) {
  if (DeveloperConsole* console = Instance()) Toast("System", content, console->systemTextColor.Straight());
}
// The overloads with a condition skip only the writing; the caller's arguments are built either
// way.
void DeveloperConsole::Toast(const ConsoleLine& line, bool condition) {
  if (condition) Toast(line);
}
void DeveloperConsole::Toast(const std::string& who, const std::string& content, engine::Color32 color,
                             bool condition) {
  if (condition) Toast(who, content, color);
}
void DeveloperConsole::ToastError(const std::string& content, bool condition) {
  if (condition) ToastError(content);
}
void DeveloperConsole::ToastWarning(const std::string& content, bool condition) {
  if (condition) ToastWarning(content);
}
void DeveloperConsole::ToastSystem(const std::string& content, bool condition) {
  if (condition) ToastSystem(content);
}

void DeveloperConsole::Write(const ConsoleLine& line) {
  if (!enableDebugMode) return;
  // A hidden console only queues. The maxLines limit is applied later, when Show passes the queued
  // lines through here again.
  if (!active_) {
    unseenLines_.push_back(line);
    return;
  }
  // With maxLines at 100, the 101st line pushes out the oldest. A negative limit counts as 0 and
  // keeps nothing.
  allLines_.push_back(line);
  while (static_cast<int32_t>(allLines_.size()) > std::max(maxLines, 0)) allLines_.pop_front();
  RefreshOutput();
}

void DeveloperConsole::DisableInput() {
  if (DeveloperConsole* console = Instance(); console && console->textInput)
    console->textInput->interactable = false;
}
void DeveloperConsole::EnableInput() {
  if (DeveloperConsole* console = Instance(); console && console->textInput)
    console->textInput->interactable = true;
}

// ---- input ----------------------------------------------------------------------------------

void DeveloperConsole::ProcessInput() {
  if (!active_ || !textInput) return;
  std::string text = textInput->GetText();
  // Blank input is neither recorded nor run, and it does not answer a waiting prompt.
  if (Trimmed(text).empty()) {
    FocusInput();
    return;
  }
  // The answer is stored before the flag is cleared, because Prompt resumes on the flag and then
  // reads promptInput_. An answer skips the history, the echo and command evaluation, so even
  // "/clear" is passed on as plain text.
  if (prompting_) {
    promptInput_ = text;
    prompting_ = false;
    return;
  }
  inputHistory_.push_back(text);
  // Back to 0, so the next press of Up shows the input just recorded.
  browsingIndex_ = 0;
  while (static_cast<int32_t>(inputHistory_.size()) > std::max(historyLimit, 0)) inputHistory_.pop_front();
  textInput->SetText("");
  Toast("User", text, normalTextColor.Straight());
  EvaluateInput(text);
  FocusInput();
}

bool DeveloperConsole::EvaluateInput(const std::string& input) {
  // The slash must be the very first character; anything else is ordinary text, which ProcessInput
  // has already echoed.
  if (input.empty() || input.front() != '/') return false;
  Toast(ConsoleLine::Separator());
  std::string trimmed = Trimmed(input);
  // Slashes in arguments count too, so "/load a/b" is refused. The result is still true, since the
  // input was meant as a command.
  if (std::count(trimmed.begin(), trimmed.end(), '/') > 1) {
    ToastError("Console Error 1: Multiple command sign \"/\" detected.");
    return true;
  }
  std::string body = trimmed.substr(1);
  size_t blank = body.find(' ');
  std::string command = body.substr(0, blank);
  // Only the arguments are lowered; command names stay case-sensitive. "/Greet Bob Ann" looks up
  // "Greet" with "bob" and "ann".
  std::string argumentText = blank == std::string::npos ? "" : Lower(body.substr(blank + 1));
  std::vector<std::string> arguments;
  size_t start = 0;
  // Splits at every single blank, so two blanks in a row give an empty argument: "/give  5" passes
  // "" and "5".
  while (true) {
    size_t end = argumentText.find(' ', start);
    arguments.push_back(
        argumentText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Splitting an empty text still yields one empty piece; dropping it lets a command without
  // arguments receive an empty list.
  if (arguments.size() == 1 && Trimmed(arguments[0]).empty()) arguments.clear();
  ProcressCommand(command, arguments);
  return true;
}

void DeveloperConsole::ProcressCommand(const std::string& command, const std::vector<std::string>& value) {
  engine::Log::Info(fmt::format("Processing Command: {} with value: [{}]", command, fmt::join(value, ", ")));
  auto found = Registry().find(command);
  if (found == Registry().end()) {
    ToastError("Console Error 2: Command /" + command + " not found.");
    return;
  }
  // A copy: the command may register or replace commands while it runs.
  ConsoleCommand run = found->second;
  // A throwing command ends as an error line instead of unwinding into Update. This also covers a
  // command registered with an empty function, whose call throws std::bad_function_call.
  try {
    run.ExecuteCommand(value);
  } catch (const std::exception& e) {
    ToastError(std::string("Console Error 99: Unable to Execute Command.\n Exception thrown: \n") + e.what());
  } catch (...) {
    ToastError("Console Error 99: Unable to Execute Command.\n Exception thrown: \nunknown error");
  }
}

void DeveloperConsole::BrowseUpperInputHistory() {
  if (inputHistory_.empty()) return;
  // The index counts back from the newest input: 1 is the newest and the history's size the
  // oldest, where further presses stay.
  browsingIndex_ = std::min(browsingIndex_ + 1, static_cast<int32_t>(inputHistory_.size()));
  ShowHistoryEntry();
}

void DeveloperConsole::BrowseLowerInputHistory() {
  if (inputHistory_.empty()) return;
  // Stops at 1, so Down shows the newest input even when browsing has not begun.
  browsingIndex_ = std::max(browsingIndex_ - 1, 1);
  ShowHistoryEntry();
}

void DeveloperConsole::ShowHistoryEntry() {
  if (!textInput) return;
  // Needs an index from 1 to the history's size, which both browse methods ensure. With three
  // entries, 1 reads element 2 and 3 reads element 0.
  const std::string& entry = inputHistory_[inputHistory_.size() - static_cast<size_t>(browsingIndex_)];
  textInput->SetText(entry);
  FocusInput();
  textInput->SetCaretPosition(static_cast<int>(entry.size()));
}

void DeveloperConsole::FocusInput() {
  if (!textInput) return;
  if (auto* system = engine::EventSystem::Current()) system->SetSelectedGameObject(&textInput->GetObject());
  textInput->ActivateInputField();
}

// ---- output ---------------------------------------------------------------------------------

void DeveloperConsole::RefreshOutput() {
  EasyStringBuilder builder(std::max(maxLines, 0) * std::max(maxInputCharacter, 0));
  // Lines store no time, so one time, that of this redraw, goes on all standard lines.
  std::string hhmm = LocalHoursMinutes();
  for (const ConsoleLine& line : allLines_) builder.AppendLine(line.ToLine(hhmm));
  if (textOutput) textOutput->text = builder.ToString();
  builder.Clear();
}

void DeveloperConsole::FlushOutput() {
  // Lines still queued in unseenLines_ are kept and appear at the next Show.
  allLines_.clear();
  RefreshOutput();
}

// ---- showing and hiding ---------------------------------------------------------------------

void DeveloperConsole::SetPanel(bool shown) {
  // Hides through the canvas group alone and deactivates no object, so Update goes on running and
  // can see the toggle key.
  if (!consoleCanvasGroup) return;
  consoleCanvasGroup->alpha = shown ? 1 : 0;
  consoleCanvasGroup->interactable = shown;
  consoleCanvasGroup->blocksRaycasts = shown;
}

void DeveloperConsole::ShowOrHideConsoleWindow() {
  if (active_) {
    Hide();
  } else {
    Show();
  }
}

void DeveloperConsole::Show() {
  SetPanel(true);
  if (textInput) textInput->SetText("");
  FocusInput();
  // Must be set before the queue is emptied: Write would otherwise put each line back into
  // unseenLines_ and the loop below would never end.
  active_ = true;
  if (!unseenLines_.empty()) {
    Write(ConsoleLine::Unseen());
    // Lines written by a command while these are shown join the back and are shown too.
    while (!unseenLines_.empty()) {
      ConsoleLine line = std::move(unseenLines_.front());
      unseenLines_.pop_front();
      Write(line);
    }
  }
  // The input module is off while the console is shown, and Hide turns it on again.
  SetEventInput(false);
  RefreshOutput();
}

void DeveloperConsole::Hide() {
  SetPanel(false);
  if (textInput) textInput->DeactivateInputField();
  if (auto* system = engine::EventSystem::Current()) system->SetSelectedGameObject(nullptr);
  active_ = false;
  browsingIndex_ = 0;
  const ConsoleLine unseen = ConsoleLine::Unseen();
  // Turns the old marker into a plain separator, so the next Show's marker is the only one. It may
  // be gone already, trimmed by maxLines or flushed.
  auto marker = std::find(allLines_.begin(), allLines_.end(), unseen);
  if (marker != allLines_.end()) *marker = ConsoleLine::Separator();
  SetEventInput(true);
}

// ---- lifecycle ------------------------------------------------------------------------------

void DeveloperConsole::OnCreate() { engine::TakeSoleInstance(*this, instance_); }

void DeveloperConsole::OnDestroy() {
  // Only the console that holds the slot empties it; a surplus one being destroyed must leave the
  // live instance in place.
  if (instance_.Get() == this) instance_ = nullptr;
}

void DeveloperConsole::Start() {
  // A console that did not get the slot never starts, so its ready_ stays false and its Update
  // ignores keys.
  if (instance_.Get() != this) return;
  if (!enableDebugMode) {
    engine::Destroy(&GetObject());
    return;
  }
  StartRoutine(StartUp());
}

engine::Routine DeveloperConsole::StartUp() {
  // Until this holds, keys have no effect, but lines can already be written and wait in the queue.
  if (loadCompleted) co_await engine::Until([this] { return loadCompleted(); });
  SetPanel(false);
  if (textInput) textInput->characterLimit = maxInputCharacter;
  prompting_ = false;
  engine::World::Instance().activeSceneChanged.Add(*this, [this](const std::string&, const std::string&) {
    // Runs at each change of scene and fills in the main camera only where the canvas has none.
    if (consoleCanvas && !consoleCanvas->camera) consoleCanvas->camera = engine::Camera::Main();
  });
  // The registry outlives a console (a restarted game in one process finds them there).
  for (const char* name : {"clear", "clr"}) {
    // Checked first because RegisterCommand would write an error for a taken name. The function
    // looks up Instance() when it runs and captures no console, since the registry may outlive
    // this one.
    if (Registry().count(name)) continue;
    RegisterCommand({name}, [](const std::vector<std::string>&) {
      if (DeveloperConsole* console = Instance()) console->FlushOutput();
    });
  }
  ToastSystem("Console Window Initialization Completed.");
  ready_ = true;
}

void DeveloperConsole::CommandPrompt(const std::string& prompt, ConsoleCommand::CommandPrompt userInput) {
  DeveloperConsole* console = Instance();
  // Without a console in debug mode the prompt is dropped and userInput is never called.
  if (!console || !console->enableDebugMode) return;
  console->StartRoutine(console->Prompt(prompt, std::move(userInput)));
}

// Both parameters are taken by value: the routine goes on after CommandPrompt has returned, when
// references to the caller's strings could dangle.
engine::Routine DeveloperConsole::Prompt(std::string prompt, ConsoleCommand::CommandPrompt userInput) {
  ToastSystem(prompt);
  prompting_ = true;
  co_await engine::Until([this] { return !prompting_; });
  if (userInput) userInput(promptInput_);
  // ProcessInput leaves an answer in the field, so it is cleared here.
  if (textInput) textInput->SetText("");
  FocusInput();
}

void DeveloperConsole::Update() {
  if (!ready_) return;
  if (engine::Input::KeyPressed(keyToToggle)) ShowOrHideConsoleWindow();
  // Needs no check of active_, as ProcessInput returns at once while hidden. Coming after the
  // toggle, it sees the state the toggle has just set.
  if (engine::Input::KeyPressed(engine::Key::Return)) ProcessInput();
  // The history is browsed only while the console is shown: a hidden field that took focus
  // would swallow the player's keys.
  if (active_ && engine::Input::KeyPressed(engine::Key::Up)) BrowseUpperInputHistory();
  if (active_ && engine::Input::KeyPressed(engine::Key::Down)) BrowseLowerInputHistory();
}

}  // namespace Tavrin::Debugging

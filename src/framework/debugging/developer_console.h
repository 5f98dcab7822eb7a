// The in-game developer console: a panel with an output area of coloured lines and a one-line
// input field, shown and hidden by a key, with slash commands that other code registers, a
// history of inputs browsed with the arrow keys, and prompts that wait for one answer. Lines
// written while it is hidden wait and appear under a marker when it is next shown.
//
//   DeveloperConsole::RegisterCommand({"greet"}, [](const std::vector<std::string>& args) {...});
//   DeveloperConsole::ToastSystem("ready");
//
// It lives only where its scene object switches debug mode on; without it the console removes
// itself at start and every line written is dropped.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class InputField;
class Text;
}  // namespace engine

namespace Tavrin::Debugging {

class DeveloperConsole : public engine::Component {
 public:
  struct ConsoleLine {
    std::string who;
    std::string content;
    engine::Color32 color;
    bool standard = false;  // shows the time and the writer

    ConsoleLine(std::string who, std::string content, engine::Color32 color);
    ConsoleLine(std::string content, engine::Color32 color);
    static ConsoleLine Separator();
    static ConsoleLine Unseen();
    // The line's rich text; a standard line carries the time of `hhmm` ("14:05").
    std::string ToLine(const std::string& hhmm) const;
    bool operator==(const ConsoleLine&) const = default;
  };

  struct ConsoleCommand {
    using CommandFunction = std::function<void(const std::vector<std::string>& args)>;
    using CommandPrompt = std::function<void(const std::string& answer)>;
    std::string command;
    CommandFunction function;
    void ExecuteCommand(const std::vector<std::string>& param) const { function(param); }
  };

  // ---- scene settings ----
  engine::Color normalTextColor{1, 1, 1, 1};
  engine::Color errorTextColor{1, 0, 0, 1};
  engine::Color warningTextColor{1, 1, 0, 1};
  engine::Color systemTextColor{0, 1, 0, 1};
  int32_t maxLines = 100;
  int32_t maxInputCharacter = 128;
  int32_t historyLimit = 8;
  bool enableDebugMode = false;
  bool enableCheatMode = false;
  engine::Key keyToToggle = engine::Key::BackQuote;
  engine::Weak<engine::CanvasGroup> consoleCanvasGroup;
  engine::Weak<engine::Text> textOutput;
  engine::Weak<engine::InputField> textInput;
  engine::Weak<engine::Canvas> consoleCanvas;
  // The console starts once this holds (the game's tables and save are loaded); none: at once.
  std::function<bool()> loadCompleted;

  static DeveloperConsole* Instance() { return instance_.Get(); }

  // Registers the function under each name; a name taken is skipped with an error line.
  // Commands may be registered before any console exists.
  static void RegisterCommand(const std::vector<std::string>& commandNames,
                              ConsoleCommand::CommandFunction function);
  // Writes the prompt and hands the next input to `userInput` instead of running it.
  static void CommandPrompt(const std::string& prompt, ConsoleCommand::CommandPrompt userInput);
  static void Toast(const ConsoleLine& line);
  static void Toast(const std::string& who, const std::string& content, engine::Color32 color);
  static void ToastError(const std::string& content);
  static void ToastWarning(const std::string& content);
  static void ToastSystem(const std::string& content);
  static void Toast(const ConsoleLine& line, bool condition);
  static void Toast(const std::string& who, const std::string& content, engine::Color32 color,
                    bool condition);
  static void ToastError(const std::string& content, bool condition);
  static void ToastWarning(const std::string& content, bool condition);
  static void ToastSystem(const std::string& content, bool condition);
  static void DisableInput();
  static void EnableInput();
  // Forgets every registered command; for tests and a restart of the game in one process.
  static void ResetRegistry();

  void ShowOrHideConsoleWindow();
  void ProcessInput();
  // Runs a slash command; false when the input is not one.
  bool EvaluateInput(const std::string& input);
  void ProcressCommand(const std::string& command, const std::vector<std::string>& value);
  void BrowseUpperInputHistory();
  void BrowseLowerInputHistory();
  void RefreshOutput();
  void FlushOutput();
  bool IsReady() const { return ready_; }

  bool active() const { return active_; }
  bool prompting() const { return prompting_; }
  const std::deque<ConsoleLine>& allLines() const { return allLines_; }
  const std::deque<ConsoleLine>& unseenLines() const { return unseenLines_; }
  const std::deque<std::string>& inputHistory() const { return inputHistory_; }
  int32_t browsingIndex() const { return browsingIndex_; }

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static std::map<std::string, ConsoleCommand>& Registry();
  engine::Routine StartUp();
  engine::Routine Prompt(std::string prompt, ConsoleCommand::CommandPrompt userInput);
  void Write(const ConsoleLine& line);
  void Show();
  void Hide();
  void SetPanel(bool shown);
  void FocusInput();
  void ShowHistoryEntry();

  static inline engine::Weak<DeveloperConsole> instance_;
  bool active_ = false;
  std::deque<ConsoleLine> allLines_;
  std::deque<ConsoleLine> unseenLines_;
  std::deque<std::string> inputHistory_;
  int32_t browsingIndex_ = 0;
  bool ready_ = false;
  bool prompting_ = false;
  std::string promptInput_;
};

}  // namespace Tavrin::Debugging

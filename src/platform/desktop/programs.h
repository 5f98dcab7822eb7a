// Running the desktop's helper programs (the notifier, the user-folder lookup, the opener) with
// an argument vector, never through a shell, so nothing in a text is ever read as a command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// The program's path: `name` itself when it holds a '/', else the first executable file of that
// name on PATH; none when there is no such file.
std::optional<std::string> FindProgram(const std::string& name);

// Starts the program with these arguments (arguments[0] is the program) and does not wait for
// it. False when it could not be started.
bool RunDetached(const std::vector<std::string>& arguments);

// Runs the program, waits for it and gives what it wrote to standard output; none when it
// could not be run or did not exit with status 0.
std::optional<std::string> RunAndRead(const std::vector<std::string>& arguments);

}  // namespace platform::desktop

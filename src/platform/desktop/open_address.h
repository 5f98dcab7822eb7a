// How the desktop opens an address: it runs the desktop's opener program with the address as its
// one argument, never through a shell, so nothing in an address is ever read as a command.
#pragma once

#include <string>

namespace platform::desktop {

// Runs `program` (looked up on PATH) with `address` as its only argument and does not wait for
// it. The opener of the game is "xdg-open"; tests pass a program of their own.
bool RunOpener(const std::string& program, const std::string& address);

}  // namespace platform::desktop

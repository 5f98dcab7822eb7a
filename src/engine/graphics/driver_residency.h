// Under the leak checker, the system's OpenGL driver leaks a little at every window and is
// unloaded before the leaks are reported, so they cannot be told apart from ours. Programs run
// under it (the tests, the autoplayer) keep the driver loaded for the whole run, so that
// tools/setup/lsan.supp can name it. Without the address sanitizer this does nothing.
#pragma once

namespace engine {

void KeepGraphicsDriversLoaded();

}  // namespace engine

// Under the leak checker, the system's OpenGL driver leaks a little at every window and is
// unloaded before the leaks are reported, so they cannot be told apart from ours. Tests keep the
// driver loaded for the whole run, so that tools/setup/lsan.supp can name it.
#pragma once

namespace testing_support {

void KeepGraphicsDriversLoaded();

}  // namespace testing_support

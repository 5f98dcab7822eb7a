#include "platform/desktop/open_address.h"

#include "engine/core/log.h"
#include "platform/net/address.h"
#include "platform/net/open_address.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {

bool IsOpenableAddress(const std::string& address) {
  if (IsWebAddress(address)) return true;
  if (AddressScheme(address) != "mailto") return false;
  if (address.size() <= 7) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

bool OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) {
    engine::Log::Warningf("not opened: \"{}\" is not an http, https or mailto address",
                          RedactAddress(address));
    return false;
  }
  return desktop::RunOpener("xdg-open", address);
}

namespace desktop {

bool RunOpener(const std::string& program, const std::string& address) {
  // Everything the child needs is made before the fork: after it, a threaded program may only
  // call what is safe between fork and exec.
  std::string argument0 = program, argument1 = address;
  char* const arguments[] = {argument0.data(), argument1.data(), nullptr};
  pid_t child = fork();
  if (child < 0) {
    engine::Log::Warning("not opened: cannot start the opener");
    return false;
  }
  if (child == 0) {
    // The child starts the opener in a grandchild and ends at once, so that the game never
    // waits for the browser and no zombie is left behind.
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(arguments[0], arguments);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!started) engine::Log::Warning("not opened: cannot start the opener");
  return started;
}

}  // namespace desktop
}  // namespace platform

/*
 * Keeps a data folder to one running program by holding an exclusive lock on a file inside it
 * until the object is destroyed; a failed step leaves its reason in the message.
 */
#include "platform/files/instance_lock.h"

#include "platform/files/durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

InstanceLock::InstanceLock(const std::string& folder) {
  if (!MakeFolders(folder)) {
    message_ = "Aerivale cannot create its data folder " + folder + ": " + std::strerror(errno);
    return;
  }
  std::string path = folder + "/.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    message_ = "Aerivale cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  // The lock belongs to the open file, not to the name on disk, so a .lock left by a crash does
  // not block the next start.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    message_ = "Aerivale is already running with the data folder " + folder +
               ". Close the other copy first, or start this one with --data-dir and another folder.";
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace platform

// One running copy of the game per data folder: a second copy would overwrite the first one's
// save behind its back, so it refuses to start.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  // Takes the lock on `folder`; check Held() and Message() afterwards.
  explicit InstanceLock(const std::string& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why the lock is not held, in words for the player.
  const std::string& Message() const { return message_; }

 private:
  int fd_ = -1;
  std::string message_;
};

}  // namespace platform

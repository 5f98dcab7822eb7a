// Handing a file to the system, which lets the player choose where it goes (a message, a mail,
// another program). The game shares photos this way.
#pragma once

#include <memory>
#include <string>

namespace platform {

class ShareSheet {
 public:
  // The share sheet of the running game: the desktop's unless another was installed.
  static ShareSheet& Instance();
  static void Install(std::unique_ptr<ShareSheet> sheet);

  virtual ~ShareSheet() = default;

  // True when the file was handed over; a missing file is refused.
  virtual bool ShareFile(const std::string& path, const std::string& mimeType) = 0;
};

}  // namespace platform

// Runtime permissions: what the game must ask the player for before it posts notifications or
// saves into the gallery. The answer arrives on the main thread, in a later frame.
#pragma once

#include "engine/core/callback.h"

#include <memory>

namespace platform {

enum class Permission { PostNotifications, SaveToGallery };
enum class PermissionAnswer { Granted, Denied };

class Permissions {
 public:
  // The permissions of the running game: the desktop's unless others were installed.
  static Permissions& Instance();
  static void Install(std::unique_ptr<Permissions> permissions);

  virtual ~Permissions() = default;

  virtual bool Granted(Permission permission) const = 0;
  // Asks the player (where the system asks at all) and reports the answer.
  virtual void Request(Permission permission, engine::Callback<void(PermissionAnswer)> answered) = 0;
};

}  // namespace platform

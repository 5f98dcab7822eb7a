// One in-game notice: what it is called, the text its banner shows (already in the player's
// language) and how long the banner stays once it has slid in. Made per notice and not stored.
#pragma once

#include <string>

namespace Aerivale {

class Notification {
 public:
  // The notice's name; never shown.
  std::string label;
  // The banner's text, localised by whoever queues the notice.
  std::string content;
  // Seconds of display after the banner has arrived.
  float duration = 0;

  Notification(std::string label, std::string content, float duration)
      : label(std::move(label)), content(std::move(content)), duration(duration) {}

  static const Notification Empty;
};

inline const Notification Notification::Empty{"empty", "", 0};

}  // namespace Aerivale

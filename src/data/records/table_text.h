// How the tables reach the localisation manager, which lives in a layer above them: the achievement
// table localises its stage texts while it is read, and the memory table names rarities. The layer
// that owns the texts registers its lookup; without one a key stands for itself.
#pragma once

#include "engine/core/format.h"

#include <functional>
#include <string>
#include <string_view>

namespace Aerivale {

class TableText {
 public:
  // The text of a key in the current language; a key without a text gives the key itself.
  using Lookup = std::function<std::string(std::string_view key)>;

  // Replaces the lookup; an empty one makes every key stand for itself.
  static void SetLookup(Lookup lookup);
  static std::string GetValue(std::string_view key);
  // The key's text with its numbered placeholders filled; unformatted when it cannot be.
  template <class... Values>
  static std::string FormatValues(std::string_view key, const Values&... values) {
    return engine::FormatOrPattern(GetValue(key), values...);
  }
};

}  // namespace Aerivale

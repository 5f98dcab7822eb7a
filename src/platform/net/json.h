// Reading JSON from the network without exceptions: a reply that is not JSON is simply none.
// Include this only where JSON is read; the header pulls in the whole JSON library.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace platform {

inline std::optional<nlohmann::json> ParseJson(std::string_view text) {
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace platform

#include "framework/helpers/string_helpers.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Tavrin {

StringBuildUtility::Builder& StringBuildUtility::Shared() {
  // Made on first use, so that callers in static initialisers find it ready.
  static Builder stringBuilder = [] {
    Builder fresh;
    fresh.text.reserve(50);
    return fresh;
  }();
  return stringBuilder;
}

void StringBuildUtility::ChangeCapacity(int capacity, int maxCapacity) {
  if (maxCapacity < capacity) {
    engine::Log::Error("Illegal Argument Exception: The max capacity should not be less than capacity.");
    return;
  }
  Builder fresh;
  fresh.text.reserve(static_cast<size_t>(std::max(capacity, 0)));
  fresh.maxCapacity = maxCapacity;
  Shared() = std::move(fresh);
}

bool StringBuildUtility::Append(std::string_view str) {
  Builder& builder = Shared();
  auto room = static_cast<int64_t>(builder.maxCapacity) - static_cast<int64_t>(builder.text.size());
  if (static_cast<int64_t>(str.size()) > room) {
    engine::Log::Errorf("The shared text builder holds at most {} characters; \"{}\" does not fit after {}.",
                        builder.maxCapacity, str, builder.text.size());
    return false;
  }
  builder.text += str;
  return true;
}

bool StringBuildUtility::Append(int32_t num) { return Append(std::to_string(num)); }

void StringBuildUtility::Clear() { Shared().text.clear(); }  // clear keeps the reserved storage

std::string StringBuildUtility::ToString() { return Shared().text; }

int StringBuildUtility::Capacity() { return static_cast<int>(Shared().text.capacity()); }

int StringBuildUtility::MaxCapacity() { return Shared().maxCapacity; }

std::string StringExtension::Escape(std::string_view source) {
  std::string result;
  result.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    result += source[i];
    if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '\\') ++i;
  }
  return result;
}

std::string StringExtension::TrimStartingSequence(std::string_view source, std::string_view sequence) {
  if (sequence.empty()) return std::string(source);
  while (source.starts_with(sequence)) source.remove_prefix(sequence.size());
  return std::string(source);
}

std::string StringExtension::TrimEndingSequence(std::string_view source, std::string_view sequence) {
  if (sequence.empty()) return std::string(source);
  while (source.ends_with(sequence)) source.remove_suffix(sequence.size());
  return std::string(source);
}

}  // namespace Tavrin

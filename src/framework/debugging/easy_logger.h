// The framework's logger: readable texts of values and collections, each with a twin that
// returns the text instead of writing it at the info level, and its own stopwatch.
#pragma once

#include "engine/core/log.h"
#include "framework/debugging/stopwatch.h"
#include "framework/debugging/value_text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavrin::Debugging {

class EasyLogger : public detail::TimingStatics<EasyLogger> {
 public:
  static std::string FromString(std::string_view value) { return std::string(value); }
  // One line " entry" per entry.
  static std::string FromString(const std::vector<std::string>& value) {
    std::string text = detail::CollectionBuilder();
    for (const auto& entry : value) text += " " + entry + "\n";
    return text;
  }
  // One line "i element" per element.
  template <class A>
    requires detail::FixedArray<A> || detail::List<A>
  static std::string FromArray(const A& value) {
    std::string text = detail::CollectionBuilder();
    size_t i = 0;
    for (const auto& item : value) text += std::to_string(i++) + " " + detail::ValueText(item) + "\n";
    return text;
  }
  // "The List has 2 entries. " and one line "Item i: element " per element; a missing list logs
  // "The List is Null." and gives the empty text.
  template <detail::List L>
  static std::string FromList(const L& list) {
    std::string text = detail::CollectionBuilder();
    text += "The List has " + std::to_string(std::ranges::size(list)) + " entries. \n";
    size_t i = 0;
    for (const auto& item : list)
      text += "Item " + std::to_string(i++) + ": " + detail::ValueText(item) + " \n";
    return text;
  }
  template <detail::List L>
  static std::string FromList(const L* list) {
    if (!list) {
      engine::Log::Info("The List is Null.");
      return {};
    }
    return FromList(*list);
  }
  // One line "Key: k Value: v " per entry, no heading; a missing table logs "The Dictionary is
  // Null." and gives the empty text.
  template <detail::Table D>
  static std::string FromDictionary(const D& dict) {
    std::string text = detail::CollectionBuilder();
    for (const auto& [key, value] : dict) {
      text += "Key: " + detail::ValueText(key) + " Value: " + detail::ValueText(value) + " \n";
    }
    return text;
  }
  template <detail::Table D>
  static std::string FromDictionary(const D* dict) {
    if (!dict) {
      engine::Log::Info("The Dictionary is Null.");
      return {};
    }
    return FromDictionary(*dict);
  }
  static std::string FromKeyValue(std::string_view key, std::string_view value) {
    return "Key: " + std::string(key) + " Value: " + std::string(value);
  }
  template <class K, class V>
  static std::string FromKeyValue(const std::pair<K, V>& pair) {
    return "Key: " + detail::ValueText(pair.first) + " Value: " + detail::ValueText(pair.second);
  }

  static void LogString(std::string_view value) { engine::Log::Info(FromString(value)); }
  static void LogString(const std::vector<std::string>& value) { engine::Log::Info(FromString(value)); }
  template <class A>
  static void LogArray(const A& value) {
    engine::Log::Info(FromArray(value));
  }
  template <class L>
  static void LogList(const L& list) {
    engine::Log::Info(FromList(list));
  }
  template <class D>
  static void LogDictionary(const D& dict) {
    engine::Log::Info(FromDictionary(dict));
  }
  static void LogKeyValue(std::string_view key, std::string_view value) {
    engine::Log::Info(FromKeyValue(key, value));
  }
  template <class K, class V>
  static void LogKeyValue(const std::pair<K, V>& pair) {
    engine::Log::Info(FromKeyValue(pair));
  }
};

}  // namespace Tavrin::Debugging

// The older logger: plain texts of values and collections at the info level, and the stopwatch
// with which start-up and the sound preload time their stages.
#pragma once

#include "engine/core/log.h"
#include "framework/debugging/stopwatch.h"
#include "framework/debugging/value_text.h"

#include <string>
#include <string_view>
#include <utility>

namespace EasyLog {

class EasyLogger : public Tavrin::Debugging::detail::TimingStatics<EasyLogger> {
 public:
  static void LogString(std::string_view value) { engine::Log::Info(value); }
  static void LogKeyValue(std::string_view key, std::string_view value) {
    engine::Log::Info("Key: " + std::string(key) + " Value: " + std::string(value));
  }
  template <class K, class V>
  static void LogKeyValue(const std::pair<K, V>& pair) {
    namespace d = Tavrin::Debugging::detail;
    engine::Log::Info("Key: " + d::ValueText(pair.first) + " Value: " + d::ValueText(pair.second));
  }

  // "The List has 2 entries. " and one line "Item i: element" per element.
  template <class L>
    requires Tavrin::Debugging::detail::List<L> || Tavrin::Debugging::detail::FixedArray<L>
  static void LogList(const L& list) {
    namespace d = Tavrin::Debugging::detail;
    std::string text = d::CollectionBuilder();
    text += "The List has " + std::to_string(std::ranges::size(list)) + " entries. \n";
    size_t i = 0;
    for (const auto& item : list) text += "Item " + std::to_string(i++) + ": " + d::ValueText(item) + "\n";
    engine::Log::Info(text);
  }
  template <class L>
  static void LogList(const L* list) {
    if (!list) return engine::Log::Info("The List is Null.");
    LogList(*list);
  }

  // "The Dictionary has 2 entries. " and one line "Key: k Value: v" per entry, in table order.
  template <Tavrin::Debugging::detail::Table D>
  static void LogDictionary(const D& dict) {
    namespace d = Tavrin::Debugging::detail;
    std::string text = d::CollectionBuilder();
    text += "The Dictionary has " + std::to_string(std::ranges::size(dict)) + " entries. \n";
    for (const auto& [key, value] : dict)
      text += "Key: " + d::ValueText(key) + " Value: " + d::ValueText(value) + "\n";
    engine::Log::Info(text);
  }
  template <Tavrin::Debugging::detail::Table D>
  static void LogDictionary(const D* dict) {
    if (!dict) return engine::Log::Info("The Dictionary is Null.");
    LogDictionary(*dict);
  }
};

}  // namespace EasyLog

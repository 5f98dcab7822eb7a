// Texts of collections with their element types, for looking into data while debugging:
// `GetLog` gives the text, and `Log`, `LogWarning` and `LogError` write it at that level.
#pragma once

#include "engine/core/log.h"
#include "framework/debugging/value_text.h"

#include <string>
#include <utility>

namespace Tavrin::Debugging {

class DebugExtensions {
 public:
  // Arrays: one line "i element" per element.
  template <detail::FixedArray A>
  static std::string GetLog(const A& value) {
    std::string text = detail::CollectionBuilder();
    size_t i = 0;
    for (const auto& item : value) text += std::to_string(i++) + " " + detail::ValueText(item) + "\n";
    return text;
  }

  // Lists: "The List(Type of int) has 2 entries." and one line "Item i: element " per element.
  template <detail::List L>
  static std::string GetLog(const L& list) {
    std::string text = detail::CollectionBuilder();
    text += "The List(Type of " + detail::TypeName<std::ranges::range_value_t<L>>() + ") has " +
            std::to_string(std::ranges::size(list)) + " entries.\n";
    size_t i = 0;
    for (const auto& item : list)
      text += "Item " + std::to_string(i++) + ": " + detail::ValueText(item) + " \n";
    return text;
  }
  template <detail::List L>
  static std::string GetLog(const L* list) {
    if (!list) {
      engine::Log::Info("The List is Null.");
      return {};
    }
    return GetLog(*list);
  }

  // Tables: the heading, then without a line break one line "Key: k Value: v " per entry.
  template <detail::Table D>
  static std::string GetLog(const D& dict) {
    std::string text = detail::CollectionBuilder();
    text += "The Dictionary(Type of " + detail::TypeName<typename D::key_type>() + " as Key and Type of " +
            detail::TypeName<typename D::mapped_type>() + " as Value ) has " +
            std::to_string(std::ranges::size(dict)) + " entries.";
    for (const auto& [key, value] : dict) {
      text += "Key: " + detail::ValueText(key) + " Value: " + detail::ValueText(value) + " \n";
    }
    return text;
  }
  template <detail::Table D>
  static std::string GetLog(const D* dict) {
    if (!dict) {
      engine::Log::Info("The Dictionary is Null.");
      return {};
    }
    return GetLog(*dict);
  }

  // A key-value pair: "Key(Type of int): 1 Value(Type of float): 2.5".
  template <class K, class V>
  static std::string GetLog(const std::pair<K, V>& pair) {
    return "Key(Type of " + detail::TypeName<K>() + "): " + detail::ValueText(pair.first) +
           " Value(Type of " + detail::TypeName<V>() + "): " + detail::ValueText(pair.second);
  }

  template <class T>
  static void Log(const T& value) {
    engine::Log::Info(GetLog(value));
  }
  template <class T>
  static void LogWarning(const T& value) {
    engine::Log::Warning(GetLog(value));
  }
  template <class T>
  static void LogError(const T& value) {
    engine::Log::Error(GetLog(value));
  }
};

}  // namespace Tavrin::Debugging

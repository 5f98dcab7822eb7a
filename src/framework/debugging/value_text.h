// How the loggers write one value: text as itself, numbers in the invariant default form, flags
// as True and False, an absent pointer or optional as null, and anything with ToString() through
// it. Also the readable type names that the collection texts show.
#pragma once

#include "engine/core/format.h"

#include <cxxabi.h>

#include <concepts>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tavrin::Debugging::detail {

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string ValueText(const T& value);

template <class T>
std::string PointeeText(const T& pointer) {
  if (!pointer) return "null";
  return ValueText(*pointer);
}

template <class T>
std::string ValueText(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
    return std::string(value);
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    return value ? std::string(value) : std::string("null");
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_arithmetic_v<V>) {
    return engine::ToText(value);
  } else if constexpr (std::is_enum_v<V>) {
    return engine::ToText(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_pointer_v<V>) {
    return PointeeText(value);
  } else if constexpr (requires {
                         value.has_value();
                         *value;
                       }) {
    return value.has_value() ? ValueText(*value) : std::string("null");
  } else if constexpr (requires {
                         value.get();
                         *value;
                       }) {
    return PointeeText(value.get());
  } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return "null";
  } else if constexpr (HasToString<V>) {
    return value.ToString();
  } else {
    static_assert(HasToString<V>,
                  "the loggers write numbers, texts, pointers, optionals and types with ToString()");
    return {};
  }
}

// The type's name as C++ spells it, with the standard text type shortened to "std::string".
template <class T>
std::string TypeName() {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::string>) {
    return "std::string";
  } else {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(V).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(V).name());
  }
}

// The builder every collection text starts from.
inline std::string CollectionBuilder() {
  std::string text;
  text.reserve(999);
  return text;
}

}  // namespace Tavrin::Debugging::detail

namespace Tavrin::Debugging::detail {

// A table: keyed entries (ordered maps, hash maps, insertion-ordered maps).
template <class T>
concept Table = std::ranges::range<T> && requires {
  typename T::key_type;
  typename T::mapped_type;
};

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

// A list: a sequence that grows (vector, deque, list).
template <class T>
concept List = std::ranges::sized_range<const T> && !Table<T> && !TextLike<T> &&
               requires(T& list, const std::ranges::range_value_t<T>& item) { list.push_back(item); };

// An array: a sequence of fixed length (C arrays, std::array, spans).
template <class T>
concept FixedArray = std::ranges::sized_range<const T> && !Table<T> && !TextLike<T> && !List<T>;

}  // namespace Tavrin::Debugging::detail

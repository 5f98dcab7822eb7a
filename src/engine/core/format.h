// Number text and composite formatting in the invariant culture, the way the game's texts are
// filled: "{0:00}:{1:00}", "{0:P1}", "+{0:F1}". Whatever the process locale, the decimal point is
// ".", the group separator ",", a percentage reads "12.3 %", and NaN and infinities read "NaN",
// "Infinity" and "-Infinity". The readers accept what the game's tables hold.
#pragma once

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// One value for a composite pattern. Integers of every width, both float widths, text, flags,
// time spans and date-times; a float keeps its width because its text has 7 digits, a double's 15.
class FormatArg {
 public:
  using Variant = std::variant<int64_t, double, float, std::string, bool, TimeSpan, DateTime>;

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) : value_(FromIntegral(value)) {}  // implicit, so Format takes plain values
  FormatArg(bool value) : value_(value) {}
  FormatArg(char value) : value_(std::string(1, value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
  FormatArg(std::string_view value) : value_(std::string(value)) {}
  FormatArg(std::string value) : value_(std::move(value)) {}
  FormatArg(TimeSpan value) : value_(value) {}
  FormatArg(DateTime value) : value_(value) {}

  const Variant& Value() const { return value_; }

  // The value written with a format string, "" for its default form. Numbers take the numeric
  // formats, time spans and date-times theirs; text and flags ("True", "False") ignore it. A
  // format that does not apply gives nothing.
  std::optional<std::string> ToText(std::string_view format) const;

 private:
  template <class T>
  static Variant FromIntegral(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
      if (value > static_cast<T>(INT64_MAX)) return static_cast<double>(value);
    }
    return static_cast<int64_t>(value);
  }

  Variant value_;
};

// Fills the numbered placeholders of `pattern`: "{0}", with an alignment "{0,5}" (right) or
// "{0,-5}" (left) and a format "{0:00}", "{1,8:F2}". "{{" and "}}" stand for braces. A malformed
// pattern or a placeholder beyond the values gives nothing, so the caller can show the pattern.
std::optional<std::string> FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::optional<std::string> Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatList(pattern, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatList(pattern, list);
  }
}

// Format, or the pattern unchanged when it fails: how the game's texts fall back.
template <class... Args>
std::string FormatOrPattern(std::string_view pattern, const Args&... args) {
  auto text = Format(pattern, args...);
  return text ? std::move(*text) : std::string(pattern);
}

// A number written with a standard format (a letter and an optional precision: C, D, E, F, G, N,
// P, R, X) or a custom pattern ("00", "0.##", "#,0", "0.0 'km'", "0%", sections split by ';').
// Doubles are first taken to 15 significant digits and floats to 7, then rounded half away from
// zero on those decimal digits: 0.05 with "F1" is "0.1" and 0.15 is "0.2". A value that rounds to
// zero shows no minus sign. D and X apply to integers only. Nothing for a format that does not apply.
std::optional<std::string> FormatInteger(int64_t value, std::string_view format);
std::optional<std::string> FormatDouble(double value, std::string_view format);
std::optional<std::string> FormatFloat(float value, std::string_view format);

template <std::integral T>
  requires(!std::same_as<T, bool>)
std::optional<std::string> FormatNumber(T value, std::string_view format) {
  return FormatArg(value).ToText(format);
}
inline std::optional<std::string> FormatNumber(double value, std::string_view format) {
  return FormatDouble(value, format);
}
inline std::optional<std::string> FormatNumber(float value, std::string_view format) {
  return FormatFloat(value, format);
}

// The default text of a number: the general form with at most 7 significant digits for a float
// (2.5, 0.3333333, 1E+08) and 15 for a double; integers in plain decimal.
std::string ToText(float value);
std::string ToText(double value);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string ToText(T value) {
  return *FormatArg(value).ToText("");
}

// Readers for numbers in tables and settings. Integers: blanks around, an optional sign, decimal
// digits, nothing else. Floats: blanks around, an optional sign, digits in which commas after the
// first digit are skipped, an optional "." and fraction, an optional exponent, or exactly "NaN",
// "Infinity" or "-Infinity". A value beyond the type's range gives nothing; one too small to
// represent gives zero.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine

// Composite patterns and the number readers; the number writers are in format_number.cpp.
#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Placeholder numbers and widths stop here, as in the runtime whose patterns the texts follow.
constexpr int kLimit = 1'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks the runtime's number readers skip.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// Alignment counts characters, not bytes, so that padded CJK texts line up as in the game.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::optional<int64_t> ParseInteger(std::string_view text, int64_t low, int64_t high) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // Compare in unsigned terms so that the smallest value, whose magnitude has no positive twin,
  // reads too.
  if (negative) {
    if (magnitude > 0 - static_cast<uint64_t>(low)) return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<uint64_t>(high)) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

// The float grammar of the tables, read to a double. Nothing for a malformed text or one beyond
// the double range.
std::optional<double> ParseFloating(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();

  std::string number;  // the text rebuilt in the form from_chars reads: digits, '.', 'e'
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int digits = 0;
  int leadingDigit = -1;  // decimal order of the first non-zero digit, to tell underflow from overflow
  int wholeDigits = 0;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && digits > 0))) {
    if (text[i] != ',') {
      if (text[i] != '0' && leadingDigit < 0) leadingDigit = wholeDigits;
      number += text[i];
      ++digits;
      ++wholeDigits;
    }
    ++i;
  }
  int fractionLead = 0;
  if (i < text.size() && text[i] == '.') {
    number += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      if (text[i] != '0' && leadingDigit < 0) leadingDigit = wholeDigits + fractionLead;
      ++fractionLead;
      number += text[i++];
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t at = i + 1;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at] == '-';
      ++at;
    }
    if (at < text.size() && IsDigit(text[at])) {
      while (at < text.size() && IsDigit(text[at])) {
        // Far beyond any double either way; keep counting without overflowing.
        if (exponent < 100'000) exponent = exponent * 10 + (text[at] - '0');
        ++at;
      }
      if (negativeExponent) exponent = -exponent;
      i = at;
    }
  }
  if (i != text.size()) return std::nullopt;
  if (leadingDigit < 0) return negative ? -0.0 : 0.0;

  number += 'e';
  number += std::to_string(exponent);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // The decimal order says which way it fell out: too small reads as zero, too large fails.
    int64_t order = wholeDigits - leadingDigit + exponent;
    if (order > 0) return std::nullopt;
    value = 0;
  } else if (error != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<std::string> FormatArg::ToText(std::string_view format) const {
  switch (value_.index()) {
    case 0: return FormatInteger(std::get<int64_t>(value_), format);
    case 1: return FormatDouble(std::get<double>(value_), format);
    case 2: return FormatFloat(std::get<float>(value_), format);
    case 3: return std::get<std::string>(value_);
    case 4: return std::string(std::get<bool>(value_) ? "True" : "False");
    case 5: return std::get<TimeSpan>(value_).ToString(format);
    case 6: return std::get<DateTime>(value_).ToString(format);
    default: return std::nullopt;
  }
}

std::optional<std::string> FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  size_t pos = 0;
  const size_t size = pattern.size();
  while (true) {
    // Plain text up to the next placeholder; doubled braces stand for themselves.
    while (pos < size) {
      char ch = pattern[pos];
      if (ch == '}') {
        if (pos + 1 < size && pattern[pos + 1] == '}') {
          out += '}';
          pos += 2;
          continue;
        }
        return std::nullopt;
      }
      if (ch == '{') {
        if (pos + 1 < size && pattern[pos + 1] == '{') {
          out += '{';
          pos += 2;
          continue;
        }
        break;
      }
      out += ch;
      ++pos;
    }
    if (pos == size) return out;

    // "{index[,alignment][:format]}"
    ++pos;
    if (pos == size || !IsDigit(pattern[pos])) return std::nullopt;
    int index = 0;
    while (pos < size && IsDigit(pattern[pos])) {
      index = index * 10 + (pattern[pos++] - '0');
      if (index >= kLimit) return std::nullopt;
    }
    if (static_cast<size_t>(index) >= args.size()) return std::nullopt;
    while (pos < size && pattern[pos] == ' ') ++pos;
    bool left = false;
    int width = 0;
    if (pos < size && pattern[pos] == ',') {
      ++pos;
      while (pos < size && pattern[pos] == ' ') ++pos;
      if (pos < size && pattern[pos] == '-') {
        left = true;
        ++pos;
      }
      if (pos == size || !IsDigit(pattern[pos])) return std::nullopt;
      while (pos < size && IsDigit(pattern[pos])) {
        width = width * 10 + (pattern[pos++] - '0');
        if (width >= kLimit) return std::nullopt;
      }
    }
    while (pos < size && pattern[pos] == ' ') ++pos;
    std::string format;
    if (pos < size && pattern[pos] == ':') {
      ++pos;
      while (true) {
        if (pos == size) return std::nullopt;
        char ch = pattern[pos];
        if (ch == '{') {
          if (pos + 1 < size && pattern[pos + 1] == '{') {
            format += '{';
            pos += 2;
            continue;
          }
          return std::nullopt;
        }
        if (ch == '}') {
          if (pos + 1 < size && pattern[pos + 1] == '}') {
            format += '}';
            pos += 2;
            continue;
          }
          break;
        }
        format += ch;
        ++pos;
      }
    }
    if (pos == size || pattern[pos] != '}') return std::nullopt;
    ++pos;

    auto text = args[static_cast<size_t>(index)].ToText(format);
    if (!text) return std::nullopt;
    size_t length = CodePoints(*text);
    size_t padding = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
    if (!left) out.append(padding, ' ');
    out += *text;
    if (left) out.append(padding, ' ');
  }
}

std::optional<int32_t> ParseInt(std::string_view text) {
  auto value = ParseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  return ParseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

std::optional<double> ParseDouble(std::string_view text) { return ParseFloating(text); }

std::optional<float> ParseFloat(std::string_view text) {
  // Read as a double and narrowed, as the game's runtime reads a float; a value that narrows to
  // infinity is beyond the float range.
  auto value = ParseFloating(text);
  if (!value) return std::nullopt;
  double v = *value;
  if (std::isnan(v) || std::isinf(v)) return static_cast<float>(v);
  constexpr double kMaxFloat = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two rounds up to infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  if (std::fabs(v) >= kOverflow) return std::nullopt;
  if (std::fabs(v) > kMaxFloat) return static_cast<float>(std::copysign(kMaxFloat, v));
  return static_cast<float>(v);
}

}  // namespace engine

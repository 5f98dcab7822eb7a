// Numbers to text with the invariant culture's standard and custom numeric formats. A number is
// first turned into decimal digits (exactly for integers, to 15 significant digits for doubles and
// 7 for floats, as the game's runtime does), and every format then rounds those digits half away
// from zero.
#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

enum class Source { Integer, Double, Float };

struct Number {
  Source source;
  int64_t integer = 0;
  double floating = 0;  // a float is held exactly as a double
};

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
constexpr std::string_view kPerMille = "\u2030";

// value = 0.d1 d2 d3 ... x 10^scale, with no leading or trailing zero digits. Zero has no digits,
// scale 0 and no sign.
struct Decimal {
  std::string digits;
  int scale = 0;
  bool negative = false;

  bool IsZero() const { return digits.empty(); }
  int Size() const { return static_cast<int>(digits.size()); }
  char At(int index) const { return index >= 0 && index < Size() ? digits[index] : '0'; }
};

void Normalise(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.scale = 0;
    d.negative = false;
  }
}

Decimal FromInteger(int64_t value) {
  Decimal d;
  d.negative = value < 0;
  uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (magnitude == 0) return {};
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  d.digits.assign(buffer, end);
  d.scale = d.Size();
  Normalise(d);
  return d;
}

// The finite value to `precision` significant digits, correctly rounded from its binary value.
Decimal FromFloating(double value, int precision) {
  Decimal d;
  if (value == 0) return d;
  d.negative = value < 0;
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                           precision - 1)
                 .ptr;
  std::string_view text(buffer, static_cast<size_t>(end - buffer));  // "d.ddde+xx"
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  int exponent = 0;
  size_t at = e + 1;
  bool negativeExponent = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  std::from_chars(text.data() + at, text.data() + text.size(), exponent);
  d.scale = (negativeExponent ? -exponent : exponent) + 1;
  Normalise(d);
  return d;
}

// Digits for formatting: floats at their precision, integers exact.
Decimal DigitsOf(const Number& n, int precision) {
  if (n.source == Source::Integer) return FromInteger(n.integer);
  return FromFloating(n.floating, precision);
}

int DefaultDigits(Source source) { return source == Source::Float ? kFloatDigits : kDoubleDigits; }

// Keeps the first `keep` digits (none when it is 0 or less), rounding half away from zero on the
// next one. A result of zero loses its sign.
void Round(Decimal& d, int keep) {
  if (keep >= d.Size()) return;
  if (keep < 0) {
    d = {};
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep;
    while (i > 0 && d.digits[i - 1] == '9') --i;
    if (i == 0) {
      d.digits = "1";
      d.scale += 1;
    } else {
      d.digits.resize(static_cast<size_t>(i));
      ++d.digits[i - 1];
    }
  }
  Normalise(d);
}

void AppendPadded(std::string& out, uint64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string Fixed(const Decimal& d, int decimals, bool groups) {
  std::string out;
  if (d.scale > 0) {
    for (int i = 0; i < d.scale; ++i) {
      out += d.At(i);
      int left = d.scale - i - 1;
      if (groups && left > 0 && left % 3 == 0) out += ',';
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += d.At(d.scale + i);
  }
  return out;
}

std::string Scientific(const Decimal& d, int decimals, char e, int exponentDigits, bool plusSign) {
  std::string out(1, d.At(0));
  if (decimals > 0) {
    out += '.';
    for (int i = 1; i <= decimals; ++i) out += d.At(i);
  }
  int exponent = d.IsZero() ? 0 : d.scale - 1;
  out += e;
  if (exponent < 0) {
    out += '-';
  } else if (plusSign) {
    out += '+';
  }
  AppendPadded(out, static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), exponentDigits);
  return out;
}

// The general form of digits already rounded to `precision`: fixed unless the exponent is at
// least the precision or below -4, then d.dddE+xx.
std::string General(const Decimal& d, int precision, char e) {
  std::string out = d.negative ? "-" : "";
  if (!d.IsZero() && (d.scale > precision || d.scale < -3)) {
    out += Scientific(d, d.Size() - 1, e, 2, true);
    return out;
  }
  if (d.scale > 0) {
    for (int i = 0; i < d.scale; ++i) out += d.At(i);
  } else {
    out += '0';
  }
  if (d.Size() > d.scale) {
    out += '.';
    for (int i = d.scale; i < d.Size(); ++i) out += d.At(i);
  }
  return out;
}

std::string Signed(const Decimal& d, std::string body) { return d.negative ? "-" + body : body; }

// 'R': the shortest of the usual precision and the full one that reads back as the same value.
Decimal RoundTripDigits(const Number& n, int& precision) {
  precision = DefaultDigits(n.source);
  Decimal d = FromFloating(n.floating, precision);
  std::string text = "0." + d.digits + "e" + std::to_string(d.scale);
  bool same = false;
  if (n.source == Source::Float) {
    float back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    same = back == static_cast<float>(std::fabs(n.floating));
  } else {
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    same = back == std::fabs(n.floating);
  }
  if (d.IsZero() || same) return d;
  precision = n.source == Source::Float ? 9 : 17;
  return FromFloating(n.floating, precision);
}

std::optional<std::string> FormatStandard(const Number& n, char letter, int precision) {
  bool isInteger = n.source == Source::Integer;
  char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
  char e = letter >= 'a' ? 'e' : 'E';
  switch (upper) {
    case 'C': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal d = DigitsOf(n, DefaultDigits(n.source));
      Round(d, d.scale + decimals);
      std::string body = "\u00a4" + Fixed(d, decimals, true);
      return d.negative ? "(" + body + ")" : body;
    }
    case 'D': {
      if (!isInteger) return std::nullopt;
      Decimal d = FromInteger(n.integer);
      std::string body = Fixed(d, 0, false);
      if (precision > static_cast<int>(body.size()))
        body.insert(0, static_cast<size_t>(precision) - body.size(), '0');
      return Signed(d, body);
    }
    case 'E': {
      int decimals = precision < 0 ? 6 : precision;
      int digits = DefaultDigits(n.source);
      if (n.source == Source::Double && decimals > 14) digits = 17;
      if (n.source == Source::Float && decimals > 6) digits = 9;
      Decimal d = DigitsOf(n, digits);
      Round(d, decimals + 1);
      return Signed(d, Scientific(d, decimals, e, 3, true));
    }
    case 'F':
    case 'N': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal d = DigitsOf(n, DefaultDigits(n.source));
      Round(d, d.scale + decimals);
      return Signed(d, Fixed(d, decimals, upper == 'N'));
    }
    case 'P': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal d = DigitsOf(n, DefaultDigits(n.source));
      if (!d.IsZero()) d.scale += 2;
      Round(d, d.scale + decimals);
      return Signed(d, Fixed(d, decimals, true) + " %");
    }
    case 'G': {
      if (isInteger && precision <= 0)
        return Signed(FromInteger(n.integer), Fixed(FromInteger(n.integer), 0, false));
      int shown = precision <= 0 ? DefaultDigits(n.source) : precision;
      int digits = DefaultDigits(n.source);
      if (n.source == Source::Double && shown > kDoubleDigits) digits = 17;
      if (n.source == Source::Float && shown > kFloatDigits) digits = 9;
      Decimal d = DigitsOf(n, digits);
      Round(d, shown);
      return General(d, shown, e);
    }
    case 'R': {
      if (isInteger) return std::nullopt;
      int digits = 0;
      Decimal d = RoundTripDigits(n, digits);
      return General(d, digits, e);
    }
    case 'X': {
      if (!isInteger) return std::nullopt;
      // Two's complement of the 64-bit value: -1 reads FFFFFFFFFFFFFFFF.
      char buffer[20];
      auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(n.integer), 16).ptr;
      std::string body(buffer, end);
      if (letter == 'X') {
        for (char& c : body) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
      }
      if (precision > static_cast<int>(body.size()))
        body.insert(0, static_cast<size_t>(precision) - body.size(), '0');
      return body;
    }
    default: return std::nullopt;
  }
}

// --- Custom patterns --------------------------------------------------------------------------

std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char ch = format[i];
    if (ch == '\'' || ch == '"') {
      size_t end = format.find(ch, i + 1);
      i = end == std::string_view::npos ? format.size() - 1 : end;
    } else if (ch == '\\') {
      ++i;
    } else if (ch == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(std::min(start, format.size())));
  return sections;
}

// What a section's placeholders ask for. Positions count placeholders from the left.
struct Layout {
  int digitCount = 0;                               // '0' and '#' placeholders
  int decimalPos = -1;                              // placeholders before the decimal point
  int firstZero = std::numeric_limits<int>::max();  // position of the leftmost '0'
  int lastZero = 0;                                 // one past the rightmost '0'
  int scaleAdjust = 0;                              // powers of ten from %, per mille and scaling commas
  bool groups = false;
  bool scientific = false;
};

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// The exponent part after 'E': "0...", "+0..." or "-0...". Returns the position past it, or
// 0 when the 'E' is plain text.
size_t ExponentEnd(std::string_view section, size_t afterE) {
  size_t at = afterE;
  if (at < section.size() && (section[at] == '+' || section[at] == '-')) ++at;
  if (at >= section.size() || section[at] != '0') return 0;
  while (at < section.size() && section[at] == '0') ++at;
  return at;
}

Layout Analyse(std::string_view section) {
  Layout layout;
  int commaPos = -1;
  int commaCount = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char ch = section[i];
    switch (ch) {
      case '#': ++layout.digitCount; break;
      case '0':
        if (layout.firstZero == std::numeric_limits<int>::max()) layout.firstZero = layout.digitCount;
        ++layout.digitCount;
        layout.lastZero = layout.digitCount;
        break;
      case '.':
        if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
        break;
      case ',':
        // A comma between integer placeholders turns grouping on; commas right before the point
        // (or the end of the integer part) each divide by a thousand.
        if (layout.digitCount > 0 && layout.decimalPos < 0) {
          if (commaPos >= 0) {
            if (commaPos == layout.digitCount) {
              ++commaCount;
              break;
            }
            layout.groups = true;
          }
          commaPos = layout.digitCount;
          commaCount = 1;
        }
        break;
      case '%': layout.scaleAdjust += 2; break;
      case '\'':
      case '"': {
        size_t end = section.find(ch, i + 1);
        i = end == std::string_view::npos ? section.size() : end;
        break;
      }
      case '\\': ++i; break;
      case 'E':
      case 'e':
        if (size_t end = ExponentEnd(section, i + 1)) {
          layout.scientific = true;
          i = end - 1;
        }
        break;
      default:
        if (StartsWith(section, i, kPerMille)) {
          layout.scaleAdjust += 3;
          i += kPerMille.size() - 1;
        }
        break;
    }
  }
  if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
  if (commaPos >= 0) {
    if (commaPos == layout.decimalPos) {
      layout.scaleAdjust -= commaCount * 3;
    } else {
      layout.groups = true;
    }
  }
  return layout;
}

std::optional<std::string> FormatCustom(const Number& n, std::string_view format) {
  Decimal d = DigitsOf(n, DefaultDigits(n.source));
  std::vector<std::string_view> sections = SplitSections(format);
  auto pick = [&](size_t wanted) -> size_t {
    return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0;
  };
  size_t section = pick(d.IsZero() ? 2 : d.negative ? 1 : 0);
  Layout layout;
  while (true) {
    layout = Analyse(sections[section]);
    if (!d.IsZero()) {
      d.scale += layout.scaleAdjust;
      Round(d, layout.scientific ? layout.digitCount : d.scale + layout.digitCount - layout.decimalPos);
      // A value that rounds to zero takes the zero section when there is one.
      if (d.IsZero() && pick(2) != section) {
        section = pick(2);
        continue;
      }
    }
    break;
  }

  // digitPos counts placeholders down to the decimal point (1 is the units place, 0 the first
  // decimal). Integer places at or below `zerosFrom` always show a digit; decimal places above
  // `zerosTo` (a negative count) too.
  int zerosFrom = layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
  int zerosTo = layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
  int digitPos = 0;
  int extra = 0;  // > 0: integer digits that have no placeholder; < 0: placeholders without digits
  if (layout.scientific) {
    digitPos = layout.decimalPos;
  } else {
    digitPos = std::max(d.scale, layout.decimalPos);
    extra = d.scale - layout.decimalPos;
  }
  std::string_view pattern = sections[section];
  std::string out;
  if (d.negative && section == 0) out += '-';
  int next = 0;  // index of the next digit of d
  bool pointWritten = false;
  bool scientific = layout.scientific;
  auto group = [&] {
    if (layout.groups && digitPos > 1 && (digitPos - 1) % 3 == 0) out += ',';
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    char ch = pattern[i];
    if (extra > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      while (extra > 0) {
        out += d.At(next++);
        group();
        --digitPos;
        --extra;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char digit = 0;
        if (extra < 0) {
          ++extra;
          digit = digitPos <= zerosFrom ? '0' : 0;
        } else if (next < d.Size()) {
          digit = d.digits[next++];
        } else {
          digit = digitPos > zerosTo ? '0' : 0;
        }
        if (digit != 0) {
          out += digit;
          group();
        }
        --digitPos;
        break;
      }
      case '.':
        if (digitPos != 0 || pointWritten) break;
        if (zerosTo < 0 || (layout.decimalPos < layout.digitCount && next < d.Size())) {
          out += '.';
          pointWritten = true;
        }
        break;
      case ',': break;
      case '\'':
      case '"': {
        size_t end = pattern.find(ch, i + 1);
        if (end == std::string_view::npos) end = pattern.size();
        out.append(pattern.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      case '\\':
        if (i + 1 < pattern.size()) out += pattern[++i];
        break;
      case 'E':
      case 'e': {
        size_t end = ExponentEnd(pattern, i + 1);
        if (end == 0 || !scientific) {
          out += ch;  // plain text; a later exponent's sign and zeros follow as text too
          if (end != 0) {
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end - 1;
          }
          break;
        }
        bool plus = pattern[i + 1] == '+';
        size_t zerosAt = pattern[i + 1] == '0' ? i + 1 : i + 2;
        int width = std::min(static_cast<int>(end - zerosAt), 10);
        int exponent = d.IsZero() ? 0 : d.scale - layout.decimalPos;
        out += ch;
        if (exponent < 0) {
          out += '-';
        } else if (plus) {
          out += '+';
        }
        AppendPadded(out, static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), width);
        scientific = false;
        i = end - 1;
        break;
      }
      default: out += ch; break;
    }
  }
  return out;
}

struct StandardFormat {
  char letter;
  int precision;  // -1 when not given
};

// A letter followed by at most two digits is a standard format; anything else is custom.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  if (format.empty()) return StandardFormat{'G', -1};
  char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) || format.size() > 3) {
    return std::nullopt;
  }
  int precision = -1;
  for (size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return std::nullopt;
    precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
  }
  return StandardFormat{letter, precision};
}

std::optional<std::string> FormatAny(const Number& n, std::string_view format) {
  if (n.source != Source::Integer) {
    if (std::isnan(n.floating)) return "NaN";
    if (std::isinf(n.floating)) return n.floating > 0 ? "Infinity" : "-Infinity";
  }
  if (auto standard = ParseStandard(format)) return FormatStandard(n, standard->letter, standard->precision);
  return FormatCustom(n, format);
}

}  // namespace

std::optional<std::string> FormatInteger(int64_t value, std::string_view format) {
  return FormatAny({Source::Integer, value, 0}, format);
}

std::optional<std::string> FormatDouble(double value, std::string_view format) {
  return FormatAny({Source::Double, 0, value}, format);
}

std::optional<std::string> FormatFloat(float value, std::string_view format) {
  return FormatAny({Source::Float, 0, value}, format);
}

std::string ToText(float value) { return *FormatFloat(value, ""); }
std::string ToText(double value) { return *FormatDouble(value, ""); }

}  // namespace engine

/*
 * Turns cell text into typed values and writes floats and ranges back as text. Apart from plain
 * strings and ranges, the CSVLineTo functions follow one path: put out the blank or default
 * result, return true for a blank cell, trim, then convert. IntegerForm, FloatForm and BooleanForm
 * judge text without logging, so each caller words its own error. Pair and dictionary cells go
 * through the state machines in scan, which split the text and call back into lambdas here to
 * convert and store. Collections are built aside and handed out only when the whole cell is good;
 * otherwise the result stays the shared empty one.
 */
#include "data/csv/csv_utility.h"

#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Tabra {
namespace {

using scan::Error;
using scan::Note;

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative. The number forms
// skip only these ASCII spaces; the wider Unicode set is known to Trim alone.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Unicode white space in UTF-8 beyond ASCII: no-break space, the en/em spaces, line and
// paragraph separators, ideographic space and the rest of the Zs/Zl/Zp family.
size_t SpaceLengthAt(std::string_view s, size_t i) {
  // Gives the byte length of the white space character starting at i, or 0 when there is none. The
  // index must lie inside the text.
  auto c = static_cast<unsigned char>(s[i]);
  if (IsSpace(c)) return 1;
  // Reads past the end as 0, which matches none of the bytes tested below, so a sequence cut off
  // at the end of the text is not taken for a space.
  auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  // U+00A0 and U+0085 take two bytes; the other non-ASCII spaces below take three.
  if (c == 0xC2 && (at(1) == 0xA0 || at(1) == 0x85)) return 2;
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;
  if (c == 0xE2 && at(1) == 0x80 &&
      ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF))
    return 3;
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;
  return 0;
}

// Makes a std::string because a string_view cannot be joined to the messages with +.
std::string Cell(std::string_view cell) { return std::string(cell); }

template <class T>
Shared<T> MakeEmpty() {
  return std::make_shared<const T>();
}

// An empty bound leaves its end open, so "2" with "" gives 2 up to kOpenMax. A bare number without
// "~" arrives the same way. Bounds in the wrong order are accepted, since the CSVRange constructor
// swaps them: "5~2" becomes 2 to 5. None is returned only after the error is logged.
std::optional<CSVRange> RangeFromBounds(const std::string& lower, const std::string& upper,
                                        std::string_view cell) {
  float low = CSVRange::kOpenMin, high = CSVRange::kOpenMax;
  // The pairs hold pointers, so writing through out sets low or high. The lower bound is tried
  // first, and when both are bad only the lower one is logged.
  for (auto [text, out] : {std::pair{&lower, &low}, std::pair{&upper, &high}}) {
    if (text->empty()) continue;
    auto value = CSVUtility::FloatForm(*text);
    if (!value) {
      Error("Error occurred when parsing csv line to float: The value \"" + *text +
            "\" cannot be parsed to float. Error value: " + Cell(cell));
      Note(scan::kFloatNote);
      return std::nullopt;
    }
    *out = *value;
  }
  return CSVRange(low, high);
}

std::string Duplicate(const std::string& key, std::string_view cell) {
  return "Error occurred when parsing csv line to dictionary: Duplicated Key: \"" + key +
         "\" detected. Error value: " + Cell(cell);
}

// The dictionary kinds with text keys: duplicate test, then the kind's value conversion.
template <class V, class Convert>
bool TextKeyDictionary(std::string_view data, Shared<CSVMap<std::string, V>>& result,
                       const Shared<CSVMap<std::string, V>>& empty, bool rangeKind, Convert&& convert) {
  // Set before anything can fail, so each later return of false leaves the caller with the shared
  // empty map.
  result = empty;
  if (CSVUtility::IsBlank(data)) return true;
  std::string_view cell = CSVUtility::Trim(data);
  auto map = std::make_shared<CSVMap<std::string, V>>();
  // The second flag makes an empty key before ";" an error. An empty key in the unfinished last
  // pair is dropped by the scanner without one.
  bool ok = scan::Pairs(cell, rangeKind, true,
                        [&](const std::string& key, const std::string& value, const std::string& upper) {
                          // Tested before the value is converted, so a repeated key is reported as
                          // such even when its value is bad too. Keys are compared exactly and are
                          // not trimmed: "a:1; a:2" holds the two keys "a" and " a".
                          if (map->count(key)) {
                            Error(Duplicate(key, cell));
                            Note(scan::kDictionaryNote);
                            return false;
                          }
                          // The conversion logs its own failure, so nothing is added to the log
                          // here.
                          std::optional<V> converted = convert(value, upper, cell);
                          if (!converted) return false;
                          map->emplace(key, std::move(*converted));
                          return true;
                        });
  // Handed out only when the whole cell was read; one bad pair discards the pairs before it.
  if (ok) result = std::move(map);
  return ok;
}

// Logs and returns none when the value is no int. An empty value counts as bad, so "a:" fails,
// while "a: 5" gives 5 because IntegerForm skips the space.
std::optional<int32_t> DictionaryInt(const std::string& value, std::string_view cell) {
  auto number = CSVUtility::IntegerForm(value);
  if (!number) {
    Error("Error occurred when parsing csv line to dictionary: The value \"" + value +
          "\" cannot be parsed to int. Error value: " + Cell(cell));
    Note(scan::kDictionaryNote);
  }
  return number;
}

// The list kinds: every ";" ends an item; after the last one the rest counts only when not empty.
template <class T, class Convert>
bool ReadList(std::string_view data, Shared<CSVList<T>>& result, const Shared<CSVList<T>>& empty,
              Convert&& convert) {
  // Stays in place when an item fails, so the caller gets no partial list.
  result = empty;
  if (CSVUtility::IsBlank(data)) return true;
  std::string_view cell = CSVUtility::Trim(data);
  auto list = std::make_shared<CSVList<T>>();
  size_t start = 0;
  while (true) {
    size_t end = cell.find(';', start);
    bool last = end == std::string_view::npos;
    std::string_view item = last ? cell.substr(start) : cell.substr(start, end - start);
    // Ends the list after a closing ";" without adding an item. "a;;b;" gives the items "a", ""
    // and "b": the empty one in the middle counts, the one at the end does not.
    if (last && item.empty()) break;
    std::optional<T> value = convert(item, cell);
    // The conversion has already logged the bad item.
    if (!value) return false;
    list->push_back(std::move(*value));
    if (last) break;
    // May equal the length of the cell when it ends in ";". The next find then fails and substr
    // gives an empty last item, which ends the loop.
    start = end + 1;
  }
  result = std::move(list);
  return true;
}

// Reads cells such as "a:(1;2);b:()". The scanner passes the text between the parentheses, here
// "1;2" and "", and readItems parses it as a list cell of its own. The key "b" is kept with an
// empty list.
template <class T, class ReadItems>
bool ListDictionary(std::string_view data, Shared<CSVMap<std::string, Shared<CSVList<T>>>>& result,
                    const Shared<CSVMap<std::string, Shared<CSVList<T>>>>& empty, ReadItems&& readItems) {
  result = empty;
  if (CSVUtility::IsBlank(data)) return true;
  std::string_view cell = CSVUtility::Trim(data);
  auto map = std::make_shared<CSVMap<std::string, Shared<CSVList<T>>>>();
  bool ok = scan::ListPairs(cell, [&](const std::string& key, const std::string& listText) {
    if (map->count(key)) {
      Error(Duplicate(key, cell));
      Note(scan::kDictionaryNote);
      return false;
    }
    Shared<CSVList<T>> list;
    // readItems has logged which item is bad; the note added here says that the whole dictionary
    // is lost, not just one list.
    if (!readItems(listText, list)) {
      Note(scan::kDictionaryNote);
      return false;
    }
    map->emplace(key, std::move(list));
    return true;
  });
  if (ok) result = std::move(map);
  return ok;
}

}  // namespace

// The result for a malformed range. It differs from the open range of a blank cell: its ends are
// ordinary numbers, not kOpenMin and kOpenMax, so Serialize writes them out instead of "~".
const CSVRange CSVUtility::EmptyRangeValue{-2147483648.0f, 2147483648.0f};

// Each function builds its collection on the first call and returns the same object afterwards.
// Being local to the function, the static is ready even when another source file calls it during
// its own start-up. The pointee is const, so sharing it between cells cannot let one reader change
// another's result.
#define AERIVALE_EMPTY(Name, Type)                       \
  const Shared<Type>& CSVUtility::Name() {               \
    static const Shared<Type> empty = MakeEmpty<Type>(); \
    return empty;                                        \
  }
AERIVALE_EMPTY(EmptyDictionaryValue, StringMap)
AERIVALE_EMPTY(EmptyIntDictionaryValue, IntMap)
AERIVALE_EMPTY(EmptyIntKeyIntDictionaryValue, IntKeyIntMap)
AERIVALE_EMPTY(EmptyBoolDictionaryValue, BoolMap)
AERIVALE_EMPTY(EmptyFloatDictionaryValue, FloatMap)
AERIVALE_EMPTY(EmptyRangeDictionaryValue, RangeMap)
AERIVALE_EMPTY(EmptyListDictionaryValue, ListMap)
AERIVALE_EMPTY(EmptyIntListDictionaryValue, IntListMap)
AERIVALE_EMPTY(EmptyFloatListDictionaryValue, FloatListMap)
AERIVALE_EMPTY(EmptyListValue, StringList)
AERIVALE_EMPTY(EmptyIntListValue, IntList)
AERIVALE_EMPTY(EmptyFloatListValue, FloatList)
#undef AERIVALE_EMPTY

// ---- forms ----------------------------------------------------------------------------------------

std::string_view CSVUtility::Trim(std::string_view text) {
  // The result is a view into the caller's text and is valid only as long as that text lives.
  size_t begin = 0;
  // Advances by the length of each space, since one may take up to three bytes.
  while (begin < text.size()) {
    size_t n = SpaceLengthAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back over one character and test whether it is white space.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // The space must reach exactly to the current end. If stray continuation bytes follow a space,
    // the step back lands on that space, its length falls short of the end, and trimming stops
    // rather than cutting the stray bytes away.
    size_t n = SpaceLengthAt(text, start);
    if (n == 0 || start + n != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

// Accepts ASCII spaces, one sign, digits and spaces again, and nothing else. Returns none without
// logging for anything other than that or for a number outside int32_t.
std::optional<int32_t> CSVUtility::IntegerForm(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // The index moves past either sign, but only "-" sets the flag. Digits must follow at once, so
  // "- 5" is refused.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = i;
  int64_t value = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // Stops long digit runs before the 64-bit value can overflow. The limit is one above the
    // largest int32_t because a minus sign may still make 2147483648 valid.
    if (value > 2147483648LL) return std::nullopt;
  }
  // No digits were read, as for an empty text or a lone sign.
  if (i == digits) return std::nullopt;
  while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  // Anything left over refuses the whole text, so "12a" and "1.0" are not ints.
  if (i != n) return std::nullopt;
  if (negative) value = -value;
  // Settles the case let through above: "-2147483648" passes here and "2147483648" does not.
  if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<float> CSVUtility::FloatForm(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && IsSpace(static_cast<unsigned char>(text[n - 1]))) --n;
  std::string_view body = text.substr(i, n - i);
  // These three words must match in case and take no plus sign. They are returned here because the
  // digit scan below would refuse them.
  if (body == "Infinity") return std::numeric_limits<float>::infinity();
  if (body == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (body == "NaN") return std::numeric_limits<float>::quiet_NaN();
  // Normalise into a plain number for from_chars: sign, digits, fraction, exponent.
  std::string plain;
  size_t k = 0;
  // from_chars does not accept a leading "+", so only the minus is copied.
  if (k < body.size() && (body[k] == '+' || body[k] == '-')) {
    if (body[k] == '-') plain += '-';
    ++k;
  }
  int digits = 0;
  bool whole = true;
  // Copies digits, drops commas in the whole part and lets one point through: "1,234.5" becomes
  // "1234.5". The position of the commas is not checked, so "1,2,3" reads as 123. A comma before
  // the first digit or after the point ends the loop.
  for (; k < body.size(); ++k) {
    char c = body[k];
    if (c >= '0' && c <= '9') {
      plain += c;
      ++digits;
    } else if (c == ',' && whole && digits > 0) {
      continue;  // group separators of the whole part are ignored
    } else if (c == '.' && whole) {
      // From here on a second point or a comma is no longer accepted.
      whole = false;
      plain += c;
    } else {
      break;
    }
  }
  // Needs a digit on either side of the point: ".5" and "5." pass, "." does not.
  if (digits == 0) return std::nullopt;
  if (k < body.size() && (body[k] == 'e' || body[k] == 'E')) {
    plain += 'e';
    ++k;
    // Unlike the leading sign, a plus in the exponent is valid for from_chars and may be copied.
    if (k < body.size() && (body[k] == '+' || body[k] == '-')) plain += body[k++];
    size_t expDigits = 0;
    while (k < body.size() && body[k] >= '0' && body[k] <= '9') {
      plain += body[k++];
      ++expDigits;
    }
    // An exponent without digits, as in "1e", refuses the text.
    if (expDigits == 0) return std::nullopt;
  }
  // Text left over, such as the "%" in "50%", is refused; only CSVLineToFloat handles percentages,
  // before it calls this.
  if (k != body.size()) return std::nullopt;
  float value = 0;
  // from_chars ignores the locale, so the point is the decimal mark on every machine.
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A number too large for a float, such as "1e50", ends here as a range error.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  if (std::isinf(value)) return std::nullopt;  // beyond the float range
  return value;
}

// Ignores case and surrounding white space, so " Yes " gives true. Empty text gives none, so
// callers that read an empty value as false must test for it first.
std::optional<bool> CSVUtility::BooleanForm(std::string_view text) {
  std::string lower(Trim(text));
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "yes" || lower == "true" || lower == "y" || lower == "t" || lower == "1") return true;
  if (lower == "no" || lower == "false" || lower == "n" || lower == "f" || lower == "0") return false;
  return std::nullopt;
}

std::string CSVUtility::FloatText(float value) { return engine::ToText(value); }

// ---- single values --------------------------------------------------------------------------------

bool CSVUtility::CSVLineToString(std::string_view data, std::string& outString) {
  // The text is kept with its outer spaces: " a " stays " a ". Only a blank cell is reduced to "".
  outString = IsBlank(data) ? std::string() : std::string(data);
  return true;
}

// Two fallbacks are in play: a blank cell succeeds with the caller's default, while a malformed
// one fails with EmptyIntegerValue.
bool CSVUtility::CSVLineToInt(std::string_view data, int32_t& outInt, int32_t defaultValue) {
  outInt = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  if (auto value = IntegerForm(cell)) {
    outInt = *value;
    return true;
  }
  Error("Error occurred when parsing csv line to integer: The value \"" + Cell(cell) +
        "\" cannot be parsed to int. Error value: " + Cell(cell));
  Note(
      "Something went wrong when parsing csv line to integer. Empty value is temperarily set for the "
      "result.");
  // Replaces the default set at the top, so on failure the caller's default is not what comes out.
  outInt = EmptyIntegerValue;
  return false;
}

// A failed parse leaves the caller's default in place, unlike CSVLineToInt. The return value alone
// tells a malformed cell from a blank one.
bool CSVUtility::CSVLineToFloat(std::string_view data, float& outFloat, float defaultValue) {
  outFloat = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  std::optional<float> value;
  // Percent signs count only at the end, and several act as one: "50%" and "50%%" both give 0.5.
  // In "5%0" a sign remains after the stripping, so value stays unset and the error below is
  // reported.
  if (cell.find('%') != std::string_view::npos) {
    std::string_view rest = cell;
    while (!rest.empty() && rest.back() == '%') rest.remove_suffix(1);
    if (rest.find('%') == std::string_view::npos) {
      if (auto number = FloatForm(rest)) value = *number / 100.0f;
    }
  } else {
    value = FloatForm(cell);
  }
  if (value) {
    outFloat = *value;
    return true;
  }
  Error("Error occurred when parsing csv line to float: The value \"" + Cell(cell) +
        "\" cannot be parsed to float. Error value: " + Cell(cell));
  Note(scan::kFloatNote);
  return false;
}

// Blank and malformed cells both put out false, and only the return value tells them apart.
bool CSVUtility::CSVLineToBool(std::string_view data, bool& outBool) {
  outBool = false;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  if (auto value = BooleanForm(cell)) {
    outBool = *value;
    return true;
  }
  Error("Error occurred when parsing csv line to dictionary: The value \"" + Cell(cell) +
        "\" cannot be parsed to bool. Error value: " + Cell(cell));
  Note(scan::kDictionaryNote);
  return false;
}

// Splits at "~" rather than "-", which leaves the minus free for negative bounds: "-5~-2" gives -5
// to -2.
bool CSVUtility::CSVLineToRange(std::string_view data, CSVRange& outRange) {
  std::string_view cell = Trim(data);  // a blank cell reads as the open range
  std::string lower, upper;
  bool tilde = false;
  for (size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    // Only one "~" may occur. In "1~2~3" the second is reported at index 3, counted in the trimmed
    // cell.
    if (c == '~') {
      if (tilde) {
        Error("Error occurred when parsing csv line to range: Unexpected token \"~\" at index " +
              std::to_string(i) + ". Error value: " + Cell(cell));
        Note(
            "Something went wrong when parsing csv line to range. Empty value is temperarily set for the "
            "result.");
        outRange = EmptyRangeValue;
        return false;
      }
      tilde = true;
    } else {
      (tilde ? upper : lower) += c;
    }
  }
  auto range = RangeFromBounds(lower, upper, cell);
  // RangeFromBounds has already logged the bad bound, so only the fallback is set here.
  outRange = range ? *range : EmptyRangeValue;
  return range.has_value();
}

// ---- one key and value ----------------------------------------------------------------------------

bool CSVUtility::CSVLineToKeyValue(std::string_view data, std::string& outKey, std::string& outValue) {
  outKey.clear();
  outValue.clear();
  if (IsBlank(data)) return true;
  // With the range flag off, "~" is an ordinary character of the key or value. "a:b" and "a:b;"
  // give the same pair, and a cell without ":" becomes a key with an empty value.
  return scan::OnePair(
      Trim(data), false,
      [&](const std::string& key, const std::string& value, const std::string&) {
        outKey = key;
        outValue = value;
        return true;
      },
      [&] {
        // Needed although the lambda above cannot fail: in "a:b;c" the pair is stored at the ";"
        // before the "c" is refused, so the outputs must be cleared again.
        outKey.clear();
        outValue.clear();
      });
}

namespace {

// The kinds of one text key and a value: blank gives the blank value, the pair is converted by
// `convert` (which logs its own failure), and any failure leaves the key empty and `errorValue`.
template <class V, class Convert>
bool TextKeyPair(std::string_view data, bool rangeKind, std::string& outKey, V& outValue, const V& blankValue,
                 const V& errorValue, Convert&& convert) {
  outKey.clear();
  outValue = blankValue;
  if (CSVUtility::IsBlank(data)) return true;
  std::string_view cell = CSVUtility::Trim(data);
  // OnePair returns true without calling the lambda when key and value are both empty, as in the
  // cell ":". An int then comes out as errorValue; the other kinds keep blankValue.
  if constexpr (std::is_same_v<V, int32_t>) outValue = errorValue;  // an unconverted pair reads as malformed
  return scan::OnePair(
      cell, rangeKind,
      [&](const std::string& key, const std::string& value, const std::string& upper) {
        // Converted before either output is written, so the key and value are set together.
        std::optional<V> converted = convert(value, upper, cell);
        if (!converted) return false;
        outKey = key;
        outValue = std::move(*converted);
        return true;
      },
      [&] {
        // Also undoes a pair already stored when more text follows its ";", as in "a:1;b".
        outKey.clear();
        outValue = errorValue;
      });
}

// The kind names the cell being parsed, and the last word the type its value was meant to have.
std::string PairValueError(const char* kind, const std::string& value, const char* as,
                           std::string_view cell) {
  return std::string("Error occurred when parsing csv line to ") + kind + ": The value \"" + value +
         "\" cannot be parsed to " + as + ". Error value: " + Cell(cell);
}

}  // namespace

// "hp:10" gives the key "hp" and 10. The default serves only a blank cell; "hp:" fails because its
// empty value is no int.
bool CSVUtility::CSVLineToKeyIntValue(std::string_view data, std::string& outKey, int32_t& outValue,
                                      int32_t defaultValue) {
  return TextKeyPair<int32_t>(data, false, outKey, outValue, defaultValue, EmptyIntegerValue,
                              [](const std::string& value, const std::string&, std::string_view cell) {
                                auto number = IntegerForm(value);
                                if (!number) {
                                  Error(PairValueError("key-value", value, "int", cell));
                                  Note(scan::kKeyValueNote);
                                }
                                return number;
                              });
}

// Values go straight to FloatForm, so "a:50%" is refused here although a plain float cell accepts
// "50%". Blank and failed cells put out the same value.
bool CSVUtility::CSVLineToKeyFloatValue(std::string_view data, std::string& outKey, float& outValue) {
  return TextKeyPair<float>(data, false, outKey, outValue, EmptyFloatValue, EmptyFloatValue,
                            [](const std::string& value, const std::string&, std::string_view cell) {
                              auto number = FloatForm(value);
                              if (!number) {
                                Error(PairValueError("key-value", value, "float", cell));
                                Note(scan::kKeyValueNote);
                              }
                              return number;
                            });
}

bool CSVUtility::CSVLineToKeyBoolValue(std::string_view data, std::string& outKey, bool& outValue) {
  return TextKeyPair<bool>(data, false, outKey, outValue, false, false,
                           [](const std::string& value, const std::string&, std::string_view cell) {
                             // A missing value means false, so "a:" and a bare "a" both succeed.
                             std::optional<bool> flag =
                                 value.empty() ? std::optional<bool>(false) : BooleanForm(value);
                             if (!flag) {
                               Error(PairValueError("dictionary", value, "bool", cell));
                               Note(scan::kDictionaryNote);
                             }
                             return flag;
                           });
}

// The scanner splits the value at "~", and the lambda gets the two parts as lower and upper. "hp:"
// has both parts empty and gives the open range; defaultRange is used only when the cell is blank,
// or holds nothing but ":".
bool CSVUtility::CSVLineToKeyRangeValue(std::string_view data, std::string& outKey, CSVRange& outRange,
                                        const CSVRange& defaultRange) {
  return TextKeyPair<CSVRange>(data, true, outKey, outRange, defaultRange, EmptyRangeValue,
                               [](const std::string& lower, const std::string& upper, std::string_view cell) {
                                 return RangeFromBounds(lower, upper, cell);
                               });
}

// ---- dictionaries -------------------------------------------------------------------------------

bool CSVUtility::CSVLineToDictionary(std::string_view data, Shared<StringMap>& result) {
  // Any text is a valid value, the empty one included: "a:;b:x" maps "a" to "". Only the scanner's
  // checks and a repeated key can fail.
  return TextKeyDictionary<std::string>(data, result, EmptyDictionaryValue(), false,
                                        [](const std::string& value, const std::string&, std::string_view) {
                                          return std::optional<std::string>(value);
                                        });
}

// A last key without a value, as in "a:1;b", has "" for its number and so rejects the whole
// dictionary.
bool CSVUtility::CSVLineToIntDictionary(std::string_view data, Shared<IntMap>& result) {
  return TextKeyDictionary<int32_t>(data, result, EmptyIntDictionaryValue(), false,
                                    [](const std::string& value, const std::string&, std::string_view cell) {
                                      return DictionaryInt(value, cell);
                                    });
}

bool CSVUtility::CSVLineToFloatDictionary(std::string_view data, Shared<FloatMap>& result) {
  return TextKeyDictionary<float>(
      data, result, EmptyFloatDictionaryValue(), false,
      [](const std::string& value, const std::string&, std::string_view cell) {
        // Percentages are not understood here; a "%" in a value makes the dictionary fail.
        auto number = FloatForm(value);
        if (!number) {
          // The float dictionary reports its values as ints.
          Error("Error occurred when parsing csv line to dictionary: The value \"" + value +
                "\" cannot be parsed to int. Error value: " + Cell(cell));
          Note(scan::kDictionaryNote);
        }
        return number;
      });
}

bool CSVUtility::CSVLineToBoolDictionary(std::string_view data, Shared<BoolMap>& result) {
  return TextKeyDictionary<bool>(
      data, result, EmptyBoolDictionaryValue(), false,
      [](const std::string& value, const std::string&, std::string_view cell) {
        // Same rule as for a single pair: in "a:yes;b" the key "b" is stored as false.
        std::optional<bool> flag = value.empty() ? std::optional<bool>(false) : BooleanForm(value);
        if (!flag) {
          Error("Error occurred when parsing csv line to dictionary: The value \"" + value +
                "\" cannot be parsed to bool. Error value: " + Cell(cell));
          Note(scan::kDictionaryNote);
        }
        return flag;
      });
}

// Here "~" splits each value: "a:2~5;b:~3" gives 2 to 5 for "a" and an open lower end up to 3 for
// "b".
bool CSVUtility::CSVLineToRangeDictionary(std::string_view data, Shared<RangeMap>& result) {
  return TextKeyDictionary<CSVRange>(
      data, result, EmptyRangeDictionaryValue(), true,
      [](const std::string& lower, const std::string& upper, std::string_view cell) {
        return RangeFromBounds(lower, upper, cell);
      });
}

// Repeats the steps of TextKeyDictionary because the key has to be converted before it can be
// looked up or stored.
bool CSVUtility::CSVLineToIntKeyIntDictionary(std::string_view data, Shared<IntKeyIntMap>& result) {
  result = EmptyIntKeyIntDictionaryValue();
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  auto map = std::make_shared<IntKeyIntMap>();
  bool ok = scan::Pairs(cell, false, true,
                        [&](const std::string& key, const std::string& value, const std::string&) {
                          auto number = IntegerForm(key);
                          if (!number) {
                            Error("Error occurred when parsing csv line to dictionary: The key \"" + key +
                                  "\" cannot be parsed to int. Error value: " + Cell(cell));
                            Note(scan::kDictionaryNote);
                            return false;
                          }
                          // Duplicates are found by number, not by spelling, so "1:5;01:6" is
                          // refused. The message shows the key as it was written.
                          if (map->count(*number)) {
                            Error(Duplicate(key, cell));
                            Note(scan::kDictionaryNote);
                            return false;
                          }
                          auto converted = DictionaryInt(value, cell);
                          if (!converted) return false;
                          map->emplace(*number, *converted);
                          return true;
                        });
  if (ok) result = std::move(map);
  return ok;
}

// ---- lists ----------------------------------------------------------------------------------------

bool CSVUtility::CSVLineToList(std::string_view data, Shared<StringList>& result) {
  // Items are not trimmed one by one: "a; b" gives "a" and " b". No item can fail, so this returns
  // true for every cell.
  return ReadList<std::string>(data, result, EmptyListValue(), [](std::string_view item, std::string_view) {
    return std::optional<std::string>(std::string(item));
  });
}

// Spaces around a number are fine, as in "1; 2", but an empty item is not: "1;;2" fails and gives
// the empty list.
bool CSVUtility::CSVLineToIntList(std::string_view data, Shared<IntList>& result) {
  return ReadList<int32_t>(
      data, result, EmptyIntListValue(), [](std::string_view item, std::string_view cell) {
        auto number = IntegerForm(item);
        if (!number) {
          Error("Error occurred when parsing csv line to integer list: The value \"" + std::string(item) +
                "\" cannot be parsed to int. Error value: " + Cell(cell));
          Note(scan::kListNote);
        }
        return number;
      });
}

// Items follow FloatForm, so "1,5;2" reads as 15 and 2: the comma is a group separator, not a
// decimal mark.
bool CSVUtility::CSVLineToFloatList(std::string_view data, Shared<FloatList>& result) {
  return ReadList<float>(
      data, result, EmptyFloatListValue(), [](std::string_view item, std::string_view cell) {
        auto number = FloatForm(item);
        if (!number) {
          Error("Error occurred when parsing csv line to float list: The value \"" + std::string(item) +
                "\" cannot be parsed to int. Error value: " + Cell(cell));
          Note(scan::kListNote);
        }
        return number;
      });
}

// The ";" inside parentheses separates items and the one outside separates pairs: "k:(a;b);m:(c)"
// gives two keys, the first with two items.
bool CSVUtility::CSVLineToListDictionary(std::string_view data, Shared<ListMap>& result) {
  return ListDictionary<std::string>(
      data, result, EmptyListDictionaryValue(),
      [](const std::string& text, Shared<StringList>& list) { return CSVLineToList(text, list); });
}

// One bad number in one list rejects the dictionary with all its other keys.
bool CSVUtility::CSVLineToIntListDictionary(std::string_view data, Shared<IntListMap>& result) {
  return ListDictionary<int32_t>(
      data, result, EmptyIntListDictionaryValue(),
      [](const std::string& text, Shared<IntList>& list) { return CSVLineToIntList(text, list); });
}

bool CSVUtility::CSVLineToFloatListDictionary(std::string_view data, Shared<FloatListMap>& result) {
  return ListDictionary<float>(
      data, result, EmptyFloatListDictionaryValue(),
      [](const std::string& text, Shared<FloatList>& list) { return CSVLineToFloatList(text, list); });
}

// ---- ranges and kinds -----------------------------------------------------------------------------

std::string CSVRange::Serialize() const {
  // Exact comparison is right here, since an open end holds the constant itself and not a computed
  // value.
  bool openLow = min_ == kOpenMin, openHigh = max_ == kOpenMax;
  if (openLow && openHigh) return "~";
  if (openHigh) return CSVUtility::FloatText(min_) + "~";
  if (openLow) return "~" + CSVUtility::FloatText(max_);
  return CSVUtility::FloatText(min_) + "~" + CSVUtility::FloatText(max_);
}

// For people to read: the words Min and Max are not a form that CSVLineToRange accepts.
std::string CSVRange::ToString() const {
  std::string low = min_ == kOpenMin ? "Min" : CSVUtility::FloatText(min_);
  std::string high = max_ == kOpenMax ? "Max" : CSVUtility::FloatText(max_);
  return "Range from (" + low + ") to (" + high + ")";
}

std::string_view DataTypeName(CSVFieldInfo::CSVDataType type) {
  // Indexed by the number of the kind, so the order must match the enumeration from 0 to 31
  // without gaps. A kind added there needs its name at the same position here, or the names after
  // it shift.
  static constexpr std::string_view names[] = {"Unset",
                                               "String",
                                               "Integer",
                                               "Enum",
                                               "Boolean",
                                               "Float",
                                               "Range",
                                               "KeyValue",
                                               "KeyIntegerValue",
                                               "KeyEnumValue",
                                               "EnumKeyIntValue",
                                               "KeyFloatValue",
                                               "KeyBooleanValue",
                                               "KeyRangeValue",
                                               "Dictionary",
                                               "IntegerDictionary",
                                               "IntKeyIntDictionary",
                                               "EnumDictionary",
                                               "BooleanDictionary",
                                               "FloatDictionary",
                                               "RangeDictionary",
                                               "EnumKeyDictionary",
                                               "EnumKeyIntDictionary",
                                               "ListDictionary",
                                               "MultiTypeDictionary",
                                               "IntegerListDictionary",
                                               "EnumListDictionary",
                                               "FloatListDictionary",
                                               "List",
                                               "IntegerList",
                                               "EnumList",
                                               "FloatList"};
  // A negative number becomes a very large index, so the one test below covers values off either
  // end.
  auto index = static_cast<size_t>(type);
  return index < std::size(names) ? names[index] : std::string_view("Unset");
}

}  // namespace Tabra

// The parsers over an enumeration: templates, so they live in a header. Included by
// csv_utility.h; not for direct use.
#pragma once

#include "data/csv/csv_scan.h"
#include "data/csv/csv_utility.h"

#include <type_traits>

namespace Tabra {

// Reads text as a number first and as a member name second, so "7" gives the value 7 even when T
// has no such member. Nothing is logged here: the empty optional is the only sign of failure, and
// the callers add the message because they know the whole cell.
template <class T>
std::optional<T> CSVUtility::EnumForm(std::string_view text) {
  if (auto number = IntegerForm(text)) return static_cast<T>(*number);  // any number, member or not
  std::string_view name = Trim(text);
  // The name has to equal the trimmed text exactly. Two names listed with the same value both
  // parse, since the search is by name.
  for (auto& [member, value] : CSVEnum<T>::members) {
    if (member == name) return static_cast<T>(value);
  }
  return std::nullopt;
}

namespace detail {
// value is the piece that failed and cell is the whole cell around it, so a bad item inside a long
// list can still be found in the table.
template <class T>
std::string EnumError(std::string_view value, std::string_view cell) {
  return "Error occurrs when parse value \"" + std::string(value) + "\" to Enum Type " +
         std::string(CSVEnum<T>::name) + ". Error value: " + std::string(cell);
}
}  // namespace detail

// The output gets the default before anything is parsed, so it is set on each path: a blank cell
// returns true with the default, and an unreadable one returns false with the default.
template <class T>
bool CSVUtility::CSVLineToEnum(std::string_view data, T& outEnum, T defaultValue) {
  outEnum = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  // The branch is chosen at compile time, so EnumForm is not instantiated for a T that is no
  // enumeration. Such a T still needs CSVEnum<T>::name for the message, and a blank cell has
  // already returned true above.
  if constexpr (!std::is_enum_v<T>) {
    scan::Error("The output variable type: " + std::string(CSVEnum<T>::name) +
                " is not an instance of Enum Types.");
    scan::Note(scan::kEnumNote);
    return false;
  } else {
    if (auto value = EnumForm<T>(cell)) {
      outEnum = *value;
      return true;
    }
    scan::Error(detail::EnumError<T>(cell, cell));
    scan::Note(scan::kEnumNote);
    return false;
  }
}

// Parses a single pair whose value is a member. The first callback takes the pair and the second
// puts the outputs back after a failure; valueFailed carries the reason from one to the other.
// With key "Door" and an unknown member, outKey stays "Door", outEnum is the default and the
// result is false.
template <class T>
bool CSVUtility::CSVLineToKeyEnumValue(std::string_view data, std::string& outKey, T& outEnum,
                                       T defaultValue) {
  outKey.clear();
  outEnum = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  bool valueFailed = false;
  bool ok = scan::OnePair(
      cell, false,
      [&](const std::string& key, const std::string& value, const std::string&) {
        outKey = key;
        // A key with no value is accepted and takes the default, so it must be handled before
        // EnumForm sees the empty text.
        if (value.empty()) {
          outEnum = defaultValue;
          return true;
        }
        if (auto parsed = EnumForm<T>(value)) {
          outEnum = *parsed;
          return true;
        }
        scan::Error(detail::EnumError<T>(value, cell));
        scan::Note(scan::kEnumNote);
        valueFailed = true;
        return false;
      },
      [&] {
        if (!valueFailed) outKey.clear();  // a bad member keeps its key
        outEnum = defaultValue;
      });
  return ok;
}

// Two fallbacks exist for the number: a blank cell gives defaultIntValue, while a filled cell that
// fails gives EmptyIntegerValue. The key falls back to defaultValue in both cases.
template <class T>
bool CSVUtility::CSVLineToEnumKeyIntValue(std::string_view data, T& outKey, int32_t& outValue, T defaultValue,
                                          int32_t defaultIntValue) {
  outKey = defaultValue;
  outValue = defaultIntValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  // From here on the cell is known to be filled, so defaultIntValue no longer applies.
  outValue = EmptyIntegerValue;
  return scan::OnePair(
      cell, false,
      [&](const std::string& key, const std::string& value, const std::string&) {
        // When both halves are bad, only the integer error is logged, because the key is not
        // looked at.
        auto number = IntegerForm(value);  // the value is converted before the key
        if (!number) {
          scan::Error("Error occurred when parsing csv line to key-value: The value \"" + value +
                      "\" cannot be parsed to int. Error value: " + std::string(cell));
          scan::Note(scan::kKeyValueNote);
          return false;
        }
        auto member = EnumForm<T>(key);
        if (!member) {
          scan::Error(detail::EnumError<T>(key, cell));
          scan::Note(scan::kEnumNote);
          return false;
        }
        // Both outputs are written only after both conversions succeed, so a good number is never
        // paired with a rejected key.
        outKey = *member;
        outValue = *number;
        return true;
      },
      [&] {
        outKey = defaultValue;
        outValue = EmptyIntegerValue;
      });
}

// The map is built aside and replaces result only when the whole cell parses. A blank or failed
// cell leaves result pointing at the same map as defaultValue, not at a copy, so a change made
// through one is seen through the other.
template <class T>
bool CSVUtility::CSVLineToEnumDictionary(std::string_view data, Shared<CSVMap<std::string, T>>& result,
                                         const Shared<CSVMap<std::string, T>>& defaultValue) {
  result = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  auto map = std::make_shared<CSVMap<std::string, T>>();
  bool ok = scan::Pairs(
      cell, false, true, [&](const std::string& key, const std::string& value, const std::string&) {
        // The repeat is checked before the value is converted, so a repeated key with a bad value
        // is logged as a duplicate and not as an enum error.
        if (map->count(key)) {
          scan::Error("Error occurred when parsing csv line to dictionary: Duplicated Key: \"" + key +
                      "\" detected. Error value: " + std::string(cell));
          scan::Note(scan::kDictionaryNote);
          return false;
        }
        auto member = EnumForm<T>(value);
        if (!member) {
          scan::Error(detail::EnumError<T>(value, cell));
          scan::Note(scan::kEnumDictionaryNote);
          return false;
        }
        map->emplace(key, *member);
        return true;
      });
  if (ok) result = std::move(map);
  return ok;
}

namespace detail {
// The dictionaries keyed by an enumeration: the key is converted first (an empty key is a failed
// member), then checked for a repeat, then the value converted by `convert`, which logs its own
// failure.
template <class T, class V, class Convert>
bool EnumKeyMap(std::string_view data, Shared<CSVMap<T, V>>& result, const Shared<CSVMap<T, V>>& defaultValue,
                Convert&& convert) {
  // Both the blank and the failed path hand back this shared default; the new map is published
  // only at the end.
  result = defaultValue;
  if (CSVUtility::IsBlank(data)) return true;
  std::string_view cell = CSVUtility::Trim(data);
  auto map = std::make_shared<CSVMap<T, V>>();
  bool ok = scan::Pairs(
      cell, false, false, [&](const std::string& key, const std::string& value, const std::string&) {
        auto member = CSVUtility::EnumForm<T>(key);
        if (!member) {
          scan::Error(EnumError<T>(key, cell));
          return false;
        }
        // Repeats are compared as members, not as text. If Red has the value 1, the keys "Red" and
        // "1" are the same key and the second is refused.
        if (map->count(*member)) {
          scan::Error("Error occurred when parsing csv line to dictionary: Duplicated Key: \"" + key +
                      "\" detected. Error value: " + std::string(cell));
          scan::Note(scan::kDictionaryNote);
          return false;
        }
        // An empty optional means that convert has already logged the reason, so nothing is added
        // here.
        std::optional<V> converted = convert(value, cell);
        if (!converted) return false;
        map->emplace(*member, std::move(*converted));
        return true;
      });
  if (ok) result = std::move(map);
  return ok;
}
}  // namespace detail

// The converter wraps the text as it is and cannot fail, so only the keys can make this dictionary
// fail on content; an empty value is stored as an empty string.
template <class T>
bool CSVUtility::CSVLineToEnumKeyDictionary(std::string_view data, Shared<CSVMap<T, std::string>>& result,
                                            const Shared<CSVMap<T, std::string>>& defaultValue) {
  return detail::EnumKeyMap<T, std::string>(
      data, result, defaultValue,
      [](const std::string& value, std::string_view) { return std::optional<std::string>(value); });
}

template <class T>
bool CSVUtility::CSVLineToEnumKeyIntDictionary(std::string_view data, Shared<CSVMap<T, int32_t>>& result,
                                               const Shared<CSVMap<T, int32_t>>& defaultValue) {
  return detail::EnumKeyMap<T, int32_t>(
      data, result, defaultValue, [](const std::string& value, std::string_view cell) {
        auto number = CSVUtility::IntegerForm(value);
        if (!number) {
          scan::Error("Error occurred when parsing csv line to dictionary: The value \"" + value +
                      "\" cannot be parsed to int. Error value: " + std::string(cell));
          scan::Note(scan::kDictionaryNote);
        }
        // Returned on both paths: when the parse failed the optional is empty, which tells
        // EnumKeyMap to stop.
        return number;
      });
}

// Splits the cell at ';' and converts each item in order, keeping repeats; CheckListItemUnique can
// look for those. One bad item rejects the whole list, and result keeps the default because the
// items are gathered in a local list.
template <class T>
bool CSVUtility::CSVLineToEnumList(std::string_view data, Shared<CSVList<T>>& result,
                                   const Shared<CSVList<T>>& defaultValue) {
  result = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  auto list = std::make_shared<CSVList<T>>();
  size_t start = 0;
  // start can equal the size after a closing ';' but cannot pass it, so substr stays in range.
  while (start <= cell.size()) {
    size_t end = cell.find(';', start);
    bool last = end == std::string_view::npos;
    std::string_view item = cell.substr(start, last ? std::string_view::npos : end - start);
    // Allows one closing separator: "A;B;" gives A and B, then an empty last piece that ends the
    // loop. An empty piece before another ';' is not skipped and goes to EnumForm like any other
    // item.
    if (last && item.empty()) break;
    auto member = EnumForm<T>(item);
    if (!member) {
      scan::Error(detail::EnumError<T>(item, cell));
      scan::Note(scan::kEnumDictionaryNote);
      return false;
    }
    list->push_back(*member);
    if (last) break;
    start = end + 1;
  }
  result = std::move(list);
  return true;
}

// Each value is itself a list, parsed by CSVLineToEnumList. One bad item or repeated key leaves
// result at the default.
template <class T>
bool CSVUtility::CSVLineToEnumListDictionary(
    std::string_view data, Shared<CSVMap<std::string, Shared<CSVList<T>>>>& result,
    const Shared<CSVMap<std::string, Shared<CSVList<T>>>>& defaultValue) {
  result = defaultValue;
  if (IsBlank(data)) return true;
  std::string_view cell = Trim(data);
  auto map = std::make_shared<CSVMap<std::string, Shared<CSVList<T>>>>();
  bool ok = scan::ListPairs(cell, [&](const std::string& key, const std::string& listText) {
    if (map->count(key)) {
      scan::Error("Error occurred when parsing csv line to dictionary: Duplicated Key: \"" + key +
                  "\" detected. Error value: " + std::string(cell));
      scan::Note(scan::kDictionaryNote);
      return false;
    }
    Shared<CSVList<T>> list;  // a blank list text stores no list
    if (!CSVLineToEnumList<T>(listText, list, nullptr)) {
      // The list parser has already logged the bad item with its own note; this adds the note for
      // the surrounding dictionary.
      scan::Note(scan::kDictionaryNote);
      return false;
    }
    // The key is stored even when its list is null, so code that finds a key must still test the
    // pointer before using it.
    map->emplace(key, list);
    return true;
  });
  if (ok) result = std::move(map);
  return ok;
}

// Returns true when no item repeats, and a null list counts as unique. The duplicate reported is
// the one whose second appearance comes first: for A, B, B, A it is B. On success firstDuplicate
// is T{}, which may also be a real member, so only the return value tells the cases apart. Each
// item is compared with all before it, so the cost grows with the square of the length.
template <class T>
bool CSVUtility::CheckListItemUnique(const CSVList<T>* source, T& firstDuplicate) {
  firstDuplicate = T{};
  if (!source) return true;
  for (size_t i = 0; i < source->size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if ((*source)[j] == (*source)[i]) {
        firstDuplicate = (*source)[i];
        return false;
      }
    }
  }
  return true;
}

}  // namespace Tabra

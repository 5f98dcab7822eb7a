// The state machines behind the key-value and dictionary cells, shared by the plain parsers and
// the ones over an enumeration. Internal to the CSV library.
#pragma once

#include "engine/core/log.h"

#include <string>
#include <string_view>

namespace Tabra::scan {

inline void Error(const std::string& text) { engine::Log::Error(text); }
inline void Note(const std::string& text) { engine::Log::Info(text); }

inline const std::string kKeyValueNote =
    "Something went wrong when parsing csv line to key-value. Empty value is temperarily set for the result.";
inline const std::string kDictionaryNote =
    "Something went wrong when parsing csv line to dictionary. Empty value is temperarily set for the "
    "result.";
inline const std::string kFloatNote =
    "Something went wrong when parsing csv line to float. Empty value is temperarily set for the result.";
inline const std::string kEnumNote =
    "Something went wrong when parsing csv line to enum. Default value is temperarily set for the result.";
inline const std::string kEnumDictionaryNote =
    "Something went wrong when parsing csv line to dictionary. Default value is temperarily set for the "
    "result.";
inline const std::string kListNote =
    "Something went wrong when parsing csv line to list. Empty value is temperarily set for the result.";

inline std::string Unexpected(const char* kind, char c, size_t at, std::string_view cell) {
  return std::string("Error occurred when parsing csv line to ") + kind + ": Unexpected token \"" + c +
         "\" at index " + std::to_string(at) + ". Error value: " + std::string(cell);
}

// One "key:value" pair, optionally closed by ";". `convert(key, value, upper)` puts the pair into
// the outputs and returns false after logging when it cannot. Returns false on any failure,
// after `onFail` has put the error values out.
template <class Convert, class Fail>
bool OnePair(std::string_view cell, bool rangeKind, Convert&& convert, Fail&& onFail) {
  enum class State { Key, Value, Upper, Closed } state = State::Key;
  std::string key, value, upper;
  for (size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    bool unexpected = false;
    switch (state) {
      case State::Key:
        if (c == ':') {
          state = State::Value;
        } else if (c == ';' || (rangeKind && c == '~')) {
          unexpected = true;
        } else {
          key += c;
        }
        break;
      case State::Value:
      case State::Upper:
        if (c == ':' || (state == State::Upper && c == '~')) {
          unexpected = true;
        } else if (c == ';') {
          if (!convert(key, value, upper)) {
            onFail();
            return false;
          }
          key.clear();
          value.clear();
          upper.clear();
          state = State::Closed;
        } else if (rangeKind && c == '~') {
          state = State::Upper;
        } else {
          (state == State::Upper ? upper : value) += c;
        }
        break;
      case State::Closed: unexpected = true; break;
    }
    if (unexpected) {
      Error(Unexpected("key-value", c, i, cell));
      Note(kKeyValueNote);
      onFail();
      return false;
    }
  }
  if (key.empty() && value.empty() && upper.empty()) return true;
  if (!convert(key, value, upper)) {
    onFail();
    return false;
  }
  return true;
}

// "key:value;key:value". `add(key, value, upper)` converts and adds one pair, checking for
// duplicates, and returns false after logging. With `emptyKeyIsError` an empty key before ";"
// is "Key cannot be empty"; the enumeration-key kinds leave it to their key conversion.
template <class Add>
bool Pairs(std::string_view cell, bool rangeKind, bool emptyKeyIsError, Add&& add) {
  enum class State { Key, Value, Upper } state = State::Key;
  std::string key, value, upper;
  auto finish = [&]() {
    if (emptyKeyIsError && key.empty()) {
      Error("Error occurred when parsing csv line to dictionary: Key cannot be empty. Error value: " +
            std::string(cell));
      Note(kDictionaryNote);
      return false;
    }
    if (!add(key, value, upper)) return false;
    key.clear();
    value.clear();
    upper.clear();
    return true;
  };
  for (size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    bool unexpected = false;
    if (state == State::Key) {
      if (c == ':') {
        state = State::Value;
      } else if (c == ';' || (rangeKind && c == '~')) {
        unexpected = true;
      } else {
        key += c;
      }
    } else {
      if (c == ':' || (state == State::Upper && c == '~')) {
        unexpected = true;
      } else if (c == ';') {
        if (!finish()) return false;
        state = State::Key;
      } else if (rangeKind && c == '~') {
        state = State::Upper;
      } else {
        (state == State::Upper ? upper : value) += c;
      }
    }
    if (unexpected) {
      Error(Unexpected("dictionary", c, i, cell));
      Note(kDictionaryNote);
      return false;
    }
  }
  if (key.empty()) return true;  // a last pair with an empty key is dropped
  return add(key, value, upper);
}

// "key:(item;item);key:(item)". `add(key, listText)` reads the list, checks for duplicates and
// adds the pair, returning false after logging.
template <class Add>
bool ListPairs(std::string_view cell, Add&& add) {
  enum class State { Key, Colon, List, Closed } state = State::Key;
  std::string key, list;
  auto finish = [&]() {
    if (key.empty()) {
      Error("Error occurred when parsing csv line to dictionary: Key cannot be empty. Error value: " +
            std::string(cell));
      Note(kDictionaryNote);
      return false;
    }
    if (!add(key, list)) return false;
    key.clear();
    list.clear();
    return true;
  };
  for (size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    bool unexpected = false;
    switch (state) {
      case State::Key:
        if (c == ':') {
          state = State::Colon;
        } else if (c == '(' || c == ')' || c == ';') {
          unexpected = true;
        } else {
          key += c;
        }
        break;
      case State::Colon:
        if (c == '(') {
          state = State::List;
        } else if (c == ';') {
          state = State::Key;  // the key read so far stays
        } else if (c == ':' || c == ')') {
          unexpected = true;
        }
        break;
      case State::List:
        if (c == ')') {
          if (!finish()) return false;
          state = State::Closed;
        } else if (c == ':' || c == '(') {
          unexpected = true;
        } else {
          list += c;
        }
        break;
      case State::Closed:
        if (c == ')') {
          if (!finish()) return false;
        } else if (c == ';') {
          state = State::Key;
        } else if (c == ':' || c == '(') {
          unexpected = true;
        }
        break;
    }
    if (unexpected) {
      Error(Unexpected("dictionary", c, i, cell));
      Note(kDictionaryNote);
      return false;
    }
  }
  if (key.empty()) return true;
  return finish();
}

}  // namespace Tabra::scan

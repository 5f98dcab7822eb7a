// A value held as cell text that can be made from any of the library's value kinds and read
// back as any of them through the cell parsers.
#pragma once

#include "data/csv/csv_utility.h"

#include <string>
#include <vector>

namespace Tabra {

// Keeps a single string as its whole state. The constructors turn a value into cell text once, and
// the To methods that give another kind parse that text afresh on each call through CSVUtility, so
// the kind read need not be the kind stored. They drop the parser's true or false, so a caller
// sees only the value the parser left.
class CSVMultiType {
 public:
  explicit CSVMultiType(std::string text) : data_(std::move(text)) {}
  // A string literal needs this overload: without it the pointer would convert to bool before
  // std::string. The text must not be null.
  explicit CSVMultiType(const char* text) : data_(text) {}
  explicit CSVMultiType(int32_t value) : data_(std::to_string(value)) {}
  explicit CSVMultiType(float value) : data_(CSVUtility::FloatText(value)) {}
  // BooleanForm lowers the case before comparing, so ToBool reads these words back.
  explicit CSVMultiType(bool value) : data_(value ? "True" : "False") {}
  explicit CSVMultiType(const CSVRange& value) : data_(value.Serialize()) {}
  // Lists as "(a,b)"; no list at all as "".
  explicit CSVMultiType(const std::vector<int32_t>* list)
      : data_(ListText(list, [](int32_t v) { return std::to_string(v); })) {}
  explicit CSVMultiType(const std::vector<float>* list) : data_(ListText(list, CSVUtility::FloatText)) {}
  explicit CSVMultiType(const std::vector<std::string>* list)
      : data_(ListText(list, [](const std::string& v) { return v; })) {}
  explicit CSVMultiType(const std::vector<bool>* list)
      : data_(ListText(list, [](bool v) { return std::string(v ? "True" : "False"); })) {}

  template <class T>
  static CSVMultiType CSVMultiTypeEnum(T value) {
    // MemberName gives a std::string, so this picks the text constructor.
    return CSVMultiType(MemberName(value));
  }
  template <class T>
  static CSVMultiType CSVMultiTypeEnumList(const std::vector<T>* list) {
    return CSVMultiType(ListText(list, [](T v) { return MemberName(v); }));
  }

  const std::string& Data() const { return data_; }
  const std::string& ToString() const { return data_; }

  // Blank text gives 0, but malformed text gives EmptyIntegerValue, because CSVLineToInt
  // overwrites the default on failure.
  int32_t ToInt() const {
    int32_t out = 0;
    CSVUtility::CSVLineToInt(data_, out, 0);
    return out;
  }
  // A percentage is scaled, so "50%" gives 0.5; blank and malformed text both give 0.
  float ToFloat() const {
    float out = 0;
    CSVUtility::CSVLineToFloat(data_, out, 0);
    return out;
  }
  bool ToBool() const {
    bool out = false;
    CSVUtility::CSVLineToBool(data_, out);
    return out;
  }
  // Blank text gives the open range, malformed text EmptyRangeValue.
  CSVRange ToRange() const {
    CSVRange out;
    CSVUtility::CSVLineToRange(data_, out);
    return out;
  }
  // The pointer starts null, but the parser first sets it to the shared empty list, so callers get
  // a list even on failure.
  Shared<IntList> ToIntList() const {
    Shared<IntList> out;
    CSVUtility::CSVLineToIntList(data_, out);
    return out;
  }
  Shared<StringList> ToStringList() const {
    Shared<StringList> out;
    CSVUtility::CSVLineToList(data_, out);
    return out;
  }
  Shared<FloatList> ToFloatList() const {
    Shared<FloatList> out;
    CSVUtility::CSVLineToFloatList(data_, out);
    return out;
  }
  template <class T>
  T ToEnum(T defaultValue) const {
    T out = defaultValue;
    CSVUtility::CSVLineToEnum<T>(data_, out, defaultValue);
    return out;
  }
  template <class T>
  Shared<CSVList<T>> ToEnumList(const Shared<CSVList<T>>& defaultValue) const {
    Shared<CSVList<T>> out;
    CSVUtility::CSVLineToEnumList<T>(data_, out, defaultValue);
    return out;
  }

 private:
  template <class T>
  static std::string MemberName(T value) {
    // When two names share a number, the first one listed is used.
    for (auto& [name, number] : CSVEnum<T>::members) {
      if (number == static_cast<int>(value)) return std::string(name);
    }
    // A value without a listed name is written as its number.
    return std::to_string(static_cast<int>(value));
  }
  template <class List, class Text>
  static std::string ListText(const List* list, Text&& text) {
    // A null list gives "", while a list with no items gives "()".
    if (!list) return "";
    std::string out = "(";
    for (size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + text((*list)[i]);
    return out + ")";
  }

  std::string data_;
};

}  // namespace Tabra

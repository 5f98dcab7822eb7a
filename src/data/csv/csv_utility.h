// The cell grammar: every cell kind's text form, its parser, and the typed empty values that
// stand for blank or malformed cells. A parser returns true with the cell's value, or logs the
// kind's error and note and returns false with the kind's error value; it never throws.
#pragma once

#include "data/csv/csv_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tabra {

// Turns the text of one table cell into a typed value through static functions, so there is no
// object to create and no state carried from one call to the next. Each CSVLineTo function reports
// success in its bool result and delivers the value through a reference parameter, which the
// caller must declare first. The forms near the end return an optional or a view instead and take
// no output parameter. The templates are only declared inside the class; csv_utility_enum.h is
// included after the namespace closes, where the class is already complete.
class CSVUtility {
 public:
  static inline const std::string EmptyStringValue;
  // This is -2147483648, a legal int32_t, so the number alone cannot separate a blank cell from
  // one that holds it.
  static constexpr int32_t EmptyIntegerValue = std::numeric_limits<int32_t>::min();
  // Uses lowest(), about -3.4e38, because min() for a float is the smallest positive normal
  // number, about 1.2e-38. Being finite, it equals itself in a comparison, which a NaN would not.
  static constexpr float EmptyFloatValue = std::numeric_limits<float>::lowest();
  // Has no initializer here, so it needs exactly one definition outside the class, unlike the
  // inline and constexpr constants above it.
  static const CSVRange EmptyRangeValue;

  // These accessors return a const reference to a handle: callers cannot reseat it through that
  // reference, but may copy it.
  static const Shared<StringMap>& EmptyDictionaryValue();
  static const Shared<IntMap>& EmptyIntDictionaryValue();
  static const Shared<IntKeyIntMap>& EmptyIntKeyIntDictionaryValue();
  static const Shared<BoolMap>& EmptyBoolDictionaryValue();
  static const Shared<FloatMap>& EmptyFloatDictionaryValue();
  static const Shared<RangeMap>& EmptyRangeDictionaryValue();
  static const Shared<ListMap>& EmptyListDictionaryValue();
  static const Shared<IntListMap>& EmptyIntListDictionaryValue();
  static const Shared<FloatListMap>& EmptyFloatListDictionaryValue();
  static const Shared<StringList>& EmptyListValue();
  static const Shared<IntList>& EmptyIntListValue();
  static const Shared<FloatList>& EmptyFloatListValue();

  // ---- single values ----
  static bool CSVLineToString(std::string_view data, std::string& outString);
  // The caller picks the fallback, so a column can use a number other than EmptyIntegerValue.
  static bool CSVLineToInt(std::string_view data, int32_t& outInt, int32_t defaultValue);
  static bool CSVLineToFloat(std::string_view data, float& outFloat, float defaultValue);
  // Takes no default, and both bool states are real data, so only the return value can tell a
  // parsed false from a failed cell.
  static bool CSVLineToBool(std::string_view data, bool& outBool);
  // T is deduced from outEnum and defaultValue together, so both must have the same enum type.
  template <class T>
  static bool CSVLineToEnum(std::string_view data, T& outEnum, T defaultValue);
  static bool CSVLineToRange(std::string_view data, CSVRange& outRange);

  // ---- one key and value ----
  static bool CSVLineToKeyValue(std::string_view data, std::string& outKey, std::string& outValue);
  static bool CSVLineToKeyIntValue(std::string_view data, std::string& outKey, int32_t& outValue,
                                   int32_t defaultValue);
  static bool CSVLineToKeyFloatValue(std::string_view data, std::string& outKey, float& outValue);
  static bool CSVLineToKeyBoolValue(std::string_view data, std::string& outKey, bool& outValue);
  static bool CSVLineToKeyRangeValue(std::string_view data, std::string& outKey, CSVRange& outRange,
                                     const CSVRange& defaultRange);
  template <class T>
  static bool CSVLineToKeyEnumValue(std::string_view data, std::string& outKey, T& outEnum, T defaultValue);
  // Carries two fallbacks, in the same order as the outputs: the key's first, then the integer's.
  template <class T>
  static bool CSVLineToEnumKeyIntValue(std::string_view data, T& outKey, int32_t& outValue, T defaultValue,
                                       int32_t defaultIntValue);

  // ---- collections ----
  static bool CSVLineToDictionary(std::string_view data, Shared<StringMap>& result);
  static bool CSVLineToIntDictionary(std::string_view data, Shared<IntMap>& result);
  static bool CSVLineToFloatDictionary(std::string_view data, Shared<FloatMap>& result);
  static bool CSVLineToBoolDictionary(std::string_view data, Shared<BoolMap>& result);
  static bool CSVLineToIntKeyIntDictionary(std::string_view data, Shared<IntKeyIntMap>& result);
  static bool CSVLineToRangeDictionary(std::string_view data, Shared<RangeMap>& result);
  // The empty accessors above cover no enum types, so the caller supplies the fallback map. A bare
  // nullptr cannot be used to deduce T.
  template <class T>
  static bool CSVLineToEnumDictionary(std::string_view data, Shared<CSVMap<std::string, T>>& result,
                                      const Shared<CSVMap<std::string, T>>& defaultValue);
  template <class T>
  static bool CSVLineToEnumKeyDictionary(std::string_view data, Shared<CSVMap<T, std::string>>& result,
                                         const Shared<CSVMap<T, std::string>>& defaultValue);
  template <class T>
  static bool CSVLineToEnumKeyIntDictionary(std::string_view data, Shared<CSVMap<T, int32_t>>& result,
                                            const Shared<CSVMap<T, int32_t>>& defaultValue);
  static bool CSVLineToListDictionary(std::string_view data, Shared<ListMap>& result);
  static bool CSVLineToIntListDictionary(std::string_view data, Shared<IntListMap>& result);
  static bool CSVLineToFloatListDictionary(std::string_view data, Shared<FloatListMap>& result);
  // Handles are nested two deep, one for the map and one for each list in it, and the fallback
  // must have that same shape.
  template <class T>
  static bool CSVLineToEnumListDictionary(
      std::string_view data, Shared<CSVMap<std::string, Shared<CSVList<T>>>>& result,
      const Shared<CSVMap<std::string, Shared<CSVList<T>>>>& defaultValue);
  static bool CSVLineToList(std::string_view data, Shared<StringList>& result);
  static bool CSVLineToIntList(std::string_view data, Shared<IntList>& result);
  static bool CSVLineToFloatList(std::string_view data, Shared<FloatList>& result);
  template <class T>
  static bool CSVLineToEnumList(std::string_view data, Shared<CSVList<T>>& result,
                                const Shared<CSVList<T>>& defaultValue);

  // Borrows the list through a raw pointer and takes no ownership, so the caller must keep it
  // alive during the call.
  template <class T>
  static bool CheckListItemUnique(const CSVList<T>* source, T& firstDuplicate);

  // ---- the forms shared by the kinds (public for the table code and tests) ----
  static std::string_view Trim(std::string_view text);
  // Relies on Trim, so changing which characters Trim removes also changes which cells count as
  // blank.
  static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
  // The optional keeps a parsed 0 apart from text that is not an integer.
  static std::optional<int32_t> IntegerForm(std::string_view text);
  static std::optional<float> FloatForm(std::string_view text);
  // Test has_value() before reading the result: an optional holding false still converts to true
  // in an if.
  static std::optional<bool> BooleanForm(std::string_view text);
  // T appears only in the return type and cannot be deduced, so callers must name it, as in
  // EnumForm<T>(text).
  template <class T>
  static std::optional<T> EnumForm(std::string_view text);
  // The invariant general form with at most 7 significant digits (2.5, 0.3333333, 1E+07).
  static std::string FloatText(float value);
};

}  // namespace Tabra

#include "data/csv/csv_utility_enum.h"

// The value types of the CSV table library: ranges, ordered maps, lists, the cell kinds and the
// description an enumeration gives of itself so that cells can name its members.
#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tabra {

// A closed interval of floats; an open end is the lowest or highest finite float.
class CSVRange {
 public:
  static constexpr float kOpenMin = std::numeric_limits<float>::lowest();
  static constexpr float kOpenMax = std::numeric_limits<float>::max();

  CSVRange() = default;
  // Orders its two ends.
  CSVRange(float a, float b) : min_(a < b ? a : b), max_(a < b ? b : a) {}

  float Min() const { return min_; }
  float Max() const { return max_; }
  bool InRange(float value) const { return min_ <= value && value <= max_; }
  float GetRangeSize() const { return max_ - min_; }
  // "~", "2~", "~5" or "2~5", in the invariant general number form.
  std::string Serialize() const;
  std::string ToString() const;
  bool operator==(const CSVRange&) const = default;

 private:
  float min_ = kOpenMin;
  float max_ = kOpenMax;
};

// Maps keep the order of the cell's pairs; iterating them follows it.
template <class K, class V>
using CSVMap = tsl::ordered_map<K, V>;
template <class T>
using CSVList = std::vector<T>;

// Collections are handed out as shared read-only objects: a blank or malformed cell gives the one
// shared empty collection of its kind, a well-formed cell a new one.
template <class T>
using Shared = std::shared_ptr<const T>;

using StringMap = CSVMap<std::string, std::string>;
using IntMap = CSVMap<std::string, int32_t>;
using IntKeyIntMap = CSVMap<int32_t, int32_t>;
using BoolMap = CSVMap<std::string, bool>;
using FloatMap = CSVMap<std::string, float>;
using RangeMap = CSVMap<std::string, CSVRange>;
using ListMap = CSVMap<std::string, Shared<CSVList<std::string>>>;
using IntListMap = CSVMap<std::string, Shared<CSVList<int32_t>>>;
using FloatListMap = CSVMap<std::string, Shared<CSVList<float>>>;
using StringList = CSVList<std::string>;
using IntList = CSVList<int32_t>;
using FloatList = CSVList<float>;

// An enumeration read from cells describes itself by specialising this template:
//   template <> struct CSVEnum<Rarity> {
//     static constexpr std::string_view name = "MemoryData.Rarity";
//     static constexpr std::pair<std::string_view, int> members[] = {{"N", 0}, {"R", 1}};
//   };
template <class T>
struct CSVEnum;

struct CSVFieldInfo {
  enum class CSVDataType : int32_t {
    Unset = 0,
    String = 1,
    Integer = 2,
    Enum = 3,
    Boolean = 4,
    Float = 5,
    Range = 6,
    KeyValue = 7,
    KeyIntegerValue = 8,
    KeyEnumValue = 9,
    EnumKeyIntValue = 10,
    KeyFloatValue = 11,
    KeyBooleanValue = 12,
    KeyRangeValue = 13,
    Dictionary = 14,
    IntegerDictionary = 15,
    IntKeyIntDictionary = 16,
    EnumDictionary = 17,
    BooleanDictionary = 18,
    FloatDictionary = 19,
    RangeDictionary = 20,
    EnumKeyDictionary = 21,
    EnumKeyIntDictionary = 22,
    ListDictionary = 23,
    MultiTypeDictionary = 24,
    IntegerListDictionary = 25,
    EnumListDictionary = 26,
    FloatListDictionary = 27,
    List = 28,
    IntegerList = 29,
    EnumList = 30,
    FloatList = 31,
  };

  // A field made without arguments has every value at zero, its index included.
  CSVFieldInfo() : index(0) {}
  CSVFieldInfo(std::string name, CSVDataType type) : fieldName(std::move(name)), dataType(type) {}

  const std::string& FieldName() const { return fieldName; }
  CSVDataType DataType() const { return dataType; }
  bool IsID() const { return isID; }
  int32_t Index() const { return index; }
  void SetAsID() { isID = true; }
  void SetIndex(int32_t value) { index = value; }

  std::string fieldName;
  CSVDataType dataType = CSVDataType::Unset;
  bool isID = false;
  int32_t index = -1;
};

// The member name of a cell kind, for messages.
std::string_view DataTypeName(CSVFieldInfo::CSVDataType type);

}  // namespace Tabra

// Reads one CSV table at a time: the header's field names and rows of untouched cells, the fields
// a loader defines with their cell kinds, and typed reads of one cell by field name and row.
//
//   factory.ReadCSV(text);
//   factory.DefineField("ID", CSVDataType::String);
//   for (int row = 0; row < factory.ColumnCount(); ++row) factory.GetString("ID", row, id);
//   factory.Reset();
//
// Note the names: RowCount() is the number of header fields and ColumnCount() the number of
// data rows; loaders rely on this.
#pragma once

#include "data/csv/csv_utility.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tabra {

// A row outside the table, or a defined field whose column the header lacks.
class CSVOutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class CSVFactory {
 public:
  using CSVDataType = CSVFieldInfo::CSVDataType;

  bool ReadCSV(std::string_view data);
  bool ReadCSVFromPath(const std::string& path);
  // Writes the loaded table (header and rows) to a file; false when it cannot.
  bool WriteCSV(const std::string& path) const;

  void DefineField(const std::string& fieldName, CSVDataType fieldType);
  void DefineIDField(const std::string& fieldName, CSVDataType fieldType);
  void Reset();

  bool CSVLoaded() const { return csvLoaded_; }
  const std::map<std::string, CSVFieldInfo>& FieldInfo() const { return fieldInfo_; }
  const std::vector<std::vector<std::string>>& CarriedData() const { return carriedData_; }
  const std::vector<std::string>& FieldNames() const { return fieldNames_; }
  int32_t RowCount() const { return rowCount_; }
  int32_t ColumnCount() const { return columnCount_; }
  const CSVFieldInfo* IdField() const { return idField_ ? &*idField_ : nullptr; }

  // Splits one line into cells, honouring double quotes.
  static std::vector<std::string> SplitCSVGrid(std::string_view line);

  // ---- typed reads: the outputs, then the caller's defaults ----
  bool GetString(const std::string& field, int row, std::string& out) const;
  bool GetInt(const std::string& field, int row, int32_t& out, int32_t defaultValue) const;
  bool GetFloat(const std::string& field, int row, float& out, float defaultValue) const;
  bool GetBoolean(const std::string& field, int row, bool& out) const;
  bool GetRange(const std::string& field, int row, CSVRange& out) const;
  template <class T>
  bool GetEnum(const std::string& field, int row, T& out, T defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::Enum);
    return cell && CSVUtility::CSVLineToEnum<T>(*cell, out, defaultValue);
  }

  bool GetKeyValue(const std::string& field, int row, std::string& key, std::string& value) const;
  bool GetKeyIntValue(const std::string& field, int row, std::string& key, int32_t& value,
                      int32_t defaultValue) const;
  bool GetKeyFloatValue(const std::string& field, int row, std::string& key, float& value) const;
  bool GetKeyBoolValue(const std::string& field, int row, std::string& key, bool& value) const;
  bool GetKeyRangeValue(const std::string& field, int row, std::string& key, CSVRange& value,
                        const CSVRange& defaultValue) const;
  template <class T>
  bool GetKeyEnumValue(const std::string& field, int row, std::string& key, T& value, T defaultValue) const {
    key.clear();
    value = defaultValue;
    auto cell = Cell(field, row, CSVDataType::KeyEnumValue);
    return cell && CSVUtility::CSVLineToKeyEnumValue<T>(*cell, key, value, defaultValue);
  }
  template <class T>
  bool GetEnumKeyIntValue(const std::string& field, int row, T& key, int32_t& value, T defaultValue,
                          int32_t defaultIntValue) const {
    key = defaultValue;
    value = defaultIntValue;
    auto cell = Cell(field, row, CSVDataType::EnumKeyIntValue);
    return cell && CSVUtility::CSVLineToEnumKeyIntValue<T>(*cell, key, value, defaultValue, defaultIntValue);
  }

  bool GetDictionary(const std::string& field, int row, Shared<StringMap>& out) const;
  bool GetIntDictionary(const std::string& field, int row, Shared<IntMap>& out) const;
  bool GetIntKeyIntDictionary(const std::string& field, int row, Shared<IntKeyIntMap>& out) const;
  bool GetBoolDictionary(const std::string& field, int row, Shared<BoolMap>& out) const;
  bool GetFloatDictionary(const std::string& field, int row, Shared<FloatMap>& out) const;
  bool GetRangeDictionary(const std::string& field, int row, Shared<RangeMap>& out) const;
  bool GetListDictionary(const std::string& field, int row, Shared<ListMap>& out) const;
  bool GetIntListDictionary(const std::string& field, int row, Shared<IntListMap>& out) const;
  bool GetFloatListDictionary(const std::string& field, int row, Shared<FloatListMap>& out) const;
  bool GetList(const std::string& field, int row, Shared<StringList>& out) const;
  bool GetIntList(const std::string& field, int row, Shared<IntList>& out) const;
  bool GetFloatList(const std::string& field, int row, Shared<FloatList>& out) const;

  template <class T>
  bool GetEnumDictionary(const std::string& field, int row, Shared<CSVMap<std::string, T>>& out,
                         const Shared<CSVMap<std::string, T>>& defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::EnumDictionary);
    return cell && CSVUtility::CSVLineToEnumDictionary<T>(*cell, out, defaultValue);
  }
  template <class T>
  bool GetEnumKeyDictionary(const std::string& field, int row, Shared<CSVMap<T, std::string>>& out,
                            const Shared<CSVMap<T, std::string>>& defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::EnumKeyDictionary);
    return cell && CSVUtility::CSVLineToEnumKeyDictionary<T>(*cell, out, defaultValue);
  }
  template <class T>
  bool GetEnumKeyIntDictionary(const std::string& field, int row, Shared<CSVMap<T, int32_t>>& out,
                               const Shared<CSVMap<T, int32_t>>& defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::EnumKeyIntDictionary);
    return cell && CSVUtility::CSVLineToEnumKeyIntDictionary<T>(*cell, out, defaultValue);
  }
  template <class T>
  bool GetEnumListDictionary(const std::string& field, int row,
                             Shared<CSVMap<std::string, Shared<CSVList<T>>>>& out,
                             const Shared<CSVMap<std::string, Shared<CSVList<T>>>>& defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::EnumListDictionary);
    return cell && CSVUtility::CSVLineToEnumListDictionary<T>(*cell, out, defaultValue);
  }
  template <class T>
  bool GetEnumList(const std::string& field, int row, Shared<CSVList<T>>& out,
                   const Shared<CSVList<T>>& defaultValue) const {
    out = defaultValue;
    auto cell = Cell(field, row, CSVDataType::EnumList);
    return cell && CSVUtility::CSVLineToEnumList<T>(*cell, out, defaultValue);
  }

 private:
  // The checks every read makes, in order; the cell text, or none after logging. Throws
  // CSVOutOfRange for a row outside the table or a field missing from the header.
  std::optional<std::string_view> Cell(const std::string& field, int row, CSVDataType kind) const;
  void Define(const std::string& fieldName, CSVDataType fieldType, bool asId);

  bool csvLoaded_ = false;
  std::map<std::string, CSVFieldInfo> fieldInfo_;
  std::vector<std::vector<std::string>> carriedData_;
  std::optional<CSVFieldInfo> idField_;
  int32_t rowCount_ = 0;
  int32_t columnCount_ = 0;
  std::vector<std::string> fieldNames_;
};

}  // namespace Tabra

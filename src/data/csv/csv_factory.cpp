/*
 * Holds a CSV text as a grid of strings and hands out cells by field name, row and declared type.
 * The order of calls matters: a read fills the grid, Define then ties a field name to its column
 * and type, and only after that can the typed getters find it. Each getter first sets its output
 * to an empty or default value, fetches the raw text through Cell and leaves the parsing to
 * CSVUtility. Despite their names, rowCount_ holds the number of fields and columnCount_ the
 * number of data rows.
 */
#include "data/csv/csv_factory.h"

#include "engine/core/log.h"
#include "platform/files/durable_file.h"

namespace Tabra {
namespace {

using engine::Log;

// Lines end at LF, CR or CR LF; a line end at the very end makes no extra empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The pieces are views into `text`, which must outlive them. "a\r\n\nb" gives "a", an empty line
  // and "b": the LF after the CR is skipped, while the second LF ends a line of its own.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string QuoteCell(const std::string& cell) {
  // Cells with a comma, a quote or a line break are quoted, and so are empty ones. Inner quotes
  // are doubled: a"b becomes "a""b".
  if (cell.find_first_of(",\"\r\n") == std::string::npos && !cell.empty()) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// Walks the line once, with `quoted` telling whether a comma separates cells or belongs to the
// text. The quotes themselves are dropped, and spaces are kept as they stand.
std::vector<std::string> CSVFactory::SplitCSVGrid(std::string_view line) {
  std::vector<std::string> cells;
  std::string current;
  bool quoted = false;
  char previous = '\0';
  bool hasPrevious = false;
  for (char c : line) {
    if (c == '"') {
      if (!quoted) {
        // A quote that reopens right after a closing one stands for a literal quote. In "a""b" the
        // second quote closes the cell, the third adds one quote character and reopens it, and the
        // result is a"b.
        if (hasPrevious && previous == '"') current += '"';
        quoted = true;
      } else {
        quoted = false;
      }
    } else if (c == ',' && !quoted) {
      cells.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is emptied before the next cell is
      // collected.
      current.clear();
    } else {
      current += c;
    }
    previous = c;
    hasPrevious = true;
  }
  // The last cell has no comma behind it and is added here. So "a," gives two cells, and an empty
  // line gives one empty cell.
  cells.push_back(std::move(current));
  return cells;
}

// The table counts as loaded only after every row has passed. A failure midway may leave some rows
// in carriedData_, but csvLoaded_ stays false and keeps Cell and WriteCSV away from them.
bool CSVFactory::ReadCSV(std::string_view data) {
  csvLoaded_ = false;
  carriedData_.clear();
  auto lines = SplitLines(data);
  if (lines.empty()) {
    Log::Error("Error occurred while reading csv: The first row (Field Name Row) is Empty");
    return false;
  }
  try {
    fieldNames_ = SplitCSVGrid(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
      auto cells = SplitCSVGrid(lines[i]);
      // One row of the wrong width refuses the whole table. A blank line counts as one cell, so it
      // also fails a table with two or more fields.
      if (cells.size() != fieldNames_.size()) {
        Log::Errorf(
            "Error occurred while reading csv: Values are {} in row \"{}\" while expecting {} entries "
            "instead of {} entries",
            cells.size() < fieldNames_.size() ? "missing" : "over", lines[i], fieldNames_.size(),
            cells.size());
        return false;
      }
      carriedData_.push_back(std::move(cells));
    }
  } catch (const std::exception& e) {
    Log::Errorf("Error occurred while reading csv: \n{}", e.what());
    return false;
  }
  csvLoaded_ = true;
  // A header of five fields followed by three lines gives rowCount_ 5 and columnCount_ 3. Cell
  // checks its row argument against columnCount_ for this reason.
  rowCount_ = static_cast<int32_t>(fieldNames_.size());
  columnCount_ = static_cast<int32_t>(carriedData_.size());
  return true;
}

bool CSVFactory::ReadCSVFromPath(const std::string& path) {
  // A file that cannot be read leaves the table loaded earlier in place, whereas a file that is
  // read but malformed unloads it.
  auto text = platform::ReadWholeFile(path);
  if (!text) {
    Log::Errorf("Error occurred while reading csv file from path. Message: cannot read {}", path);
    return false;
  }
  return ReadCSV(*text);
}

bool CSVFactory::WriteCSV(const std::string& path) const {
  if (!csvLoaded_) {
    Log::Errorf("No csv is loaded to write to {}", path);
    return false;
  }
  std::string text;
  // Cells are joined by commas and each line ends in LF. The header goes out first, and every
  // loaded column is written, whether it was defined or not.
  auto line = [&](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + QuoteCell(cells[i]);
    text += "\n";
  };
  line(fieldNames_);
  for (auto& row : carriedData_) line(row);
  auto result = platform::ReplaceFile(path, text);
  if (!result) Log::Errorf("Error occurred while writing csv: {}", result.error);
  return result.ok;
}

void CSVFactory::Define(const std::string& fieldName, CSVDataType fieldType, bool asId) {
  if (!csvLoaded_) {
    Log::Error("Please define fields after csv is loaded into csv factory.");
    return;
  }
  // The first column with the name wins if the header repeats it. An index of -1 means the name is
  // not in the header: an ID field is refused for that, while a plain field is still recorded and
  // makes Cell throw when it is read.
  int32_t index = -1;
  for (size_t i = 0; i < fieldNames_.size(); ++i) {
    if (fieldNames_[i] == fieldName) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  if (asId) {
    // One ID field per factory; a second is refused until Reset clears the first.
    if (idField_) {
      Log::Errorf("Field {} cannot be set as id: An ID field has already been defined in factory", fieldName);
      return;
    }
    if (index < 0) {
      Log::Errorf("Field {} cannot be set as id: {} field does not exist in the currently loaded csv",
                  fieldName, fieldName);
      return;
    }
  }
  CSVFieldInfo info(fieldName, fieldType);
  info.SetIndex(index);
  if (asId) {
    info.SetAsID();
    idField_ = info;
  }
  // Defining a name again replaces its earlier type and index.
  fieldInfo_[fieldName] = info;
}

void CSVFactory::DefineField(const std::string& fieldName, CSVDataType fieldType) {
  Define(fieldName, fieldType, false);
}

void CSVFactory::DefineIDField(const std::string& fieldName, CSVDataType fieldType) {
  Define(fieldName, fieldType, true);
}

// Also drops the definitions, which ReadCSV keeps: their indexes were looked up in the header
// loaded when they were defined.
void CSVFactory::Reset() {
  fieldInfo_.clear();
  carriedData_.clear();
  fieldNames_.clear();
  idField_.reset();
  rowCount_ = columnCount_ = 0;
  csvLoaded_ = false;
}

// Fails in two ways: no table, an undefined field or the wrong type is logged and gives nullopt,
// while a cell outside the table throws CSVOutOfRange. The returned view points into carriedData_
// and ends with the next ReadCSV or Reset.
std::optional<std::string_view> CSVFactory::Cell(const std::string& field, int row, CSVDataType kind) const {
  if (!csvLoaded_) {
    Log::Error("Please load csv data before getting data");
    return std::nullopt;
  }
  auto it = fieldInfo_.find(field);
  if (it == fieldInfo_.end()) {
    Log::Error("Field name does not exist in the loaded csv. You may forgot to define it.");
    return std::nullopt;
  }
  // The match is exact, with no conversion: GetFloat on a field defined as Integer is refused.
  if (it->second.DataType() != kind) {
    Log::Errorf("The type does not match the data type defined in {} expecting {} instead of {}", field,
                DataTypeName(it->second.DataType()), DataTypeName(kind));
    return std::nullopt;
  }
  // Row 0 is the first line after the header, so three data lines allow rows 0 to 2. The index
  // test catches fields defined under a name the header lacks.
  if (row < 0 || row >= columnCount_ || it->second.Index() < 0 ||
      static_cast<size_t>(row) >= carriedData_.size()) {
    throw CSVOutOfRange("The cell of field " + field + " in row " + std::to_string(row) +
                        " is outside the table");
  }
  return std::string_view(carriedData_[static_cast<size_t>(row)][static_cast<size_t>(it->second.Index())]);
}

bool CSVFactory::GetString(const std::string& field, int row, std::string& out) const {
  out.clear();
  auto cell = Cell(field, row, CSVDataType::String);
  return cell && CSVUtility::CSVLineToString(*cell, out);
}

bool CSVFactory::GetInt(const std::string& field, int row, int32_t& out, int32_t defaultValue) const {
  // Set before the lookup, so the caller finds the default when Cell gives nothing, and also when
  // it throws.
  out = defaultValue;
  auto cell = Cell(field, row, CSVDataType::Integer);
  return cell && CSVUtility::CSVLineToInt(*cell, out, defaultValue);
}

bool CSVFactory::GetFloat(const std::string& field, int row, float& out, float defaultValue) const {
  out = defaultValue;
  auto cell = Cell(field, row, CSVDataType::Float);
  return cell && CSVUtility::CSVLineToFloat(*cell, out, defaultValue);
}

bool CSVFactory::GetBoolean(const std::string& field, int row, bool& out) const {
  out = false;
  auto cell = Cell(field, row, CSVDataType::Boolean);
  return cell && CSVUtility::CSVLineToBool(*cell, out);
}

bool CSVFactory::GetRange(const std::string& field, int row, CSVRange& out) const {
  out = CSVUtility::EmptyRangeValue;
  auto cell = Cell(field, row, CSVDataType::Range);
  return cell && CSVUtility::CSVLineToRange(*cell, out);
}

bool CSVFactory::GetKeyValue(const std::string& field, int row, std::string& key, std::string& value) const {
  key.clear();
  value.clear();
  auto cell = Cell(field, row, CSVDataType::KeyValue);
  return cell && CSVUtility::CSVLineToKeyValue(*cell, key, value);
}

bool CSVFactory::GetKeyIntValue(const std::string& field, int row, std::string& key, int32_t& value,
                                int32_t defaultValue) const {
  key.clear();
  value = defaultValue;
  auto cell = Cell(field, row, CSVDataType::KeyIntegerValue);
  return cell && CSVUtility::CSVLineToKeyIntValue(*cell, key, value, defaultValue);
}

bool CSVFactory::GetKeyFloatValue(const std::string& field, int row, std::string& key, float& value) const {
  key.clear();
  value = CSVUtility::EmptyFloatValue;
  auto cell = Cell(field, row, CSVDataType::KeyFloatValue);
  return cell && CSVUtility::CSVLineToKeyFloatValue(*cell, key, value);
}

bool CSVFactory::GetKeyBoolValue(const std::string& field, int row, std::string& key, bool& value) const {
  key.clear();
  value = false;
  auto cell = Cell(field, row, CSVDataType::KeyBooleanValue);
  return cell && CSVUtility::CSVLineToKeyBoolValue(*cell, key, value);
}

bool CSVFactory::GetKeyRangeValue(const std::string& field, int row, std::string& key, CSVRange& value,
                                  const CSVRange& defaultValue) const {
  key.clear();
  // When no cell is found the value stays at EmptyRangeValue; defaultValue goes only to the
  // parser. GetKeyIntValue differs, as it puts its default in place beforehand.
  value = CSVUtility::EmptyRangeValue;
  auto cell = Cell(field, row, CSVDataType::KeyRangeValue);
  return cell && CSVUtility::CSVLineToKeyRangeValue(*cell, key, value, defaultValue);
}

// The collection reads share one shape: the shared empty value first, then the kind's parser.
#define AERIVALE_COLLECTION_READ(Read, Type, Kind, Empty, Parser)                     \
  bool CSVFactory::Read(const std::string& field, int row, Shared<Type>& out) const { \
    out = CSVUtility::Empty();                                                        \
    auto cell = Cell(field, row, CSVDataType::Kind);                                  \
    return cell && CSVUtility::Parser(*cell, out);                                    \
  }
// Each use names the getter, the element type, the kind the field must have been defined with, the
// empty value and the parser, and these must agree. GetIntList on a field defined as List, for
// example, logs the mismatch and returns false with the output at EmptyIntListValue().
AERIVALE_COLLECTION_READ(GetDictionary, StringMap, Dictionary, EmptyDictionaryValue, CSVLineToDictionary)
AERIVALE_COLLECTION_READ(GetIntDictionary, IntMap, IntegerDictionary, EmptyIntDictionaryValue,
                         CSVLineToIntDictionary)
AERIVALE_COLLECTION_READ(GetIntKeyIntDictionary, IntKeyIntMap, IntKeyIntDictionary,
                         EmptyIntKeyIntDictionaryValue, CSVLineToIntKeyIntDictionary)
AERIVALE_COLLECTION_READ(GetBoolDictionary, BoolMap, BooleanDictionary, EmptyBoolDictionaryValue,
                         CSVLineToBoolDictionary)
AERIVALE_COLLECTION_READ(GetFloatDictionary, FloatMap, FloatDictionary, EmptyFloatDictionaryValue,
                         CSVLineToFloatDictionary)
AERIVALE_COLLECTION_READ(GetRangeDictionary, RangeMap, RangeDictionary, EmptyRangeDictionaryValue,
                         CSVLineToRangeDictionary)
AERIVALE_COLLECTION_READ(GetListDictionary, ListMap, ListDictionary, EmptyListDictionaryValue,
                         CSVLineToListDictionary)
AERIVALE_COLLECTION_READ(GetIntListDictionary, IntListMap, IntegerListDictionary, EmptyIntListDictionaryValue,
                         CSVLineToIntListDictionary)
AERIVALE_COLLECTION_READ(GetFloatListDictionary, FloatListMap, FloatListDictionary,
                         EmptyFloatListDictionaryValue, CSVLineToFloatListDictionary)
AERIVALE_COLLECTION_READ(GetList, StringList, List, EmptyListValue, CSVLineToList)
AERIVALE_COLLECTION_READ(GetIntList, IntList, IntegerList, EmptyIntListValue, CSVLineToIntList)
AERIVALE_COLLECTION_READ(GetFloatList, FloatList, FloatList, EmptyFloatListValue, CSVLineToFloatList)
#undef AERIVALE_COLLECTION_READ

}  // namespace Tabra

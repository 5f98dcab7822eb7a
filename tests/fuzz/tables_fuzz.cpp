// Fuzzes the table reader and every cell kind: a table text is read, each of its fields is
// defined as each kind in turn and every cell read; each line is also handed to every parser.
// Nothing may crash, hang or read out of bounds; malformed input is logged and refused.
#include "data/csv/csv_factory.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The gap before 7 keeps a member's value apart from its position: C is the third name but has the
// value 7.
enum class Kind { A = 0, B = 1, C = 7 };

}  // namespace

// Supplies the enum parsers with the names and values of Kind. It has to stand before the first
// use of those templates with Kind, because a specialization may not follow an implicit
// instantiation.
template <>
struct Tabra::CSVEnum<Kind> {
  static constexpr std::string_view name = "Fuzz.Kind";
  static constexpr std::pair<std::string_view, int> members[] = {{"A", 0}, {"B", 1}, {"C", 7}};
};

namespace {

using Tabra::CSVFactory;
using Tabra::CSVUtility;
using Type = Tabra::CSVFieldInfo::CSVDataType;

// Parsed values are dropped and no result is compared, so a parser shows a fault here by crashing,
// hanging or tripping a sanitizer. A whole line passed in is a view into the input with no
// terminator after it, so parsers have to go by its length.
void EveryParser(std::string_view cell) {
  std::string s, k;
  int32_t i = 0;
  float f = 0;
  bool b = false;
  Kind e = Kind::A;
  Tabra::CSVRange r;
  CSVUtility::CSVLineToString(cell, s);
  CSVUtility::CSVLineToInt(cell, i, 0);
  CSVUtility::CSVLineToFloat(cell, f, 0);
  CSVUtility::CSVLineToBool(cell, b);
  CSVUtility::CSVLineToEnum(cell, e, Kind::A);
  CSVUtility::CSVLineToRange(cell, r);
  CSVUtility::CSVLineToKeyValue(cell, k, s);
  CSVUtility::CSVLineToKeyIntValue(cell, k, i, 0);
  CSVUtility::CSVLineToKeyFloatValue(cell, k, f);
  CSVUtility::CSVLineToKeyBoolValue(cell, k, b);
  // The same range goes in twice, so this parser also has to cope with two arguments that name one
  // object.
  CSVUtility::CSVLineToKeyRangeValue(cell, k, r, r);
  CSVUtility::CSVLineToKeyEnumValue(cell, k, e, Kind::A);
  CSVUtility::CSVLineToEnumKeyIntValue(cell, e, i, Kind::A, 0);
  // Each container parser gets a handle of its own, so none starts from what another one left
  // behind.
  Tabra::Shared<Tabra::StringMap> m1;
  Tabra::Shared<Tabra::IntMap> m2;
  Tabra::Shared<Tabra::IntKeyIntMap> m3;
  Tabra::Shared<Tabra::BoolMap> m4;
  Tabra::Shared<Tabra::FloatMap> m5;
  Tabra::Shared<Tabra::RangeMap> m6;
  Tabra::Shared<Tabra::ListMap> m7;
  Tabra::Shared<Tabra::IntListMap> m8;
  Tabra::Shared<Tabra::FloatListMap> m9;
  Tabra::Shared<Tabra::StringList> l1;
  Tabra::Shared<Tabra::IntList> l2;
  Tabra::Shared<Tabra::FloatList> l3;
  Tabra::Shared<Tabra::CSVMap<std::string, Kind>> e1;
  Tabra::Shared<Tabra::CSVMap<Kind, std::string>> e2;
  Tabra::Shared<Tabra::CSVMap<Kind, int32_t>> e3;
  Tabra::Shared<Tabra::CSVMap<std::string, Tabra::Shared<Tabra::CSVList<Kind>>>> e4;
  Tabra::Shared<Tabra::CSVList<Kind>> e5;
  CSVUtility::CSVLineToDictionary(cell, m1);
  CSVUtility::CSVLineToIntDictionary(cell, m2);
  CSVUtility::CSVLineToIntKeyIntDictionary(cell, m3);
  CSVUtility::CSVLineToBoolDictionary(cell, m4);
  CSVUtility::CSVLineToFloatDictionary(cell, m5);
  CSVUtility::CSVLineToRangeDictionary(cell, m6);
  CSVUtility::CSVLineToListDictionary(cell, m7);
  CSVUtility::CSVLineToIntListDictionary(cell, m8);
  CSVUtility::CSVLineToFloatListDictionary(cell, m9);
  CSVUtility::CSVLineToList(cell, l1);
  CSVUtility::CSVLineToIntList(cell, l2);
  CSVUtility::CSVLineToFloatList(cell, l3);
  CSVUtility::CSVLineToEnumDictionary<Kind>(cell, e1, nullptr);
  CSVUtility::CSVLineToEnumKeyDictionary<Kind>(cell, e2, nullptr);
  CSVUtility::CSVLineToEnumKeyIntDictionary<Kind>(cell, e3, nullptr);
  CSVUtility::CSVLineToEnumListDictionary<Kind>(cell, e4, nullptr);
  CSVUtility::CSVLineToEnumList<Kind>(cell, e5, nullptr);
}

// Reads every cell of every field as one kind.
void ReadAs(CSVFactory& factory, Type kind) {
  // The loop walks a copy of the names, so it does not depend on what DefineField does to the
  // factory's own list.
  for (const auto& name : std::vector<std::string>(factory.FieldNames())) factory.DefineField(name, kind);
  for (const auto& [name, info] : factory.FieldInfo()) {
    // ColumnCount serves as the number of rows here. The cap bounds the work per input: a count of
    // 1000 reads rows 0 to 15, a count of 0 reads none.
    for (int row = 0; row < std::min(factory.ColumnCount(), 16); ++row) {
      std::string s, k;
      int32_t i = 0;
      float f = 0;
      bool b = false;
      Tabra::CSVRange r;
      Tabra::Shared<Tabra::IntMap> m;
      Tabra::Shared<Tabra::StringList> l;
      Kind e = Kind::A;
      // The first getter to throw skips the remaining getters for this row, and the loop goes on
      // with the next one. An exception of another type is not caught and ends the run.
      try {
        factory.GetString(name, row, s);
        factory.GetInt(name, row, i, 0);
        factory.GetFloat(name, row, f, 0);
        factory.GetBoolean(name, row, b);
        factory.GetRange(name, row, r);
        factory.GetKeyValue(name, row, k, s);
        factory.GetIntDictionary(name, row, m);
        factory.GetList(name, row, l);
        factory.GetEnum(name, row, e, Kind::A);
      } catch (const Tabra::CSVOutOfRange&) {
        // A field whose column a repeated or odd header hides is refused by raising.
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initializer runs once per process, before the first input is read, so the messages
  // about malformed input do not flood the fuzzer's output.
  static bool quiet = [] {
    engine::Log::SetEchoToStandardError(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CSVFactory factory;
  // A refused table skips the typed reads, yet its lines still reach the parsers below. The one
  // factory is redefined for each kind in turn.
  if (factory.ReadCSV(text)) {
    for (Type kind : {Type::String, Type::Integer, Type::Float, Type::Range, Type::KeyValue,
                      Type::IntegerDictionary, Type::List, Type::Enum}) {
      ReadAs(factory, kind);
    }
  }
  size_t start = 0;
  // The bound includes the end of the text, so a last empty line is parsed too: "ab\n" gives "ab"
  // and then, with start at 3, an empty line. Empty input gives one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (const auto& cell : CSVFactory::SplitCSVGrid(line)) EveryParser(cell);
    // The uncut line goes in as well, so the parsers also meet the separators that splitting takes
    // out.
    EveryParser(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}

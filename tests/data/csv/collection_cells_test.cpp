// Dictionaries, list dictionaries and lists: order, duplicates, tokens and the shared empties.
#include "data/csv/csv_utility.h"

#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Tabra::CSVRange;
using Tabra::CSVUtility;
using Tabra::Shared;
using testing::ElementsAre;
using testing::Pair;

// Parses cells that hold several entries into shared dictionaries, list dictionaries and lists,
// and checks both the contents and what is logged. Pairs copies a map in its own iteration order
// so that the order of entries can be compared, and Errors turns a run's log into one string. When
// a collection fails to parse, the result is the shared empty object for its type, which the tests
// compare with the matching Empty accessor.
template <class Map>
auto Pairs(const Map& map) {
  return std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>>(map.begin(), map.end());
}

// Marks each line "E:" for an error and "N:" for any other level, so one string comparison covers
// level, text and order.
std::string Errors(const std::function<void()>& f) {
  engine::LogCapture log;
  f();
  std::string all;
  for (auto& line : log.Lines())
    all += (line.level == engine::LogLevel::Error ? "E:" : "N:") + line.text + "\n";
  return all;
}

TEST(CollectionCells, DictionariesKeepCellOrder) {
  Shared<Tabra::IntMap> map;
  ASSERT_TRUE(CSVUtility::CSVLineToIntDictionary("b:2;a:1", map));
  // "b" comes before "a" as in the cell; a map sorted by key would fail here.
  EXPECT_THAT(Pairs(*map), ElementsAre(Pair("b", 2), Pair("a", 1)));
  Shared<Tabra::IntKeyIntMap> byMinutes;
  ASSERT_TRUE(CSVUtility::CSVLineToIntKeyIntDictionary("10:5;20:8", byMinutes));
  EXPECT_THAT(Pairs(*byMinutes), ElementsAre(Pair(10, 5), Pair(20, 8)));
  Shared<Tabra::RangeMap> ranges;
  ASSERT_TRUE(CSVUtility::CSVLineToRangeDictionary("slow:1~5;fast:~1", ranges));
  EXPECT_EQ(ranges->at("slow"), CSVRange(1, 5));
  EXPECT_EQ(ranges->at("fast"), CSVRange(CSVRange::kOpenMin, 1));
}

TEST(CollectionCells, MalformedDictionariesGiveTheSharedEmptyWithTheirMessage) {
  struct Case {
    const char* cell;
    const char* error;
  };
  const std::string note =
      "Something went wrong when parsing csv line to dictionary. Empty value is temperarily set for the "
      "result.";
  // A key without a value fails in two ways: before another entry the ";" is unexpected, as at
  // index 1 of "a;b:1", and at the end the empty text is no integer. One bad entry discards the
  // good ones too, such as "a:1" in "a:1;b".
  for (auto [cell, error] : std::vector<Case>{
           {"a:1;a:2",
            "Error occurred when parsing csv line to dictionary: Duplicated Key: \"a\" detected. Error "
            "value: a:1;a:2"},
           {":1;b:2",
            "Error occurred when parsing csv line to dictionary: Key cannot be empty. Error value: :1;b:2"},
           {"a;b:1",
            "Error occurred when parsing csv line to dictionary: Unexpected token \";\" at index 1. Error "
            "value: a;b:1"},
           {"a:1:2",
            "Error occurred when parsing csv line to dictionary: Unexpected token \":\" at index 3. Error "
            "value: a:1:2"},
           {"a:1;b",
            "Error occurred when parsing csv line to dictionary: The value \"\" cannot be parsed to int. "
            "Error value: a:1;b"}}) {
    Shared<Tabra::IntMap> map;
    std::string logged = Errors([&] { EXPECT_FALSE(CSVUtility::CSVLineToIntDictionary(cell, map)) << cell; });
    // The whole log is compared, so exactly one error and then one note are allowed.
    EXPECT_EQ(logged, "E:" + std::string(error) + "\nN:" + note + "\n") << cell;
    EXPECT_EQ(map, CSVUtility::EmptyIntDictionaryValue()) << cell;
  }
  Shared<Tabra::StringMap> strings;
  // The same "a:1;b" that fails for integers is fine here, since an empty string is a valid value.
  ASSERT_TRUE(CSVUtility::CSVLineToDictionary("a:1;b", strings));
  EXPECT_THAT(Pairs(*strings), ElementsAre(Pair("a", "1"), Pair("b", "")));
  ASSERT_TRUE(CSVUtility::CSVLineToDictionary("a:1;:2", strings));  // a last empty key is dropped
  EXPECT_EQ(strings->size(), 1u);
  Shared<Tabra::IntKeyIntMap> byMinutes;
  EXPECT_NE(Errors([&] { CSVUtility::CSVLineToIntKeyIntDictionary("x:5", byMinutes); }).find("The key \"x\""),
            std::string::npos);
  Shared<Tabra::RangeMap> ranges;
  // The index is counted from the start of the cell, not of the range: in "a:~1~2" the second "~"
  // is at 4.
  EXPECT_NE(Errors([&] { CSVUtility::CSVLineToRangeDictionary("a:~1~2", ranges); }).find("\"~\" at index 4"),
            std::string::npos);
}

TEST(CollectionCells, ListDictionaries) {
  Shared<Tabra::ListMap> map;
  // A ";" inside parentheses separates list items; after the closing one it separates entries.
  ASSERT_TRUE(CSVUtility::CSVLineToListDictionary("k:(a;b);j:(c)", map));
  EXPECT_THAT(*map->at("k"), ElementsAre("a", "b"));
  EXPECT_THAT(*map->at("j"), ElementsAre("c"));
  ASSERT_TRUE(CSVUtility::CSVLineToListDictionary("k:()", map));
  EXPECT_EQ(map->at("k"), CSVUtility::EmptyListValue());
  // The closing parenthesis may be missing at the end of the cell, and text before the opening one
  // is ignored, as the next case shows.
  ASSERT_TRUE(CSVUtility::CSVLineToListDictionary("k:(a;b", map));
  EXPECT_THAT(*map->at("k"), ElementsAre("a", "b"));
  ASSERT_TRUE(CSVUtility::CSVLineToListDictionary("k:xx(a)", map));
  EXPECT_THAT(*map->at("k"), ElementsAre("a"));
  Shared<Tabra::IntListMap> ints;
  // The item's own error comes from the integer list parser, then the dictionary adds its note.
  // One bad item empties the whole dictionary, not just the list under "k".
  std::string logged = Errors([&] { EXPECT_FALSE(CSVUtility::CSVLineToIntListDictionary("k:(1;x)", ints)); });
  EXPECT_NE(logged.find("E:Error occurred when parsing csv line to integer list: The value \"x\""),
            std::string::npos);
  EXPECT_NE(logged.rfind("N:Something went wrong when parsing csv line to dictionary."), std::string::npos);
  EXPECT_EQ(ints, CSVUtility::EmptyIntListDictionaryValue());
}

TEST(CollectionCells, Lists) {
  Shared<Tabra::StringList> strings;
  // A closing ";" ends the last item and adds no other, but an empty item between two separators
  // is kept. So ";" alone is one empty string.
  ASSERT_TRUE(CSVUtility::CSVLineToList("a;;b;", strings));
  EXPECT_THAT(*strings, ElementsAre("a", "", "b"));
  ASSERT_TRUE(CSVUtility::CSVLineToList(";", strings));
  EXPECT_THAT(*strings, ElementsAre(""));
  // String items keep their blanks, while the integer list below accepts "1; 2".
  ASSERT_TRUE(CSVUtility::CSVLineToList("a; b", strings));
  EXPECT_THAT(*strings, ElementsAre("a", " b"));
  Shared<Tabra::IntList> ints;
  ASSERT_TRUE(CSVUtility::CSVLineToIntList("1; 2", ints));
  EXPECT_THAT(*ints, ElementsAre(1, 2));
  // An empty item is no integer and fails the list, unlike a blank cell, which gives the shared
  // empty list.
  EXPECT_FALSE(CSVUtility::CSVLineToIntList("1;;2", ints));
  EXPECT_EQ(ints, CSVUtility::EmptyIntListValue());
  Shared<Tabra::IntList> first, second;
  CSVUtility::CSVLineToIntList(" ", first);
  CSVUtility::CSVLineToIntList("", second);
  EXPECT_EQ(first, second);  // one shared empty object
}

}  // namespace

// The table reader: lines, quotes, the header, defined fields and the checks of typed reads.
#include "data/csv/csv_factory.h"

#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Tabra::CSVFactory;
using testing::ElementsAre;
using Type = Tabra::CSVFieldInfo::CSVDataType;

// Loads CSV text into a CSVFactory and checks how lines and quoted cells are split, which reads
// are refused and what is logged. The order is to read the table, define the fields by header
// name, and then get cells by field and zero-based data row. A call out of that order logs an
// error, while a row or header name that can't be found throws CSVOutOfRange. The last test writes
// a table to disk and reads it back.
TEST(CSVFactoryTest, SplitsCellsWithQuotes) {
  EXPECT_THAT(CSVFactory::SplitCSVGrid("a,\"b,c\",d"), ElementsAre("a", "b,c", "d"));
  // Inside quotes a doubled quote stands for one quote character.
  EXPECT_THAT(CSVFactory::SplitCSVGrid("\"say \"\"hi\"\"\",x"), ElementsAre("say \"hi\"", "x"));
  // Quotes may open in the middle of a cell; the comma between them is then plain text, so the
  // line is a single cell.
  EXPECT_THAT(CSVFactory::SplitCSVGrid("x\"y,z\"w"), ElementsAre("xy,zw"));
  EXPECT_THAT(CSVFactory::SplitCSVGrid("\"\", a ,"), ElementsAre("", " a ", ""));
  // An empty line still has one cell, which decides how blank lines count against the header.
  EXPECT_THAT(CSVFactory::SplitCSVGrid(""), ElementsAre(""));
}

TEST(CSVFactoryTest, CountsAreHeaderFieldsAndDataRows) {
  CSVFactory factory;
  // Mixes "\r\n", "\n" and "\r" on purpose: each ends a line, and the final one adds no row.
  ASSERT_TRUE(factory.ReadCSV("ID,Name,Price\r\n1,a,3\n2,b,4\r3,c,5\n4,d,6\n5,e,7\n"));
  // RowCount is the three header fields and ColumnCount the five data rows, so loops over the data
  // must run to ColumnCount.
  EXPECT_EQ(factory.RowCount(), 3);
  EXPECT_EQ(factory.ColumnCount(), 5);
  factory.DefineField("Price", Type::Integer);
  int32_t price = 0;
  EXPECT_TRUE(factory.GetInt("Price", 4, price, 0));
  EXPECT_EQ(price, 7);
}

TEST(CSVFactoryTest, ALineWithAnotherCellCountFailsTheRead) {
  engine::LogCapture log;
  CSVFactory factory;
  // The first closing newline ends the row "1,2"; the second leaves an empty line, one cell where
  // two are needed.
  EXPECT_FALSE(factory.ReadCSV("A,B\n1,2\n\n"));
  EXPECT_TRUE(
      log.Contains("Error occurred while reading csv: Values are missing in row \"\" while expecting 2 "
                   "entries instead of 1 entries",
                   engine::LogLevel::Error));
  EXPECT_FALSE(factory.ReadCSV("A,B\n1,2,3"));
  EXPECT_TRUE(log.Contains("Values are over in row \"1,2,3\" while expecting 2 entries instead of 3 entries",
                           engine::LogLevel::Error));
  // The failed read left no table loaded, so defining and getting are both refused with a log line
  // and no exception.
  factory.DefineField("A", Type::String);
  EXPECT_TRUE(
      log.Contains("Please define fields after csv is loaded into csv factory.", engine::LogLevel::Error));
  std::string out;
  EXPECT_FALSE(factory.GetString("A", 0, out));
  EXPECT_TRUE(log.Contains("Please load csv data before getting data", engine::LogLevel::Error));
  EXPECT_FALSE(factory.ReadCSV(""));
  EXPECT_TRUE(log.Contains("The first row (Field Name Row) is Empty", engine::LogLevel::Error));

  ASSERT_TRUE(factory.ReadCSV("A\n1\n\n"));  // one column: an empty line is an empty cell
  EXPECT_EQ(factory.ColumnCount(), 2);
}

TEST(CSVFactoryTest, TypedReadsCheckTheirFieldAndKind) {
  CSVFactory factory;
  // Header names are not trimmed, so " ID" is a different field from "ID". The last column repeats
  // "ID" to show that the first one wins.
  ASSERT_TRUE(factory.ReadCSV("ID, ID,Rate,ID\nPlanet_01,x,50%,dup\n"));
  factory.DefineField("ID", Type::String);
  factory.DefineField("Rate", Type::Float);
  engine::LogCapture log;
  int32_t number = 5;
  // The kind given at definition is binding: a String field can't be read as an integer, whatever
  // its text.
  EXPECT_FALSE(factory.GetInt("ID", 0, number, 5));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(
      log.Contains("The type does not match the data type defined in ID expecting String instead of Integer",
                   engine::LogLevel::Error));
  std::string id;
  EXPECT_TRUE(factory.GetString("ID", 0, id));
  EXPECT_EQ(id, "Planet_01");  // the first of two fields of one name
  float rate = 0;
  EXPECT_TRUE(factory.GetFloat("Rate", 0, rate, 0));
  EXPECT_FLOAT_EQ(rate, 0.5f);
  EXPECT_FALSE(factory.GetString("Missing", 0, id));
  EXPECT_TRUE(log.Contains("Field name does not exist in the loaded csv. You may forgot to define it.",
                           engine::LogLevel::Error));
  EXPECT_THROW(factory.GetString("ID", 1, id), Tabra::CSVOutOfRange);
  // Defining a name that the header lacks is accepted, and the read then throws. A name never
  // defined only logs and returns false, as "Missing" did.
  factory.DefineField("Name", Type::String);  // the header has " ID", not "Name"
  EXPECT_THROW(factory.GetString("Name", 0, id), Tabra::CSVOutOfRange);
}

TEST(CSVFactoryTest, OneIdFieldUntilReset) {
  engine::LogCapture log;
  CSVFactory factory;
  ASSERT_TRUE(factory.ReadCSV("ID,Name\n1,a"));
  factory.DefineIDField("ID", Type::String);
  factory.DefineIDField("Name", Type::String);
  EXPECT_TRUE(log.Contains("Field Name cannot be set as id: An ID field has already been defined in factory",
                           engine::LogLevel::Error));
  // Reset frees the ID field, and the table is read again before a new one is defined.
  factory.Reset();
  ASSERT_TRUE(factory.ReadCSV("ID,Name\n1,a"));
  factory.DefineIDField("Nope", Type::String);
  EXPECT_TRUE(
      log.Contains("Field Nope cannot be set as id: Nope field does not exist in the currently loaded csv",
                   engine::LogLevel::Error));
  // The refused "Nope" did not take the ID place, so "Name" can still have it.
  factory.DefineIDField("Name", Type::String);
  ASSERT_NE(factory.IdField(), nullptr);
  EXPECT_EQ(factory.IdField()->FieldName(), "Name");
}

TEST(CSVFactoryTest, WriteCSVWritesWhatReadsBackAndFailsLoudly) {
  CSVFactory factory;
  // The cells hold a comma and quote characters, so the writer must quote and double them for the
  // text to read back unchanged.
  ASSERT_TRUE(factory.ReadCSV("ID,Text\nA,\"one, two\"\nB,\"say \"\"hi\"\"\"\n"));
  auto path = (std::filesystem::temp_directory_path() / "aerivale-write-csv.csv").string();
  ASSERT_TRUE(factory.WriteCSV(path));
  CSVFactory again;
  ASSERT_TRUE(again.ReadCSVFromPath(path));
  EXPECT_EQ(again.CarriedData(), factory.CarriedData());
  std::filesystem::remove(path);
  // The capture starts after the successful write, so the single error counted belongs to the
  // failed one.
  engine::LogCapture log;
  EXPECT_FALSE(factory.WriteCSV("/nonexistent-folder/x.csv"));
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
}

}  // namespace

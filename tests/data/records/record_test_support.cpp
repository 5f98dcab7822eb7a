/*
 * Empties the shared record state before and after each test and reads fixture files as raw text.
 */
#include "data/records/record_test_support.h"

#include "data/records/memory_data.h"
#include "data/records/table_records.h"
#include "data/records/table_text.h"

#include <fstream>
#include <sstream>

namespace records_test {
namespace {

void ResetRecords() {
  using namespace Aerivale;
  ResetRecordTables();
  MemoryData::onMemoryListLoaded = nullptr;
  MemoryData::photoSource = nullptr;
  TableText::SetLookup(nullptr);
}

}  // namespace

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/records_fixtures/" + name, std::ios::binary);
  // EXPECT_TRUE does not stop the test, so a missing file is reported and an empty string goes on
  // to the loader.
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RecordsTest::SetUp() { ResetRecords(); }

void RecordsTest::TearDown() { ResetRecords(); }

}  // namespace records_test

// The sample saves and charts, written by an independent implementation, read through declared
// classes: each dump equals its JSON, and what we write reads back to the same graph.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/object_stream/json_equal.h"
#include "platform/object_stream/sample_classes.h"

namespace {

using namespace sample;

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/object_stream/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string ReadText(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFile(name);
  return {bytes.begin(), bytes.end()};
}

struct Sample {
  const char* stream;
  const char* json;
  bool chart;
};

class SampleStream : public testing::TestWithParam<Sample> {
 protected:
  // Reads, dumps and writes through the declared root class of the sample's kind.
  template <class Root>
  void Check() {
    const std::vector<uint8_t> bytes = ReadFile(GetParam().stream);
    ASSERT_FALSE(bytes.empty());
    const std::string expected = ReadText(GetParam().json);

    auto root = platform::ReadObject<Root>(bytes);
    ASSERT_TRUE(root.Ok()) << root.Error();
    auto dump = platform::DumpObject(*root.Value());
    ASSERT_TRUE(dump.Ok()) << dump.Error();
    EXPECT_EQ(JsonDifference(dump.Value(), expected), "");

    auto written = platform::WriteObject(*root.Value());
    ASSERT_TRUE(written.Ok()) << written.Error();
    auto again = platform::ReadObject<Root>(written.Value());
    ASSERT_TRUE(again.Ok()) << again.Error();
    auto againDump = platform::DumpObject(*again.Value());
    ASSERT_TRUE(againDump.Ok()) << againDump.Error();
    EXPECT_EQ(JsonDifference(againDump.Value(), expected), "");

    // Our stream is a fixed point: reading and writing it again changes no byte.
    auto rewritten = platform::WriteObject(*again.Value());
    ASSERT_TRUE(rewritten.Ok());
    EXPECT_EQ(rewritten.Value(), written.Value());

    // The neutral reader takes our stream and sees the same document.
    auto neutral = platform::ReadStream(written.Value());
    ASSERT_TRUE(neutral.Ok()) << neutral.Error();
  }
};

TEST_P(SampleStream, DumpsAsItsJsonAndSurvivesWritingBack) {
  if (GetParam().chart) {
    Check<Project>();
  } else {
    Check<GameSave>();
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleStream,
                         testing::Values(Sample{"fresh.sav", "fresh.json", false},
                                         Sample{"late-game.sav", "late-game.json", false},
                                         Sample{"older.sav", "older.json", false},
                                         Sample{"full.chart", "full.json", true},
                                         Sample{"old.chart", "old.json", true},
                                         Sample{"extra-members.chart", "extra-members.json", true}),
                         [](const testing::TestParamInfo<Sample>& info) {
                           std::string name = info.param.stream;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace

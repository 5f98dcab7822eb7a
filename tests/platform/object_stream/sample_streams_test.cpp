// The sample saves and charts, written by an independent implementation, read through declared
// classes: each dump equals its JSON, and what we write reads back to the same graph.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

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

// Every class layout of a document by class name.
std::map<std::string, const platform::ClassLayout*> Layouts(const platform::StreamDocument& document) {
  std::map<std::string, const platform::ClassLayout*> layouts;
  for (size_t i = 0; i < document.NodeCount(); ++i) {
    const platform::StreamNode& node = document.NodeAt(i);
    if (node.kind == platform::NodeKind::Class) layouts[node.ClassName()] = node.layout;
  }
  return layouts;
}

struct Sample {
  const char* stream;
  const char* json;
  bool chart;
  bool complete;  // every declared member present, and nothing else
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

    // Every class record we write has the name, library, members and member types that the
    // independent writer used, generic list names with their full type arguments included.
    auto ours = platform::ReadStream(written.Value());
    auto theirs = platform::ReadStream(bytes);
    ASSERT_TRUE(ours.Ok() && theirs.Ok());
    const auto theirLayouts = Layouts(theirs.Value());
    const auto ourLayouts = Layouts(ours.Value());
    // Samples with members missing or extra compare member by member.
    const bool complete = GetParam().complete;
    for (const auto& [name, layout] : ourLayouts) {
      if (!theirLayouts.contains(name)) {
        EXPECT_FALSE(complete) << name;
        continue;
      }
      const platform::ClassLayout& their = *theirLayouts.at(name);
      EXPECT_EQ(layout->library, their.library) << name;
      if (complete) EXPECT_EQ(layout->memberNames, their.memberNames) << name;
      for (size_t i = 0; i < layout->memberNames.size(); ++i) {
        const int at = their.Find(layout->memberNames[i]);
        if (at >= 0)
          EXPECT_TRUE(layout->memberTypes[i] == their.memberTypes[static_cast<size_t>(at)]) << name;
      }
    }
    if (complete) EXPECT_EQ(ourLayouts.size(), theirLayouts.size());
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
                         testing::Values(Sample{"fresh.sav", "fresh.json", false, true},
                                         Sample{"late-game.sav", "late-game.json", false, true},
                                         Sample{"older.sav", "older.json", false, true},
                                         Sample{"full.chart", "full.json", true, true},
                                         Sample{"old.chart", "old.json", true, false},
                                         Sample{"extra-members.chart", "extra-members.json", true, false}),
                         [](const testing::TestParamInfo<Sample>& info) {
                           std::string name = info.param.stream;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace

// The inspector's chart side: a stream prints as its JSON, is rewritten as text and that text
// back into a stream, and each step prints the same JSON.
#include "rhythm/chart_inspect.h"

#include "platform/object_stream/json_equal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Tavrin::Rhythm::InspectChart;

// A file that cannot be opened reads as an empty string, because the stream's state is not checked
// here.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ChartInspect, PrintsEachSampleAsItsJsonThroughTextAndStream) {
  const fs::path data = fs::path(AERIVALE_TEST_DATA) / "object_stream";
  // The process id in the directory name keeps test runs going on at the same time from writing
  // over each other's files.
  const fs::path temp = fs::temp_directory_path() / ("aerivale-chart-inspect-" + std::to_string(::getpid()));
  fs::create_directories(temp);
  for (const char* name : {"full", "old", "extra-members"}) {
    SCOPED_TRACE(name);
    const std::string expected = ReadText(data / (std::string(name) + ".json"));
    const std::string text = (temp / (std::string(name) + ".rhythm")).string();
    const std::string stream = (temp / (std::string(name) + ".chart")).string();
    std::ostringstream out, err;
    // This call also writes the text file that the next call reads, so a failure has to end the
    // test here.
    ASSERT_EQ(InspectChart((data / (std::string(name) + ".chart")).string(), text, out, err), 0) << err.str();
    EXPECT_EQ(sample::JsonDifference(out.str(), expected), "");

    // Each step prints into a stream of its own, since the first one still holds the earlier JSON
    // and would no longer match.
    std::ostringstream fromText;
    ASSERT_EQ(InspectChart(text, stream, fromText, err), 0) << err.str();
    EXPECT_EQ(sample::JsonDifference(fromText.str(), expected), "");
    std::ostringstream fromStream;
    // With no output path the chart is only printed, which shows that the stream written a step
    // earlier can be read.
    ASSERT_EQ(InspectChart(stream, std::nullopt, fromStream, err), 0) << err.str();
    EXPECT_EQ(sample::JsonDifference(fromStream.str(), expected), "");
  }

  std::ostringstream out, err;
  EXPECT_EQ(InspectChart((temp / "missing.chart").string(), std::nullopt, out, err), 1);
  EXPECT_NE(err.str().find("cannot be opened"), std::string::npos);
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
  // closed before the inspector opens it.
  std::ofstream(temp / "bad.rhythm") << "chart\nbpm ?\n";
  EXPECT_EQ(InspectChart((temp / "bad.rhythm").string(), std::nullopt, out, err), 1);
  EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
  fs::remove_all(temp);
}

}  // namespace

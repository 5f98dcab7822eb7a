// Replays the committed fuzz corpus, and the samples it grew from, through the fuzzer's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/object_stream_entry.h"

namespace {

TEST(ObjectStreamCorpus, EveryInputKeepsEveryProperty) {
  int replayed = 0;
  for (const char* folder : {AERIVALE_FUZZ_CORPUS "/object_stream", AERIVALE_TEST_DATA "/object_stream"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(fuzz::CheckObjectStream(bytes.data(), bytes.size()), "") << entry.path().filename();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 6);  // the corpus is there, not only the samples
}

}  // namespace

// Charts as text: the demonstration chart reads as written, every sample chart goes from stream
// to text and back unchanged, and broken texts are refused with the line at fault.
#include "rhythm/chart_text.h"

#include "platform/object_stream/json_equal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace Tavrin::Rhythm;

// Takes a path below the test data root, as the texts and the sample streams lie in different
// directories. An unopened file gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ChartText, TheDemonstrationChartReadsAsWritten) {
  auto demo = ParseChartText(ReadText("rhythm/demo.rhythm"));
  ASSERT_TRUE(demo.Ok()) << demo.Error();
  const Project& p = *demo.Value();
  EXPECT_EQ(p.name, "Demo");
  EXPECT_EQ(p.bpm, 120);
  EXPECT_EQ(p.musicTrack->musicAudioName, "demo-song");
  // Lanes 1 and 3 are indexed directly further down, so a wrong count has to end the test here.
  ASSERT_EQ(p.playableTracks.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // A lane's place in the list, its index and the trackIndex of its nodes must all agree, though
    // the text gives nodes only by their order under a lane.
    EXPECT_EQ(p.playableTracks[static_cast<size_t>(i)]->index, i);
    for (const auto& node : p.playableTracks[static_cast<size_t>(i)]->trackNodes)
      EXPECT_EQ(node->trackIndex, i);
  }

  const NodeList& lane0 = p.playableTracks[0]->trackNodes;
  ASSERT_EQ(lane0.size(), 3u);
  // The cast gives null when the node is of another kind, so the check that follows also proves
  // that the third node is a swipe.
  auto* swipe = dynamic_cast<PlayableSwipeNode*>(lane0[2].get());
  ASSERT_TRUE(swipe);
  EXPECT_EQ(swipe->note.direction, SwipeDirection::Negative);
  EXPECT_EQ(swipe->note.timing, 8);
  EXPECT_EQ(swipe->note.clipName, "chime");
  EXPECT_EQ(swipe->interruption, InterruptOption::NoInterrupt);

  auto* hold = dynamic_cast<PlayableLongHoldNode*>(p.playableTracks[1]->trackNodes[1].get());
  ASSERT_TRUE(hold);
  ASSERT_EQ(hold->note->children.size(), 2u);
  // A point may lie on another lane than its hold: this one moves from lane 1 to lane 3.
  EXPECT_EQ(hold->note->children[0]->onTrack, 3);
  EXPECT_EQ(hold->note->children[0]->numberOfPointFromLast, 3);
  EXPECT_EQ(hold->note->children[1]->subClip, "bell");
  EXPECT_EQ(hold->GetTotalLength(), 1.5f);
  EXPECT_EQ(hold->note->playingType, Playing::PlayOnce);

  auto* repeat = dynamic_cast<PlayableLongHoldNode*>(p.playableTracks[3]->trackNodes[1].get());
  ASSERT_TRUE(repeat);
  EXPECT_EQ(repeat->note->playingType, Playing::Repeat);
  EXPECT_EQ(repeat->note->repeatRate, 0.5f);

  // Baked and read back as the game reads it.
  auto stream = p.Write();
  ASSERT_TRUE(stream.Ok()) << stream.Error();
  auto read = Project::LoadProject(stream.Value());
  ASSERT_TRUE(read.Ok()) << read.Error();
  // The written text stands in for comparing the two charts member by member.
  EXPECT_EQ(WriteChartText(*read.Value()), WriteChartText(p));
}

class SampleAsText : public testing::TestWithParam<const char*> {};

TEST_P(SampleAsText, GoesToTextAndBackUnchanged) {
  const std::string name = GetParam();
  const std::string bytes = ReadText("object_stream/" + name + ".chart");
  auto project =
      Project::LoadProject(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(project.Ok()) << project.Error();
  const std::string text = WriteChartText(*project.Value());
  auto again = ParseChartText(text);
  // The text is printed with the error because the line in the message refers to this generated
  // text, which is in no file.
  ASSERT_TRUE(again.Ok()) << again.Error() << "\n" << text;
  EXPECT_EQ(sample::JsonDifference(platform::DumpObject(*again.Value()).Value(),
                                   ReadText("object_stream/" + name + ".json")),
            "");
  // The JSON check proves that the chart's values survive. This one proves that writing them again
  // gives the same text, down to order and spacing.
  EXPECT_EQ(WriteChartText(*again.Value()), text) << "the text is a fixed point";
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleAsText, testing::Values("full", "old", "extra-members"),
                         [](const auto& info) {
                           std::string n = info.param;
                           // As with the stream tests, a hyphen is not allowed in a test's name.
                           std::erase(n, '-');
                           return n;
                         });

TEST(ChartText, BrokenTextsNameTheirLine) {
  // The error is only a part of the expected message, so a case may leave out its end.
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "an empty chart"},
      {"lane 0\n", "line 1: a chart begins with the word chart"},
      {"chart\nbpm fast\n", "line 2: expected a number for bpm, found fast"},
      {"chart\nbpm 1e999\n", "line 2: expected a number for bpm"},
      {"chart\ntap 1 \"x\"\n", "line 2: tap comes after a lane or a background"},
      {"chart\nlane 0\n  tap 1 \"x\n", "line 3: unclosed text"},
      {"chart\nlane 0\n  swipe 1 up \"x\"\n", "line 3: unknown swipe direction up"},
      {"chart\nlane 0\n  tap 1 \"x\" loud 3\n", "line 3: unknown tap setting loud"},
      {"chart\nlane 0\n  to 1 2\n", "line 3: to comes after a hold"},
      {"chart\nlane 0\n  hold 1 \"x\"\n    to 1 2\n    to 0.5 1\n",
       "line 5: a hold's points go forward in time"},
      {"chart\nlane 0\n  hold 1 \"x\"\n    to 1 2 steps -1\n", "line 4: steps cannot be negative"},
      {"chart\nname \"a\" \"b\"\n", "line 2: unexpected b"},
      {"chart\ntempo 120\n", "line 2: unknown word tempo"},
      {"chart\nlane 0\n  hold 1 \"x\"\n  tap 2 \"x\"\n", "line 4: a hold needs at least one point"},
      {"chart\nlane 0\n  hold 1 \"x\"\n", "line 3: a hold needs at least one point"},
  };
  for (const Case& c : cases) {
    auto result = ParseChartText(c.text);
    // The error is read next, so a text that parses must stop the test; the text is printed to
    // tell which case it was.
    ASSERT_FALSE(result.Ok()) << c.text;
    EXPECT_NE(result.Error().find(c.error), std::string::npos) << result.Error();
  }
}

}  // namespace

// The dialogue box in the running game: a shipped dialogue started on the island, read and tapped
// through by the player, with its speaker, portrait and end callback; and the shipped tables
// themselves, which load cleanly and name only portraits the game has.
#include "app/shell/global_manager.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/asset_package.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/windows/window_gates.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

// The shipped tables are reached from the test data folder, two levels up. A file that cannot be
// opened reads as empty text.
std::string ReadContent(const std::string& name) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/../../content/text/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The speaker's name differs by language, so it goes with the language as one parameter.
struct Case {
  const char* language;
  const char* speaker;  // of "Memory_001_Start"
};

// The constructor takes the game to the island, so the dialogue player exists by the time a test
// body uses the accessors, which dereference it unchecked.
class DialogBoxTest : public testing_support::GameHarness, public testing::WithParamInterface<Case> {
 protected:
  DialogBoxTest() { StartOnIsland(GetParam().language); }
  DialogControl& Player() { return *DialogControl::Instance(); }
  engine::Typewriter& Writer() { return *Player().writer; }
};

INSTANTIATE_TEST_SUITE_P(Languages, DialogBoxTest, testing::Values(Case{"ENG", "Veyla"}, Case{"SC", "薇拉"}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(DialogBoxTest, AShippedLineIsReadAndTappedThroughToItsEnd) {
  ASSERT_NE(DialogControl::Instance(), nullptr);
  int finished = 0;
  Player().StartDialog("Memory_001_Start");
  // Set after StartDialog, because starting a chain puts the do-nothing callback in place; the
  // second chain below relies on that to leave the count at 1.
  Player().onAllDialogFinished = [&] { ++finished; };
  EXPECT_TRUE(Player().playing);
  EXPECT_TRUE(WindowGates::DialoguePlaying());

  RunUntil([&] { return Writer().Busy(); });
  RunFor(0.6);  // the portrait has faded in and the line is half written
  const engine::Text& name = *Player().characterNameLeft;
  EXPECT_EQ(name.text, GetParam().speaker);
  // This speaker stands on the left, so the left name and the first portrait are in use while the
  // right name stays hidden.
  EXPECT_TRUE(name.GetObject().ActiveInHierarchy());
  EXPECT_FALSE(Player().characterNameRight->GetObject().ActiveInHierarchy());
  const engine::Image& portrait = *Player().characterPortraits[0];
  EXPECT_NE(portrait.sprite, nullptr);
  EXPECT_GT(portrait.color.a, 0.9f);
  const std::string line = Player().sayDialog->StoryText()->text;
  EXPECT_FALSE(line.empty());
  EXPECT_NE(line, "Memory_001_Desc");  // the key's text, not the key

  TapDialogueBox();  // finishes the line
  // The first tap completes the text but does not advance: the writer now waits, the chain still
  // plays and the callback has not run.
  RunFor(0.2);
  EXPECT_TRUE(Writer().WaitingForInput());
  Screenshot(std::string("story-dialogue-box-") + GetParam().language);
  EXPECT_TRUE(Player().playing);
  EXPECT_EQ(finished, 0);

  TapDialogueBox();  // goes on: the chain is over
  RunFor(0.3);
  EXPECT_TRUE(Player().playing) << "half a second passes before the end";
  EXPECT_EQ(finished, 0);
  // With the 0.3 s above this makes 0.7 s since the tap, past the half second, so the end and its
  // callback fall within this wait.
  RunFor(0.4);
  EXPECT_FALSE(Player().playing);
  EXPECT_FALSE(WindowGates::DialoguePlaying());
  EXPECT_EQ(finished, 1);
  // Playing ends before the box is gone, so the fade needs time of its own before the box is
  // inactive.
  RunFor(1);
  EXPECT_FALSE(Player().sayDialog->GetObject().ActiveSelf()) << "the box fades away";
  Screenshot(std::string("story-dialogue-after-") + GetParam().language);

  // The next chain starts with the do-nothing callback.
  Player().StartDialog("Memory_002_Start");
  RunUntil([&] { return Writer().Busy(); });
  // One tap finishes the line and the other goes on; the second of waiting after the loop covers
  // the half second before the end.
  for (int tap = 0; tap < 2; ++tap) {
    TapDialogueBox();
    RunFor(0.2);
  }
  RunFor(1);
  EXPECT_FALSE(Player().playing);
  EXPECT_EQ(finished, 1);
}

// The writer ticks as it writes, at the effects' volume, which the player keeps it at.
TEST_P(DialogBoxTest, TheWriterTicksAtTheEffectsVolume) {
  ASSERT_NE(Player().audio, nullptr) << "the box has a typing sound";
  // Changed before the line starts, so the first tick is already expected at 0.35. The later
  // change to 0 comes in the middle of the playing and must reach the same source.
  Manager().ChangeSEVolume(0.35f);
  Player().StartDialog("Memory_001_Start");
  RunUntil([&] { return Writer().Writing(); });
  RunFor(0.3);
  const engine::AudioSource& typing = *Player().audio;
  ASSERT_NE(typing.Clip(), nullptr) << "a tick has been played";
  EXPECT_EQ(typing.Clip()->Name(), "Typing");
  EXPECT_FLOAT_EQ(typing.Volume(), 0.35f);
  Manager().ChangeSEVolume(0);
  RunFor(0.1);
  EXPECT_EQ(typing.Volume(), 0) << "silent with the effects off";
}

TEST_P(DialogBoxTest, AnUnknownOrEmptyIdOnlyLogs) {
  // Captures from here on, so the start-up's own messages are not searched.
  engine::LogCapture log;
  bool called = false;
  Player().StartDialog("");
  Player().StartDialog("No_Such_Line");
  // Set after both calls so that neither can replace it. The second that follows is longer than
  // the pause before a chain's end, so a chain started by mistake could show itself.
  Player().onAllDialogFinished = [&] { called = true; };
  RunFor(1);
  EXPECT_TRUE(log.Contains("Starting Dialog ID cannot be Null", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Starting Dialog ID:No_Such_Line not found", engine::LogLevel::Info));
  EXPECT_FALSE(Player().playing);
  EXPECT_FALSE(called);
  EXPECT_FALSE(Player().sayDialog->GetObject().ActiveSelf());
}

TEST_P(DialogBoxTest, TheShippedTableLoadsCleanlyAndEverySpeakerHasAPortrait) {
  const std::string language = GetParam().language;
  // Opened before the table is loaded, so that the counts take in the loader's messages and not
  // those of the start-up.
  engine::LogCapture log;
  Tabra::CSVFactory factory;
  DialogData::LoadDialogCSV(ReadContent("Dialog_" + language + ".csv"), factory);
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 0);
  // The loop below would pass on an empty table without checking anything, so a lower bound on the
  // rows comes first.
  ASSERT_GT(DialogData::dialogList.size(), 400u);

  auto portraits = DialogData::GetCharacterBundle();
  ASSERT_NE(portraits, nullptr);
  for (const auto& [id, row] : DialogData::dialogList) {
    // Lines without a speaker, such as narration, need no portrait. For the others the left sprite
    // must be named and also found in the bundle, and the row's id is printed to locate a bad one.
    if (row->speaker.name.empty()) continue;
    EXPECT_FALSE(row->characterLeft.spriteName.empty()) << id << " names " << row->speaker.name;
    EXPECT_NE(portraits->Sprite(row->characterLeft.spriteName), nullptr)
        << id << ": " << row->characterLeft.spriteName;
  }
}

}  // namespace

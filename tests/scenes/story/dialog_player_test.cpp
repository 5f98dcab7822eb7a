// The dialogue player's rules for a line, on the island, over small tables of its own: the size
// a line is written at, the music a line names, its full-screen picture, the side its speaker
// stands on, the end callback of a chain that starts another, and the screen fade between the
// lines of a replayed lesson.
#include "app/shell/global_manager.h"
#include "data/csv/csv_factory.h"
#include "data/records/review_tutorial_data.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::ReviewTutorialData;

// Long enough that the English box has to write it smaller than the cap, and smaller than a tag of
// 80. It contains commas, so the rows that use it put their content in quotes.
const std::string kLong =
    "The crystal hums a little tune while the dandelions nod along, and Veyla listens for a long "
    "while to every note of it, wondering where she heard it before, far away and long ago, under "
    "another sky, with someone whose face she cannot quite remember, and then she listens again.";

// kLong is spliced in while this string is built, so it has to stay defined above it. Music1 to
// Music3 and Pic1 to Pic5 are chains through Next Dialog, and the other rows stand alone. No test
// registers a picture called Ghost, which is what makes its lookup fail and show in the log.
const std::string kTable =
    "ID,Next Dialog,Speaker,Content,BGM,CG,Position Left,Position Right,localized,Focus Items\n"
    "Short,,Veyla,Hello.,,,,,false,\n"
    "Sized,,Veyla,{size=30}Hello there.{/size},,,,,false,\n"
    "SizedLong,,Veyla,\"{size=80}" +
    kLong +
    "{/size}\",,,,,false,\n"
    "Long,,Veyla,\"" +
    kLong +
    "\",,,,,false,\n"
    "Zero,,Veyla,{size=0}Hello.,,,,,false,\n"
    "Negative,,Veyla,{size=-12}Hello.{/size},,,,,false,\n"
    "Music1,Music2,Veyla,One.,Theme,,,,false,\n"
    "Music2,Music3,Veyla,Two.,end,,,,false,\n"
    "Music3,,Veyla,Three.,Theme,,,,false,\n"
    "Pic1,Pic2,Crystal:R,One.,,Ghost,,,false,\n"
    "Pic2,Pic3,Crystal:R,Two.,,Ghost,,,false,\n"
    "Pic3,Pic4,Veyla,Three.,,,,,false,\n"
    "Pic4,Pic5,Veyla,Four.,,Ghost,,,false,\n"
    "Pic5,,Veyla,Five.,,Dream,,,false,\n"
    "First,,Veyla,First.,,,,,false,\n"
    "Second,,Veyla,Second.,,,,,false,\n";

// These rows name no next line: the order of a replay comes from the lesson's own list of lines,
// not from this table.
const std::string kTutorialTable =
    "ID,Next Dialog,Speaker,Content,BGM,CG,Position Left,Position Right,localized,Focus Items,cv\n"
    "Review1,,Veyla,Before the fade.,,,,,false,,\n"
    "Review2,,Veyla,After the fade.,,,,,false,,\n";

class DialogPlayerTest : public testing_support::GameHarness,
                         public testing::WithParamInterface<const char*> {
 protected:
  DialogPlayerTest() {
    StartOnIsland(GetParam());
    Tabra::CSVFactory factory;
    DialogData::LoadDialogCSV(kTable, factory);
    DialogData::LoadTutorialDialogCSV(kTutorialTable, factory);
  }
  DialogControl& Player() { return *DialogControl::Instance(); }
  engine::Typewriter& Writer() { return *Player().writer; }
  engine::TypewriterText& Label() { return *Player().sayDialog->StoryText(); }
  // Returns a reference, so the case with no current line needs a string that outlives the call;
  // the static empty one serves for that.
  const std::string& Current() {
    static const std::string none;
    return Player().currentDialog ? Player().currentDialog->ID : none;
  }
  // Starts a chain and waits until its first line is being written.
  void Start(const std::string& id) {
    Player().StartDialog(id);
    ASSERT_TRUE(RunUntil([&] { return Writer().Busy(); }, 2)) << id;
  }
  // Taps the line on the screen through: written, then read; and waits for the next one.
  void ReadLine() {
    // The address of the line tells whether the player has moved on; it is compared and not read
    // through. A line still being written takes two taps and one already written takes one, and
    // the check keeps a second tap from falling on the next line.
    const auto* line = Player().currentDialog.get();
    for (int tap = 0; tap < 2 && Player().currentDialog.get() == line; ++tap) {
      TapDialogueBox();
      RunFor(0.1);
    }
    // A wait that runs out is not reported here, so the tests assert the line they expect next.
    RunUntil([&] { return Writer().Busy() || !Player().playing; }, 3);
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, DialogPlayerTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(DialogPlayerTest, ALineIsWrittenAsLargeAsItFitsAndNoLargerThanItsTagOrTheBox) {
  const bool ownSize = std::string(GetParam()) == "SC";
  // Read before a line of this test has been started, so it is the box's own size and not one that
  // a line has set.
  const float boxSize = Label().fontSize;
  const float cap = Player().sizeCap;
  struct Case {
    const char* id;
    float most;      // the largest size it may be written at
    bool reachesIt;  // and is written at exactly that size
  };
  // A tag that names no size a text can have leaves the line at the size it had (here the box's).
  for (const Case& c : {Case{"Short", cap, true}, Case{"Zero", cap, true}, Case{"Negative", cap, true},
                        Case{"Sized", 30, true}, Case{"SizedLong", 80, false}, Case{"Long", cap, false}}) {
    SCOPED_TRACE(c.id);
    Start(c.id);
    const float size = Label().fontSize;
    if (ownSize) {
      // Chinese keeps the box's own size, whatever the line says.
      EXPECT_EQ(size, boxSize);
    } else {
      // The upper bound alone would let a size of zero or less through for the two long lines.
      EXPECT_GT(size, 0);
      // Sized must come out at exactly 30, while SizedLong asks for 80 and has to be shrunk below
      // that to fit.
      if (c.reachesIt)
        EXPECT_EQ(size, c.most);
      else
        EXPECT_LT(size, c.most);
      EXPECT_THAT(Label().text, testing::Not(testing::HasSubstr("size"))) << "the size tags stay out";
    }
    Player().Interrupt();
    RunFor(0.2);
  }
}

TEST_P(DialogPlayerTest, MusicEndsAtEndAndIsNotStartedAgainByTheIdItWasPlayingUnder) {
  // A button's clip serves as the music, since the test compares clip pointers and not what is
  // heard.
  auto theme = engine::AssetCache::LoadClip("CommonButton");
  ASSERT_NE(theme, nullptr);
  Manager().preloadedBGM["Theme"] = theme;
  engine::AudioSource& music = *Manager().bgmPlayer;
  Start("Music1");
  EXPECT_EQ(music.Clip(), theme);
  EXPECT_EQ(Player().lastBGMID, "Theme");
  ReadLine();
  ASSERT_EQ(Current(), "Music2");
  EXPECT_EQ(Player().lastBGMID, "Theme") << "\"end\" fades the music out and is not remembered";
  // Emptying the source by hand makes a restart visible. Music3 names Theme, which is still the
  // remembered id, so the clip must stay null; a player that started it again would put the clip
  // back.
  music.SetClip(nullptr);
  ReadLine();
  ASSERT_EQ(Current(), "Music3");
  EXPECT_EQ(music.Clip(), nullptr) << "the remembered id is not started again";
}

TEST_P(DialogPlayerTest, APictureIsLookedUpOnceWhileItStaysAndTheSpeakerStandsOnItsSide) {
  auto dream = DialogData::GetCharacterBundle();
  ASSERT_NE(dream, nullptr);
  const auto* sprite = dream->Sprite("cameo-Veyla");
  ASSERT_NE(sprite, nullptr);
  Manager().preloadedCGImages["Dream"] = engine::AssetCache::SpriteOf(*sprite);
  engine::Image& picture = *Player().CGImage;
  const engine::Text& left = *Player().characterNameLeft;
  const engine::Text& right = *Player().characterNameRight;
  engine::LogCapture log;
  // A failed lookup of Ghost logs an error, so the number of errors stands for the number of
  // lookups. Another error logged during the test would count too.
  const auto lookups = [&] { return log.CountAt(engine::LogLevel::Error); };

  Start("Pic1");
  EXPECT_TRUE(picture.GetObject().ActiveSelf());
  EXPECT_TRUE(log.Contains("CG id not found: Ghost", engine::LogLevel::Error));
  EXPECT_EQ(lookups(), 1);
  EXPECT_TRUE(right.GetObject().ActiveSelf());
  EXPECT_FALSE(left.GetObject().ActiveSelf());
  // The ":R" in the speaker column puts the name on the right and is cut from what is shown.
  EXPECT_EQ(right.text, "Crystal");
  ReadLine();
  ASSERT_EQ(Current(), "Pic2");
  EXPECT_EQ(lookups(), 1) << "the same picture again is not looked up";
  ReadLine();
  ASSERT_EQ(Current(), "Pic3");
  EXPECT_FALSE(picture.GetObject().ActiveSelf()) << "a line without a picture hides it";
  EXPECT_TRUE(left.GetObject().ActiveSelf());
  EXPECT_FALSE(right.GetObject().ActiveSelf());
  ReadLine();
  ASSERT_EQ(Current(), "Pic4");
  EXPECT_TRUE(picture.GetObject().ActiveSelf());
  EXPECT_EQ(lookups(), 1) << "it comes back without a new lookup";
  ReadLine();
  ASSERT_EQ(Current(), "Pic5");
  // A picture that is found logs no error, so the count stays at 1 and the sprite is what proves
  // the change.
  EXPECT_EQ(picture.sprite, Manager().preloadedCGImages["Dream"]);
  EXPECT_EQ(lookups(), 1);
}

TEST_P(DialogPlayerTest, AnEndCallbackThatStartsAChainKeepsItsNewCallbackOnlyWhenItAsks) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "cleared");
    int second = 0;
    Start("First");
    // Runs when First ends. It starts Second and then puts a new callback in its own place. With
    // the flag false the player clears that callback once the old one has run, so the count stays
    // 0; with the flag true it survives and counts 1.
    Player().onAllDialogFinished = [&, keep] {
      Player().StartDialog("Second");
      Player().onAllDialogFinished = [&] { ++second; };
      Player().dontClearEndDialogFlag = keep;
    };
    ReadLine();
    ASSERT_TRUE(RunUntil([&] { return Current() == "Second" && Writer().Busy(); }, 3));
    ReadLine();
    ASSERT_TRUE(RunUntil([&] { return !Player().playing; }, 3));
    EXPECT_EQ(second, keep ? 1 : 0);
    // The flag holds for one ending: the player has put it back to false by now.
    EXPECT_FALSE(Player().dontClearEndDialogFlag);
    RunFor(1);
  }
}

TEST_P(DialogPlayerTest, AReplayedLessonFadesToBlackAndBackBeforeItsNextLine) {
  ReviewTutorialData lesson;
  lesson.ID = "Test";
  lesson.groupOfDialog = {{"Review1", "", ReviewTutorialData::Transition::FadeBlack},
                          {"Missing", "", ReviewTutorialData::Transition::None},
                          {"Review2", "", ReviewTutorialData::Transition::None}};
  Player().SayReviewDialog(lesson);
  ASSERT_TRUE(RunUntil([&] { return Writer().Busy(); }, 2));
  EXPECT_TRUE(Player().interruptButton->GetObject().ActiveSelf()) << "a replay can be skipped";
  EXPECT_EQ(Current(), "Review1");
  TapDialogueBox();
  RunFor(0.1);
  TapDialogueBox();
  // The first tap completes the line and the second reads it, which starts the fade. Review2 has
  // to come later than 1.8 seconds after that, and within about 2.8.
  RunFor(1.8);
  EXPECT_EQ(Current(), "Review1") << "the screen is still fading";
  EXPECT_TRUE(Manager().fading);
  ASSERT_TRUE(RunUntil([&] { return Current() == "Review2"; }, 1));
  EXPECT_FALSE(Manager().fading);
  ReadLine();
  EXPECT_TRUE(RunUntil([&] { return !Player().playing; }, 2))
      << "a line missing from the table is passed over";
}

}  // namespace

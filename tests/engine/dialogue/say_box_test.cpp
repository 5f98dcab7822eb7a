// The say box and its typewriter, driven by a player's taps on a hidden window: the writer's
// rate, taps that finish and go on, tags that are never half shown, pause, time scale, and the
// options a dialogue says its lines with.
#include "engine/dialogue/say_box.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/dialogue/writer_script.h"
#include "engine/text/font.h"
#include "engine/text/text_fixture.h"
#include "engine/widgets/canvas_group.h"
#include "support/canvas_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SayOptions;

// The characters whose glyphs are drawn, in order (white space has none).
std::string Shown(const engine::TypewriterText& text) {
  std::string shown;
  for (const auto& q : text.VisibleGlyphs()) {
    auto lead = static_cast<unsigned char>(text.text[static_cast<size_t>(q.source)]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    shown += text.text.substr(static_cast<size_t>(q.source), length);
  }
  return shown;
}

class SayBoxTest : public testing_support::CanvasHarness {
 protected:
  SayBoxTest() : CanvasHarness(960, 540) {
    if (auto face = text_test::SystemFace("NotoSans-Regular.ttf"))
      font = engine::Font::Create("Sans", {face});
    box = &engine::BuildSayBox(canvasObject(), font);
    writer = box->writer.Get();
    text = box->StoryText();
    panel = box->GetObject().Find("Panel");
    writer->charactersPerSecond = 20;
    writer->onType = [this] { ++sounds; };
  }
  ~SayBoxTest() override { engine::Time::SetTimeScale(1); }
  void SetUp() override { ASSERT_TRUE(font) << "Noto Sans is missing; tools/setup/packages.txt installs it"; }

  // Says a line with the given options and counts its completions.
  void Say(std::string_view line, SayOptions options = {}) {
    box->Say(line, options, [this] { ++completions; });
  }
  bool BoxShown() const { return box->GetObject().ActiveInHierarchy() && box->group->alpha > 0; }

  std::shared_ptr<const engine::Font> font;
  engine::SayBox* box = nullptr;
  engine::Typewriter* writer = nullptr;
  engine::TypewriterText* text = nullptr;
  engine::Object* panel = nullptr;
  int completions = 0;
  int sounds = 0;
};

const char* const kLine = "The tide is low tonight and the lanterns drift out over the quiet water";

TEST_F(SayBoxTest, TheWriterRevealsAtItsRate) {
  writer->charactersPerSound = 3;
  Say(kLine);
  EXPECT_EQ(writer->Written(), 1) << "the first character shows at once";
  const std::string plain = [] {
    std::string s;
    for (const char* c = kLine; *c; ++c)
      if (*c != ' ') s += *c;
    return s;
  }();
  double elapsed = 0;
  for (double seconds : {0.25, 0.5, 1.0, 2.0}) {
    RunFor(seconds - elapsed);
    elapsed = seconds;
    const int expected = 1 + static_cast<int>(seconds * 20);
    EXPECT_NEAR(writer->Written(), expected, 1) << "after " << seconds << " s";
    std::string shown = Shown(*text);
    EXPECT_EQ(plain.substr(0, shown.size()), shown);
    EXPECT_GT(shown.size(), 0u);
  }
  // One sound for every three characters, white space aside.
  const int nonSpace = static_cast<int>(Shown(*text).size());
  EXPECT_NEAR(sounds, nonSpace / 3, 1);
  EXPECT_TRUE(writer->Writing());

  // Twice the rate writes twice as fast.
  writer->charactersPerSecond = 40;
  Say(kLine);
  RunFor(0.5);
  EXPECT_NEAR(writer->Written(), 21, 1);
}

TEST_F(SayBoxTest, ATapFinishesTheLineAndASecondTapGoesOn) {
  Say(kLine);
  RunFor(0.3);
  ASSERT_LT(writer->Written(), writer->Length());
  EXPECT_FALSE(box->continueMark->ActiveSelf());

  TapWidget(*panel);
  EXPECT_EQ(writer->Written(), writer->Length());
  EXPECT_EQ(text->revealed, -1);
  EXPECT_TRUE(writer->WaitingForInput());
  EXPECT_EQ(completions, 0) << "the tap that finishes the line does not also go on";
  EXPECT_TRUE(box->continueMark->ActiveInHierarchy());
  RunFor(1);
  EXPECT_EQ(completions, 0) << "the written line waits for the player";
  EXPECT_TRUE(BoxShown());

  // A tap anywhere on the screen goes on, once.
  Tap({40, 500});
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(writer->Busy());
  Tap({40, 500});
  EXPECT_EQ(completions, 1);

  // Done, with nothing more to say: the box fades out and hides.
  RunFor(0.6);
  EXPECT_FALSE(box->GetObject().ActiveSelf());
}

TEST_F(SayBoxTest, TagsNeverShowHalf) {
  Say("A {color=#FF0000}red{/color} and {size=60}big{/size} {b}word{/b}!");
  EXPECT_EQ(text->text.find('{'), std::string::npos) << text->text;
  const std::string plain = "Aredandbigword!";
  std::string last;
  while (writer->Writing()) {
    std::string shown = Shown(*text);
    ASSERT_EQ(plain.substr(0, shown.size()), shown)
        << "at " << writer->Written() << " of " << writer->Length();
    last = shown;
    Step();
  }
  EXPECT_EQ(Shown(*text), plain);
  // The colour applies to the red word from its first letter, and to nothing else.
  for (const auto& q : text->VisibleGlyphs()) {
    const bool inRed = q.source >= static_cast<int>(text->text.find("red")) &&
                       q.source < static_cast<int>(text->text.find("red") + 3);
    EXPECT_EQ(q.color.g < 0.1f, inRed) << text->text[static_cast<size_t>(q.source)];
  }
}

TEST_F(SayBoxTest, PauseHoldsTheWriterAndResumeGoesOn) {
  Say(kLine);
  RunFor(0.3);
  writer->Pause();
  const int held = writer->Written();
  RunFor(1);
  EXPECT_EQ(writer->Written(), held);
  TapWidget(*panel);
  EXPECT_EQ(writer->Written(), held) << "taps wait for the resume too";
  writer->Resume();
  RunFor(0.5);
  EXPECT_NEAR(writer->Written(), held + 10, 1);

  // Deactivating the box holds the line as well; showing it again goes on.
  box->GetObject().SetActive(false);
  const int hidden = writer->Written();
  RunFor(0.5);
  box->GetObject().SetActive(true);
  EXPECT_EQ(writer->Written(), hidden);
  RunFor(0.5);
  EXPECT_NEAR(writer->Written(), hidden + 10, 1);
}

TEST_F(SayBoxTest, ATimeScaleOfZeroHoldsAScaledWriterOnly) {
  for (bool unscaled : {false, true}) {
    writer->unscaledTime = unscaled;
    engine::Time::SetTimeScale(1);
    Say(kLine);
    RunFor(0.25);
    engine::Time::SetTimeScale(0);
    const int before = writer->Written();
    RunFor(1);
    if (unscaled)
      EXPECT_NEAR(writer->Written(), before + 20, 1);
    else
      EXPECT_EQ(writer->Written(), before);
  }
}

TEST_F(SayBoxTest, MarkupAndPausesSetTheTimeALineTakes) {
  struct Case {
    const char* line;
    float punctuationPause;
    double seconds;  // from the first character to the last, at 20 a second
  } cases[] = {
      {"abcde", 0, 0.2},   {"ab{w=0.5}cde", 0, 0.7},           {"ab{w}c", 0, 1.1},
      {"a.b,c", 0.3, 0.8}, {"{s=100}abcdefghijk{/s}", 0, 0.1}, {"{s=100}abcdef{/s}ghi", 0, 0.15},
  };
  for (const auto& c : cases) {
    writer->punctuationPause = c.punctuationPause;
    double doneAt = -1;
    const double start = engine::Time::Now();
    box->Say(c.line, {.waitForInput = false}, [&] { doneAt = engine::Time::Now(); });
    RunUntil([&] { return doneAt >= 0; }, 5);
    EXPECT_NEAR(doneAt - start, c.seconds, 1.5 / 60) << c.line;
  }
}

TEST_F(SayBoxTest, ALineCanFollowTheTextShownAndTheBoxStaysWhileLinesFollow) {
  // Each completion says the next line at once, as a dialogue does.
  std::vector<std::string> lines = {"Morning.", " The kettle sings.", " Tea?"};
  size_t said = 0;
  std::function<void()> next = [&] {
    if (said == lines.size()) return;
    box->Say(lines[said], {.clearPrevious = said == 0, .waitForInput = false}, [&] { next(); });
    ++said;
  };
  next();
  for (int frame = 0; frame < 120 && said < lines.size(); ++frame) {
    Step();
    EXPECT_EQ(box->group->alpha, 1) << "the box never dims between lines";
  }
  RunUntil([&] { return !writer->Busy(); });
  EXPECT_EQ(Shown(*text), "Morning.Thekettlesings.Tea?");
  EXPECT_EQ(sounds > 0, true);

  // An empty line adds nothing and is done at once, also when its callback says another.
  int empties = 0;
  std::function<void()> again = [&] {
    if (++empties < 3) box->Say("", {.clearPrevious = false, .waitForInput = false}, again);
  };
  again();
  EXPECT_EQ(empties, 3);
  EXPECT_EQ(Shown(*text), "Morning.Thekettlesings.Tea?");
  EXPECT_FALSE(writer->Busy());

  // Without fading, a finished box stays; stopping drops the callback.
  Say("Stay a while.", {.waitForInput = true, .fadeWhenDone = false});
  RunFor(0.2);
  box->Stop();
  RunFor(1);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(BoxShown());
  TapWidget(*panel);
  EXPECT_EQ(completions, 0) << "a stopped line has nothing to go on to";
  box->SetFadeWhenDone(true);
  RunFor(0.6);
  EXPECT_FALSE(box->GetObject().ActiveSelf());
}

TEST_F(SayBoxTest, TheLineCanWaitForItsVoiceOver) {
  auto& voice = box->GetObject().Add<engine::AudioSource>();
  box->voiceSource = &voice;
  std::vector<float> samples(static_cast<size_t>(engine::AudioClip::kRate) * 2, 0.1f);  // one second
  auto clip = engine::AudioClip::FromSamples("voice", samples, 2);

  Say("Hi.", {.waitForInput = false, .waitForVoiceOver = true, .voiceOver = clip});
  EXPECT_TRUE(voice.IsPlaying());
  RunFor(0.5);
  EXPECT_EQ(completions, 0) << "the text is written but the voice goes on";
  PullAudio(engine::AudioClip::kRate + 4800);
  RunFor(0.1);
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_EQ(completions, 1);

  // The next line stops the voice unless told otherwise.
  Say("Again.", {.voiceOver = clip});
  Say("Over.", {});
  EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SayBoxTest, ScreenshotMidLine) {
  Say("Welcome back. The {color=#FFD080}lanterns{/color} are lit, and the garden has been waiting "
      "for you all evening.");
  RunFor(2.4);
  ASSERT_TRUE(writer->Writing());
  Step();
  auto path = Screenshot("say_box_mid_line");
  EXPECT_FALSE(path.empty());
  // The panel is drawn in warm paper at the bottom.
  engine::Color32 inPanel = Pixel(480 + 300, 60);
  EXPECT_GT(inPanel.r, 200);
}

// ---- the markup, without a window ----

TEST(WriterScriptTest, StylesStayWholeAndControlsBecomeTimings) {
  struct Case {
    const char* content;
    const char* text;  // what the label reads
    int steps;
  } cases[] = {
      {"{b}bold{/b} {i}it{/i}", "<b>bold</b> <i>it</i>", 7},
      {"{color=red}open", "<color=red>open</color>", 4},  // a style left open closes at the end
      {"stray{/i} close", "stray close", 11},             // a closing tag without its opening is dropped
      {"{unknown} {color=nope}x", "{unknown} {color=nope}x", 23},  // not a tag: stays as typed
      {"a{w=0.5}b{s=90}c{/s}", "abc", 3},
      {"e\xCC\x81"
       "e",
       "e\xCC\x81"
       "e",
       2},  // a combining accent stays with its letter
      {"\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82", "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82", 3},
  };
  for (const auto& c : cases) {
    auto script = engine::MakeWriterScript("", c.content, true, 36);
    EXPECT_EQ(script.text, c.text) << c.content;
    EXPECT_EQ(static_cast<int>(script.steps.size()), c.steps) << c.content;
  }

  auto timed = engine::MakeWriterScript("", "a{w=0.5}b{s=90}c{/s}d. e", true, 36);
  ASSERT_EQ(timed.steps.size(), 7u);
  EXPECT_FLOAT_EQ(timed.steps[1].waitBefore, 0.5f);
  EXPECT_FLOAT_EQ(timed.steps[2].rate, 90);
  EXPECT_FLOAT_EQ(timed.steps[3].rate, 0);
  EXPECT_TRUE(timed.steps[4].punctuation);
  EXPECT_TRUE(timed.steps[5].space);
  EXPECT_EQ(timed.steps.back().end, static_cast<int>(timed.text.size()));

  // A plain label gets the text without styles; added text starts after what shows already.
  EXPECT_EQ(engine::MakeWriterScript("", "{b}x{/b}", false, 36).text, "x");
  auto added = engine::MakeWriterScript("<b>Hi</b>", " {i}there{/i}", true, 36);
  EXPECT_EQ(added.text, "<b>Hi</b> <i>there</i>");
  EXPECT_EQ(added.start, 9);
  ASSERT_EQ(added.steps.size(), 6u);
  EXPECT_EQ(added.steps[0].begin, 9);
}

}  // namespace

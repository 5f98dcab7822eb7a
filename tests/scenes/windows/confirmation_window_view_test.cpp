// The shared yes/no dialog as built for the game: filled by code, answered by a player's taps.
#include "scenes/windows/confirmation_window_view.h"

#include "engine/assets/assets.h"
#include "engine/text/font.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "support/canvas_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Each test gets a dialog of its own, built straight onto the harness's canvas without the rest of
// the game. The button actions write into answers, so a test reads from that list which action ran
// and in what order.
class ConfirmationWindowViewTest : public testing_support::CanvasHarness {
 protected:
  explicit ConfirmationWindowViewTest(int width = 1280, int height = 720) : CanvasHarness(width, height) {
    for (const char* package : {"ui", "fonts"}) engine::Assets::Instance().Mount(package);
    dialog = &scenes::BuildConfirmationWindow(scenes::Node(canvasObject()));
    // Frames run until the dialog reports itself initialized, so the first Ask of a test fills a
    // window that has finished setting itself up.
    RunUntil([&] { return dialog->initialized; });
  }
  // Refers to the window that BuildConfirmationWindow returned by reference; the fixture does not
  // delete it.
  ConfirmationWindow* dialog = nullptr;
  // Grows over a whole test and is not cleared between questions, so an expectation lists the full
  // history so far.
  std::vector<std::string> answers;

  // Fills the dialog afresh, opens it and lets 0.4 seconds pass before the caller taps. An empty
  // caption stands for a button that should not be shown.
  void Ask(const std::string& yes, const std::string& no) {
    dialog->SetCloseButton(true);
    dialog->SetButtonName(yes, no);
    dialog->SetConfirmation(
        "Return at light speed?", nullptr, "Veyla comes home at once. It costs one charge.",
        [this] {
          // The action itself records the answer, so a window closed without running either action
          // leaves no entry.
          answers.push_back("yes");
          dialog->CloseWindow();
        },
        [this] {
          answers.push_back("no");
          dialog->CloseWindow();
        });
    dialog->OpenWindow();
    RunFor(0.4);
  }
};

// One dialog serves three rounds in a row, which also shows that it can be filled and opened again
// after each way of closing.
TEST_F(ConfirmationWindowViewTest, APlayerAnswersWithTheButtonsAndTheBackKey) {
  Ask("Return", "Not yet");
  EXPECT_FALSE(dialog->image->GetObject().ActiveSelf());  // no picture given
  Screenshot("confirmation-window");
  // The tap lands on the screen at the button's centre, so "no" is recorded only if a touch there
  // reaches the button.
  TapWidget(dialog->noButton->GetObject());
  RunFor(0.3);
  EXPECT_THAT(answers, ElementsAre("no"));
  EXPECT_FALSE(dialog->open);

  Ask("Return", "Not yet");
  TapWidget(dialog->yesButton->GetObject());
  RunFor(0.3);
  Ask("Return", "Not yet");
  Key(engine::Key::Escape);  // the back key closes without an answer
  RunFor(0.3);
  // Three questions leave two entries. A third one would mean that the back key had run an action.
  EXPECT_THAT(answers, ElementsAre("no", "yes"));
  EXPECT_FALSE(dialog->open);
}

TEST_F(ConfirmationWindowViewTest, EmptyCaptionsHideTheirButtonsAndCodeActionsAreReplaced) {
  Ask("", "Close");
  EXPECT_FALSE(dialog->yesButton->GetObject().ActiveSelf());
  EXPECT_TRUE(dialog->noButton->GetObject().ActiveSelf());
  // Counts the actions added from code, here the one that Ask passed in.
  EXPECT_EQ(dialog->noButton->onClick.CodeCount(), 1);
  dialog->CloseWindow();
  RunFor(0.3);
  // Passes new lambdas to the same buttons. Were they added to the earlier ones, the count would
  // read 2 and a single press would answer twice.
  Ask("", "Close");
  EXPECT_EQ(dialog->noButton->onClick.CodeCount(), 1);  // the earlier action is gone
  // The list is still empty here, because CloseWindow records nothing. Close is expected to run
  // the no action, which gives the single entry checked next.
  dialog->Close();
  EXPECT_THAT(answers, ElementsAre("no"));
}

}  // namespace

namespace {

using testing_support::ScreenShape;

// Takes the parameter interface alone, as the base fixture already brings in testing::Test and a
// second copy would be ambiguous.
class ConfirmationShapeTest : public ConfirmationWindowViewTest,
                              public testing::WithParamInterface<ScreenShape> {
 protected:
  // The screen size is fixed at construction, so the parameter is read here; gtest sets it before
  // it creates the fixture.
  ConfirmationShapeTest() : ConfirmationWindowViewTest(GetParam().width, GetParam().height) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, ConfirmationShapeTest, testing_support::ScreenShapes(),
                         testing_support::ScreenShapeName);

// Short and long questions in three scripts, at each shape of screen the game supports.
TEST_P(ConfirmationShapeTest, TextsFitInEveryLanguage) {
  const char* shape = GetParam().name;
  struct Texts {
    // Labels the case in failure traces and screenshots, as in "confirmation-eng-long-21x9".
    const char* name;
    const char* title;
    const char* content;
    const char* yes;
    const char* no;
  };
  const std::vector<Texts> texts = {
      {"eng-short", "Return?", "Veyla comes home.", "Return", "Not yet"},
      {"eng-long", "Return at light speed before the journey ends?",
       "Veyla will come home at once with everything she has found so far. It costs one light-speed charge, "
       "and the charges fill again over the day, one every few hours, while the island rests.",
       "Return now", "Let her travel"},
      {"sc-short", "返回吗？", "薇拉马上回家。", "返回", "再等等"},
      {"sc-long", "要在旅程结束前以光速返回吗？",
       "薇拉会立刻带着目前找到的一切回家。这需要消耗一次光速次数，次数会在一天之中每隔几个小时慢慢恢复。",
       "立即返回", "让她继续旅行"},
      {"ar-short", "\xD8\xA7\xD9\x84\xD8\xB9\xD9\x88\xD8\xAF\xD8\xA9\xD8\x9F",
       "\xD8\xAA\xD8\xB9\xD9\x88\xD8\xAF \xD9\x81\xD9\x8A\xD9\x84\xD8\xA7 \xD8\xA5\xD9\x84\xD9\x89 "
       "\xD8\xA7\xD9\x84\xD8\xA8\xD9\x8A\xD8\xAA.",
       "\xD8\xB9\xD9\x88\xD8\xAF\xD8\xA9", "\xD9\x84\xD9\x8A\xD8\xB3 \xD8\xA8\xD8\xB9\xD8\xAF"},
      {"ar-long",
       "\xD9\x87\xD9\x84 \xD8\xAA\xD8\xB9\xD9\x88\xD8\xAF \xD8\xA8\xD8\xB3\xD8\xB1\xD8\xB9\xD8\xA9 "
       "\xD8\xA7\xD9\x84\xD8\xB6\xD9\x88\xD8\xA1 \xD9\x82\xD8\xA8\xD9\x84 "
       "\xD9\x86\xD9\x87\xD8\xA7\xD9\x8A\xD8\xA9 "
       "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x84\xD8\xA9\xD8\x9F",
       "\xD8\xB3\xD8\xAA\xD8\xB9\xD9\x88\xD8\xAF \xD9\x81\xD9\x8A\xD9\x84\xD8\xA7 \xD8\xA5\xD9\x84\xD9\x89 "
       "\xD8\xA7\xD9\x84\xD8\xA8\xD9\x8A\xD8\xAA \xD9\x81\xD9\x88\xD8\xB1\xD8\xA7\xD9\x8B \xD9\x85\xD8\xB9 "
       "\xD9\x83\xD9\x84 \xD9\x85\xD8\xA7 \xD9\x88\xD8\xAC\xD8\xAF\xD8\xAA\xD9\x87 \xD8\xAD\xD8\xAA\xD9\x89 "
       "\xD8\xA7\xD9\x84\xD8\xA2\xD9\x86. \xD9\x8A\xD9\x83\xD9\x84\xD9\x81 \xD8\xB0\xD9\x84\xD9\x83 "
       "\xD8\xB4\xD8\xAD\xD9\x86\xD8\xA9 \xD9\x88\xD8\xA7\xD8\xAD\xD8\xAF\xD8\xA9 \xD9\x85\xD9\x86 "
       "\xD8\xB3\xD8\xB1\xD8\xB9\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xB6\xD9\x88\xD8\xA1\xD8\x8C "
       "\xD9\x88\xD8\xAA\xD9\x85\xD8\xAA\xD9\x84\xD8\xA6 "
       "\xD8\xA7\xD9\x84\xD8\xB4\xD8\xAD\xD9\x86\xD8\xA7\xD8\xAA \xD9\x85\xD8\xB1\xD8\xA9 "
       "\xD8\xA3\xD8\xAE\xD8\xB1\xD9\x89 "
       "\xD8\xAE\xD9\x84\xD8\xA7\xD9\x84 \xD8\xA7\xD9\x84\xD9\x8A\xD9\x88\xD9\x85.",
       "\xD8\xB9\xD9\x88\xD8\xAF\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xA2\xD9\x86",
       "\xD8\xAF\xD8\xB9\xD9\x87\xD8\xA7 \xD8\xAA\xD8\xB3\xD8\xA7\xD9\x81\xD8\xB1"},
  };
  {
    // The texts pass through the same dialog one after another, so a short text is also laid out
    // after a long one.
    for (const auto& t : texts) {
      dialog->SetCloseButton(true);
      dialog->SetButtonName(t.yes, t.no);
      dialog->SetConfirmation(
          t.title, nullptr, t.content, [this] { dialog->CloseWindow(); }, [this] { dialog->CloseWindow(); });
      dialog->OpenWindow();
      RunFor(0.4);
      for (auto* label :
           {dialog->title.Get(), dialog->content.Get(), dialog->yesName.Get(), dialog->noName.Get()}) {
        // Names the text, the shape and the label, since the two checks below would otherwise fail
        // with the same message for each of them.
        SCOPED_TRACE(std::string(t.name) + " at " + shape + ": " + label->text);
        EXPECT_TRUE(label->CurrentLayout().fits);
        // Checked apart from the fit, because a text can have room enough and still hold
        // characters that its font cannot draw.
        EXPECT_EQ(testing_support::MissingGlyphs(*label), 0);
      }
      Screenshot(std::string("confirmation-") + t.name + "-" + shape);
      dialog->CloseWindow();
      RunFor(0.3);
    }
  }
}

}  // namespace

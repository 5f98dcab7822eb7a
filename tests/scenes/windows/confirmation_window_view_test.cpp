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

class ConfirmationWindowViewTest : public testing_support::CanvasHarness {
 protected:
  explicit ConfirmationWindowViewTest(int width = 1280, int height = 720) : CanvasHarness(width, height) {
    for (const char* package : {"ui", "fonts"}) engine::Assets::Instance().Mount(package);
    dialog = &scenes::BuildConfirmationWindow(scenes::Node(canvasObject()));
    RunUntil([&] { return dialog->initialized; });
  }
  ConfirmationWindow* dialog = nullptr;
  std::vector<std::string> answers;

  // Characters of a label that no face of its font can draw.
  static int MissingGlyphs(const engine::Text& label) {
    int missing = 0;
    const std::string& s = label.text;
    for (size_t i = 0; i < s.size();) {
      auto c = static_cast<unsigned char>(s[i]);
      int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
      for (int k = 1; k < length && i + static_cast<size_t>(k) < s.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
      }
      i += static_cast<size_t>(length);
      if (code == ' ') continue;
      bool drawn = false;
      for (const auto& face : label.font->Faces()) drawn = drawn || face->HasGlyph(code);
      missing += drawn ? 0 : 1;
    }
    return missing;
  }

  void Ask(const std::string& yes, const std::string& no) {
    dialog->SetCloseButton(true);
    dialog->SetButtonName(yes, no);
    dialog->SetConfirmation(
        "Return at light speed?", nullptr, "Veyla comes home at once. It costs one charge.",
        [this] {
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

TEST_F(ConfirmationWindowViewTest, APlayerAnswersWithTheButtonsAndTheBackKey) {
  Ask("Return", "Not yet");
  EXPECT_FALSE(dialog->image->GetObject().ActiveSelf());  // no picture given
  Screenshot("confirmation-window");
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
  EXPECT_THAT(answers, ElementsAre("no", "yes"));
  EXPECT_FALSE(dialog->open);
}

TEST_F(ConfirmationWindowViewTest, EmptyCaptionsHideTheirButtonsAndCodeActionsAreReplaced) {
  Ask("", "Close");
  EXPECT_FALSE(dialog->yesButton->GetObject().ActiveSelf());
  EXPECT_TRUE(dialog->noButton->GetObject().ActiveSelf());
  EXPECT_EQ(dialog->noButton->onClick.CodeCount(), 1);
  dialog->CloseWindow();
  RunFor(0.3);
  Ask("", "Close");
  EXPECT_EQ(dialog->noButton->onClick.CodeCount(), 1);  // the earlier action is gone
  dialog->Close();
  EXPECT_THAT(answers, ElementsAre("no"));
}

}  // namespace

namespace {

struct Shape {
  const char* name;
  int width, height;
};

class ConfirmationShapeTest : public ConfirmationWindowViewTest, public testing::WithParamInterface<Shape> {
 protected:
  ConfirmationShapeTest() : ConfirmationWindowViewTest(GetParam().width, GetParam().height) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, ConfirmationShapeTest,
                         testing::Values(Shape{"4x3", 960, 720}, Shape{"16x9", 1280, 720},
                                         Shape{"21x9", 1680, 720}),
                         [](const auto& info) {
                           return std::string(info.param.name[0] == '4'   ? "FourByThree"
                                              : info.param.name[0] == '1' ? "SixteenByNine"
                                                                          : "TwentyOneByNine");
                         });

// Short and long questions in three scripts, at each shape of screen the game supports.
TEST_P(ConfirmationShapeTest, TextsFitInEveryLanguage) {
  const char* shape = GetParam().name;
  struct Texts {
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
    for (const auto& t : texts) {
      dialog->SetCloseButton(true);
      dialog->SetButtonName(t.yes, t.no);
      dialog->SetConfirmation(
          t.title, nullptr, t.content, [this] { dialog->CloseWindow(); }, [this] { dialog->CloseWindow(); });
      dialog->OpenWindow();
      RunFor(0.4);
      for (auto* label :
           {dialog->title.Get(), dialog->content.Get(), dialog->yesName.Get(), dialog->noName.Get()}) {
        SCOPED_TRACE(std::string(t.name) + " at " + shape + ": " + label->text);
        EXPECT_TRUE(label->CurrentLayout().fits);
        EXPECT_EQ(MissingGlyphs(*label), 0);
      }
      Screenshot(std::string("confirmation-") + t.name + "-" + shape);
      dialog->CloseWindow();
      RunFor(0.3);
    }
  }
}

}  // namespace

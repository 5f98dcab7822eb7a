// The shared yes/no dialog as built for the game: filled by code, answered by a player's taps.
#include "scenes/windows/confirmation_window_view.h"

#include "engine/assets/assets.h"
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
  ConfirmationWindowViewTest() : CanvasHarness(1280, 720) {
    for (const char* package : {"ui", "fonts"}) engine::Assets::Instance().Mount(package);
    dialog = &scenes::BuildConfirmationWindow(scenes::Node(canvasObject()));
    RunUntil([&] { return dialog->initialized; });
  }
  ConfirmationWindow* dialog = nullptr;
  std::vector<std::string> answers;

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

// The back key on the bare island asks the publisher's platform whether to leave; the platform
// answers and the game quits. Without the publisher's platform the game asks itself. With a window
// open the key belongs to the window, and while a dialogue plays it does nothing.
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "journeys/preparation_window.h"
#include "platform/bridge/local_publisher_host.h"
#include "scenes/kit/theme.h"
#include "support/canvas_harness.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

class BackKeyTest : public testing_support::GameHarness {
 protected:
  BackKeyTest() {
    config.forChina = true;
    StartOnIsland("SC");
  }
  int ExitRequests() {
    const auto& calls = Publisher().Calls();
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [](const auto& call) { return call.first == "requestSdkExitGame"; }));
  }
};

TEST_F(BackKeyTest, OnTheBareIslandItAsksToLeaveAndTheGameQuits) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(UIWindow::allWindowInstances.empty());
  Key(engine::Key::Escape);
  RunFor(0.2);
  EXPECT_EQ(ExitRequests(), 1);
  EXPECT_TRUE(engine::World::Instance().QuitRequested());
}

TEST_F(BackKeyTest, WithAWindowOpenItClosesTheWindowInstead) {
  ASSERT_FALSE(HasFatalFailure());
  TapPortal();
  auto& preparation = *MainUI::Instance()->preparationWindow;
  ASSERT_TRUE(RunUntilReady(preparation));
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 5));
  RunFor(0.2);
  EXPECT_EQ(ExitRequests(), 0);
  EXPECT_FALSE(engine::World::Instance().QuitRequested());
}

TEST_F(BackKeyTest, WhileTheTutorialHoldsItTheKeyDoesNothing) {
  ASSERT_FALSE(HasFatalFailure());
  MainUI::Instance()->backDisabled = true;
  Key(engine::Key::Escape);
  RunFor(0.2);
  EXPECT_EQ(ExitRequests(), 0);
  EXPECT_FALSE(engine::World::Instance().QuitRequested());
}

// The store edition has no host to ask: the game's own question answers the key, and the key
// again, or "Stay", keeps the island.
class StoreBackKeyTest : public testing_support::GameHarness {
 protected:
  StoreBackKeyTest() { StartOnIsland("ENG"); }
  ConfirmationWindow& Dialog() { return MainUI::Instance()->SharedDialog(); }
  bool Closed() { return !Dialog().open && !Dialog().animating; }
};

TEST_F(StoreBackKeyTest, OnTheBareIslandTheGameAsksWhetherToLeave) {
  ASSERT_FALSE(HasFatalFailure());
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntilReady(Dialog()));
  EXPECT_EQ(Dialog().title->text, LocalizationManager::GetValue("LeaveGame_Title"));
  EXPECT_EQ(Dialog().content->text, LocalizationManager::GetValue("LeaveGame_Text"));
  EXPECT_EQ(Dialog().yesName->text, LocalizationManager::GetValue("LeaveGame_Yes"));
  EXPECT_EQ(Dialog().noName->text, LocalizationManager::GetValue("LeaveGame_Stay"));
  Screenshot("back-key-leave-question");

  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return Closed(); }, 5));
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntilReady(Dialog()));
  TapWidget(Dialog().noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Closed(); }, 5));
  RunFor(0.2);
  EXPECT_FALSE(engine::World::Instance().QuitRequested());

  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntilReady(Dialog()));
  TapWidget(Dialog().yesButton->GetObject());
  EXPECT_TRUE(RunUntil([] { return engine::World::Instance().QuitRequested(); }, 5));
}

// The question as a player reads it, in each written language at each shape of screen.
struct LeaveQuestionCase {
  testing_support::ScreenShape shape;
  const char* language;
};

void PrintTo(const LeaveQuestionCase& param, std::ostream* out) {
  *out << param.language << " at " << param.shape.width << "x" << param.shape.height;
}

class LeaveQuestionLookTest : public testing_support::GameHarness,
                              public testing::WithParamInterface<LeaveQuestionCase> {
 protected:
  LeaveQuestionLookTest() : GameHarness(GetParam().shape.width, GetParam().shape.height) {
    StartOnIsland(GetParam().language);
  }
};

std::vector<LeaveQuestionCase> LeaveQuestionCases() {
  std::vector<LeaveQuestionCase> cases;
  for (const auto& shape : {testing_support::ScreenShape{"FourByThree", 1024, 768},
                            testing_support::ScreenShape{"SixteenByNine", 1280, 720},
                            testing_support::ScreenShape{"TwentyOneByNine", 1680, 720}})
    for (const char* language : {"ENG", "SC"}) cases.push_back({shape, language});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaveQuestionLookTest, testing::ValuesIn(LeaveQuestionCases()),
                         [](const testing::TestParamInfo<LeaveQuestionCase>& info) {
                           return std::string(info.param.shape.name) + info.param.language;
                         });

TEST_P(LeaveQuestionLookTest, ItsWordsFitAndAreAllDrawn) {
  ASSERT_FALSE(HasFatalFailure());
  auto& dialog = MainUI::Instance()->SharedDialog();
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntilReady(dialog));
  for (auto* label : {dialog.content.Get(), dialog.yesName.Get(), dialog.noName.Get()}) {
    SCOPED_TRACE(label->text);
    EXPECT_TRUE(label->CurrentLayout().fits);
    EXPECT_EQ(testing_support::MissingGlyphs(*label), 0);
  }
  // The answers are written in the house's bold in every language.
  EXPECT_EQ(dialog.yesName->font, scenes::Kit::Bold());
  EXPECT_EQ(dialog.noName->font, scenes::Kit::Bold());
  RunFor(1);  // the buttons' tint settles
  Screenshot(std::string("leave-question-") + GetParam().language + "-" + GetParam().shape.name);
}

}  // namespace

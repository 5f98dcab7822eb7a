// Friends on the island of the running game: visitors arriving with Veyla's journeys, the
// companion she packs, Bun who comes for a video; the friend window's three gifts with their
// rests, friendship growing, stays ending on time, and all of it kept across a restart.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/format.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/friend_controller.h"
#include "home/friend_position.h"
#include "home/friend_window.h"
#include "home/main_ui.h"
#include "home/veyla_ai_controller.h"
#include "platform/desktop/desktop_videos.h"
#include "platform/device/rewarded_videos.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using Aerivale::GameSave;

class VisitorsTest : public testing_support::GameHarness {
 protected:
  VisitorsTest() { Enter("ENG"); }

  // The island past the first lessons and the gift lesson, with 31 memories: Bun may come.
  void Enter(const std::string& language) {
    StartOnIsland(language);
    if (HasFatalFailure()) return;
    if (save().tutorialCheckpoints.empty()) {
      save().tutorialCheckpoints = {"001", "003", "007", "023", "029", "030", "MemCount2", "MemCount3A"};
      for (int i = 1; i <= 31; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
      // No home memory comes during the days these tests let pass.
      save().lastTimeReceiveHomeMemory =
          Aerivale::ToStreamTime(engine::DateTime::Now() + engine::TimeSpan::FromDays(3650));
      // The weekly word about the cloud copy has just been said.
      save().lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(engine::DateTime::Now());
      GameSave::Save(save());
    }
    RunFor(3);
  }
  void Restart(const std::string& language = "ENG") {
    GameHarness::Restart(language);
    if (HasFatalFailure()) return;
    RunFor(3);
  }

  static GameSave& save() { return *GameSave::currentSave; }
  static MainUI& hub() { return *MainUI::Instance(); }
  static FriendWindow& window() { return *hub().friendWindow; }

  // A friend back with Veyla, as a journey's return tells the save.
  void Arrive(const std::string& id) {
    save().FriendVisit(std::make_shared<Aerivale::Friend>(id, Aerivale::TimeManager::NowUTC()));
    GameSave::Save(save());
    Step();
  }
  void GiveSouvenir(const std::string& id, int amount) {
    save().AddToSouvenirList(std::make_shared<Aerivale::Souvenir>(id, amount));
  }
  void TapFriend(const std::string& id) {
    auto* figure = FriendController::FindControllerByID(id);
    ASSERT_NE(figure, nullptr) << id << " is on the island";
    const engine::BoxCollider2D& box = *figure->GetObject().Get<engine::BoxCollider2D>();
    glm::vec2 point = ScreenOfBox(box);
    // Veyla wanders; while she stands in front of the friend, the tap would be hers.
    auto veylaAt = [&]() -> std::optional<glm::vec2> {
      auto* veyla = VEYLAAIController::Instance();
      auto* hers = veyla ? veyla->GetObject().Get<engine::BoxCollider2D>() : nullptr;
      if (!hers) return std::nullopt;
      return ScreenOfBox(*hers);
    };
    auto inTheWay = [&] {
      auto at = veylaAt();
      return at && glm::distance(*at, point) <= 80;
    };
    for (double waited = 0; waited < 30 && inTheWay(); waited += 0.5) RunFor(0.5);
    // She may stay to say a line; a player then taps the side of the friend away from her.
    if (auto at = veylaAt(); at && inTheWay()) {
      const float side = at->x < point.x ? 0.35f : -0.35f;
      point = ScreenOf(
          box.GetTransform().TransformPoint(glm::vec3(box.offset + glm::vec2(side * box.size.x, 0), 0)));
    }
    Tap(point);
  }
  void OpenFriend(const std::string& id) {
    // Veyla may be saying one of her lines, which holds the island's taps until it is read.
    ASSERT_TRUE(ReadDialogueToItsEnd());
    ASSERT_NO_FATAL_FAILURE(TapFriend(id));
    const bool opened = RunUntilReady(window());
    if (!opened) Screenshot("visitors-not-opened-" + id);
    ASSERT_TRUE(opened) << "the friend window opens for " << id;
  }
  void Press(const engine::Weak<engine::Button>& button) {
    ASSERT_TRUE(button);
    TapWidget(button->GetObject());
    Step();
  }
  static std::string TextOf(const engine::Weak<engine::Text>& text) { return text ? text->text : "?"; }
  platform::desktop::DesktopRewardedVideos& Videos() {
    return dynamic_cast<platform::desktop::DesktopRewardedVideos&>(platform::RewardedVideos::Instance());
  }
  // The window is filled, and a gift may be chosen: no reveal runs.
  bool Browsing() { return Ready(window()) && !window().receiveMode; }
  // Picks the requests and presses Give; true when the friend hands over a gift.
  bool Give(bool first, bool second) {
    if (first) Press(window().item1Button);
    if (second) Press(window().item2Button);
    Press(window().giveButton);
    return window().receiveMode;
  }
  // Waits for the gift to be revealed, takes it and sees the window close.
  void Receive() {
    ASSERT_TRUE(RunUntil([&] { return window().giveButton->interactable; }, 5)) << "the gift is revealed";
    EXPECT_EQ(TextOf(window().giveText), LocalizationManager::GetValue("Receive"));
    Press(window().giveButton);
    ASSERT_TRUE(RunUntil([&] { return !window().open && UIWindow::allWindowInstances.empty(); }, 3));
  }
  static const Aerivale::Friend& Record(const std::string& id) { return *save().FindFriend(id); }
  static int32_t SouvenirsOwned(const std::string& id) { return save().FindSouvenir(id)->amount; }
  void Hours(double hours) {
    wallClock.AdvanceSeconds(hours * 3600);
    RunFor(1.5);
  }
  static ConfirmationWindow& Prompt() { return *hub().confirmation; }
};

TEST_F(VisitorsTest, EveryFriendFindsAPlaceOnTheIslandAndInTheWindow) {
  for (const char* id : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"}) Arrive(id);
  save().equipment = {Aerivale::NullableText("Item_23")};
  hub().InstantiateAnimalIfAny();
  RunFor(1);
  ASSERT_NE(FriendController::FindControllerByID("F9"), nullptr) << "Bun comes to a player of 18 memories";
  ASSERT_NE(FriendController::FindControllerByID("F10"), nullptr);
  EXPECT_EQ(FriendController::currentControllers.size(), 10u);
  for (auto* figure : FriendController::currentControllers) {
    const glm::vec3 at = figure->GetTransform().Position();
    EXPECT_TRUE(figure->GetObject().ActiveInHierarchy()) << figure->friendID;
    EXPECT_NE(figure->GetObject().Parent()->name, "Island") << figure->friendID << " has a place of its own";
    if (figure->position != FriendPosition::Position::Flying)
      EXPECT_TRUE(at.y >= -5.97f - 1e-3f && at.y <= -3.65f + 1e-3f)
          << figure->friendID << " stands on the grass";
  }
  // Mossa has met the player before; Kindle is a friend for good, and both her souvenirs are here.
  GiveSouvenir("Souvenirs_06", 2);
  save().AddDiscoveredList("F1A_Dandelion");
  save().AddFriendship("F1", 0.3f);
  for (const char* gift : {"F5A_Dandelion", "F5B_Dandelion", "F5C_Item_08"}) save().AddDiscoveredList(gift);
  save().AddFriendship("F5", 1);
  GiveSouvenir("Souvenirs_09", 3);
  GiveSouvenir("Souvenirs_22", 1);
  GameSave::Save(save());

  for (const char* language : {"ENG", "SC"}) {
    if (std::string(language) == "SC") {
      // Kindle rested and her souvenirs found again, for the same pictures in Chinese.
      save().FindFriend("F5")->cooldownTime = 0;
      GiveSouvenir("Souvenirs_09", 1);
      GiveSouvenir("Souvenirs_22", 1);
      GameSave::Save(save());
      ASSERT_NO_FATAL_FAILURE(Restart("SC"));
    }
    const std::string suffix = std::string("-") + language;
    ASSERT_EQ(FriendController::currentControllers.size(), 10u) << "every friend is back after the restart";
    Screenshot("visitors-island" + suffix);
    ASSERT_NO_FATAL_FAILURE(OpenFriend("F2"));
    RunFor(0.5);
    Screenshot("friend-window-empty" + suffix);
    Press(window().closeButton);
    RunFor(0.5);
    ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
    RunFor(0.5);
    Screenshot("friend-window-part-filled" + suffix);
    Press(window().closeButton);
    RunFor(0.5);
    ASSERT_NO_FATAL_FAILURE(OpenFriend("F5"));
    Press(window().item1Button);
    Press(window().item2Button);
    RunFor(0.5);
    Screenshot("friend-window-full" + suffix);
    Press(window().giveButton);
    ASSERT_TRUE(window().receiveMode);
    RunFor(2.5);
    Screenshot("friend-window-receiving" + suffix);
    ASSERT_NO_FATAL_FAILURE(Receive());
  }
}

// Mossa takes each of her three gifts in turn, each followed by its own rest; her friendship
// grows with every gift, lengthens her stay and sweetens her dandelions, and she leaves when her
// lengthened stay is over.
TEST_F(VisitorsTest, AVisitorTakesEachGiftInTurnGrowsInFriendshipAndLeavesOnTime) {
  Arrive("F1");
  GiveSouvenir("Souvenirs_06", 3);
  GiveSouvenir("Souvenirs_10", 2);
  const size_t logs = save().travelLogs.size();

  // The first souvenir: her first gift, 30 dandelions, and a rest of once her 2 hours.
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
  EXPECT_EQ(TextOf(window().nameText), "Mossa");
  EXPECT_EQ(TextOf(window().item1OwnedText), "Owned: 3");
  ASSERT_TRUE(Give(true, false));
  EXPECT_EQ(SouvenirsOwned("Souvenirs_06"), 2);
  EXPECT_EQ(SouvenirsOwned("Souvenirs_10"), 2);
  EXPECT_EQ(save().ownDandelion, 30);
  EXPECT_FLOAT_EQ(save().FindFriendship("F1"), 0.06f);
  EXPECT_FLOAT_EQ(Record("F1").cooldownTime, 2);
  EXPECT_THAT(save().discoveredItemName, testing::Contains("F1A_Dandelion"));
  ASSERT_EQ(save().travelLogs.size(), logs + 1);
  EXPECT_EQ(save().travelLogs.front().dandelionCount, 30);
  EXPECT_FALSE(window().closeButton->GetObject().ActiveInHierarchy() && window().closeButton->interactable)
      << "a gift is taken before the window closes";
  ASSERT_NO_FATAL_FAILURE(Receive());
  {
    auto written = GameSave::Load();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->ownDandelion, 30) << "the gift is written at once";
  }

  // While she rests, Give offers the video that ends the rest, and gives nothing.
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
  EXPECT_THAT(TextOf(window().cooldownText), testing::HasSubstr("01h 59m"));
  EXPECT_FALSE(Give(true, true));
  ASSERT_TRUE(RunUntilReady(Prompt()));
  EXPECT_EQ(TextOf(Prompt().content),
            "Still resting after the last gift. Watch a short video, and I will be ready "
            "again at once.");
  Press(Prompt().noButton);
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.size() == 1; }, 2));
  EXPECT_EQ(SouvenirsOwned("Souvenirs_06"), 2);
  EXPECT_TRUE(window().selectedIndices[0] && window().selectedIndices[1]) << "the choice stays";
  Press(window().closeButton);
  const bool closed = RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 2);
  if (!closed) Screenshot("visitors-not-closed");
  ASSERT_TRUE(closed);

  // Both souvenirs: the third gift, an item, and ten times the rest.
  Hours(2);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
  EXPECT_EQ(TextOf(window().cooldownText), "") << "the rest is over";
  EXPECT_FALSE(window().selectedIndices[0] || window().selectedIndices[1]) << "a new opening starts afresh";
  ASSERT_TRUE(Give(true, true));
  EXPECT_EQ(SouvenirsOwned("Souvenirs_06"), 1);
  EXPECT_EQ(SouvenirsOwned("Souvenirs_10"), 1);
  EXPECT_EQ(save().FindItem("Item_07")->amount, 1);
  EXPECT_EQ(save().ownDandelion, 30);
  EXPECT_FLOAT_EQ(save().FindFriendship("F1"), 0.26f);
  EXPECT_FLOAT_EQ(Record("F1").cooldownTime, 20);
  ASSERT_NO_FATAL_FAILURE(Receive());

  // The second souvenir alone: five times the rest, and 90 dandelions sweetened by the friendship:
  // 90 x (1 + 0.26 x 0.5) = 101.7, so 102.
  Hours(20);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
  ASSERT_TRUE(Give(false, true));
  EXPECT_EQ(save().ownDandelion, 30 + 102);
  EXPECT_FLOAT_EQ(Record("F1").cooldownTime, 10);
  EXPECT_FLOAT_EQ(save().FindFriendship("F1"), 0.36f);
  ASSERT_NO_FATAL_FAILURE(Receive());
  Screenshot("visitors-after-gifts");

  // Her stay: 24 hours x (1 + 0.36 x 0.5) = 28.32 hours from her arrival, 22 of them gone.
  Hours(6);
  EXPECT_NE(FriendController::FindControllerByID("F1"), nullptr) << "still within her lengthened stay";
  Hours(0.5);
  EXPECT_EQ(FriendController::FindControllerByID("F1"), nullptr) << "her stay is over";
  EXPECT_TRUE(save().FindFriend("F1")->id.empty());
  EXPECT_FLOAT_EQ(save().FindFriendship("F1"), 0.36f) << "the friendship outlasts the visit";
}

// When both requests name one souvenir and only one is owned, both can be chosen, but the gift
// cannot be made: nothing is taken and nothing is given, and the rest does not start.
TEST_F(VisitorsTest, AGiftThatCannotBeMadeCostsNothing) {
  auto row = std::make_shared<Aerivale::FriendData>(*Aerivale::FriendData::Find("F2"));
  row->receiveSouvenirB = row->receiveSouvenirA;
  Aerivale::FriendData::friendList["F2"] = row;
  Arrive("F2");
  GiveSouvenir(row->receiveSouvenirA, 1);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F2"));
  EXPECT_FALSE(Give(true, true));
  EXPECT_EQ(SouvenirsOwned(row->receiveSouvenirA), 1) << "the one souvenir is kept";
  EXPECT_EQ(save().ownDandelion, 0);
  EXPECT_EQ(save().FindItem("Item_07")->amount, 0);
  EXPECT_FLOAT_EQ(save().FindFriendship("F2"), 0);
  EXPECT_FLOAT_EQ(Record("F2").cooldownTime, 0);
  EXPECT_FALSE(window().selectedIndices[0] || window().selectedIndices[1]);
  EXPECT_TRUE(Browsing()) << "the window stays open to choose again";

  // One souvenir alone still makes the first gift.
  ASSERT_TRUE(Give(true, false));
  EXPECT_EQ(SouvenirsOwned(row->receiveSouvenirA), 0);
  EXPECT_EQ(save().ownDandelion, 35);
}

// A countdown counts every hour: Pebble's 30-hour stay reads 29 hours and some minutes, not the
// 5 hours past a whole day.
TEST_F(VisitorsTest, CountdownsShowEveryHourLeft) {
  EXPECT_EQ(FriendWindow::TimeSpanToText(engine::TimeSpan::FromHours(30) + engine::TimeSpan::FromSeconds(65)),
            " 30h 01m 05s");
  EXPECT_EQ(FriendWindow::TimeSpanToText(-engine::TimeSpan::FromMinutes(5)), " 00h 00m 00s");
  Arrive("F4");
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F4"));
  EXPECT_THAT(TextOf(window().stayTimeText), testing::StartsWith("Staying for 29h 59m"));
}

// The gift-time video ends the rest of the friend it was watched for, a companion too, and pays
// nothing else.
TEST_F(VisitorsTest, TheGiftTimeVideoEndsACompanionsRest) {
  save().equipment = {Aerivale::NullableText("Item_23")};
  GameSave::Save(save());
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(FriendController::FindControllerByID("F10"), nullptr)
      << "the packed companion stands by the bonsai";
  GiveSouvenir("Souvenirs_01", 2);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F10"));
  EXPECT_EQ(TextOf(window().stayTimeText), "") << "a companion does not leave";
  ASSERT_TRUE(Give(true, false));
  ASSERT_NO_FATAL_FAILURE(Receive());
  ASSERT_FLOAT_EQ(Record("F10").cooldownTime, 2);
  const int32_t dandelions = save().ownDandelion;

  ASSERT_NO_FATAL_FAILURE(OpenFriend("F10"));
  EXPECT_FALSE(Give(true, false));
  ASSERT_TRUE(RunUntilReady(Prompt()));
  Press(Prompt().yesButton);
  ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3)) << "the video plays";
  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 12)) << "and is watched to its end";
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Record("F10").cooldownTime, 0);
  EXPECT_EQ(save().ownDandelion, dandelions) << "the video pays nothing else";
  EXPECT_FLOAT_EQ(save().FindFriendship("F10"), 0.05f);
  EXPECT_EQ(SouvenirsOwned("Souvenirs_01"), 1);
  ASSERT_TRUE(Browsing());
  EXPECT_TRUE(window().selectedIndices[0]) << "the choice is still there";
  EXPECT_TRUE(Give(false, false)) << "the next gift may be given at once";
  EXPECT_EQ(SouvenirsOwned("Souvenirs_01"), 0);
}

// Bun asks for videos: watching one brings dandelions, and he goes home until his time comes
// round again.
TEST_F(VisitorsTest, BunBringsDandelionsForAVideoAndLeaves) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(FriendController::FindControllerByID("F9"), nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F9"));
  EXPECT_EQ(TextOf(window().stayTimeText), "");
  EXPECT_EQ(TextOf(window().item1OwnedText), "");
  Press(window().item1Button);
  ASSERT_TRUE(RunUntilReady(Prompt()));
  EXPECT_EQ(TextOf(Prompt().content), "Watch a short video, and I will bring you 60 dandelions.");
  Press(Prompt().yesButton);
  EXPECT_FLOAT_EQ(save().FindFriendship("F9"), 0.1f) << "asking is friendly already";
  ASSERT_TRUE(RunUntil([&] { return Videos().Showing(); }, 3));
  ASSERT_TRUE(RunUntil([&] { return !Videos().Showing(); }, 12));
  RunFor(1);
  EXPECT_EQ(save().ownDandelion, 60);
  EXPECT_THAT(save().discoveredItemName, testing::Contains("F9B_Dandelion"));
  EXPECT_FALSE(window().open);
  EXPECT_EQ(FriendController::FindControllerByID("F9"), nullptr) << "Bun goes home";
  Hours(20);
  EXPECT_EQ(FriendController::FindControllerByID("F9"), nullptr) << "and stays away a while";
}

// Once every line of a friend has been read, the window says them in turn, going on where the
// last opening left off.
TEST_F(VisitorsTest, AFriendsReadLinesComeInTurnAcrossOpenings) {
  save().readRandomDialog = {"RD_F1_01", "RD_F1_02"};
  Arrive("F1");
  std::vector<std::string> said;
  for (int opening = 0; opening < 3; ++opening) {
    ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
    EXPECT_FALSE(window().speakBubble->ActiveSelf()) << "nothing new to say";
    window().StartRandomDialogs();
    Step();
    auto* dialog = DialogControl::Instance();
    ASSERT_TRUE(dialog && dialog->currentDialog);
    said.push_back(dialog->currentDialog->ID);
    ASSERT_TRUE(ReadDialogueToItsEnd());
    window().CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 3));
  }
  EXPECT_THAT(said, testing::ElementsAre("RD_F1_01", "RD_F1_02", "RD_F1_01"));
}

// Visitors, the companion and every friendship are there again after a restart, rests included.
TEST_F(VisitorsTest, FriendsAndTheirRestsSurviveARestart) {
  Arrive("F5");
  save().equipment = {Aerivale::NullableText("Item_24")};
  hub().InstantiateAnimalIfAny();
  GiveSouvenir("Souvenirs_09", 1);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F5"));
  ASSERT_TRUE(Give(true, false));
  ASSERT_NO_FATAL_FAILURE(Receive());

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_NE(FriendController::FindControllerByID("F5"), nullptr);
  EXPECT_NE(FriendController::FindControllerByID("F11"), nullptr);
  EXPECT_FLOAT_EQ(save().FindFriendship("F5"), 0.05f);
  EXPECT_FLOAT_EQ(Record("F5").cooldownTime, 2);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F5"));
  EXPECT_THAT(TextOf(window().cooldownText), testing::HasSubstr("Resting for 01h 59m"));
}

}  // namespace

// The friendship and its gain are written beside the bar, never over its glass, over each other
// or over the picture's rounded corner, wherever the water stands.
TEST_F(VisitorsTest, TheFriendshipLabelsKeepClearOfTheBar) {
  Arrive("F1");
  GiveSouvenir("Souvenirs_06", 3);
  ASSERT_NO_FATAL_FAILURE(OpenFriend("F1"));
  ASSERT_TRUE(Give(true, false));
  ASSERT_TRUE(RunUntil([&] { return window().giveButton->interactable; }, 5)) << "the gift is revealed";
  Screenshot("friend-window-gift-received");
  EXPECT_EQ(TextOf(window().addedPercentage), "+6.0 %");
  EXPECT_EQ(TextOf(window().friendshipPercentage), "6.0 %");

  auto* canvas = engine::Canvas::Of(window().GetObject());
  auto rectOf = [&](const engine::Transform& t) { return canvas->ScreenRect(t); };
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  engine::Transform& gained = window().addedPercentage->GetTransform();
  engine::Transform* picture = window().friendshipBarBG->Parent();
  ASSERT_NE(picture, nullptr);
  for (float portion : {0.0f, 0.06f, 0.5f, 1.0f}) {
    SCOPED_TRACE(portion);
    gained.SetAnchoredPosition({gained.AnchoredPosition().x, portion * 505});
    canvas->RootCanvas().UpdateLayout();
    const engine::Rect tube = rectOf(*window().friendshipBarBG);
    const engine::Rect total = rectOf(window().friendshipPercentage->GetTransform());
    const engine::Rect gain = rectOf(gained);
    const engine::Rect frame = rectOf(*picture);
    EXPECT_FALSE(overlap(total, tube));
    EXPECT_FALSE(overlap(gain, tube));
    EXPECT_FALSE(overlap(gain, total));
    // The picture's corners are rounded: the labels keep a corner's width from its edges.
    const float corner = frame.width * 0.05f;
    EXPECT_GE(total.y, frame.y + corner);
    EXPECT_LE(total.x + total.width, frame.x + frame.width - corner);
    EXPECT_LE(gain.y + gain.height, frame.y + frame.height);
  }
}

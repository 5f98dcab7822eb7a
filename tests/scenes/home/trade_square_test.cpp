// The trade square in the running game, played by taps: the stall on its islet opens the window
// once four memories are owned, a crystal is bought up to its limit, a companion is bought,
// revealed and packed for the road, a purchase short of dandelions is refused with Veyla's
// notice, and every purchase is still there after the game has been quit and started again.
#include "home/trade_square.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/zoom_control.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

// Counts what the trade square asks of the guidance; starts nothing.
class CountingGuidance final : public GuidanceLink {
 public:
  // Each override that returns a bool answers false, so a caller is told that nothing began, and
  // only TriggerByPurchase leaves a trace.
  void PreTrigger() override {}
  bool RestoreDarkMemoryTutorial() override { return false; }
  bool Trigger() override { return false; }
  bool TriggerByMemoryCount() override { return false; }
  bool TriggerByPurchase() override {
    ++byPurchase;
    return false;
  }
  bool ForceTravelReward(std::vector<Aerivale::ReceiveItem>&, std::string&) override { return false; }
  bool Force016() override { return false; }
  bool Force037() override { return false; }
  bool StepRunning() const override { return false; }
  // It belongs to the fixture and not to the running game, so Restart does not clear it; a test
  // that counts again afterwards must set it back to zero.
  int byPurchase = 0;
};

// Fixture for playing the trade square by taps. The accessors look the game's objects up at every
// call and keep no references, so they reach the current ones after Restart too. They need a
// started game, because they dereference its singletons without a check.
class TradeSquareTest : public testing_support::GameHarness {
 protected:
  // Members are destroyed before the base class, so GameHarness's teardown would run with a
  // dangling pointer if the link stayed set. The comparison leaves a link that is not this one
  // alone.
  ~TradeSquareTest() override {
    if (GuidanceLink::current == &guidance) GuidanceLink::current = nullptr;
  }
  // A player of the first days: the given number of memories and dandelions.
  void StartWith(int memories, int32_t dandelions, const std::string& language = "ENG") {
    // A fatal failure leaves only the function it happens in. The wrapper passes it on, so the
    // lines below do not dereference a save that was never loaded.
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    // The ids are padded to three digits: StartWith(3, ...) adds Memory_001 to Memory_003, which
    // leaves Memory_004 as the next new one.
    for (int i = 1; i <= memories; ++i) save().AddToMemoryList(fmt::format("Memory_{:03}", i));
    save().ownDandelion = dandelions;
    ASSERT_TRUE(GameSave::Save(save()));
  }
  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  TradeSquare& window() { return *hub().tradeSquare; }
  TradeSquareController& stall() { return *window().controller; }
  // Finds the tile by its item's ID among the window's views. It returns a reference and has no
  // null to give back, so an unknown id throws, which GoogleTest reports as a failure of the test.
  MerchandiseChoice& tile(const std::string& id) {
    for (auto& view : window().merchViews)
      if (view->data->ID == id) return *view;
    throw std::runtime_error("no tile " + id);
  }
  // Looks at the whole chain of parents, so a widget under a hidden parent counts as not shown
  // even when it is active itself.
  bool Shown(const engine::Component& widget) { return widget.GetObject().ActiveInHierarchy(); }
  // The button tells that something tradable is chosen, not that it can be paid for: with 119
  // dandelions it still shows for an item that costs 120.
  bool CanTrade() { return Shown(*window().tradeButton); }

  // The point comes from where the collider stands on the screen, so it depends on the camera at
  // the moment of the call.
  void TapStall() { Tap(ScreenOfBox(*stall().hitBox)); }
  void OpenAsAPlayerDoes() {
    TapStall();
    ASSERT_TRUE(RunUntilReady(window()));
    RunFor(0.3);
  }
  void Choose(const std::string& id) {
    TapWidget(tile(id).merchButton->GetObject());
    Step();
  }
  void Trade() {
    TapWidget(window().tradeButton->GetObject());
    Step();
  }
  // Waits until no window at all is open, not just the trade square. A reward reveal has to be
  // received first, or its window would keep the list from emptying.
  void Close() {
    Key(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }));
  }
  // Taps the reward reveal on until it has closed.
  void ReceiveAll() {
    auto& reveal = *hub().gainItemWindow;
    // The condition does the playing as well as the waiting. With no reveal open it is true at
    // once, so calling this when nothing was revealed does no harm.
    ASSERT_TRUE(RunUntil([&] {
      if (!reveal.open) return true;
      for (auto& button : reveal.receiveButtons) {
        if (Ready(reveal) && button && Shown(*button) && button->interactable) {
          TapWidget(button->GetObject());
          // One tap a round: the tap may change the buttons, so they are looked at afresh after
          // the short run below.
          break;
        }
      }
      RunFor(0.2);
      return false;
    }));
  }

  // Not installed by the fixture; a test that wants the count sets GuidanceLink::current to it.
  CountingGuidance guidance;
};

TEST_F(TradeSquareTest, TheStallStaysShutUntilFourMemoriesAreOwned) {
  ASSERT_NO_FATAL_FAILURE(StartWith(3, 500));
  RunFor(1);
  Screenshot("trade-square-island");
  // As close as the camera comes, the stall stays sharp.
  auto& camera = *engine::Camera::Main();
  const glm::vec3 home = camera.GetTransform().Position();
  const float size = camera.orthographicSize;
  // A smaller orthographic size shows less of the world, so the smallest one allowed is the
  // closest view.
  camera.orthographicSize = ZoomControl::Instance()->minCameraSize;
  camera.GetTransform().SetPosition(
      glm::vec3(stall().GetTransform().Position().x, stall().GetTransform().Position().y + 0.6f, home.z));
  RunFor(0.5);
  Screenshot("trade-square-stall-close");
  // The close view was only for the picture. The tap that follows is aimed through the camera, so
  // size and position go back first.
  camera.orthographicSize = size;
  camera.GetTransform().SetPosition(home);
  Step();
  TapStall();
  Step();
  auto& dialogue = *DialogControl::Instance();
  ASSERT_TRUE(dialogue.playing);
  ASSERT_TRUE(dialogue.currentDialog);
  EXPECT_EQ(dialogue.currentDialog->ID, "NOTICE_004");
  EXPECT_FALSE(window().open);
  // Read to the end, so that the check below that no dialogue is playing speaks for the second tap
  // alone.
  ASSERT_TRUE(ReadDialogueToItsEnd());

  // 3 + 1 = 4 reaches the threshold, and the next tap must open the window without a restart.
  save().AddToMemoryList("Memory_004");
  TapStall();
  EXPECT_TRUE(RunUntilReady(window()));
  EXPECT_FALSE(dialogue.playing);
}

TEST_F(TradeSquareTest, ACrystalIsBoughtUpToItsLimitAndTheLimitSurvivesARestart) {
  // The amber crystal (60 dandelions, ten at most), nine of them owned already.
  ASSERT_NO_FATAL_FAILURE(StartWith(4, 200));
  save().AddToItemList(std::make_shared<Aerivale::Item>("Item_07", 9));
  OpenAsAPlayerDoes();
  EXPECT_EQ(tile("Item_07").ownText->text, "Owned: 9");
  EXPECT_EQ(tile("Item_07").price->text, "60");
  EXPECT_FALSE(CanTrade()) << "nothing is chosen when the window opens";

  Choose("Item_07");
  EXPECT_THAT(window().descriptionText->text, testing::HasSubstr("(Crystal)\n"));
  ASSERT_TRUE(CanTrade());
  Trade();
  EXPECT_EQ(save().FindItem("Item_07")->amount, 10);
  // 200 - 60 = 140.
  EXPECT_EQ(save().ownDandelion, 140);
  EXPECT_EQ(hub().ownDandelionText->text, "140");
  EXPECT_EQ(tile("Item_07").ownText->text, "Owned: 10");
  EXPECT_FALSE(Shown(*tile("Item_07").price)) << "no more for sale";
  EXPECT_FALSE(Shown(*tile("Item_07").dandelionIcon));
  EXPECT_FALSE(CanTrade()) << "the limit is reached";
  ASSERT_FALSE(save().travelLogs.empty());
  // The newest log stands at the front. A crystal's purchase is logged under a different key from
  // a companion's, which is SpendDandelionMake_Log.
  EXPECT_EQ(save().travelLogs.front().keyForLog, "SpendDandelionMake2_Log");
  EXPECT_EQ(save().travelLogs.front().itemID, "Item_07");
  EXPECT_FALSE(hub().gainItemWindow->open) << "a crystal is not revealed";

  // Chosen again at its limit, the crystal cannot be traded.
  Choose("Item_07");
  EXPECT_FALSE(CanTrade());
  Close();

  // The test has saved nothing itself since StartWith, so the tenth crystal and the price paid
  // must come back from what the game wrote.
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(save().FindItem("Item_07")->amount, 10);
  EXPECT_EQ(save().ownDandelion, 140);
  OpenAsAPlayerDoes();
  EXPECT_EQ(tile("Item_07").ownText->text, "Owned: 10");
  EXPECT_FALSE(Shown(*tile("Item_07").price));
  Choose("Item_07");
  EXPECT_FALSE(CanTrade());
  Close();

  // A journey takes one along: the next opening sells it again.
  ASSERT_TRUE(save().RemoveItem(Aerivale::Item("Item_07", 1)));
  // 10 - 1 = 9 is below the limit again. The item was removed while the window was closed, so the
  // opening has to refresh the tile.
  OpenAsAPlayerDoes();
  EXPECT_EQ(tile("Item_07").ownText->text, "Owned: 9");
  EXPECT_TRUE(Shown(*tile("Item_07").price));
}

TEST_F(TradeSquareTest, ACompanionIsBoughtRevealedAndPackedAndStaysAfterARestart) {
  // Puff, the cloud puppy (150 dandelions), offered from five memories.
  ASSERT_NO_FATAL_FAILURE(StartWith(5, 300));
  GuidanceLink::current = &guidance;
  OpenAsAPlayerDoes();
  ASSERT_TRUE(Shown(tile("Item_23")));
  // An item sold once has no amount on its tile: empty before the purchase and plain Owned after
  // it, where a crystal counts Owned: 9.
  EXPECT_EQ(tile("Item_23").ownText->text, "");
  Choose("Item_23");
  EXPECT_THAT(window().descriptionText->text, testing::HasSubstr("(Companion)\n"));
  Trade();
  EXPECT_EQ(save().FindItem("Item_23")->amount, 1);
  EXPECT_EQ(save().ownDandelion, 150);
  EXPECT_FALSE(CanTrade()) << "one companion of a kind";
  EXPECT_EQ(save().travelLogs.front().keyForLog, "SpendDandelionMake_Log");
  ASSERT_TRUE(RunUntilReady(*hub().gainItemWindow)) << "the companion is revealed";
  ASSERT_TRUE(hub().gainItemWindow->currentView);
  EXPECT_EQ(hub().gainItemWindow->currentView->itemID, "Item_23");
  EXPECT_EQ(hub().gainItemWindow->currentView->type, Aerivale::ReceiveItem::GainType::Equipment);
  // The tile keeps its old text while the reveal is open, so the reveal has to be received before
  // the text is checked.
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  EXPECT_EQ(tile("Item_23").ownText->text, "Owned") << "shown once the reveal has closed";
  EXPECT_FALSE(Shown(*tile("Item_23").price));
  EXPECT_TRUE(window().open);
  EXPECT_EQ(guidance.byPurchase, 0) << "the reveal leaves the question to the open trade square";
  Close();
  EXPECT_EQ(guidance.byPurchase, 1) << "closing after a purchase asks once";

  // Packed for the road in the preparation window's first equipment slot.
  TapPortal();
  auto& preparation = *hub().preparationWindow;
  ASSERT_TRUE(RunUntilReady(preparation));
  // The first button fills the first slot, which is why the save is checked at equipment[0] below.
  TapWidget(preparation.chooseEquipmentButton[0]->GetObject());
  auto& picker = *preparation.chooseEquipmentWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  bool found = false;
  for (auto& choice : picker.equipmentChoices) {
    if (choice->data->ID != "Item_23") continue;
    found = true;
    TapWidget(choice->equipmentButton->GetObject());
  }
  // Without this check the loop would pass silently when no choice has the ID.
  ASSERT_TRUE(found) << "the bought companion is offered for the road";
  TapWidget(picker.confirmButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !picker.GetObject().ActiveSelf(); }));
  ASSERT_FALSE(save().equipment.empty());
  EXPECT_EQ(save().equipment[0], "Item_23");
  TapWidget(preparation.backButton->GetObject());
  // The lambda after the stream runs only when the assertion fails, and then names the windows
  // still open and whether a dialogue holds them up.
  ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); })) << [] {
    std::string open;
    for (auto* w : UIWindow::allWindowInstances) open += w->GetObject().name + " ";
    return open + (DialogControl::Instance()->playing ? "dialogue" : "");
  }();

  // The start-up asks the guidance itself; only the trade square's own asking is counted.
  GuidanceLink::current = nullptr;
  ASSERT_NO_FATAL_FAILURE(Restart());
  GuidanceLink::current = &guidance;
  // The purchase before the restart left the count at one. From zero, the last check can tell that
  // closing without a purchase adds nothing.
  guidance.byPurchase = 0;
  EXPECT_EQ(save().FindItem("Item_23")->amount, 1);
  EXPECT_EQ(save().ownDandelion, 150);
  ASSERT_FALSE(save().equipment.empty());
  EXPECT_EQ(save().equipment[0], "Item_23");
  OpenAsAPlayerDoes();
  EXPECT_EQ(tile("Item_23").ownText->text, "Owned");
  Choose("Item_23");
  EXPECT_FALSE(CanTrade());
  Close();
  EXPECT_EQ(guidance.byPurchase, 0) << "closing without a purchase asks nothing";
}

TEST_F(TradeSquareTest, APurchaseShortOfDandelionsIsRefusedWithVeylasNotice) {
  // The glow bulb costs 120: one dandelion short, then exactly enough.
  ASSERT_NO_FATAL_FAILURE(StartWith(4, 119));
  OpenAsAPlayerDoes();
  Choose("Item_09");
  // The button shows although the price cannot be paid; the refusal comes only when it is pressed.
  ASSERT_TRUE(CanTrade());
  Trade();
  auto& dialogue = *DialogControl::Instance();
  ASSERT_TRUE(dialogue.playing);
  EXPECT_EQ(dialogue.currentDialog->ID, "NOTICE_015");
  EXPECT_EQ(save().ownDandelion, 119);
  // FindItem answers with the shared empty item for something not owned, so the comparison is with
  // that and not with null.
  EXPECT_EQ(save().FindItem("Item_09"), Aerivale::Item::Empty());
  // Other entries may already be in the log, so only the newest is looked at. The empty check
  // comes first because front() needs at least one entry.
  EXPECT_TRUE(save().travelLogs.empty() || save().travelLogs.front().keyForLog != "SpendDandelionMake_Log");
  RunFor(1);
  Screenshot("trade-square-short");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_TRUE(window().open) << "the window stays for another choice";
  Close();

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(save().ownDandelion, 119) << "nothing was spent";
  EXPECT_EQ(save().FindItem("Item_09"), Aerivale::Item::Empty());
  // Set in memory only. 120 - 120 = 0 is the edge where the whole purse is spent, and the restart
  // below shows that the purchase itself wrote it.
  save().ownDandelion = 120;
  OpenAsAPlayerDoes();
  Choose("Item_09");
  Trade();
  EXPECT_FALSE(DialogControl::Instance()->playing);
  EXPECT_EQ(save().ownDandelion, 0);
  EXPECT_EQ(save().FindItem("Item_09")->amount, 1);
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  Close();
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(save().ownDandelion, 0);
  EXPECT_EQ(save().FindItem("Item_09")->amount, 1);
}

TEST_F(TradeSquareTest, TheTutorialBringsItsItemsToTheFrontAndEachOpeningRestoresTheTableOrder) {
  ASSERT_NO_FATAL_FAILURE(StartWith(40, 0));
  OpenAsAPlayerDoes();
  // Reads the tiles' names in child order, hidden tiles included, which is why the list can be
  // compared with the whole item table below.
  const auto order = [&] {
    std::vector<std::string> ids;
    for (const auto& child : window().objectsParent->Children()) ids.push_back(child->name);
    return ids;
  };
  window().SetItemSortFirst({"Item_11", "Item_12", "Item_13"});
  const auto sorted = order();
  ASSERT_GE(sorted.size(), 4u);
  // The three come out reversed, as if each id in turn were moved to the very front, so the last
  // one named leads the row.
  EXPECT_THAT(std::vector(sorted.begin(), sorted.begin() + 3),
              testing::ElementsAre("Item_13", "Item_12", "Item_11"));
  Close();
  OpenAsAPlayerDoes();
  std::vector<std::string> table;
  for (const auto& [id, item] : Aerivale::ItemData::itemList) table.push_back(id);
  EXPECT_EQ(order(), table);
  // Only items whose memory count is reached are offered.
  EXPECT_TRUE(Shown(tile("Item_13")));
  // The tile exists and keeps its place in the order; with forty memories it is only hidden.
  EXPECT_FALSE(Shown(tile("Item_01"))) << "a hundred memories";

  // The row is longer than the panel: a drag brings the last tiles into view, and they take taps.
  auto* canvas = engine::Canvas::Of(window().scroll->GetObject());
  const engine::Rect view = canvas->ScreenRect(window().scroll->GetTransform());
  auto& last = tile("Item_23");
  // Makes sure the tile starts out of sight; otherwise the checks after the drags would prove
  // nothing.
  EXPECT_GT(CentreOf(last.merchButton->GetObject()).x, view.x + view.width) << "beyond the view";
  // Each drag runs from 20 pixels inside the right edge to 20 inside the left, the view's width
  // less 40. The second after each lets the row come to rest before the next press.
  for (int i = 0; i < 3; ++i) {
    Press({view.x + view.width - 20, view.Center().y});
    Drag({view.x + 20, view.Center().y}, 0, 12);
    Release();
    RunFor(1);
  }
  const float at = CentreOf(last.merchButton->GetObject()).x;
  EXPECT_GT(at, view.x);
  EXPECT_LT(at, view.x + view.width);
  Choose("Item_23");
  EXPECT_THAT(window().descriptionText->text, testing::HasSubstr("(Companion)"));
  // The purse is empty here, so again the button follows the choice and not the dandelions.
  EXPECT_TRUE(CanTrade());
}

// Adds only the language parameter to the fixture. The TEST_F cases above are not run again for
// it; just the TEST_P below is, once for each language.
class TradeSquareLookTest : public TradeSquareTest, public testing::WithParamInterface<const char*> {};

// How the window looks with nothing affordable, part-bought and sold out, in each language.
TEST_P(TradeSquareLookTest, TheWindowEmptyPartFilledAndFull) {
  const std::string language = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWith(20, 0, language));
  RunFor(8);  // the memories' achievement notice has gone
  OpenAsAPlayerDoes();
  Choose("Item_08");
  RunFor(0.5);
  Screenshot("trade-square-empty-" + language);
  EXPECT_FALSE(window().descriptionText->text.empty());
  Close();

  // Changed while the window is closed, so the next opening shows the new purse and the four
  // crystals.
  save().ownDandelion = 2000;
  save().AddToItemList(std::make_shared<Aerivale::Item>("Item_07", 4));
  RunFor(8);  // the achievement notices queued behind the first have gone too
  OpenAsAPlayerDoes();
  Choose("Item_10");
  Trade();
  ASSERT_NO_FATAL_FAILURE(ReceiveAll());
  Choose("Item_07");
  RunFor(0.5);
  Screenshot("trade-square-part-" + language);
  Close();

  // Item_07 has some already, so ten more bring it to its limit of ten at least.
  for (const char* id : {"Item_07", "Item_08"})
    save().AddToItemList(std::make_shared<Aerivale::Item>(id, 10));
  // These are sold once, so one of each is enough. Item_10 is not in the list because it was
  // bought for the picture before.
  for (const char* id : {"Item_09", "Item_23"}) save().AddToItemList(std::make_shared<Aerivale::Item>(id, 1));
  OpenAsAPlayerDoes();
  Choose("Item_08");
  RunFor(0.5);
  Screenshot("trade-square-full-" + language);
  for (auto& view : window().merchViews) {
    // Tiles whose memory count is not reached stay hidden and are passed over; each one on show
    // must have lost its price.
    if (Shown(*view)) {
      EXPECT_FALSE(Shown(*view->price)) << view->data->ID;
    }
  }
  EXPECT_FALSE(CanTrade());
}

INSTANTIATE_TEST_SUITE_P(Languages, TradeSquareLookTest, testing::Values("ENG", "SC"));

}  // namespace

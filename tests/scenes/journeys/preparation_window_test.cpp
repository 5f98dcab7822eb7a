// The journey's preparation in the running game, as the portal opens it: the slots restored from
// the save, the pickers opened by tapping the slots, the journey started by "Set off", and the
// light-speed window while Veyla is away.
#include "journeys/preparation_window.h"
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/travel_log_page.h"
#include "platform/settings/settings_store.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/windows/confirmation_window.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;

class PreparationWindowTest : public testing_support::GameHarness,
                              public testing::WithParamInterface<const char*> {
 protected:
  void StartIn(const std::string& language) {
    ASSERT_NO_FATAL_FAILURE(StartOnIsland(language));
    // Past the first journey's guidance, with the first memories and dandelions of a new player.
    save().tutorialCheckpoints = {"007", "MemCount2", "MemCount3A"};
    for (const char* id : {"Memory_001", "Memory_002", "Memory_003"}) save().AddToMemoryList(id);
    save().ownDandelion = 200;
  }
  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  PreparationWindow& window() { return *hub().preparationWindow; }
  // A tap on the portal while Veyla is at home opens the preparation window.
  void OpenAsThePortalDoes() {
    TapPortal();
    ASSERT_TRUE(RunUntilReady(window()));
  }
};

TEST_P(PreparationWindowTest, TheLastPreparationIsRestoredAndSettingOffStartsTheJourney) {
  const std::string language = GetParam();
  StartIn(language);
  // A player of 95 memories with every slot open, a crystal and two pieces of equipment, whose
  // last journey's slot (150) is no longer affordable: the first option (40) is proposed.
  for (int i = 4; i <= 95; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
  save().TutorialCheckpointDone("023");
  // The weekly cloud reminder was seen today: it would open over the island as soon as the
  // departure's lesson leaves it idle, and cover the portal this test taps.
  save().lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(engine::DateTime::Now());
  for (const char* id : {"Item_07", "Item_09", "Item_10", "Item_11", "Item_17"})
    save().AddToItemList(std::make_shared<Aerivale::Item>(id, 1));
  save().ownDandelion = 100;
  save().preparedDandelion = "DandelionSlot_03";
  save().preparedCrystal = "Item_07";
  save().equipment = {std::string("Item_09"), std::string("Item_10"), std::nullopt};
  OpenAsThePortalDoes();
  RunFor(0.3);
  ASSERT_TRUE(window().usingDandelion);
  EXPECT_EQ(window().usingDandelion->ID, "DandelionSlot_01");
  EXPECT_EQ(window().dandelionAmountText->text, "x40");
  EXPECT_FALSE(window().dandelionText->ActiveSelf());
  ASSERT_TRUE(window().usingCrystal);
  EXPECT_FALSE(window().crystalText->ActiveSelf());
  EXPECT_TRUE(window().equipmentText[2]->ActiveSelf()) << "the empty third slot shows its plus";
  EXPECT_FALSE(window().tipText->text.empty());
  Screenshot("preparation-" + language);

  // The dandelion slot opens its picker, which proposes the first option again.
  TapWidget(window().chooseDandelionButton->GetObject());
  auto& picker = *window().chooseDandelionWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  ASSERT_EQ(picker.preparationDandelion, window().usingDandelion);
  EXPECT_FALSE(picker.descriptionText->text.empty());
  RunFor(0.3);
  Screenshot("choose-dandelion-" + language);
  TapWidget(picker.confirmButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !picker.GetObject().ActiveSelf(); }));
  EXPECT_EQ(save().preparedDandelion, "DandelionSlot_01");

  // The third equipment slot opens the equipment picker on that slot.
  TapWidget(window().chooseEquipmentButton[2]->GetObject());
  auto& equipment = *window().chooseEquipmentWindow;
  ASSERT_TRUE(RunUntilReady(equipment));
  EXPECT_EQ(equipment.slotIndex, 2);
  EXPECT_EQ(equipment.preparationEquipment[0], window().usingEquipment[0]);
  const auto tile = [&](const std::string& id) -> engine::Object& {
    for (auto& choice : equipment.equipmentChoices)
      if (choice->data->ID == id) return choice->equipmentButton->GetObject();
    throw std::runtime_error("no tile " + id);
  };
  // A plant goes into the edited slot; another charm takes the charm's slot, which becomes the
  // edited one, so that each kind is packed once.
  TapWidget(tile("Item_17"));
  EXPECT_EQ(equipment.preparationEquipment[2]->ID, "Item_17");
  EXPECT_FALSE(equipment.descriptionText->text.empty());
  TapWidget(tile("Item_11"));
  EXPECT_EQ(equipment.preparationEquipment[1]->ID, "Item_11");
  EXPECT_EQ(equipment.slotIndex, 1);
  RunFor(0.3);
  Screenshot("choose-equipment-" + language);
  TapWidget(equipment.confirmButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !equipment.GetObject().ActiveSelf(); }));
  ASSERT_EQ(save().equipment.size(), 3u);
  EXPECT_EQ(save().equipment[1], "Item_11");
  EXPECT_EQ(window().usingEquipment[2]->ID, "Item_17");

  // Set off: the journey is paid and under way, the window closes and input waits for the
  // departure through the portal.
  TapWidget(window().doneButton->GetObject());
  ASSERT_TRUE(save().IsTravelling());
  EXPECT_EQ(save().ownDandelion, 60);
  EXPECT_EQ(save().FindItem("Item_07")->amount, 0) << "the crystal is spent";
  const auto& travel = *save().currentTravel;
  EXPECT_EQ(travel.dandelionSlotUsed, "DandelionSlot_01");
  EXPECT_EQ(travel.crystalUsed, "Item_07");
  EXPECT_EQ(travel.equipmentUsed.size(), 3u);
  EXPECT_EQ(save().travelLogs.front().keyForLog, "SpendDandelionTravel_Log");
  EXPECT_TRUE(Manager().InputIsBlocked());
  ASSERT_TRUE(RunUntil([&] { return !window().open; }));
  // She runs to the portal and channels there while the camera closes in on her.
  auto& veyla = *VEYLAAIController::Instance();
  const auto channelling = [&] {
    return veyla.skelAnim && veyla.skelAnim->State()->CurrentName(0) == "TravelStart";
  };
  ASSERT_TRUE(RunUntil(channelling));
  const double arrived = engine::Time::Now();
  auto& zoom = *ZoomControl::Instance();
  RunFor(1.1);
  EXPECT_NEAR(engine::Camera::Main()->orthographicSize, zoom.minCameraSize, 0.01);
  ASSERT_TRUE(RunUntil([&] { return save().RequireTutorial("JumpTime"); }));
  EXPECT_NEAR(engine::Time::Now() - arrived, 3.6, 0.1) << "Veyla leaves 3.6 s after reaching the portal";
  EXPECT_EQ(veyla.currentBehaviour, VEYLAAIController::VEYLABehaviour::Missing);
  EXPECT_FALSE(veyla.meshRenderer->Enabled()) << "she is away, not on the island";
  EXPECT_NEAR(engine::Camera::Main()->orthographicSize, zoom.initialCameraSize, 0.01);
  // With more than 30 memories the first departure tells of the time jump, once.
  EXPECT_TRUE(save().RequireTutorial("JumpTime"));
  ASSERT_TRUE(DialogControl::Instance()->playing);
  ASSERT_TRUE(ReadDialogueToItsEnd());
  EXPECT_FALSE(Manager().InputIsBlocked());
  const std::string notification =
      platform::SettingsStore::Instance().GetString(Aerivale::Travel::kNotificationKey);
  EXPECT_NE(notification, "");
  EXPECT_NE(notification, "0") << "the return notification is scheduled on the shell's channel";

  // While she travels the portal offers the way back instead, and "Set off" does nothing.
  TapPortal();
  EXPECT_TRUE(RunUntilReady(*hub().lightSpeedWindow));
  window().StartTravel();
  EXPECT_EQ(save().ownDandelion, 60);
}

TEST_P(PreparationWindowTest, TheTravelLogListsEveryEntryNewestFirst) {
  const std::string language = GetParam();
  StartIn(language);
  auto& page = *world().ActiveScene().FindComponent<TravelLogPage>(true);
  const engine::DateTime now = Aerivale::TimeManager::NowUTC();
  save().travelLogs.clear();
  for (int i = 0; i < 20; ++i) {
    Aerivale::TravelLog log("SpendDandelionTravel_Log", "", now.AddMinutes(-7.0 * i));
    log.dandelionCount = 40;
    log.totalDandelionCount = 200 - i;
    save().travelLogs.push_back(log);
  }
  Aerivale::TravelLog journey("TravelLog_OnTravelBackResult", "Planet_02", now.AddHours(-30));
  journey.AddMemory("Memory_002");
  journey.AddSouvenir("Souvenirs_03");
  journey.AddFriend("F2", false);
  save().travelLogs.push_back(journey);
  // The diary among the corner buttons opens it.
  const engine::Object* button = hub().GetObject().Find("Canvas/Corner Group/Travel Log Button");
  ASSERT_NE(button, nullptr);
  RunFor(0.5);
  Screenshot("travel-log-button-" + language);
  TapWidget(*button);
  ASSERT_TRUE(RunUntilReady(page));
  RunFor(0.3);
  ASSERT_EQ(page.allBlocks.size(), 21u) << "fifteen rows at first, grown to the entries";
  for (size_t i = 0; i < page.allBlocks.size(); ++i) EXPECT_TRUE(page.allBlocks[i]->GetObject().ActiveSelf());
  EXPECT_THAT(page.allBlocks[0]->description->text, testing::HasSubstr("200"));
  EXPECT_EQ(page.allBlocks[20]->log.keyForLog, "TravelLog_OnTravelBackResult");
  Screenshot("travel-log-" + language);

  // Fewer entries the next time: the rows beyond them hide.
  page.CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return !page.GetObject().ActiveSelf(); }));
  save().travelLogs.resize(3);
  page.OpenWindow();
  ASSERT_TRUE(RunUntilReady(page));
  EXPECT_TRUE(page.allBlocks[2]->GetObject().ActiveSelf());
  EXPECT_FALSE(page.allBlocks[3]->GetObject().ActiveSelf());
}

TEST_P(PreparationWindowTest, TheLightSpeedWindowIsWrittenInTheLanguage) {
  const std::string language = GetParam();
  StartIn(language);
  for (int i = 4; i <= 31; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
  auto travel = std::make_shared<Aerivale::Travel>("DandelionSlot_02");
  travel->targetPlanet = "Planet_04";
  travel->duration = 3;
  travel->travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  save().currentTravel = travel;
  save().jumpTimeCharges = 4;
  auto& lightSpeed = *hub().lightSpeedWindow;
  TapPortal();
  ASSERT_TRUE(RunUntilReady(lightSpeed));
  RunFor(0.3);
  for (auto* text : {lightSpeed.returnText.Get(), lightSpeed.returnTime.Get(), lightSpeed.jumpTimeText.Get(),
                     lightSpeed.jumpTimeTimesText.Get(), lightSpeed.jumpTimeTimeLeftText.Get()}) {
    EXPECT_FALSE(text->text.empty());
    EXPECT_THAT(text->text, testing::Not(testing::HasSubstr("Speed"))) << "a key without its text";
  }
  Screenshot("light-speed-" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, PreparationWindowTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

class PreparationRulesTest : public PreparationWindowTest {};

TEST_F(PreparationRulesTest, WithoutASlotTheJourneyWaitsAndTheNoticePlays) {
  StartIn("ENG");
  save().ownDandelion = 10;  // fewer than the first option's 40
  OpenAsThePortalDoes();
  EXPECT_FALSE(window().usingDandelion);
  EXPECT_TRUE(window().dandelionText->ActiveSelf());
  EXPECT_FALSE(window().chooseCrystalButton->GetObject().ActiveSelf())
      << "the crystal slot waits for checkpoint 023";
  EXPECT_FALSE(window().chooseEquipmentButton[0]->GetObject().ActiveSelf())
      << "the first opens at 5 memories";

  // The picker proposes nothing affordable, and its second option (7 memories) is locked.
  TapWidget(window().chooseDandelionButton->GetObject());
  auto& picker = *window().chooseDandelionWindow;
  ASSERT_TRUE(RunUntilReady(picker));
  EXPECT_FALSE(picker.preparationDandelion);
  EXPECT_TRUE(picker.dandelionChoices[1]->showLocked->ActiveSelf());
  EXPECT_FALSE(picker.dandelionChoices[1]->dandelionButton->interactable);
  EXPECT_FALSE(picker.dandelionChoices[0]->dandelionButton->interactable) << "too few dandelions";
  TapWidget(picker.confirmButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !picker.GetObject().ActiveSelf(); }));
  EXPECT_FALSE(save().preparedDandelion && !save().preparedDandelion->empty());
  TapWidget(window().doneButton->GetObject());
  EXPECT_FALSE(save().IsTravelling());
  EXPECT_EQ(save().ownDandelion, 10);
  EXPECT_TRUE(window().open);
  EXPECT_TRUE(RunUntil([&] { return DialogControl::Instance()->playing; }));
}

TEST_F(PreparationRulesTest, ASlotNoLongerAffordableFallsBackAndNothingIsSpent) {
  StartIn("ENG");
  save().ownDandelion = 120;
  OpenAsThePortalDoes();
  ASSERT_TRUE(window().usingDandelion);
  // Spent while the window was open: the first option's 40 are no longer there.
  save().ownDandelion = 30;
  TapWidget(window().doneButton->GetObject());
  EXPECT_FALSE(save().IsTravelling()) << "no journey for nothing";
  EXPECT_EQ(save().ownDandelion, 30);
  EXPECT_TRUE(window().open);
  EXPECT_FALSE(window().usingDandelion) << "the slots show what can be paid for";
  EXPECT_TRUE(window().dandelionText->ActiveSelf());
  EXPECT_TRUE(RunUntil([&] { return DialogControl::Instance()->playing; }));
}

TEST_F(PreparationRulesTest, SavedCrystalAndEquipmentAreRestoredOnlyWhileOwnedAndKnown) {
  StartIn("ENG");
  save().TutorialCheckpointDone("023");
  save().AddToItemList(std::make_shared<Aerivale::Item>("Item_07", 1));
  save().preparedCrystal = "Item_08";  // not owned
  save().equipment = {std::string("Item_10"), std::nullopt, std::string("Item_99")};
  OpenAsThePortalDoes();
  EXPECT_FALSE(window().usingCrystal);
  ASSERT_TRUE(window().usingEquipment[0]);
  EXPECT_EQ(window().usingEquipment[0]->ID, "Item_10");
  EXPECT_FALSE(window().usingEquipment[1]);
  EXPECT_FALSE(window().usingEquipment[2]) << "an id the item table lacks leaves its slot empty";

  // The crystal picker lists the owned crystal; pressing it twice leaves none, confirming stores "".
  TapWidget(window().chooseCrystalButton->GetObject());
  auto& crystals = *window().chooseCrystalWindow;
  ASSERT_TRUE(RunUntilReady(crystals));
  ASSERT_TRUE(crystals.crystalChoices[0]->GetObject().ActiveSelf());
  EXPECT_FALSE(crystals.crystalChoices[1]->GetObject().ActiveSelf());
  auto& tile = crystals.crystalChoices[0]->crystalButton->GetObject();
  TapWidget(tile);
  ASSERT_TRUE(crystals.preparationCrystal);
  EXPECT_EQ(crystals.preparationCrystal->ID, "Item_07");
  RunFor(0.3);
  Screenshot("choose-crystal-ENG");
  TapWidget(tile);
  EXPECT_FALSE(crystals.preparationCrystal);
  TapWidget(crystals.confirmButton->GetObject());
  EXPECT_EQ(save().preparedCrystal, "");
}

TEST_F(PreparationRulesTest, TheLightSpeedReturnAsksThenPaysByTheTimeLeft) {
  StartIn("ENG");
  OpenAsThePortalDoes();
  TapWidget(window().doneButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }));
  auto& lightSpeed = *hub().lightSpeedWindow;
  EXPECT_EQ(lightSpeed.confirmation.Get(), hub().confirmation.Get()) << "the scene's one shared dialog";

  // Too few dandelions: the notice plays and the window stays.
  save().ownDandelion = 0;
  lightSpeed.OpenWindow();
  ASSERT_TRUE(RunUntilReady(lightSpeed));
  RunFor(0.3);
  EXPECT_THAT(lightSpeed.returnTime->text, testing::HasSubstr("Back in"));
  const int price = LightSpeedWindow::Price(LightSpeedWindow::TimeLeft());
  ASSERT_GT(price, 0);
  EXPECT_EQ(lightSpeed.lightSpeedRequireAmount->text, "x" + std::to_string(price));
  Screenshot("light-speed-ENG");
  TapWidget(lightSpeed.returnButton->GetObject());
  EXPECT_TRUE(RunUntil([&] { return DialogControl::Instance()->playing; }));
  EXPECT_TRUE(lightSpeed.open);
  ASSERT_TRUE(ReadDialogueToItsEnd());

  // Enough: the question opens once the window has closed; "no" brings the window back.
  save().ownDandelion = price + 5;
  TapWidget(lightSpeed.returnButton->GetObject());
  auto& dialog = *hub().confirmation;
  ASSERT_TRUE(RunUntil([&] { return Ready(dialog) && !lightSpeed.open; }));
  RunFor(0.3);
  Screenshot("light-speed-question-ENG");
  TapWidget(dialog.noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Ready(lightSpeed) && !dialog.open; }));
  EXPECT_EQ(save().ownDandelion, price + 5);

  // "Yes" pays the price and logs it.
  const int charged = LightSpeedWindow::Price(LightSpeedWindow::TimeLeft());
  TapWidget(lightSpeed.returnButton->GetObject());
  ASSERT_TRUE(RunUntilReady(dialog));
  TapWidget(dialog.yesButton->GetObject());
  EXPECT_EQ(save().ownDandelion, price + 5 - charged);
  EXPECT_EQ(save().travelLogs.front().keyForLog, "SpendDandelionLightSpeedTravel_Log");
  ASSERT_TRUE(RunUntil([&] { return !lightSpeed.open && !dialog.open; }));
}

TEST_F(PreparationRulesTest, APackedCompanionHopsInStaysWhileRepackedAndLeavesWhenUnpacked) {
  StartIn("ENG");
  for (int i = 4; i <= 95; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
  for (const char* id : {"Item_09", "Item_23"}) save().AddToItemList(std::make_shared<Aerivale::Item>(id, 1));
  OpenAsThePortalDoes();
  auto& picker = *window().chooseEquipmentWindow;
  // Opens the picker on a slot, taps the items named and confirms.
  const auto pack = [&](int slot, std::initializer_list<const char*> items) {
    TapWidget(window().chooseEquipmentButton[static_cast<size_t>(slot)]->GetObject());
    ASSERT_TRUE(RunUntilReady(picker));
    for (const char* id : items) {
      for (auto& choice : picker.equipmentChoices)
        if (choice->data->ID == id) TapWidget(choice->equipmentButton->GetObject());
    }
    TapWidget(picker.confirmButton->GetObject());
    ASSERT_TRUE(RunUntil([&] { return !picker.GetObject().ActiveSelf(); }));
  };
  const auto clip = [&] {
    auto* animal = hub().currentAnimal.Get();
    return animal && animal->State() ? animal->State()->CurrentName(0) : std::string("none");
  };

  ASSERT_NO_FATAL_FAILURE(pack(0, {"Item_23"}));
  ASSERT_TRUE(hub().currentAnimal);
  EXPECT_THAT(hub().currentAnimal->GetObject().name, testing::HasSubstr("Item_23"));
  EXPECT_EQ(clip(), "in") << "a newly packed companion hops in";
  RunFor(3);
  EXPECT_EQ(clip(), "loop");

  // Packed again in the first slot: the same companion idles on.
  const engine::Weak<engine::SkeletonRenderer> first = hub().currentAnimal;
  ASSERT_NO_FATAL_FAILURE(pack(0, {}));
  EXPECT_EQ(hub().currentAnimal.Get(), first.Get());
  EXPECT_EQ(clip(), "loop");

  // A bulb takes the first slot: the companion leaves and is gone a second later.
  ASSERT_NO_FATAL_FAILURE(pack(0, {"Item_09"}));
  EXPECT_FALSE(hub().currentAnimal);
  RunFor(1.2);
  EXPECT_FALSE(first) << "the companion who left is gone";

  // Packed in the second slot behind the bulb, it comes back with its hop.
  ASSERT_NO_FATAL_FAILURE(pack(1, {"Item_23"}));
  ASSERT_TRUE(hub().currentAnimal);
  EXPECT_EQ(clip(), "in");
}

TEST_F(PreparationRulesTest, TheTimeJumpIsOfferedWithItsSavingAndTheDailyCount) {
  StartIn("ENG");
  for (int i = 4; i <= 31; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
  auto& lightSpeed = *hub().lightSpeedWindow;
  const auto journey = [&](float hours, double startedMinutesAgo) {
    auto travel = std::make_shared<Aerivale::Travel>("DandelionSlot_01");
    travel->targetPlanet = "Planet_01";
    travel->duration = hours;
    travel->travelStartTime =
        Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC().AddMinutes(-startedMinutesAgo));
    save().currentTravel = travel;
    save().updateTravelReset = true;
  };
  struct Case {
    const char* what;
    float hours;
    double minutesAgo;
    int charges;
    bool offered;
    std::string saves;
  };
  const Case cases[] = {
      {"2 hours, 48.5 minutes left", 2, 71.5, 6, true, "Saves 48 min 0 s"},
      {"2 hours, 47 minutes left", 2, 73, 6, true, "Brings her home at once"},
      {"5 hours", 5, 10, 5, true, "Saves 2 h 0 min"},
      {"2 minutes left", 2, 118, 6, false, ""},
  };
  lightSpeed.OpenWindow();
  ASSERT_TRUE(RunUntilReady(lightSpeed));
  for (const Case& c : cases) {
    journey(c.hours, c.minutesAgo);
    save().jumpTimeCharges = c.charges;
    Step();
    EXPECT_EQ(lightSpeed.jumpTimeButton->GetObject().ActiveSelf(), c.offered) << c.what;
    if (c.offered) EXPECT_EQ(lightSpeed.jumpTimeText->text, c.saves) << c.what;
    EXPECT_EQ(lightSpeed.jumpTimeTimesText->text, std::to_string(c.charges) + " left today") << c.what;
    EXPECT_EQ(lightSpeed.jumpTimeTimeLeftText->text.empty(), c.charges == 6) << c.what;
    if (c.charges < 6) {
      lightSpeed.UpdateWaitingTime();
      RunFor(0.3);
      Screenshot("light-speed-jump-ENG");
    }
  }
  // No charge left: shown, but it cannot be pressed.
  journey(5, 10);
  save().jumpTimeCharges = 0;
  Step();
  EXPECT_TRUE(lightSpeed.jumpTimeButton->GetObject().ActiveSelf());
  EXPECT_FALSE(lightSpeed.jumpTimeButton->interactable);
  // A used jump is not offered again.
  save().currentTravel->timeJumpUsed = true;
  Step();
  EXPECT_FALSE(lightSpeed.jumpTimeButton->GetObject().ActiveSelf());
}

}  // namespace

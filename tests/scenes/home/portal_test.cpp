// The portal and its crystal in the running game: the checkpoints that light and wake the portal,
// taps that end a drag, the crystal's talk lines while Veyla is away (unread first, then in turn,
// wrapping when lines are withdrawn), its bubble, and the teleport effect of each setting.
#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/input/input.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/zoom_control.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"
#include "support/game/game_harness.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

namespace {

using Aerivale::GameSave;
using testing::ElementsAre;

class PortalTest : public testing_support::GameHarness {
 protected:
  GameSave& Save() { return *GameSave::currentSave; }
  PortalController& Portal() { return *MainUI::Instance()->portalController; }
  PortalCrystalController& Crystal() { return *PortalCrystalController::Instance(); }
  void TapCrystal() { Tap(ScreenOfBox(*Crystal().hitBox)); }
  bool BubbleShown() { return Crystal().randomDialogBubble->ActiveSelf(); }
  // How often the portal has opened a journey window. Each opening found is counted and the
  // window closed again, so that the next tap reaches the island.
  int PreparationOpenings() {
    Collect();
    return preparationOpenings_;
  }
  int LightSpeedOpenings() {
    Collect();
    return lightSpeedOpenings_;
  }
  void Collect() {
    auto& hub = *MainUI::Instance();
    for (auto [window, count] :
         {std::pair<UIWindow*, int*>{hub.preparationWindow.Get(), &preparationOpenings_},
          std::pair<UIWindow*, int*>{hub.lightSpeedWindow.Get(), &lightSpeedOpenings_}}) {
      if (!window || !window->open) continue;
      ++*count;
      RunUntil([&] { return !window->animating; });
      window->CloseWindow();
      RunUntil([&] { return !window->GetObject().ActiveSelf(); });
    }
  }
  int preparationOpenings_ = 0, lightSpeedOpenings_ = 0;
  // Taps the crystal and, when it starts a line, reads the line through to its end; gives the
  // line's id, or "" when nothing played.
  std::string TapCrystalAndListen(const std::string& screenshot = "") {
    TapCrystal();
    auto& player = *DialogControl::Instance();
    if (!player.playing) return "";
    const std::string id = player.currentDialog ? player.currentDialog->ID : "?";
    if (!screenshot.empty()) {
      RunFor(2.5);
      Screenshot(screenshot);
    }
    EXPECT_TRUE(ReadDialogueToItsEnd());
    RunFor(1.2);  // the box fades away
    return id;
  }
  std::vector<std::string> Listen(int taps) {
    std::vector<std::string> lines;
    for (int i = 0; i < taps; ++i) lines.push_back(TapCrystalAndListen());
    return lines;
  }
  void SetOff() {
    auto travel = std::make_shared<Aerivale::Travel>();
    travel->targetPlanet = "Planet_01";
    travel->duration = 10;
    travel->travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
    Save().currentTravel = travel;
    Crystal().SetRandomDialogs();
  }
  void Own(int memories) {
    Save().ownMemoryList.clear();
    for (int i = 1; i <= memories; ++i) Save().AddToMemoryList(fmt::format("Memory_{:03}", i));
  }

 private:
  int Count(std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
  }
};

TEST_F(PortalTest, TheCheckpointsLightAndWakeThePortal) {
  StartOnIsland();
  EXPECT_TRUE(Portal().active) << "awake once loaded, until the tutorial says otherwise";
  Portal().RequireTutorial();
  EXPECT_EQ(Portal().portalRenderer->sprite, Portal().darkPortal);
  EXPECT_FALSE(Portal().active);
  TapPortal();
  EXPECT_EQ(PreparationOpenings(), 0) << "before checkpoint 003 the portal ignores taps";

  Save().tutorialCheckpoints = {"001"};
  Portal().RequireTutorial();
  EXPECT_EQ(Portal().portalRenderer->sprite, Portal().normalPortal);
  EXPECT_FALSE(Portal().active);
  Save().tutorialCheckpoints = {"001", "003"};
  Portal().RequireTutorial();
  RunFor(0.5);
  Screenshot("portal-lit");
  TapPortal();
  EXPECT_EQ(PreparationOpenings(), 1);
  SetOff();
  TapPortal();
  EXPECT_EQ(LightSpeedOpenings(), 1) << "while Veyla is away the portal offers the way back";
  EXPECT_EQ(PreparationOpenings(), 1);
}

TEST_F(PortalTest, ATouchThatDraggedTheCameraOpensNothing) {
  StartOnIsland();
  const glm::vec2 portal = ScreenOfBox(*Portal().hitBox);
  Press(portal + glm::vec2(0, 120));
  Drag(portal, 0, 6);
  EXPECT_TRUE(ZoomControl::Instance()->everMoved);
  Release();
  EXPECT_EQ(PreparationOpenings(), 0);
  // Pressed and released on the portal, having dragged off and back.
  Press(ScreenOfBox(*Portal().hitBox));
  Drag(ScreenOfBox(*Portal().hitBox) - glm::vec2(0, 80), 0, 4);
  Drag(ScreenOfBox(*Portal().hitBox), 0, 4);
  Release();
  EXPECT_EQ(PreparationOpenings(), 0);
  // A drag cancelled midway (the window lost its focus) ends its touch: the next tap is a tap.
  Press(portal + glm::vec2(0, 120));
  Drag(portal, 0, 6);
  ASSERT_TRUE(ZoomControl::Instance()->everMoved);
  engine::Input::PointerCancel(0);
  Step();
  Step();
  EXPECT_EQ(PreparationOpenings(), 0);
  TapPortal();
  EXPECT_EQ(PreparationOpenings(), 1);
}

TEST_F(PortalTest, AtHomeTheCrystalKeepsQuietAndATapOnItCountsAsOneOnThePortal) {
  StartOnIsland();
  ASSERT_TRUE(Crystal().active);
  ASSERT_FALSE(Crystal().randomDialogs.empty());
  EXPECT_FALSE(BubbleShown()) << "unread lines wait until Veyla is away";
  EXPECT_EQ(TapCrystalAndListen(), "");
  EXPECT_EQ(PreparationOpenings(), 1);
}

class CrystalLinesTest : public PortalTest, public testing::WithParamInterface<std::string> {};

TEST_P(CrystalLinesTest, WhileVeylaIsAwayTheCrystalSaysItsUnreadLinesThenTakesThemInTurn) {
  StartOnIsland(GetParam());
  // Three lines for a player of three memories: 01 always, 02 up to ten memories, 03 from three.
  Own(3);
  SetOff();
  ASSERT_EQ(Crystal().randomDialogs.size(), 3u);
  EXPECT_TRUE(BubbleShown());
  RunFor(0.5);
  Screenshot("portal-crystal-bubble");
  EXPECT_EQ(TapCrystalAndListen("portal-crystal-line-" + GetParam()), "RD_Tree_01");
  EXPECT_THAT(Listen(2), ElementsAre("RD_Tree_02", "RD_Tree_03"));
  EXPECT_THAT(Save().readRandomDialog, ElementsAre("RD_Tree_01", "RD_Tree_02", "RD_Tree_03"));
  EXPECT_FALSE(BubbleShown()) << "nothing unread is left";
  EXPECT_THAT(Listen(4), ElementsAre("RD_Tree_01", "RD_Tree_02", "RD_Tree_03", "RD_Tree_01"));
  EXPECT_EQ(Save().readRandomDialog.size(), 3u) << "a line is recorded once";

  // A newly offered line comes first; the rotation goes on after it, over the lines offered now
  // (02 is for the first ten memories).
  Own(30);
  Crystal().SetRandomDialogs();
  EXPECT_TRUE(BubbleShown());
  EXPECT_THAT(Listen(2), ElementsAre("RD_Tree_04", "RD_Tree_03"));

  // Withdrawn lines shorten the list under the rotation's index: it wraps.
  Crystal().randomDialogIndex = 3;
  Own(3);
  Crystal().SetRandomDialogs();
  ASSERT_EQ(Crystal().randomDialogs.size(), 3u);
  EXPECT_THAT(Listen(2), ElementsAre("RD_Tree_01", "RD_Tree_02"));

  // The lines read are written with the next debounced save.
  RunFor(1.5);
  auto written = GameSave::Load();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->readRandomDialog.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Languages, CrystalLinesTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return info.param; });

TEST_F(PortalTest, TheTeleportFlashesOrDarkensAsTheSettingSays) {
  StartOnIsland();
  auto& anime = *Portal().portalAnimation;
  Manager().SetTeleportEffect("Flashing");
  anime.ShowTeleported();
  EXPECT_TRUE(anime.teleportParticle->IsPlaying());
  EXPECT_FALSE(anime.teleportParticleDark->IsPlaying());
  RunFor(0.3);
  Screenshot("portal-teleport");
  RunFor(2);
  Manager().SetTeleportEffect("Darkening");
  anime.ShowTeleported();
  EXPECT_TRUE(anime.teleportParticleDark->IsPlaying());
  EXPECT_FALSE(anime.teleportParticle->IsPlaying());
}

}  // namespace

// An island past the first journeys' guidance with 31 memories and dandelions to spare, where the
// light-speed window offers the time jump, in either edition.
#pragma once

#include "app/save/game_save.h"
#include "engine/core/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/light_speed_window.h"
#include "support/game/game_harness.h"

#include <gtest/gtest.h>

namespace testing_support {

class TimeJumpFixture : public GameHarness {
 protected:
  explicit TimeJumpFixture(bool china = false) {
    config.forChina = china;
    StartOnIsland(china ? "SC" : "ENG");
    if (HasFatalFailure()) return;
    // Past the first journeys' guidance, with more than 30 memories: the time jump is offered.
    save().tutorialCheckpoints = {"001", "003", "007", "MemCount2", "MemCount3A"};
    for (int i = 1; i <= 31; ++i) save().AddToMemoryList(engine::FormatOrPattern("Memory_{0:000}", i));
    save().ownDandelion = 500;
    hub().portalController->RequireTutorial();
  }
  Aerivale::GameSave& save() { return *Aerivale::GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }

  // On a journey, with the light-speed window open on its time-jump button.
  engine::Button& OpenTimeJump() {
    SetOffThroughThePortal();
    // A long journey, so that the jump shortens it rather than bringing her home.
    save().currentTravel->duration = 6;
    TapPortal();
    auto& lightSpeed = *hub().lightSpeedWindow;
    EXPECT_TRUE(RunUntil([&] { return ReadDialogueToItsEnd() && Ready(lightSpeed); }));
    RunFor(0.2);
    auto& jump = *lightSpeed.jumpTimeButton;
    EXPECT_TRUE(jump.GetObject().ActiveInHierarchy());
    EXPECT_TRUE(jump.interactable);
    return jump;
  }
};

}  // namespace testing_support

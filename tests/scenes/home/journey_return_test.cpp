// A whole journey in the running game: set off through the portal, let the hours pass, and the
// return brings Veyla back through the portal with her rewards revealed one by one; also the
// light-speed return, which brings her home at once.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/planet_data.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/veyla_ai_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_window.h"
#include "scenes/kit/theme.h"
#include "support/game/game_harness.h"
#include "support/ink_contrast.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Aerivale::GameSave;
using scenes::Palette;

class JourneyReturnTest : public testing_support::GameHarness {
 protected:
  JourneyReturnTest() {
    StartOnIsland("ENG");
    if (HasFatalFailure()) return;
    // Past the first journey's guidance, with the first memories and dandelions of a new player.
    save().tutorialCheckpoints = {"001", "003", "007", "MemCount2", "MemCount3A"};
    for (const char* id : {"Memory_001", "Memory_002", "Memory_003"}) save().AddToMemoryList(id);
    save().ownDandelion = 500;
    hub().portalController->RequireTutorial();
  }
  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  // Receives every gain of the reveal as a player does: the button, and the photo of a memory.
  int ReceiveAll() {
    auto& reveal = *hub().gainItemWindow;
    int received = 0;
    for (int guard = 0; guard < 60; ++guard) {
      if (!RunUntil([&] { return Ready(reveal) || (!reveal.open && received > 0); }, 15)) break;
      if (!reveal.open) break;
      RunFor(2.6);  // every button is usable by then
      if (reveal.showPhoto && reveal.showPhoto->interactable) {
        TapWidget(reveal.showPhoto->GetObject());
      } else {
        for (auto& button : reveal.receiveButtons)
          if (button && button->GetObject().ActiveInHierarchy() && button->interactable) {
            TapWidget(button->GetObject());
            ++received;
            break;
          }
      }
      RunFor(1.2);
      if (reveal.open && reveal.photo && reveal.photo->color.a > 0.99f) {
        TapWidget(reveal.showPhoto->GetObject());
        RunFor(0.5);
      }
    }
    return received;
  }
};

TEST_F(JourneyReturnTest, WhenHerTimeIsOverVeylaComesBackWithWhatSheFound) {
  const int memoriesBefore = save().TotalMemoryCount();
  SetOffThroughThePortal();
  const auto travel = *save().currentTravel;
  const double hours = travel.EstimatedTimeNeeded().TotalHours();
  EXPECT_GT(hours, 0);
  wallClock.AdvanceSeconds(hours * 3600 + 30);
  ASSERT_TRUE(RunUntil([&] { return hub().gainItemWindow->open; }, 20));
  EXPECT_FALSE(save().IsTravelling());
  EXPECT_EQ(save().TotalTravelCount(), 1);
  Screenshot("journey-return-reveal");
  EXPECT_GT(ReceiveAll(), 0);
  EXPECT_GT(save().TotalMemoryCount() + save().ownDandelion, memoriesBefore);
  EXPECT_TRUE(std::any_of(save().travelLogs.begin(), save().travelLogs.end(),
                          [](const auto& log) { return log.keyForLog == "TravelLog_OnTravelBackResult"; }));
  EXPECT_TRUE(RunUntil([&] { return !Manager().InputIsBlocked(); }));
  Screenshot("journey-return-home");
}

TEST_F(JourneyReturnTest, OnceSheHasLeftTheCaptionsNameThePlanetCountDownAndFade) {
  SetOffThroughThePortal();
  const double left = engine::Time::Now();
  RunFor(0.1);  // the countdown is written from the next frame on
  engine::TextMesh& planet = *hub().planetText;
  engine::TextMesh& time = *hub().timeText;
  const auto shadowOf = [](engine::TextMesh& caption) -> engine::TextMesh& {
    return *caption.GetObject().Find("Shadow")->Get<engine::TextMesh>();
  };
  ASSERT_TRUE(planet.GetObject().ActiveInHierarchy());
  const auto& row = *Aerivale::PlanetData::planetList.at(save().currentTravel->targetPlanet);
  EXPECT_EQ(planet.text, LocalizationManager::GetValue(row.name));
  EXPECT_THAT(time.text, testing::MatchesRegex("[0-9][0-9]h [0-9][0-9]m [0-9][0-9]s"));
  const std::string before = time.text;
  RunFor(1.1);
  EXPECT_NE(time.text, before) << "the countdown runs";
  EXPECT_EQ(shadowOf(time).text, time.text) << "the shadow writes what the caption writes";
  Screenshot("journey-travel-captions");
  // Both read on the sky: on the screen they are no smaller than the house's label and note (32
  // and 24 at 1080 lines), and where their letters and shadows are drawn they stand far from
  // the sky the same pixels show without them.
  const float screenHeight = static_cast<float>(display().Size().y);
  const auto onScreen = [](engine::TextMesh& caption) {
    return caption.fontSize / engine::TextMesh::kUnitsPerWorldUnit * caption.GetTransform().LossyScale().y *
           engine::Camera::Main()->PixelsPerUnit();
  };
  EXPECT_GE(onScreen(planet), 32 * screenHeight / 1080) << "the planet's name";
  EXPECT_GE(onScreen(time), 24 * screenHeight / 1080) << "the countdown";
  const glm::vec2 at = ScreenOf(planet.GetTransform().Position());
  const auto lumas = [&] {
    std::vector<int> out;
    for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y)
      for (int x = static_cast<int>(at.x) - 60; x <= static_cast<int>(at.x) + 60; ++x) {
        const engine::Color32 c = Pixel(x, y);
        out.push_back((c.r * 3 + c.g * 6 + c.b) / 10);
      }
    return out;
  };
  const std::vector<int> with = lumas();
  planet.GetObject().SetActive(false);
  Step();
  const std::vector<int> without = lumas();
  planet.GetObject().SetActive(true);
  const auto ink = testing_support::Contrast(with, without);
  ASSERT_GT(ink.letters, 0) << "the planet's name is drawn";
  EXPECT_GE(ink.mean, 55) << "the planet's name against the sky";

  // The planet's name fades from 15 s after the departure, the countdown from 16 s, each over
  // three seconds, and their shadows with them.
  RunFor(15.5 - (engine::Time::Now() - left));
  EXPECT_LT(planet.color.a, 1);
  EXPECT_FLOAT_EQ(time.color.a, 1);
  EXPECT_NEAR(shadowOf(planet).color.a, planet.color.a * Palette::captionShadow.a, 1e-4);
  RunFor(4);
  EXPECT_FALSE(planet.GetObject().ActiveInHierarchy());
  RunFor(1);
  EXPECT_FALSE(time.GetObject().ActiveInHierarchy());
}

TEST_F(JourneyReturnTest, TheLightSpeedReturnBringsHerHomeAtOnce) {
  SetOffThroughThePortal();
  TapPortal();
  auto& lightSpeed = *hub().lightSpeedWindow;
  ASSERT_TRUE(RunUntilReady(lightSpeed));
  Screenshot("journey-light-speed");
  TapWidget(lightSpeed.returnButton->GetObject());
  auto& dialog = *hub().confirmation;
  ASSERT_TRUE(RunUntilReady(dialog));
  TapWidget(dialog.yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return hub().gainItemWindow->open; }, 20));
  EXPECT_FALSE(save().IsTravelling());
  EXPECT_EQ(save().TotalTravelCount(), 1);
  ReceiveAll();
}

// She leaves from a spot in front of the portal, and while she is away every part of the portal
// opens the way back: where her hidden figure stands too.
TEST_F(JourneyReturnTest, WhileSheIsAwayEveryPartOfThePortalOffersTheWayBack) {
  SetOffThroughThePortal();
  auto& veyla = *VEYLAAIController::Instance();
  const auto& portal = *hub().portalController->hitBox;
  const auto& figure = *veyla.GetObject().Get<engine::BoxCollider2D>();
  // A figure facing left is mirrored, and so is its box.
  auto corners = [](const engine::BoxCollider2D& box) {
    const auto& at = box.GetTransform();
    const glm::vec2 a(at.TransformPoint(glm::vec3(box.offset - box.size / 2.0f, 0)));
    const glm::vec2 b(at.TransformPoint(glm::vec3(box.offset + box.size / 2.0f, 0)));
    return std::pair{glm::min(a, b), glm::max(a, b)};
  };
  for (const auto& spot : veyla.portalPositions) {
    veyla.GetTransform().SetPosition(spot->transform.Position());
    const auto [portalLow, portalHigh] = corners(portal);
    const auto [herLow, herHigh] = corners(figure);
    const glm::vec2 low = glm::max(portalLow, herLow), high = glm::min(portalHigh, herHigh);
    ASSERT_TRUE(low.x < high.x && low.y < high.y) << "her figure stands in front of the portal";
    const glm::vec2 both = (low + high) / 2.0f;
    SCOPED_TRACE(testing::Message() << "tapped at " << both.x << ", " << both.y);
    Tap(ScreenOf(glm::vec3(both, 0)));
    auto& lightSpeed = *hub().lightSpeedWindow;
    ASSERT_TRUE(RunUntilReady(lightSpeed, 3));
    lightSpeed.CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return UIWindow::allWindowInstances.empty(); }, 3));
  }
}

// The flash of the return belongs to the shell, which outlives the island: a scene loaded while
// it runs takes the hub away, and the flash still lifts on the new island.
TEST_F(JourneyReturnTest, AnIslandLoadedDuringTheReturnsFlashComesUpClear) {
  SetOffThroughThePortal();
  wallClock.AdvanceSeconds(save().currentTravel->EstimatedTimeNeeded().TotalSeconds() + 30);
  ASSERT_TRUE(RunUntil([&] { return !save().IsTravelling(); }, 20));
  auto& manager = Manager();
  ASSERT_TRUE(RunUntil([&] { return manager.fading; }, 10)) << "the flash of the return";
  const engine::Weak<MainUI> before(&hub());
  manager.LoadScene("MainScene", nullptr, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !before && MainUI::Instance() && manager.sceneInitialized; }, 20));
  ASSERT_TRUE(RunUntil([&] { return !manager.fading && manager.fullScreenCoverCG->alpha <= 0; }, 10));
  EXPECT_FALSE(manager.blockInput);
}

}  // namespace

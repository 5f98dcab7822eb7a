// Every window of the island, opened on each shape of screen the layout allows: its panel and the
// buttons over its corners lie whole on the screen, however short a wide screen makes the canvas,
// and its close button stands alone, the HUD's corner buttons faded out behind the window.
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "support/canvas_harness.h"
#include "support/game/game_harness.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

#include <vector>

namespace {

using testing_support::ScreenShape;

class WindowFitTest : public testing_support::GameHarness, public testing::WithParamInterface<ScreenShape> {
 protected:
  WindowFitTest() : GameHarness(GetParam().width, GetParam().height) {}

  // The frame and each of its shown children, as the player sees them.
  void ExpectWhole(const UIWindow& window) {
    auto* canvas = engine::Canvas::Of(window.GetObject());
    ASSERT_TRUE(canvas);
    const engine::Rect screen{0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height)};
    const auto expect = [&](const engine::Object& part) {
      const engine::Rect r = canvas->ScreenRect(part.transform);
      EXPECT_TRUE(screen.Contains(r.Min() + 0.5f) && screen.Contains(r.Max() - 0.5f))
          << window.GetObject().name << " / " << part.name
          << fmt::format(" at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", r.x, r.y, r.x + r.width, r.y + r.height);
    };
    const engine::Object& frame = window.windowFrame->GetObject();
    expect(frame);
    for (const auto& child : frame.Children())
      if (child->ActiveSelf() && child->transform.IsRect()) expect(*child);
  }

  // The round buttons of the HUD's top right corner.
  std::vector<const engine::Object*> CornerButtons() {
    std::vector<const engine::Object*> out;
    for (engine::Button* button : scene().FindComponents<engine::Button>()) {
      const engine::Object& object = button->GetObject();
      if (!object.ActiveInHierarchy()) continue;
      for (const engine::Object* up = object.Parent(); up; up = up->Parent())
        if (up->name == "Corner Group") {
          out.push_back(&object);
          break;
        }
    }
    return out;
  }

  // A window's close button stands alone: no corner button is still seen under it.
  void ExpectCloseClear(const UIWindow& window, const std::vector<const engine::Object*>& corner) {
    const engine::Object* close = window.windowFrame->GetObject().Find("Close");
    if (!close || !close->ActiveInHierarchy()) return;
    const engine::Rect r = engine::Canvas::Of(*close)->ScreenRect(close->transform);
    for (const engine::Object* button : corner) {
      const engine::Rect c = engine::Canvas::Of(*button)->ScreenRect(button->transform);
      const bool apart =
          r.x >= c.x + c.width || c.x >= r.x + r.width || r.y >= c.y + c.height || c.y >= r.y + r.height;
      if (apart) continue;
      EXPECT_LT(engine::CanvasGroup::AlphaOf(*button), 0.02f)
          << window.GetObject().name << "'s close button over " << button->name
          << fmt::format(" ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) against ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})",
                         r.x, r.y, r.x + r.width, r.y + r.height, c.x, c.y, c.x + c.width, c.y + c.height);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitTest, testing_support::ScreenShapes(),
                         testing_support::ScreenShapeName);

TEST_P(WindowFitTest, EveryWindowOfTheIslandLiesWholeOnTheScreen) {
  config.unlockAllMemories = true;
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  auto windows = scene().FindComponents<UIWindow>(true);
  const auto corner = CornerButtons();
  ASSERT_GE(corner.size(), 3u) << "the diary, achievements and settings";
  int looked = 0;
  for (UIWindow* window : windows) {
    if (!window->windowFrame || window->open) continue;
    SCOPED_TRACE(window->GetObject().name);
    window->OpenWindow();
    ASSERT_TRUE(RunUntilReady(*window));
    RunFor(0.1);
    ExpectWhole(*window);
    ExpectCloseClear(*window, corner);
    Screenshot(fmt::format("window-fit-{}-{}", window->GetObject().name, GetParam().name));
    ++looked;
    window->CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return !window->open && !window->animating; }, 5));
  }
  EXPECT_GE(looked, 15) << "the island's windows";
  // What the windows left open (a question they asked) closes too, and the corner comes back.
  for (UIWindow* window : std::vector<UIWindow*>(UIWindow::allWindowInstances)) window->CloseWindow();
  ASSERT_TRUE(RunUntil([] { return UIWindow::allWindowInstances.empty(); }, 5));
  Step();
  for (const engine::Object* button : corner)
    EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaOf(*button), 1)
        << button->name << " is back once the windows close";
}

}  // namespace

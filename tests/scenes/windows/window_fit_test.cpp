// Every window of the island, opened on each shape of screen the layout allows: its panel and the
// buttons over its corners lie whole on the screen, however short a wide screen makes the canvas.
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "support/canvas_harness.h"
#include "support/game/game_harness.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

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
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitTest, testing_support::ScreenShapes(),
                         testing_support::ScreenShapeName);

TEST_P(WindowFitTest, EveryWindowOfTheIslandLiesWholeOnTheScreen) {
  config.unlockAllMemories = true;
  ASSERT_NO_FATAL_FAILURE(StartOnIsland("ENG"));
  auto windows = scene().FindComponents<UIWindow>(true);
  int looked = 0;
  for (UIWindow* window : windows) {
    if (!window->windowFrame || window->open) continue;
    SCOPED_TRACE(window->GetObject().name);
    window->OpenWindow();
    ASSERT_TRUE(RunUntilReady(*window));
    RunFor(0.1);
    ExpectWhole(*window);
    Screenshot(fmt::format("window-fit-{}-{}", window->GetObject().name, GetParam().name));
    ++looked;
    window->CloseWindow();
    ASSERT_TRUE(RunUntil([&] { return !window->open && !window->animating; }, 5));
  }
  EXPECT_GE(looked, 15) << "the island's windows";
}

}  // namespace

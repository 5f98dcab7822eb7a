/*
 * Builds the travel log page and the button that opens it. The page's list is a vertical scroll
 * view whose content is also blocksParent, so rows made there by blockTemplate are stacked,
 * measured and scrolled together. No rows are made here; the template returns a row's component
 * with its two text fields ready to be written. The opening button stands outside the page's own
 * tree and calls OpenWindow on the page.
 */
#include "scenes/journeys/travel_log_page_view.h"

#include "engine/graphics/renderable.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "journeys/travel_log_page.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

// Third of the corner's round buttons from the right, after the settings and the achievements.
constexpr int kCornerPlace = 2;

// Puts the button in the "Corner Group" if the canvas has one, and straight on the canvas
// otherwise. The search runs once, so the group has to exist before the page is built for the
// button to join it.
void BuildTravelLogButton(const Node& canvas, TravelLogPage& page) {
  engine::Object* corner = canvas.Object().Find("Corner Group");
  Node parent(corner ? *corner : canvas.Object());
  parent.Child("Travel Log Button", [&](Node button) {
    const engine::Weak<engine::Button> pressed = CornerIconButton(button, kCornerPlace, {72, 58}, "icon-log");
    pressed->onClick.AddInScene(page, [&page] {
      // A press while the page is already open is ignored, so it is not opened a second time.
      if (!page.open) page.OpenWindow();
    });
  });
}

}  // namespace

TravelLogPage& BuildTravelLogPage(const Node& canvas) {
  Node root = canvas.Child("Travel Log Page").Fill();
  auto& window = root.Add<TravelLogPage>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;

  // As a constexpr, listWidth can also be used in blockTemplate below, which captures nothing and
  // runs after this function has returned.
  constexpr float width = 1200, height = 900, listWidth = width - 2 * Metrics::padding;
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(width, height).Picture("panel").Rect();
    frame.Child("Title", [&](Node n) {
      n.Pin({0.5f, 1}, listWidth, 80, {0, -28}).Label(Looks::Title()).Key("TravelLogTitle");
    });
    frame.Child("List", [&](Node view) {
      // The list is 740 high and stands on the bottom padding, while the title's box ends 108
      // below the top, at 792 from the bottom. They stay apart as long as the padding is at most
      // 52.
      view.Pin({0.5f, 0}, listWidth, height - 160, {0, Metrics::padding}).Flat({1, 1, 1, 0});
      auto& scroll = view.Add<engine::ScrollView>();
      scroll.horizontal = false;
      view.Add<engine::RectMask>();  // rows beyond the view stay hidden
      view.Child("Rows", [&](Node rows) {
        // Pinned at the top, the rows grow downwards from the starting height of 10 as the fitter
        // adds up their heights and the gaps of 8.
        rows.Pin({0.5f, 1}, listWidth, 10).Column(8);
        rows.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperCenter;
        rows.Add<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
        scroll.content = &rows.Object();
        window.blocksParent = &rows.Object();
      });
    });
    CloseButton(frame, window);
  });
  // Each call adds one new row and never reuses or removes an old one, so clearing the list is up
  // to the caller.
  window.blockTemplate = [](engine::Object& parent) -> Aerivale::TravelLogBlock& {
    Node row(parent.AddChild("Entry"));
    row.Prefer(listWidth, JourneyMetrics::logRowHeight);
    auto& block = row.Add<Aerivale::TravelLogBlock>();
    row.Child("Sentence", [&](Node n) {
      n.Fill({Metrics::gap, 0, 220, 0})
          .Label({Kit::Medium(), Type::tip, Palette::ink, engine::HorizontalAlign::Left, true},
                 &block.description)
          .Fit(Type::note);
    });
    row.Child("Age", [&](Node n) {
      n.Pin({1, 0.5f}, 200, 48, {-Metrics::gap, 0})
          .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Right, false},
                 &block.timeText);
    });
    return block;
  };
  // Comes last because the press handler works on the finished page.
  BuildTravelLogButton(canvas, window);
  return window;
}

}  // namespace scenes

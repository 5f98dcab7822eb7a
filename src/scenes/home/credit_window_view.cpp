/*
 * Builds the credits window, a paper panel with a big title and two groups of credits, each a row
 * of two titles over a row of two names. The rows are stacked in one column, and each text's
 * reference is stored in the window, so the wording is not set here. The hub receives the finished
 * window at the end.
 */
#include "scenes/home/credit_window_view.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/credit_window.h"
#include "home/main_ui.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

struct M {
  static constexpr float panelWidth = 1120, panelHeight = 680;
  // A full row is two columns and the gap between them, 920 plus Metrics::gap; the big title uses
  // the same width and so stays centred over the pairs.
  static constexpr float column = 460;                            // each of a group's two columns
  static constexpr float bigTitle = 80, title = 48, names = 112;  // names: two lines
  static constexpr float rowGap = 8, groupGap = 24;
};

// Lets clicks pass through a decorative picture; a node without an image is left as it is.
void NoHits(const Node& node) {
  if (auto* image = node.Object().Get<engine::Image>()) image->raycastTarget = false;
}

// A row of two texts side by side: a group's titles or its names.
void Pair(const Node& column, const char* name, float height, const TextLook& look,
          engine::Weak<engine::Text>* left, engine::Weak<engine::Text>* right,
          engine::Weak<engine::Object>* group = nullptr) {
  column.Child(name, [&](Node row) {
    row.Prefer(2 * M::column + Metrics::gap, height).Row(Metrics::gap);
    // Only the second group's rows pass a group, which gives the window a handle on each whole row
    // as well as on its texts.
    if (group) *group = &row.Object();
    for (auto* text : {left, right}) {
      // The side is told by comparing pointers, so left and right must be two different
      // references.
      row.Child(text == left ? "Left" : "Right",
                [&](Node n) { n.Prefer(M::column, height).Label(look, text).Fit(Type::note); });
    }
  });
}

}  // namespace

CreditWindow& BuildCreditWindow(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Credit Window").Fill();
  auto& window = root.Add<CreditWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;

  const TextLook titles{Kit::Bold(), Type::label, Palette::quietInk};
  const TextLook names{Kit::Medium(), Type::dialogue, Palette::ink};
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(M::panelWidth, M::panelHeight).Picture("panel").Rect();
    frame.Child("Stitch", [&](Node n) {
      n.Fill({JourneyMetrics::stitchSide, JourneyMetrics::stitchBottom, JourneyMetrics::stitchSide,
              JourneyMetrics::stitchTop})
          .Picture("panel-stitch");
      NoHits(n);
    });
    frame.Child("Credits", [&](Node column) {
      // The seven rows need 424 plus the underline's height, and six gaps of 8 add 48. Check that
      // sum against the panel's 680 less the insets before making a row taller.
      column.Fill({Metrics::padding, Metrics::padding, Metrics::padding, 40}).Column(M::rowGap);
      column.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperCenter;
      column.Child("Big Title", [&](Node n) {
        n.Prefer(2 * M::column + Metrics::gap, M::bigTitle).Label(Looks::Title(), &window.bigTitle).Fit(36);
      });
      column.Child("Title Line", [&](Node n) {
        n.Prefer(JourneyMetrics::underlineWidth, JourneyMetrics::underlineHeight).Picture("title-underline");
        NoHits(n);
      });
      Pair(column, "Titles", M::title, titles, &window.title1, &window.title2);
      Pair(column, "Names", M::names, names, &window.name1, &window.name2);
      // An empty spacer. The column adds its own gap on both sides, so the groups stand 8 + 24 + 8
      // = 40 apart.
      column.Child("Between Groups", [](Node n) { n.Prefer(10, M::groupGap); });
      Pair(column, "Titles 2", M::title, titles, &window.title3, &window.title4, &window.titleGroup2);
      Pair(column, "Names 2", M::names, names, &window.name3, &window.name4, &window.nameGroup2);
    });
    frame.Child("Close", [&](Node close) {
      // The positive offsets push the button 25 to the right and 22 up, past the panel's corner.
      close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {25, 22}).Picture("button-icon");
      engine::Weak<engine::Button> button;
      // Fills the local reference that the next line uses to attach the click, so the order
      // matters.
      close.Button(&button);
      button->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
      close.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-close"); });
    });
  });
  hub.creditWindow = &window;
  return window;
}

}  // namespace scenes

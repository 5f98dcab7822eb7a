/*
 * Builds the node tree of the tutorial review window and wires the parts into a
 * TutorialReviewWindow, which runs them afterwards. The root carries the group for the whole
 * window, and the Content node under it carries a second group, hideGroup, so the panel and dimmer
 * can fade while the window itself stays. The lesson entries, arrows and page strip are made once
 * here, while page dots are left to a template function that the window is given.
 */
#include "scenes/story/tutorial_review_window_view.h"

#include "engine/graphics/material.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"
#include "story/tutorial_review_window.h"

#include <string>

namespace scenes {
namespace {

// Sizes and offsets in layout units. Three entries of 352 take 1056 of the grid's 1104, which
// leaves 48 for the two gaps between columns, so a wider entry or gap needs a wider grid.
struct M {
  // The settings panel's own size, which it covers.
  static constexpr float panelWidth = 1520, panelHeight = 840;
  static constexpr float titleTop = 44, underlineTop = 112;
  static constexpr float gridTop = 170, gridWidth = 1104, gridHeight = 500;
  static constexpr float entryWidth = 352, entryHeight = 240;  // a lesson's picture and its number
  static constexpr float badgeWidth = 150, badgeHeight = 44;
  static constexpr float arrowOut = 28;
  static constexpr float dotsBottom = 36, dotsHeight = 64, dot = 28;
};

// Stops a decorative picture from taking touches meant for the button or panel under it. The node
// must have its Image by then, so the call wraps the whole chain that ends in Picture; a node
// without one is passed over silently.
void NoHits(const Node& node) {
  if (auto* image = node.Object().Get<engine::Image>()) image->raycastTarget = false;
}

engine::Weak<engine::Button> IconButton(const Node& parent, const char* name, glm::vec2 point,
                                        glm::vec2 offset, const char* icon) {
  // Filled through the reference captured below, while Child runs its callback, so it is set by
  // the time it is returned.
  engine::Weak<engine::Button> made;
  parent.Child(name, [&](Node button) {
    button.Pin(point, Metrics::iconButton, Metrics::iconButton, offset).Picture("button-icon").Button(&made);
    button.Child("Icon", [&](Node n) { NoHits(n.Centre(40, 40).Picture(icon)); });
  });
  return made;
}

}  // namespace

TutorialReviewWindow& BuildTutorialReviewWindow(const Node& canvas) {
  Node root = canvas.Child("Tutorial Review Window").Fill();
  auto& window = root.Add<TutorialReviewWindow>();
  HouseWindowMotion(window);
  root.Group(&window.windowCanvasGroup);
  window.normalMat = nullptr;
  window.grayMat = engine::Material::Make(engine::Look::Grey);
  window.puzzlePageActive = Kit::Picture("page-dot-active");
  window.puzzlePageInactive = Kit::Picture("page-dot");

  // What fades away while a lesson replays: the island shows under the dialogue meanwhile.
  Node content = root.Child("Content");
  // Everything visible hangs under this node and not under the root, as anything added to the root
  // would stay on screen when hideGroup fades.
  content.Fill().Group(&window.hideGroup);
  content.Child("Dimmer", [](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  Node frame = content.Child("Frame");
  window.windowFrame = &frame.Centre(M::panelWidth, M::panelHeight).Picture("panel").Rect();
  frame.Child("Stitch", [](Node n) {
    NoHits(n.Fill({JourneyMetrics::stitchSide, JourneyMetrics::stitchBottom, JourneyMetrics::stitchSide,
                   JourneyMetrics::stitchTop})
               .Picture("panel-stitch"));
  });
  frame.Child("Title", [](Node n) {
    n.Pin({0.5f, 1}, M::panelWidth - 240, 72, {0, -M::titleTop})
        .Label(Looks::Title())
        .Key("ReviewTutorial_Title")
        .Fit(36);
  });
  frame.Child("Underline", [](Node n) {
    NoHits(n.Pin({0.5f, 1}, JourneyMetrics::underlineWidth, JourneyMetrics::underlineHeight,
                 {0, -M::underlineTop})
               .Picture("title-underline"));
  });
  frame.Child("Lessons", [&](Node grid) {
    grid.Pin({0.5f, 1}, M::gridWidth, M::gridHeight, {0, -M::gridTop});
    auto& layout = grid.Add<engine::GridLayout>();
    layout.cellSize = {M::entryWidth, M::entryHeight};
    layout.spacing = {Metrics::gap, Metrics::gap};
    layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.childAlignment = engine::Alignment::UpperCenter;
    for (int i = 0; i < TutorialReviewWindow::kPerPage; ++i) {
      grid.Child("Lesson " + std::to_string(i + 1), [&](Node entry) {
        // Button i and number i belong to the same entry, so the window can use one index for both
        // arrays.
        entry.Picture("button-secondary").Button(&window.reviewButtons[i]);
        entry.Object().Get<engine::Image>()->preserveAspect = true;
        entry.Child("Number", [&](Node n) {
          // The offset is -44 / 2 + 8 = -14, which moves the badge 14 units down from the entry's
          // bottom edge so that it hangs over the picture's border.
          NoHits(n.Pin({0.5f, 0}, M::badgeWidth, M::badgeHeight, {0, -M::badgeHeight / 2 + 8})
                     .Picture("button-secondary"));
          n.Child("Text",
                  [&](Node t) { t.Fill().Label(Looks::Caption(), &window.reviewIDs[i]).Fit(Type::badge); });
        });
      });
    }
  });
  window.lastPageButton = IconButton(frame, "Last Page", {0, 0.5f}, {M::arrowOut, 0}, "icon-page-last");
  window.nextPageButton = IconButton(frame, "Next Page", {1, 0.5f}, {-M::arrowOut, 0}, "icon-page-next");
  frame.Child("Page Dots", [&](Node strip) {
    // The strip is 760 wide and each dot takes 64, so eleven dots (704) fit and a twelfth (768)
    // would not. The row needs no gap, because a 28 unit dot in a 64 unit square already leaves 36
    // between neighbours.
    strip.Pin({0.5f, 0}, M::panelWidth / 2, M::dotsHeight, {0, M::dotsBottom}).Row(0);
    strip.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleCenter;
    window.pageButtonRoot = &strip.Object();
  });
  // Called after this builder has returned, so it captures nothing and takes the parent as an
  // argument. The new dot belongs to that parent, and the caller gets only a reference.
  window.pageButtonTemplate = [](engine::Object& parent) -> engine::Button& {
    Node dot(parent.AddChild("Dot"));
    engine::Weak<engine::Button> button;
    // The button's own picture is fully transparent and serves as a touch area larger than the dot
    // drawn inside it.
    dot.Prefer(M::dotsHeight, M::dotsHeight).Flat({1, 1, 1, 0}).Button(&button);
    dot.Child("Look", [](Node n) { NoHits(n.Centre(M::dot, M::dot).Picture("page-dot")); });
    return *button;
  };
  frame.Child("Close", [&](Node close) {
    close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {25, 22}).Picture("button-icon");
    engine::Weak<engine::Button> button;
    close.Button(&button);
    button->onClick.AddInScene(window, [&window] { window.BackPress(); });
    close.Child("Icon", [](Node n) { NoHits(n.Centre(40, 40).Picture("icon-close")); });
  });
  return window;
}

}  // namespace scenes

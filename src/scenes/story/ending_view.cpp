/*
 * Builds what the ending needs ahead of time and hands it to the hub: two figures and a marked
 * spot on the island, and a canvas with a full-screen picture and two windows. Nothing here starts
 * or times the ending; the hub's fields are the only way to reach these parts. Within the canvas,
 * order of creation matters, as later children lie over earlier ones. The figures, the picture and
 * the logo card start hidden, and the white sheet starts fully transparent.
 */
#include "scenes/story/ending_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "home/main_ui.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"
#include "ui/windows/ui_window.h"

namespace scenes {
namespace {

// Over the HUD and the windows, under the dialogue box (800), so the last lines play over the
// pictures.
constexpr int kEndingCanvasOrder = 700;

// Among the island's figures: Yang and Shin stand to the right of the portal, turned towards it,
// and Veyla stops a step short of them.
constexpr int kFigureLayer = 3, kFigureOrder = 50;
constexpr glm::vec2 kVisitorsAt{3.7f, -5.15f};
// Same height as the visitors and 1.3 units to their left (3.7 less 2.4).
constexpr glm::vec2 kEndingPos{2.4f, -5.15f};

struct M {
  static constexpr float cardWidth = 1100, cardHeight = 200;
  static constexpr float thanksWidth = 1200, thanksHeight = 640;
  static constexpr float logoWidth = 1000, logoHeight = 420;
  static constexpr float button = 420;
};

// Lets taps pass through a node's picture to what lies under it. A node without an image is left
// as it is.
void NoHits(const Node& node) {
  if (auto* image = node.Object().Get<engine::Image>()) image->raycastTarget = false;
}

engine::SkeletonRenderer& Person(engine::Object& island, const char* name, const char* skeleton) {
  auto& person = island.AddChild(name);
  // The height is used again as the depth, giving (3.7, -5.15, -5.15); the ending spot follows the
  // same rule, so change both together.
  person.transform.SetLocalPosition(glm::vec3(kVisitorsAt, kVisitorsAt.y));
  // Drawn facing right; they face the portal.
  person.transform.SetLocalScale(glm::vec3(-1, 1, 1));
  auto& figure = person.Add<engine::SkeletonRenderer>();
  figure.skeleton.SetData(engine::AssetCache::LoadSkeleton(skeleton));
  figure.sortingLayer = kFigureLayer;
  figure.orderInLayer = kFigureOrder;
  // Switched off only once the skeleton and sorting are set, so the figure is complete when it is
  // first activated.
  person.SetActive(false);
  return figure;
}

// Makes a window that covers the canvas, with its group on the root so that the whole window can
// fade as one. It leaves windowFrame unset; each caller has to point it at its own card or frame.
UIWindow& FullScreenWindow(const Node& canvas, const char* name) {
  Node root = canvas.Child(name).Fill();
  auto& window = root.Add<UIWindow>();
  HouseWindowMotion(window);
  root.Group(&window.windowCanvasGroup);
  return window;
}

void BuildDaysAfter(const Node& canvas, MainUI& hub) {
  auto& window = FullScreenWindow(canvas, "Days After Window");
  Node root(window.GetObject());
  root.Child("Paper", [](Node n) { n.Fill().Flat(Palette::paper); });
  root.Child("Card", [&](Node card) {
    // Only the card is the window's frame; the paper behind it is a separate child that fills the
    // screen.
    window.windowFrame = &card.Centre(M::cardWidth, M::cardHeight).Rect();
    card.Child("Text",
               [](Node n) { n.Fill().Label(Looks::Title()).Key("EndingDaysAfter").Fit(Type::label); });
  });
  hub.daysAfterWindow = &window;
}

void BuildThanks(const Node& canvas, MainUI& hub) {
  auto& window = FullScreenWindow(canvas, "Thanks For Playing Window");
  Node root(window.GetObject());
  HomeSky(root);
  root.Child("Veil", [](Node n) {
    // The paper colour at 0.55 opacity, so a little under half of the sky still shows through.
    n.Fill().Flat(engine::Color{Palette::paper.r, Palette::paper.g, Palette::paper.b, 0.55f});
  });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame =
        &frame.Centre(M::thanksWidth, M::thanksHeight).Picture("panel").Column(Metrics::gap, 72).Rect();
    frame.Child("Title",
                [](Node n) { n.Prefer(1000, 80).Label(Looks::Title()).Key("ThanksForPlaying").Fit(36); });
    frame.Child("Text", [](Node n) {
      n.Prefer(1000, 260).Label(Looks::Body()).Key("ThanksForPlayingText").Fit(Type::note);
    });
    frame.Child("Button", [&](Node n) {
      n.Prefer(M::button, Metrics::buttonHeight)
          .Picture("button-primary")
          .Button(&hub.thanksForPlayingButton);
      n.Child("Caption",
              [](Node c) { c.Fill().Label(Looks::CaptionOnPrimary()).Key("ThanksForPlayingButton"); });
    });
  });
  // The logo card, uncovered by the white after the button.
  root.Child("Logo Card", [&](Node card) {
    // Carries its own sky and fills the window, so once shown it covers the frame and its button,
    // which were built before it.
    card.Fill();
    hub.iconShow = &card.Object();
    HomeSky(card);
    card.Child("Logo", [&](Node n) {
      // Anchored slightly above the middle of the screen. The aspect is kept, so the logo fits
      // inside 1000 by 420 without being stretched.
      n.Pin({0.5f, 0.55f}, M::logoWidth, M::logoHeight).Picture("logo-game", &hub.iconShowWhiteFadeGame);
      hub.iconShowWhiteFadeGame->preserveAspect = true;
    });
    card.Hidden();
  });
  root.Child("White", [&](Node n) {
    // Already white with zero alpha, so a fade has only the alpha to change. It is the last child,
    // and therefore whitens the logo card as well as the frame.
    n.Fill().Flat(engine::Color{1, 1, 1, 0}, &hub.iconShowWhiteFade);
    // The sheet covers the screen even while it is invisible; without this it would take the taps
    // meant for the thanks button.
    NoHits(n);
  });
  hub.thanksForPlayingWindow = &window;
}

}  // namespace

// Figures and spot are children of the island and share its coordinates, while the canvas hangs
// from the root. The hub keeps pointers into both.
void BuildEndingStage(engine::Object& root, engine::Object& island, MainUI& hub) {
  hub.yangFigure = &Person(island, "Yang", "yang");
  hub.shinFigure = &Person(island, "Shin", "shin");
  auto& spot = island.AddChild("Ending Spot");
  spot.transform.SetLocalPosition(glm::vec3(kEndingPos, kEndingPos.y));
  hub.endingPos = &spot;

  auto& canvasObject = root.AddChild("Ending Canvas");
  canvasObject.Add<engine::Canvas>().sortOrder = kEndingCanvasOrder;
  Node canvas(canvasObject);
  // Built before the two windows so that they lie over it.
  canvas.Child("Picture", [&](Node n) {
    n.Fill().Flat(Palette::white, &hub.cgImage);
    // The picture is stretched to fill the screen, whatever its proportions. The Flat call above
    // has to come first, as it fills the handle used here.
    hub.cgImage->preserveAspect = false;
    n.Hidden();
  });
  BuildDaysAfter(canvas, hub);
  BuildThanks(canvas, hub);
}

}  // namespace scenes

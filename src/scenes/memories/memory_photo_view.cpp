/*
 * Builds the full-screen photo viewer: a photo card on the left, a column of details and actions
 * on the right, linked both ways with the memory grid. BuildMemoryPhotoViewer makes the nodes,
 * gives the viewer pointers to those it has to change, and ties buttons to the viewer's methods.
 * The card stands outside the Controls group, so the controls can fade while the photo stays. Last
 * of all it stores the appear animation, which the viewer can start each time it needs it.
 */
#include "scenes/memories/memory_photo_view.h"

#include "engine/animation/tween.h"
#include "engine/graphics/material.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

// Positions count from the middle of the screen. The card spans -760 to 160 and the column 220 to
// 720, which leaves 60 between them.
struct PhotoMetrics {
  // The card on the left, the memory's details in a column on the right.
  static constexpr float cardWidth = 920, cardHeight = 540, cardX = -300, cardY = 30;
  // A 16:9 photo; the card shows as a rim of 28 at the sides and 27 above and below.
  static constexpr float photoWidth = 864, photoHeight = 486;
  static constexpr float seedWidth = 140, seedHeight = 196;
  static constexpr float columnX = 470, columnWidth = 500;
  static constexpr float badgeWidth = 168, badgeHeight = 56;
  static constexpr float dispelWidth = 340, item = 56;
  static constexpr float hintHeight = 64;
  static constexpr float rise = 24;
};

using M = PhotoMetrics;

// A locked photo keeps most of its light, greyed: a memory seen through mist, never black.
constexpr float kLockedDarkness = 0.62f;

// A round icon button at a place of the card.
engine::Weak<engine::Button> IconButton(const Node& parent, const char* name, glm::vec2 at,
                                        const char* icon) {
  engine::Weak<engine::Button> made;
  parent.Child(name, [&](Node button) {
    button.Centre(Metrics::iconButton, Metrics::iconButton).Picture("button-icon").Button(&made);
    // Centre puts the button in the middle of its parent; this then moves it to its place, so the
    // order matters.
    button.Rect().SetAnchoredPosition(at);
    button.Child("Icon", [&](Node n) { n.Centre(44, 44).Picture(icon).NoHits(); });
  });
  return made;
}

// The same in a row, which places it.
engine::Weak<engine::Button> IconButton(const Node& row, const char* name, const char* icon) {
  engine::Weak<engine::Button> made;
  row.Child(name, [&](Node button) {
    // Only a preferred size is given here, because the row's layout sets the position.
    button.Prefer(Metrics::iconButton, Metrics::iconButton).Picture("button-icon").Button(&made);
    button.Child("Icon", [&](Node n) { n.Centre(44, 44).Picture(icon).NoHits(); });
  });
  return made;
}

// The point counts from the anchor, so call it after Centre, when it means an offset from the
// parent's middle.
void Place(const Node& node, glm::vec2 at) { node.Rect().SetAnchoredPosition(at); }

}  // namespace

MemoryPhotoUI& BuildMemoryPhotoViewer(const Node& canvas, MemoryGridUI& grid) {
  Node root = canvas.Child("Memory Photo").Fill();
  auto& viewer = root.Add<MemoryPhotoUI>();
  // The grid and the viewer hold each other, so the grid must be built before this is called.
  viewer.photoGridUI = &grid;
  grid.photoUI = &viewer;
  viewer.lockedMat = engine::Material::Make(engine::Look::Locked);
  viewer.lockedMat->SetFloat("darkness", kLockedDarkness);
  // No material of its own: an unlocked photo is drawn plainly, and only the locked one uses the
  // greyed look.
  viewer.unlockedMat = nullptr;

  root.Child("Backdrop", [&](Node n) { n.Fill().Flat({1, 1, 1, 0.5f}, &viewer.backgroundImage); });

  Node card = root.Child("Card");
  // Group adds the CanvasGroup that the appear animation fetches at the end. Without it the card
  // would still rise but not fade in.
  card.Centre(M::cardWidth, M::cardHeight).Picture("photo-card").Group();
  Place(card, {M::cardX, M::cardY});
  // Behind the photo: an empty seed, which shows on the card of a memory not found yet.
  card.Child("Not Yet", [](Node n) { n.Centre(M::seedWidth, M::seedHeight).Picture("seed-empty").NoHits(); });
  // Added after the empty seed, so a photo covers it.
  card.Child("Photo", [&](Node n) {
    n.Centre(M::photoWidth, M::photoHeight).Add<engine::Image>().preserveAspect = true;
    viewer.photoImage = n.Object().Get<engine::Image>();
    viewer.photoImage->raycastTarget = false;
  });
  card.Child("New", [&](Node n) {
    n.Pin({1, 1}, 40, 40, {8, 8}).Picture("badge-new");
    n.NoHits();
    viewer.newMark = &n.Object();
  });

  Node controls = root.Child("Controls").Fill();
  // Everything under Controls fades with this group: the back buttons, arrows, hint and details.
  controls.Group(&viewer.willHidePhotoUI);
  // The three back buttons, one per branch, in the corner the grid's back button takes.
  const std::pair<engine::Weak<engine::Button>*, const char*> backs[] = {
      {&viewer.originalBackButton, "button-icon"},
      {&viewer.darkBackButton, "button-icon-night"},
      {&viewer.earthBackButton, "button-icon"}};
  for (auto [slot, face] : backs) {
    // All three lie on the same spot and none is hidden here, so the viewer has to show the one
    // that fits. Each of them closes the photo.
    controls.Child("Back", [&](Node back) {
      back.Pin({0, 1}, Metrics::iconButton, Metrics::iconButton, {Metrics::margin, -Metrics::margin})
          .Picture(face)
          .Button(slot);
      (*slot)->onClick.AddInScene(viewer, [&viewer] { viewer.ClosePhotoUI(); });
      // The string_view makes this compare the text; two plain char pointers would compare
      // addresses.
      const bool night = face == std::string_view("button-icon-night");
      back.Child("Icon",
                 [&](Node n) { n.Centre(40, 40).Picture(night ? "icon-back-pale" : "icon-back").NoHits(); });
    });
  }
  // Half the card's width puts the arrows' centres on its edges: -300 - 460 = -760 and -300 + 460
  // = 160. They get no click handler here.
  const float edge = M::cardWidth / 2;
  viewer.lastButton = IconButton(controls, "Previous", {M::cardX - edge, M::cardY}, "icon-previous");
  viewer.nextButton = IconButton(controls, "Next", {M::cardX + edge, M::cardY}, "icon-forward");
  controls.Child("Hint", [&](Node n) {
    n.Centre(M::cardWidth, M::hintHeight)
        .Label({Kit::Medium(), Type::tip, Palette::ink}, &viewer.collectHint)
        .Fit(Type::note);
    // 30 - 270 - 56 = -296 for the centre. The hint is 64 tall, so its top is at -264, 24 under
    // the card's lower edge at -240.
    Place(n, {M::cardX, M::cardY - M::cardHeight / 2 - 56});
  });

  Node column = controls.Child("Details");
  column.Centre(M::columnWidth, 700);
  Place(column, {M::columnX, M::cardY});
  column.Child("Number", [&](Node n) {
    n.Pin({0.5f, 1}, M::columnWidth, 72).Label(Looks::Title(), &viewer.idText).Fit(Type::label);
  });
  column.Child("Rarity", [&](Node n) {
    // The column is stacked by hand: the number ends at 72, the badge runs from 84 to 140 and the
    // home block starts at 164. A change of one height means moving those below it.
    n.Pin({0.5f, 1}, M::badgeWidth, M::badgeHeight, {0, -84}).Picture("rarity-n", &viewer.rarityImage);
    n.NoHits();
  });
  column.Child("Home", [&](Node home) {
    home.Pin({0.5f, 1}, M::columnWidth, Metrics::iconButton, {0, -164});
    // The planet's picture is the button itself: an Earth memory hides it, and the button with it.
    home.Child("Planet", [&](Node button) {
      button.Pin({0, 0.5f}, Metrics::iconButton, Metrics::iconButton, {40, 0});
      auto& picture = button.Add<engine::Image>();
      picture.preserveAspect = true;
      viewer.homeImage = &picture;
      button.Button(&viewer.homeButton);
    });
    home.Child("Element", [&](Node n) {
      // Starts at 148 to clear the planet and is 340 wide, so it ends at 488 of the column's 500.
      // The distance below uses the same span.
      n.Pin({0, 1}, M::columnWidth - 160, 44, {148, -2})
          .Label(Looks::Label(), &viewer.homeName)
          .Fit(Type::note);
    });
    home.Child("Distance", [&](Node n) {
      n.Pin({0, 0}, M::columnWidth - 160, 38, {148, 2})
          .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Left, false},
                 &viewer.distanceText);
    });
  });
  column.Child("Actions", [&](Node row) {
    // A row that closes up over a hidden button: the replay is for Earth memories alone.
    row.Pin({0.5f, 0.5f}, M::columnWidth, Metrics::iconButton, {0, -40}).Row(Metrics::gap);
    // Row has just added this layout; fetched any earlier it would not be there.
    row.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleCenter;
    viewer.startDialogButton = IconButton(row, "Story", "icon-story");
    viewer.replayDialogButton = IconButton(row, "Replay", "icon-replay");
    viewer.saveButton = IconButton(row, "Save", "icon-save");
    viewer.shareButton = IconButton(row, "Share", "icon-share");
    // The four handles were filled by IconButton above, so they can be dereferenced at once.
    viewer.startDialogButton->onClick.AddInScene(viewer, [&viewer] { viewer.StartDialog(); });
    viewer.replayDialogButton->onClick.AddInScene(viewer, [&viewer] { viewer.StartReplayDialog(); });
    viewer.saveButton->onClick.AddInScene(viewer, [&viewer] { viewer.SaveLocally(); });
    viewer.shareButton->onClick.AddInScene(viewer, [&viewer] { viewer.Share(); });
    // The mark hangs on the replay button itself, so it disappears together with that button.
    Node(viewer.replayDialogButton->GetObject()).Child("Unread", [&](Node n) {
      // Keeps a layout group from moving the mark away from the corner where Pin puts it.
      n.Add<engine::LayoutElement>().ignoreLayout = true;
      n.Pin({1, 1}, 30, 30, {4, 4}).Picture("badge-new");
      n.NoHits();
      viewer.unreadEarthDot = &n.Object();
    });
  });
  column.Child("Dispel", [&](Node dispel) {
    dispel.Pin({0.5f, 0}, M::dispelWidth, Metrics::buttonHeight, {0, 96})
        .Picture("button-dispel")
        .Button(&viewer.dispelButton);
    viewer.dispelButton->onClick.AddInScene(viewer, [&viewer] { viewer.TryDispel(); });
    dispel.Child("Item", [&](Node n) {
      n.Pin({0, 0.5f}, M::item, M::item, {40, 0}).Add<engine::Image>().preserveAspect = true;
      viewer.dispelResourcesImage = n.Object().Get<engine::Image>();
      viewer.dispelResourcesImage->raycastTarget = false;
    });
    dispel.Child("Amount", [&](Node n) {
      n.Pin({1, 0.5f}, M::dispelWidth - 130, 60, {-40, 0})
          .Label({Kit::Bold(), Type::button, Palette::onPrimary, engine::HorizontalAlign::Centre, false},
                 &viewer.dispelResourcesAmountText);
    });
  });
  column.Child("Bonus", [&](Node n) {
    // The bonus text takes the lowest 84 of the column and the dispel button starts at 96, so 12
    // stay free between them.
    n.Pin({0.5f, 0}, M::columnWidth, 84, {0, 0})
        .Label({Kit::Medium(), Type::note, Palette::ink}, &viewer.dispelBonusDescription)
        .Fit(18);
  });
  // Pictures the viewer swaps in as the memory changes. The button and the badge start with the
  // normal ones, and each of the four rarities has an SC twin.
  viewer.normalDispelSprite = Kit::Picture("button-dispel");
  viewer.darkDispelSprite = Kit::Picture("button-dispel-dark");
  viewer.normalRarityImage = Kit::Picture("rarity-n");
  viewer.rareRarityImage = Kit::Picture("rarity-r");
  viewer.superRareRarityImage = Kit::Picture("rarity-sr");
  viewer.ssrRarityImage = Kit::Picture("rarity-ssr");
  viewer.normalRarityImageSC = Kit::Picture("rarity-n-sc");
  viewer.rareRarityImageSC = Kit::Picture("rarity-r-sc");
  viewer.superRareRarityImageSC = Kit::Picture("rarity-sr-sc");
  viewer.ssrRarityImageSC = Kit::Picture("rarity-ssr-sc");

  // The card rises into place as the window's motion does.
  engine::Weak<engine::CanvasGroup> cardGroup(card.Object().Get<engine::CanvasGroup>());
  // A plain pointer, unlike the weak group above, so the card has to live as long as the animation
  // may run.
  engine::Transform* cardRect = &card.Rect();
  // The group and the transform are captured by value because the locals end with this function.
  viewer.photoAppearAnim = [&viewer, cardGroup, cardRect]() -> engine::TweenRef {
    if (cardGroup) cardGroup->alpha = 0;
    // The start state is set before the tween is made, so the card is not seen in full at its
    // final place first.
    cardRect->SetAnchoredPosition({M::cardX, M::cardY - M::rise});
    auto sequence = engine::Tweens::NewSequence(viewer);
    // Alpha and height follow the same t: at 0 the card is clear at y 6, at 0.5 half visible at
    // 18, at 1 solid at 30, its resting place.
    sequence->Join(engine::Tweens::Value(viewer, 0, 1, Motion::windowIn, [cardGroup, cardRect](float t) {
      if (cardGroup) cardGroup->alpha = t;
      cardRect->SetAnchoredPosition({M::cardX, M::cardY - M::rise * (1 - t)});
    }));
    return sequence;
  };
  return viewer;
}

}  // namespace scenes

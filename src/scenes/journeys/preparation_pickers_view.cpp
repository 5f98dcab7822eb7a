/*
 * Builds the three pickers in which a dandelion, a crystal or equipment is chosen for a journey.
 * Each builder makes a root, adds the picker's component, links it with the preparation window in
 * both directions, and lets PickerFrame add the panel, whose description and confirm button land
 * in the picker's fields. The builder then places its own tile area on the returned panel. The six
 * dandelion tiles are made at once; crystals and equipment get templates that make one tile per
 * call under a given parent.
 */
#include "scenes/journeys/preparation_pickers_view.h"

#include "engine/graphics/material.h"
#include "engine/graphics/renderable.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = JourneyMetrics;

// The pickers' shared frame on the window's object: a stitched paper panel over the dimmed island
// with a title, the description at the bottom left, a teal confirm button at the bottom right and a
// round close button on the corner. Gives the panel.
Node PickerFrame(const Node& root, UIWindow& window, const char* titleKey, glm::vec2 size,
                 engine::Weak<engine::Text>* description, engine::Weak<engine::Button>* confirm) {
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  // The builders pass their root unstretched, so it is made to fill the canvas here, before the
  // panel is put on it.
  Node frame = WindowPanel(root.Fill(), window, size);
  frame.Child("Title", [&](Node n) {
    n.Pin({0.5f, 1}, size.x - 2 * Metrics::padding, 80, {0, -28}).Label(Looks::Title()).Key(titleKey);
  });
  frame.Child("Description", [&](Node n) {
    // The width leaves exactly one gap before the confirm button. Say the panel is 1500 wide, the
    // padding 50, the button 300 and the gap 20: the text runs from 50 to 1130 and the button from
    // 1150 to 1450.
    n.Pin({0, 0}, size.x - 2 * Metrics::padding - M::quietButton - Metrics::gap, 150, {Metrics::padding, 36})
        .Label(Looks::Tip(), description)
        .Fit(18);
  });
  frame.Child("Confirm", [&](Node yes) {
    yes.Pin({1, 0}, M::quietButton, Metrics::buttonHeight, {-Metrics::padding, 56})
        .Picture("button-primary")
        .Button(confirm);
    yes.Child("Caption", [&](Node n) { n.Fill().Label(Looks::CaptionOnPrimary()).Key("Confirm"); });
  });
  CloseButton(frame, window);
  return frame;
}

}  // namespace

// Makes all six options up front, since their number is fixed, and appends them to
// dandelionChoices in the order they stand in the row. The two windows are linked before any tile
// exists.
ChooseDandelionWindow& BuildChooseDandelionWindow(const Node& canvas, PreparationWindow& preparation) {
  Node root = canvas.Child("Choose Dandelion Window");
  auto& window = root.Add<ChooseDandelionWindow>();
  window.preparationWindow = &preparation;
  preparation.chooseDandelionWindow = &window;
  Node frame = PickerFrame(root, window, "ChooseDandelion", {M::pickerWidth, M::pickerHeight},
                           &window.descriptionText, &window.confirmButton);
  // Made once outside the loop, so the six tiles are given the same grey material instead of one
  // each.
  const auto grey = engine::Material::Make(engine::Look::Grey);
  frame.Child("Options", [&](Node row) {
    // Nothing scrolls here: six tiles of 150 and five gaps need 900 plus five times Metrics::gap,
    // and a further option or a wider tile must still fit this width.
    row.Pin({0.5f, 1}, M::pickerWidth - 2 * Metrics::padding, 240, {0, -136}).Row(Metrics::gap);
    for (int i = 0; i < 6; ++i) {
      // The names count from 1 and the loop from 0, so i = 0 makes "Option 1" and i = 5 makes
      // "Option 6".
      row.Child("Option " + std::to_string(i + 1), [&](Node tile) {
        tile.Prefer(150, 220);
        auto& choice = tile.Add<Aerivale::DandelionChoice>();
        choice.grayMat = grey;
        tile.Child("Button", [&](Node b) {
          b.Pin({0.5f, 1}, Metrics::slot, Metrics::slot)
              .Picture("slot-night")
              .Button(&choice.dandelionButton);
          b.Child("Dandelion", [&](Node n) {
            n.Fill().Picture("slot-dandelion");
            // The pictures over the slot let presses through to the button's own image; the ring
            // and the lock below do the same.
            n.Object().Get<engine::Image>()->raycastTarget = false;
          });
          b.Child("Ring", [&](Node n) {
            // Negative insets push the ring 6 beyond the slot on each side, so it is 12 wider and
            // higher than the slot and frames it instead of covering its edge.
            n.Fill({-6, -6, -6, -6}).Picture("slot-ring").Hidden();
            n.Object().Get<engine::Image>()->raycastTarget = false;
            choice.border = &n.Object();
          });
          b.Child("Locked", [&](Node n) {
            n.Centre(56, 56).Picture("icon-lock").Hidden();
            n.Object().Get<engine::Image>()->raycastTarget = false;
            choice.showLocked = &n.Object();
          });
        });
        // The cost is a sibling of the button and comes after it, so it is drawn on top where they
        // meet. showNeedDandelion holds the whole badge, so switching that off hides the number
        // too.
        tile.Child("Cost", [&](Node cost) {
          cost.Pin({0.5f, 0}, M::costWidth, M::costHeight, {0, 24}).Picture("badge-count");
          cost.Child("Amount", [&](Node n) { n.Fill().Label(Looks::Badge(), &choice.needDandelionAmount); });
          choice.showNeedDandelion = &cost.Object();
        });
        window.dandelionChoices.emplace_back(&choice);
      });
    }
  });
  return window;
}

// Makes no tiles itself: it gives the window an empty row as crystalChoicesParent and a template
// that builds a crystal tile under whatever parent it is passed.
ChooseCrystalWindow& BuildChooseCrystalWindow(const Node& canvas, PreparationWindow& preparation) {
  Node root = canvas.Child("Choose Crystal Window");
  auto& window = root.Add<ChooseCrystalWindow>();
  window.preparationWindow = &preparation;
  preparation.chooseCrystalWindow = &window;
  Node frame = PickerFrame(root, window, "ChooseCrystal", {M::pickerWidth, M::pickerHeight},
                           &window.descriptionText, &window.confirmButton);
  frame.Child("Crystals", [&](Node row) {
    row.Pin({0.5f, 1}, M::pickerWidth - 2 * Metrics::padding, 220, {0, -136}).Row(Metrics::gap);
    window.crystalChoicesParent = &row.Object();
  });
  // Looked up once and captured by value below, because the template is called after these locals
  // are gone.
  const auto normal = Kit::Picture("slot-night");
  const auto pressed = Kit::Picture("slot-night-selected");
  window.crystalTemplate = [normal, pressed](engine::Object& parent) -> Aerivale::CrystalChoice& {
    Node tile(parent.AddChild("Crystal"));
    tile.Prefer(150, 200);
    auto& choice = tile.Add<Aerivale::CrystalChoice>();
    choice.normalSprite = normal;
    choice.pressedSprite = pressed;
    tile.Child("Button", [&](Node b) {
      b.Pin({0.5f, 1}, Metrics::slot, Metrics::slot).Picture("slot-night").Button(&choice.crystalButton);
      b.Child("Icon", [&](Node n) {
        n.Fill().Add<engine::Image>().preserveAspect = true;
        // The image has no sprite yet; the component keeps it so that the crystal's picture can be
        // set later.
        choice.crystalIcon = n.Object().Get<engine::Image>();
        choice.crystalIcon->raycastTarget = false;
      });
    });
    tile.Child("Owned", [&](Node n) {
      n.Pin({0.5f, 0}, 150, 40, {0, 12})
          .Label({Kit::Medium(), Type::note, Palette::quietInk}, &choice.ownAmountText);
    });
    return choice;
  };
  return window;
}

// The equipment picker is larger: its kinds hold their tiles two rows high.
constexpr float kWidth = 1500, kHeight = 1000;

// Nests three layouts: a sideways scroll view, a row of kinds as its content, and in each kind a
// two-row grid of tiles. One template makes a kind with its header, the other makes a tile, and
// the tile belongs under a kind so that the grid gives it its size.
ChooseEquipmentWindow& BuildChooseEquipmentWindow(const Node& canvas, PreparationWindow& preparation) {
  Node root = canvas.Child("Choose Equipment Window");
  auto& window = root.Add<ChooseEquipmentWindow>();
  window.preparationWindow = &preparation;
  preparation.chooseEquipmentWindow = &window;
  Node frame = PickerFrame(root, window, "ChooseEquipment", {kWidth, kHeight}, &window.descriptionText,
                           &window.confirmButton);
  frame.Child("Kinds", [&](Node view) {
    view.Pin({0.5f, 1}, kWidth - 2 * Metrics::padding, 640, {0, -116});
    auto& scroll = view.Add<engine::ScrollView>();
    scroll.vertical = false;
    view.Add<engine::RectMask>();  // kinds beyond the view stay hidden
    view.Flat({1, 1, 1, 0});       // takes the drags
    view.Child("Content", [&](Node content) {
      // The row starts 10 wide and the fitter widens it with each kind, which is what gives the
      // view something to scroll.
      content.Pin({0, 1}, 10, 640).Row(Metrics::gap);
      content.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::UpperLeft;
      auto& fitter = content.Add<engine::ContentSizeFitter>();
      fitter.horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
      scroll.content = &content.Object();
    });
    // The window is given the scroll view itself; the row that holds the kinds is its content.
    window.equipmentChoicesParent = &scroll;
  });
  window.bookmarkTemplate = [](engine::Object& parent) -> Aerivale::ChoiceBookmark& {
    Node header(parent.AddChild("Kind"));
    auto& bookmark = header.Add<Aerivale::ChoiceBookmark>();
    auto& grid = header.Add<engine::GridLayout>();
    // Two rows of 276, the 24 between them and the 54 kept free on top make 630, which fits the
    // view's 640. A larger cell or spacing would be cut off by the mask, as the view does not
    // scroll vertically.
    grid.cellSize = {276, 276};
    grid.spacing = {24, 24};
    grid.padding = {0, 0, 54, 0};
    // Tiles fill a column from top to bottom before the next one starts, so a kind grows sideways:
    // five tiles stand as 2, 2 and 1, in three columns 876 wide.
    grid.startAxis = engine::GridLayout::Axis::Vertical;
    grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
    grid.constraintCount = 2;
    header.Child("Label", [&](Node n) {
      // Without this the grid would treat the label as its first cell. Left out, it sits in the
      // free 54 at the top, 6 above the tiles.
      n.Add<engine::LayoutElement>().ignoreLayout = true;
      n.Pin({0, 1}, 300, 48).Label(Looks::Label(), &bookmark.label);
    });
    return bookmark;
  };
  const auto normal = Kit::Picture("slot-paper");
  const auto pressed = Kit::Picture("slot-paper-selected");
  const auto subPressed = Kit::Picture("slot-night");
  window.equipmentTemplate = [normal, pressed,
                              subPressed](engine::Object& parent) -> Aerivale::EquipmentChoice& {
    Node tile(parent.AddChild("Equipment"));
    auto& choice = tile.Add<Aerivale::EquipmentChoice>();
    choice.normalSprite = normal;
    choice.pressedSprite = pressed;
    choice.subPressedSprite = subPressed;
    tile.Child("Button", [&](Node b) {
      // The tile has no size of its own because the grid sets it. The inset makes the button 252
      // in a cell of 276, so neighbouring pictures stand 48 apart, and the icon of 180 has 36
      // around it.
      b.Fill({12, 12, 12, 12}).Picture("slot-paper").Button(&choice.equipmentButton);
      b.Child("Icon", [&](Node n) {
        n.Centre(180, 180).Add<engine::Image>().preserveAspect = true;
        choice.equipmentIcon = n.Object().Get<engine::Image>();
        choice.equipmentIcon->raycastTarget = false;
      });
    });
    return choice;
  };
  return window;
}

}  // namespace scenes

/*
 * Builds the trade square's object tree under a canvas and fills the TradeSquare component's
 * fields with the widgets it works with. BuildTradeSquare lays out the panel, the scrolling row,
 * the description and the trade button once, but makes no tiles. Tiles come through merchTemplate,
 * which passes a parent and an item to BuildTile and gives back the tile's component with its
 * sprites, button, icon, texts and animation already set. The price, the owned count and the
 * item's picture are left blank here; only the widgets that show them are made.
 */
#include "scenes/home/trade_square_view.h"

#include "engine/animation/tween.h"
#include "engine/graphics/renderable.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/trade_square.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = TradeMetrics;
using Aerivale::ItemData;

// One tile: the item on its slot (night blue for a crystal, sunken paper for the rest), the price
// in dandelions under it and what is owned below that.
MerchandiseChoice& BuildTile(engine::Object& parent, const ItemData& item) {
  // The same test picks the component's sprites and the picture drawn first, so a new tile starts
  // in its normal look: a crystal gets slot-night both as normalSprite and on the button.
  const bool crystal = item.type == ItemData::Type::Crystal;
  Node tile(parent.AddChild(item.ID));
  tile.Prefer(M::tileWidth, M::rowHeight);
  auto& choice = tile.Add<MerchandiseChoice>();
  choice.normalSprite = Kit::Picture(crystal ? "slot-night" : "slot-paper");
  choice.pressedSprite = Kit::Picture(crystal ? "slot-night-selected" : "slot-paper-selected");
  tile.Child("Button", [&](Node b) {
    b.Pin({0.5f, 1}, M::slot, M::slot)
        .Picture(crystal ? "slot-night" : "slot-paper")
        .Button(&choice.merchButton);
    b.Child("Icon", [&](Node n) {
      n.Centre(M::icon, M::icon).Add<engine::Image>().preserveAspect = true;
      choice.merchIcon = n.Object().Get<engine::Image>();
      // The icon lies over the button, so it must not take hits itself or it would be the target
      // of the press.
      n.NoHits();
    });
  });
  tile.Child("Price", [&](Node price) {
    price.Pin({0.5f, 1}, M::tileWidth, M::priceHeight, {0, -M::slot - 8});
    price.Child("Dandelion", [&](Node n) {
      // Both parts are placed from the line's middle: the icon's centre is 40 to the left, and the
      // amount's box of 100 is centred 28 to the right, so it runs from -22 to 78. The text is
      // left-aligned, so it starts beside the icon however many digits it has.
      n.Pin({0.5f, 0.5f}, M::priceIcon, M::priceIcon, {-40, 0})
          .Picture("icon-dandelion", &choice.dandelionIcon);
      n.NoHits();
    });
    price.Child("Amount", [&](Node n) {
      n.Pin({0.5f, 0.5f}, 100, M::priceHeight, {28, 0})
          .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, false},
                 &choice.price);
    });
  });
  tile.Child("Owned", [&](Node n) {
    // The price line ends at slot + 8 + priceHeight below the tile's top, so this offset leaves 4
    // between the two lines.
    n.Pin({0.5f, 1}, M::tileWidth, M::ownedHeight, {0, -M::slot - M::priceHeight - 12})
        .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Centre, false},
               &choice.ownText)
        .Fit(18);
    // The owned line swells and settles when a purchase changes it.
    auto pop = engine::Tweens::NewSequence(choice);
    pop->Append(engine::Tweens::Scale(n.Rect(), M::ownedPop, 0.12f))
        .Append(engine::Tweens::Scale(n.Rect(), 1.0f, 0.22f));
    // Without this the sequence would be destroyed after its first run of 0.34 seconds and could
    // not be played for the next purchase. The pause keeps it from playing as soon as the tile is
    // built.
    pop->SetAutoKill(false);
    pop->Pause();
    choice.ownTextPopAnim = pop;
  });
  return choice;
}

}  // namespace

TradeSquare& BuildTradeSquare(const Node& canvas) {
  Node root = canvas.Child("Trade Square").Fill();
  auto& window = root.Add<TradeSquare>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  Node frame = WindowPanel(root, window, {M::panelWidth, M::panelHeight}, {0, M::panelRise});
  PanelTitle(frame, "TradeSquare_Title");

  frame.Child("Goods", [&](Node view) {
    view.Pin({0.5f, 1}, M::panelWidth - 2 * Metrics::padding - 32, M::rowHeight, {0, -M::rowTop});
    auto& scroll = view.Add<engine::ScrollView>();
    scroll.vertical = false;
    view.Add<engine::RectMask>();  // tiles beyond the view stay hidden
    view.Flat({1, 1, 1, 0});       // takes the drags
    view.Child("Content", [&](Node content) {
      // The width of 10 is only a start: the fitter below sets it from the tiles, so three tiles
      // give three tile widths and two gaps. Pinned at the left, the row grows to the right.
      content.Pin({0, 1}, 10, M::rowHeight).Row(Metrics::gap);
      content.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::UpperLeft;
      auto& fitter = content.Add<engine::ContentSizeFitter>();
      fitter.horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
      scroll.content = &content.Object();
      window.objectsParent = &content.Object();
    });
    window.scroll = &scroll;
  });
  // The return type is written out because a lambda would otherwise deduce a plain value and copy
  // the component. It captures nothing, so it can be called after this function has returned.
  window.merchTemplate = [](engine::Object& parent, const ItemData& item) -> MerchandiseChoice& {
    return BuildTile(parent, item);
  };

  frame.Child("Description", [&](Node n) {
    // The text starts at padding + 16 and ends exactly one gap before the trade button's left
    // edge; a change to the button's width or offset has to be matched here.
    n.Pin({0, 0}, M::panelWidth - 2 * Metrics::padding - M::tradeButton - Metrics::gap - 32,
          M::descriptionHeight, {Metrics::padding + 16, 48})
        .Label(Looks::Tip(), &window.descriptionText)
        .Fit(18);
  });
  frame.Child("Trade", [&](Node yes) {
    yes.Pin({1, 0}, M::tradeButton, Metrics::buttonHeight, {-Metrics::padding - 16, 72})
        .Picture("button-primary")
        .Button(&window.tradeButton);
    yes.Child("Dandelion", [&](Node n) {
      n.Pin({0.5f, 0.5f}, 44, 44, {-96, 2}).Picture("icon-dandelion");
      n.NoHits();
    });
    yes.Child("Caption",
              [&](Node n) { n.Fill({56, 0, 0, 0}).Label(Looks::CaptionOnPrimary()).Key("TradeSquare_Buy"); });
  });
  CloseButton(frame, window);
  return window;
}

}  // namespace scenes

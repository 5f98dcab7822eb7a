/*
 * Builds the storehouse in three places: two windows on the canvas, two guide buttons on the HUD,
 * and a building on the island that can be tapped. The window builders create the widgets and
 * store references to them in RockStorage, along with template functions that make one tile or
 * guide entry under a given parent. The HUD buttons go into the hub's fields instead and call the
 * hub. BuildRockStorage comes first, because BuildStorehouse needs the storage it returns to link
 * the building's controller with it.
 */
#include "scenes/home/rock_storage_view.h"

#include "engine/assets/asset_cache.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/rock_storage.h"
#include "journeys/preparation_pickers.h"
#include "scenes/kit/theme.h"
#include "ui/controls/scroll_pages.h"

namespace scenes {
namespace {

// Panel, page and button sizes are in canvas units, while the two building values are in the
// island's own units.
struct StorageMetrics {
  static constexpr float panelWidth = 1500, panelHeight = 640;
  static constexpr float rowTop = 130, rowHeight = 250;
  static constexpr float tileWidth = 160, tileHeight = 230, owned = 40;
  static constexpr float descriptionHeight = 150, buttonWidth = 360;
  // The guide window: two pages side by side behind one viewport, the dots under them.
  // A page holds all its entries at once, three across, so that a sideways drag anywhere on it
  // turns the page.
  static constexpr float guideWidth = 1800, guideHeight = 1010;
  // The heading and the 8 units under it take 80 of the 800, which leaves 720 for entries. That is
  // exactly five rows: 5 * 136 + 4 * 10 = 720.
  static constexpr float pageWidth = 1680, pageHeight = 800, pageTop = 60, headingHeight = 72;
  static constexpr int entryColumns = 3;
  // Three entries take 1632 of the page's 1680, so the two gaps between them have 48 to share.
  // Widen an entry only together with the page.
  static constexpr float entryWidth = 544, entryHeight = 136, entryGap = 10, entryPicture = 104;
  static constexpr float dotsWidth = 240, dotsHeight = 56, dot = 28;
  // The HUD's guide buttons hang under the dandelion counter.
  static constexpr float hudTop = 40 + 112 + 24;
  // The building on the island, left of the portal between the tea set and the bell.
  static constexpr glm::vec2 buildingAt{-5.06f, -4.22f};
  // The size of the box that takes the tap, not of the picture.
  static constexpr glm::vec2 buildingSize{2.9f, 2.2f};
};

using M = StorageMetrics;

// The island's figures and props share one order on the ground, sorted by their height.
constexpr int kGroundLayer = 3;
constexpr int kGroundOrder = 50;

// A picture that is not the kit's: a built-in resource or a package's sprite, fitted.
engine::Weak<engine::Image> Icon(const Node& node) {
  // The sprite is left unset for the caller or the window's logic to fill in. The image ignores
  // touches so that the button underneath gets them.
  auto& image = node.Add<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  return &image;
}

// A tile: a slot that takes the tap, its picture, and under it an optional line.
template <class Choice>
Choice& Tile(engine::Object& parent, const char* name, engine::Weak<engine::Button>& button,
             engine::Weak<engine::Image>& icon, engine::Weak<engine::Text>* owned) {
  // The choice types name their fields differently, so the button, icon and text go back through
  // the reference parameters and each template copies them into its own choice. A null owned
  // pointer means a tile without the amount line.
  Node tile(parent.AddChild(name));
  tile.Prefer(M::tileWidth, M::tileHeight);
  auto& choice = tile.Add<Choice>();
  choice.normalSprite = Kit::Picture("slot-paper");
  choice.pressedSprite = Kit::Picture("slot-paper-selected");
  tile.Child("Button", [&](Node b) {
    b.Pin({0.5f, 1}, M::tileWidth, M::tileWidth).Picture("slot-paper").Button(&button);
    b.Child("Icon", [&](Node n) { icon = Icon(n.Centre(M::tileWidth - 40, M::tileWidth - 40)); });
  });
  // The square button takes the top 160 of the tile's 230. The line is 40 high and starts 16 above
  // the bottom, so it ends 14 below the button.
  if (owned)
    tile.Child("Owned", [&](Node n) {
      n.Pin({0.5f, 0}, M::tileWidth + 20, M::owned, {0, 16})
          .Label({Kit::Medium(), Type::note, Palette::quietInk}, owned)
          .Fit(18);
    });
  return choice;
}

// The shared look of the storehouse's two windows: a stitched paper panel over the dimmed island,
// a close button on its corner. Gives the panel.
Node Panel(const Node& root, UIWindow& window, glm::vec2 size) {
  // Works for any UIWindow: the storehouse passes itself, the guide passes a plain window.
  // Contents belong in the returned frame, not in the root.
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  Node frame = WindowPanel(root.Fill(), window, size);
  CloseButton(frame, window);
  return frame;
}

// A teal button at the panel's lower right, bound to an action of the storehouse.
engine::Object& ActionButton(const Node& frame, RockStorage& storage, const char* name, const char* key,
                             void (RockStorage::*action)()) {
  // The child callback has to run before Child returns, as the pointer it sets is dereferenced
  // right after.
  engine::Object* made = nullptr;
  frame.Child(name, [&](Node button) {
    engine::Weak<engine::Button> b;
    // Both action buttons are pinned to this same spot, so showing them together would stack one
    // on the other.
    button.Pin({1, 0}, M::buttonWidth, Metrics::buttonHeight, {-Metrics::padding - 10, 64})
        .Picture("button-primary")
        .Button(&b);
    // The handler keeps a reference to the storage, which sits on an ancestor of this button. The
    // member pointer is copied, so it stays valid after this function returns.
    b->onClick.AddInScene(storage, [&storage, action] { (storage.*action)(); });
    button.Child("Caption",
                 [&](Node n) { n.Fill().Label(Looks::CaptionOnPrimary()).Key(key).Fit(Type::note); });
    button.Hidden();
    made = &button.Object();
  });
  return *made;
}

// The templates are stored and run later, so they capture nothing and take everything from the
// parent they are given. Each call adds a new tile to that parent.
void BuildTileTemplates(RockStorage& storage) {
  storage.souvenirTemplate = [](engine::Object& parent) -> Aerivale::SouvenirChoice& {
    Aerivale::SouvenirChoice* made = nullptr;
    engine::Weak<engine::Button> button;
    engine::Weak<engine::Image> icon;
    engine::Weak<engine::Text> owned;
    made = &Tile<Aerivale::SouvenirChoice>(parent, "Souvenir", button, icon, &owned);
    made->souvenirButton = button;
    made->souvenirIcon = icon;
    made->ownAmountText = owned;
    return *made;
  };
  storage.crystalTemplate = [](engine::Object& parent) -> Aerivale::CrystalChoice& {
    engine::Weak<engine::Button> button;
    engine::Weak<engine::Image> icon;
    engine::Weak<engine::Text> owned;
    auto& made = Tile<Aerivale::CrystalChoice>(parent, "Crystal", button, icon, &owned);
    made.crystalButton = button;
    made.crystalIcon = icon;
    made.ownAmountText = owned;
    return made;
  };
  // Equipment and power-up tiles pass null for the amount, so they keep the full tile height but
  // leave the strip under the picture empty.
  storage.equipmentTemplate = [](engine::Object& parent) -> Aerivale::EquipmentChoice& {
    engine::Weak<engine::Button> button;
    engine::Weak<engine::Image> icon;
    auto& made = Tile<Aerivale::EquipmentChoice>(parent, "Equipment", button, icon, nullptr);
    made.equipmentButton = button;
    made.equipmentIcon = icon;
    return made;
  };
  storage.powerUpTemplate = [](engine::Object& parent) -> Aerivale::PowerUpChoice& {
    engine::Weak<engine::Button> button;
    engine::Weak<engine::Image> icon;
    auto& made = Tile<Aerivale::PowerUpChoice>(parent, "Power-up", button, icon, nullptr);
    made.powerUpButton = button;
    made.powerUpIcon = icon;
    return made;
  };
}

// The storage is itself the window here, so the panel's motion, back key and close button act on
// it directly.
void BuildStorageWindow(const Node& root, RockStorage& storage) {
  Node frame = Panel(root, storage, {M::panelWidth, M::panelHeight});
  frame.Child("Title", [&](Node n) {
    n.Pin({0.5f, 1}, M::panelWidth - 2 * Metrics::padding, 80, {0, -28})
        .Label(Looks::Title())
        .Key("RockStorage_Title");
  });
  frame.Child("Tiles", [&](Node view) {
    // The row ends 380 below the panel's top. The description's box starts 434 below it, since 640
    // - 56 - 150 = 434, so 54 units stay free between them.
    view.Pin({0.5f, 1}, M::panelWidth - 2 * Metrics::padding - 20, M::rowHeight, {0, -M::rowTop});
    auto& scroll = view.Add<engine::ScrollView>();
    scroll.vertical = false;
    view.Add<engine::RectMask>();  // tiles beyond the view stay hidden
    view.Flat({1, 1, 1, 0});       // takes the drags
    view.Child("Content", [&](Node content) {
      // The width of 10 is only a start: the size fitter below replaces it with the width the
      // tiles need. Pinned at the left edge, the content grows to the right.
      content.Pin({0, 1}, 10, M::rowHeight).Row(Metrics::gap, 10);
      content.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::UpperLeft;
      content.Add<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
      scroll.content = &content.Object();
      storage.objectsParent = &content.Object();
    });
  });
  frame.Child("Description", [&](Node n) {
    // The width leaves out the action button and a gap, so that long text does not run under the
    // button at the right.
    n.Pin({0, 0}, M::panelWidth - 2 * Metrics::padding - M::buttonWidth - Metrics::gap, M::descriptionHeight,
          {Metrics::padding + 10, 56})
        .Label({Kit::Medium(), Type::tip, Palette::ink, engine::HorizontalAlign::Left},
               &storage.descriptionText)
        .Fit(18);
  });
  storage.showGuideButton =
      &ActionButton(frame, storage, "Show Guide", "RockStorage_ShowGuide", &RockStorage::ShowGuide);
  storage.showAlbumButton =
      &ActionButton(frame, storage, "Show Album", "RockStorage_ShowAlbum", &RockStorage::ShowArtAlbum1);
  BuildTileTemplates(storage);
}

// One guide page: its heading over its entries.
engine::Object& GuidePage(const Node& grid, const char* name, const char* headingKey,
                          engine::Weak<engine::Object>& list) {
  // The page is returned for showing or hiding it as a whole, while the list parameter receives
  // the object that entries are added to.
  Node page = grid.Child(name);
  page.Child("Heading", [&](Node n) {
    n.Pin({0.5f, 1}, M::pageWidth, M::headingHeight).Label(Looks::Title()).Key(headingKey).Fit(Type::label);
  });
  page.Child("Entries", [&](Node entries) {
    // The top inset keeps the grid clear of the heading.
    entries.Fill({0, 0, 0, M::headingHeight + 8});
    auto& layout = entries.Add<engine::GridLayout>();
    layout.cellSize = {M::entryWidth, M::entryHeight};
    layout.spacing = {Metrics::gap, M::entryGap};
    // With three fixed columns a page holds fifteen entries. A sixteenth would open a sixth row
    // below the page, where the mask cuts it off.
    layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    layout.constraintCount = M::entryColumns;
    list = &entries.Object();
  });
  return page.Object();
}

// The guide is a child of the canvas, not of the storehouse window, so it can stay open when that
// one is hidden.
void BuildGuideWindow(const Node& canvas, RockStorage& storage) {
  Node root = canvas.Child("Guide Window");
  auto& window = root.Add<UIWindow>();
  storage.guideWindow = &window;
  Node frame = Panel(root, window, {M::guideWidth, M::guideHeight});
  frame.Child("Pages", [&](Node mask) {
    mask.Pin({0.5f, 1}, M::pageWidth, M::pageHeight, {0, -M::pageTop});
    mask.Add<engine::RectMask>();
    mask.Flat({1, 1, 1, 0});  // takes the drags between the lists
    auto& pager = mask.Add<ScrollPages>();
    pager.pageMask = &mask.Rect();
    storage.guideScroll = &pager;
    mask.Child("Content", [&](Node content) {
      // As with the tiles, the width is a placeholder that the size fitter replaces once the pages
      // are in.
      content.Pin({0, 1}, 10, M::pageHeight);
      auto& grid = content.Add<engine::GridLayout>();
      // A cell is as large as the mask, so one page fills the view. Change both sizes together, or
      // a neighbouring page shows at the edge.
      grid.cellSize = {M::pageWidth, M::pageHeight};
      grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
      // A single row keeps the pages side by side, in the order they are added: planets first,
      // then visitors.
      grid.constraintCount = 1;
      grid.startAxis = engine::GridLayout::Axis::Vertical;
      content.Add<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
      pager.allItemsGrid = &grid;
      pager.scrollingTransform = &content.Rect();
      storage.planetGuide = &GuidePage(content, "Planet Guide", "PlanetGuide_Name", storage.planetGuideList);
      storage.friendGuide = &GuidePage(content, "Visitor Guide", "FriendGuide_Name", storage.friendGuideList);
    });
  });
  frame.Child("Dots", [&](Node strip) {
    // The strip reaches 112 above the frame's bottom and the pages end at 150, since 1010 - 60 -
    // 800 = 150, so the two do not meet.
    strip.Pin({0.5f, 0}, M::dotsWidth, M::dotsHeight, {0, 56}).Row(0);
    strip.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleCenter;
    strip.Flat({1, 1, 1, 0});
    auto& dots = strip.Add<PageDotsScrolling>();
    // The pager must exist by now, which is why the pages are built before the dots. The link back
    // from the pager is set at the end of this block.
    dots.refScrollPages = storage.guideScroll;
    dots.pageDotInactive = Kit::Picture("page-dot");
    dots.dotSize = {M::dot, M::dot};
    dots.prefabPageDot = [](engine::Object& parent) -> engine::Object& {
      Node dot(parent.AddChild("Dot"));
      // Each dot gets a 56-unit square cell although its picture is 28 wide. The 240-unit strip
      // holds four such cells.
      dot.Prefer(M::dotsHeight, M::dotsHeight);
      // The current page's halo glows behind its dot.
      dot.Child("Highlight", [](Node n) { n.Centre(M::dot, M::dot).Picture("page-dot-halo").NoHits(); });
      dot.Child("Dot", [](Node n) { n.Centre(M::dot, M::dot).Picture("page-dot").NoHits(); });
      return dot.Object();
    };
    storage.guideScroll->refPageDots = &dots;
  });
  storage.guideEntryTemplate = [](engine::Object& parent) -> Aerivale::GuideEntry& {
    Node entry(parent.AddChild("Entry"));
    auto& made = entry.Add<Aerivale::GuideEntry>();
    entry.Picture("slot-paper");
    // The entry lets touches through, so that a drag begun on it reaches the mask and turns the
    // page.
    entry.NoHits();
    entry.Child("Picture", [&](Node n) {
      made.picture = Icon(n.Pin({0, 0.5f}, M::entryPicture, M::entryPicture, {18, 0}));
    });
    // The text starts at 140, which is 18 past the picture's right edge at 18 + 104 = 122. Its
    // width is 544 - 140 - 20 = 384.
    const float textLeft = M::entryPicture + 36, textWidth = M::entryWidth - textLeft - 20;
    entry.Child("Name", [&](Node n) {
      n.Pin({0, 1}, textWidth, 40, {textLeft, -12})
          .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, false}, &made.title)
          .Fit(Type::note);
    });
    entry.Child("Text", [&](Node n) {
      n.Pin({0, 0}, textWidth, M::entryHeight - 60, {textLeft, 10})
          .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Left}, &made.text)
          .Fit(16);
    });
    return made;
  };
}

// Two round buttons under the dandelion counter: the planets and the visitors.
void BuildGuideButtons(const Node& canvas, MainUI& hub) {
  // The HUD's corner group must already be on the canvas. Without it no guide buttons are made and
  // the hub's two references are left as they were.
  auto* corner = canvas.Object().Find("Corner Group");
  if (!corner) return;
  Node group(*corner);
  const std::pair<const char*, const char*> buttons[] = {
      {"Planet Guide Button", "Sprites/Items/PlanetGuide"},
      {"Visitor Guide Button", "Sprites/Items/FriendGuide"}};
  for (int i = 0; i < 2; ++i) {
    group.Child(buttons[i].first, [&](Node button) {
      // The first button stands at the margin, the second one button and one gap further right.
      const float left = Metrics::margin + static_cast<float>(i) * (Metrics::iconButton + Metrics::gap);
      button.Pin({0, 1}, Metrics::iconButton, Metrics::iconButton, {left, -M::hudTop}).Picture("button-icon");
      // A reference to the hub's own field, so that Button fills it and the click handlers below
      // can be added through it.
      auto& slot = i == 0 ? hub.planetHintChina : hub.visitorHintChina;
      button.Button(&slot);
      button.Child("Icon", [&](Node n) {
        Icon(n.Centre(64, 64))->sprite = engine::AssetCache::LoadResourceSprite(buttons[i].second);
      });
      if (i == 0)
        slot->onClick.AddInScene(hub, [&hub] { hub.ShowPlanetHintChina(); });
      else
        slot->onClick.AddInScene(hub, [&hub] { hub.ShowVisitorHintChina(); });
      // Both buttons start hidden, and the hub's references are the way to show them.
      button.Hidden();
    });
  }
}

}  // namespace

// The hub's reference is set before the windows are built. The guide window follows the storehouse
// window on the canvas, so it is drawn over it.
RockStorage& BuildRockStorage(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Storehouse Window");
  auto& storage = root.Add<RockStorage>();
  hub.rockStorage = &storage;
  BuildStorageWindow(root, storage);
  BuildGuideWindow(canvas, storage);
  BuildGuideButtons(canvas, hub);
  return storage;
}

// Call this after BuildRockStorage, with the storage that it returned.
void BuildStorehouse(RockStorage& storage, engine::Object& island) {
  auto& building = island.AddChild("Storehouse");
  // The depth repeats the height, so the building lies at z = -4.22, the same value as its y.
  building.transform.SetLocalPosition(glm::vec3(M::buildingAt, M::buildingAt.y));
  auto& look = building.Add<engine::SpriteRenderer>();
  look.sprite = engine::AssetCache::LoadSprite("storehouse");
  look.sortingLayer = kGroundLayer;
  look.orderInLayer = kGroundOrder;
  auto& hitBox = building.Add<engine::BoxCollider2D>();
  hitBox.size = M::buildingSize;
  // Raising the box by half its height puts its lower edge at the building's own point: it spans 0
  // to 2.2 upwards and, shifted by 0.2, -1.25 to 1.65 sideways.
  hitBox.offset = {0.2f, M::buildingSize.y / 2};
  auto& controller = building.Add<RockStorageController>();
  controller.hitBox = &hitBox;
  controller.rockStorage = &storage;
  // The link goes both ways: the controller reaches the window to act on, and the storage reaches
  // the building's controller.
  storage.controller = &controller;
}

}  // namespace scenes

/*
 * Builds the album window and its full-screen picture viewer as trees of scene nodes, and gives
 * the window classes pointers to the pieces they drive. BuildArtAlbumWindow lays out the title,
 * the loading line and the loaded page, then calls BuildGalleryWindow and links the two windows to
 * each other. No picture is loaded and no page is turned here: the click handlers only call the
 * windows' own methods. The callbacks given to Child run at once, so a handle filled inside one
 * can be read right after it.
 */
#include "scenes/memories/art_album_view.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "memories/art_album_window.h"
#include "memories/gallery_window.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

struct AlbumMetrics {
  static constexpr float panelWidth = 1640, panelHeight = 960;
  // The page: a background picture in a rounded well, six thumbnails over it in two rows.
  static constexpr float pageWidth = 1460, pageHeight = 720, pageTop = 118;
  // The thumbnail loop makes 3 * 2 = 6 cells and the grid's size comes from the same two numbers.
  // The page's own size does not follow them, so check that a bigger grid still fits 1460 by 720.
  static constexpr int columns = 3, rows = 2;
  // A 16:9 cell; the border leaves 372 by 197 for the picture inside it.
  static constexpr float thumbWidth = 400, thumbHeight = 225, thumbBorder = 14;
  static constexpr float arrowOut = 8;  // the arrows' centres from the page's sides
  static constexpr float dotsHeight = 48, dot = 28, dotsBottom = 52;
  static constexpr float viewerButtonGap = 40;
};

using M = AlbumMetrics;

engine::Weak<engine::Button> IconButton(const Node& parent, const char* name, glm::vec2 point,
                                        glm::vec2 offset, const char* icon) {
  // Filled by Button(&made) inside the callback. Callers dereference the result at once, so it has
  // to be set before the return.
  engine::Weak<engine::Button> made;
  parent.Child(name, [&](Node button) {
    button.Pin(point, Metrics::iconButton, Metrics::iconButton, offset).Picture("button-icon").Button(&made);
    button.Child("Icon", [&](Node n) { n.Centre(40, 40).Picture(icon).NoHits(); });
  });
  return made;
}

GalleryWindow& BuildGalleryWindow(const Node& canvas) {
  Node root = canvas.Child("Gallery Window");
  auto& window = root.Add<GalleryWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  // This group fades the whole viewer; controlGroup below holds the buttons alone, so they can
  // fade while the picture stays.
  root.Fill().Group(&window.windowCanvasGroup);
  // The night behind a picture is the island's dusk, deepened, never black.
  root.Child("Backdrop", [](Node n) { n.Fill().Flat({0x2c / 255.f, 0x28 / 255.f, 0x58 / 255.f, 0.96f}); });
  root.Child("Picture Area", [&](Node area) {
    // Fully transparent: it draws nothing, but gives GalleryImage a surface as large as the
    // screen, since the picture itself takes no hits.
    area.Fill().Flat({1, 1, 1, 0});
    auto& input = area.Add<GalleryImage>();
    input.window = &window;
    area.Child("Picture", [&](Node n) {
      n.Centre(1920, 1080);
      auto& image = n.Add<engine::Image>();
      image.raycastTarget = false;
      // The window and the input component share one image, so both act on the same picture.
      window.mainImage = &image;
      input.mainImage = &image;
    });
  });
  root.Child("Controls", [&](Node controls) {
    controls.Fill().Group(&window.controlGroup);
    const float g = M::viewerButtonGap;
    auto close = IconButton(controls, "Close", {1, 1}, {-g, -g}, "icon-close");
    close->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
    // Unlike Close, these two get no click handler here; the window receives only their handles.
    window.lastButton = IconButton(controls, "Last", {0, 0.5f}, {g, 0}, "icon-page-last");
    window.nextButton = IconButton(controls, "Next", {1, 0.5f}, {-g, 0}, "icon-page-next");
  });
  return window;
}

}  // namespace

ArtAlbumWindow& BuildArtAlbumWindow(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Art Album Window");
  auto& album = root.Add<ArtAlbumWindow>();
  hub.albumWindow = &album;
  HouseWindowMotion(album);
  album.onBackPressedCloseWindow = true;
  album.albumPageActive = Kit::Picture("page-dot-active");
  album.albumPageInactive = Kit::Picture("page-dot");

  // The root fills the canvas, while the visible content goes under the frame that WindowPanel
  // returns.
  Node frame = WindowPanel(root.Fill(), album, {M::panelWidth, M::panelHeight});
  frame.Child("Title", [&](Node n) {
    n.Pin({0.5f, 1}, M::panelWidth - 2 * Metrics::padding, 80, {0, -28})
        .Label(Looks::Title(), &album.albumName);
  });
  frame.Child("Loading", [&](Node n) {
    n.Centre(M::pageWidth, 120).Label(Looks::Body()).Key("ArtAlbum1_Loading");
    // Loading and Loaded are siblings and neither is hidden here, so which of them shows is left
    // to the window.
    album.loadingGroup = &n.Object();
  });
  frame.Child("Loaded", [&](Node loaded) {
    loaded.Fill();
    album.loadedGroup = &loaded.Object();
    loaded.Child("Page", [&](Node page) {
      page.Pin({0.5f, 1}, M::pageWidth, M::pageHeight, {0, -M::pageTop}).Picture("slot-night");
      page.NoHits();
      page.Child("Background", [&](Node n) {
        n.Fill({8, 8, 8, 8});
        auto& image = n.Add<engine::Image>();
        image.raycastTarget = false;
        image.color = {1, 1, 1, 0.55f};  // a veil of the night well keeps the thumbnails forward
        album.previewBackground = &image;
      });
      page.Child("Thumbnails", [&](Node grid) {
        // Three cells have two gaps between them and two rows have one, so the grid holds the six
        // cells with no slack.
        grid.Centre(M::columns * M::thumbWidth + (M::columns - 1) * Metrics::padding,
                    M::rows * M::thumbHeight + (M::rows - 1) * Metrics::padding);
        auto& layout = grid.Add<engine::GridLayout>();
        layout.cellSize = {M::thumbWidth, M::thumbHeight};
        layout.spacing = {Metrics::padding, Metrics::padding};
        layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
        layout.constraintCount = M::columns;
        for (int i = 0; i < M::columns * M::rows; ++i) {
          grid.Child("Thumbnail " + std::to_string(i + 1), [&](Node cell) {
            engine::Weak<engine::Button> button;
            cell.Picture("slot-paper").Button(&button);
            cell.Child("Picture", [&](Node n) {
              auto& image = n.Fill({M::thumbBorder, M::thumbBorder, M::thumbBorder, M::thumbBorder})
                                .Add<engine::Image>();
              image.raycastTarget = false;
            });
            // Pushed in creation order: albumButtons[0] is "Thumbnail 1", albumButtons[5] is
            // "Thumbnail 6".
            album.albumButtons.push_back(button);
          });
        }
      });
    });
    // Over the empty night well, in the paper's colour.
    loaded.Child("Damaged", [&](Node n) {
      TextLook look = Looks::Body();
      look.color = Palette::paper;
      // A box pinned by its top edge is centred on the page by adding half its height: -118 - 360
      // + 80 = -398, so it runs from 398 to 558 below the top, with its middle at 478, the page's
      // middle.
      n.Pin({0.5f, 1}, M::pageWidth - 2 * Metrics::padding, 160, {0, -M::pageTop - M::pageHeight / 2 + 80})
          .Label(look)
          .Key("ArtAlbum1_Damaged")
          .Hidden();
      album.damagedHint = &n.Object();
    });
    // The same sum for the arrows: half a button above -478 puts their centres level with the
    // page's middle.
    const float arrowY = -M::pageTop - M::pageHeight / 2 + Metrics::iconButton / 2;
    auto last = IconButton(loaded, "Last Page", {0, 1}, {M::arrowOut, arrowY}, "icon-page-last");
    last->onClick.AddInScene(album, [&album] { album.LastPage(); });
    album.lastPageButton = &last->GetObject();
    auto next = IconButton(loaded, "Next Page", {1, 1}, {-M::arrowOut, arrowY}, "icon-page-next");
    next->onClick.AddInScene(album, [&album] { album.NextPage(); });
    album.nextPageButton = &next->GetObject();
    loaded.Child("Page Dots", [&](Node strip) {
      // The strip starts empty. With no gap the 48-wide touch areas meet, while the 28-wide dots
      // inside them stand 20 apart.
      strip.Pin({0.5f, 0}, M::panelWidth / 2, M::dotsHeight, {0, M::dotsBottom}).Row(0);
      // Row adds the layout fetched here, so it has to be called first.
      strip.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleCenter;
      album.albumPageButtonRoot = &strip.Object();
    });
  });
  // Makes one page dot under the given root. It captures nothing, so it can be called long after
  // this function has returned.
  album.pageDotTemplate = [](engine::Object& root) -> engine::Object& {
    Node dot(root.AddChild("Dot"));
    dot.Prefer(M::dotsHeight, M::dotsHeight).Flat({1, 1, 1, 0}).Button();
    // The button's own picture is the dot, drawn smaller than the touch it takes.
    dot.Child("Look", [](Node n) { n.Centre(M::dot, M::dot).Picture("page-dot").NoHits(); });
    return dot.Object();
  };
  CloseButton(frame, album);

  // Built after the album's own root, which makes it the later child of the canvas. The links are
  // set both ways, so each window can reach the other.
  album.galleryWindow = &BuildGalleryWindow(canvas);
  album.galleryWindow->albumWindow = &album;
  return album;
}

}  // namespace scenes

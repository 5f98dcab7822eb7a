/*
 * Builds the bonsai's window and the tree on the island, and connects both to their classes.
 * BuildBonsai makes a base page with two entries and a puzzle page whose grid and page strip start
 * empty; it stores templates with which the window can fill them later. It also records the window
 * in the hub and in the puzzle window. BuildBonsaiTree takes the window back out of the hub, so
 * the tree is linked to it only when BuildBonsai has run before.
 */
#include "scenes/memories/bonsai_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = BonsaiMetrics;

// One entry of the puzzle page: the memory's seed glow with its small photo, its number below,
// and the gold mark once its puzzle is done.
MemoryPuzzleSeed& BuildEntry(engine::Object& parent, Bonsai& window, MemoryPuzzleWindow& puzzle) {
  // Runs once for each call of puzzleEntryTemplate, with the parent the caller passes. The seed
  // component gets both windows and pointers to its own parts, so it can refresh itself without
  // searching the node tree.
  Node entry(parent.AddChild("Puzzle Entry"));
  entry.Prefer(M::entryWidth, M::entryHeight);
  auto& seed = entry.Add<MemoryPuzzleSeed>();
  seed.bonsai = &window;
  seed.puzzleWindow = &puzzle;
  entry.Group(&seed.canvasGroup);
  entry.Child("Seed", [&](Node n) {
    n.Pin({0.5f, 1}, M::seed, M::seed).Picture("seed-bg-n", &seed.rarityBackground).Button(&seed.button);
    n.Child("Photo", [&](Node photo) {
      photo.Centre(M::photoWidth, M::photoHeight).Add<engine::Image>().preserveAspect = true;
      seed.memoryImage = photo.Object().Get<engine::Image>();
      // The photo lies on top of the seed's button; without this it would take the presses meant
      // for the button.
      photo.NoHits();
    });
  });
  entry.Child("Id", [&](Node n) {
    n.Pin({0.5f, 0}, M::entryWidth, 36, {0, 0})
        .Label({Kit::Bold(), Type::note, Palette::ink, engine::HorizontalAlign::Centre, false},
               &seed.memoryIDText);
  });
  entry.Child("Done", [&](Node n) {
    n.Pin({1, 1}, 44, 44, {-6, -6}).Picture("puzzle-done");
    n.NoHits();
    // The mark is left visible here; the seed gets the object so that it can be switched.
    seed.finishedGO = &n.Object();
  });
  // The backgrounds are looked up once here, so changing rarity only swaps a picture. The entry
  // starts with the first of them, "seed-bg-n".
  seed.normalSeedNormalSprite = Kit::Picture("seed-bg-n");
  seed.rareSeedNormalSprite = Kit::Picture("seed-bg-r");
  seed.rareSeedNormalSpriteSC = Kit::Picture("seed-bg-r-sc");
  seed.superRareSeedNormalSprite = Kit::Picture("seed-bg-sr");
  seed.ssrSeedNormalSprite = Kit::Picture("seed-bg-ssr");
  return seed;
}

engine::Button& BuildPageDot(engine::Object& parent) {
  Node dot(parent.AddChild("Page"));
  dot.Prefer(M::dot, M::dot).Picture("page-dot");
  engine::Weak<engine::Button> button;
  dot.Button(&button);
  // Button(&button) has just filled the handle, so it can be dereferenced. The component belongs
  // to the dot's object, not to this function, so the reference stays good after the return.
  return *button;
}

// An entry of the base page: its picture on a slot, its name under it.
void BuildGameEntry(const Node& page, const char* name, glm::vec2 at, const char* picture, const char* key,
                    engine::Weak<engine::Button>* button) {
  page.Child(name, [&](Node entry) {
    // The box is 80 taller than the card: the picture takes the top, the name 56 at the bottom,
    // with 24 between them. The picture's centre therefore lies 40 above the given point.
    entry.Pin({0.5f, 0.5f}, M::entryCard, M::entryCard + 80, at);
    entry.Child("Picture", [&](Node n) {
      // Only the picture is the button; the name under it is a plain label.
      n.Pin({0.5f, 1}, M::entryCard, M::entryCard).Picture(picture).Button(button);
    });
    entry.Child("Name", [&](Node n) {
      // The name's box is 120 wider than the card, 60 over each side, which leaves room for longer
      // translations.
      n.Pin({0.5f, 0}, M::entryCard + 120, 56).Label({Kit::Bold(), Type::label, Palette::ink}).Key(key);
    });
  });
}

}  // namespace

Bonsai& BuildBonsai(const Node& canvas, MainUI& hub, MemoryPuzzleWindow& puzzle) {
  Node root = canvas.Child("Bonsai").Fill();
  auto& window = root.Add<Bonsai>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  Node frame = WindowPanel(root, window, {M::panelWidth, M::panelHeight}, {0, M::panelRise});
  PanelTitle(frame, "Bonsai_Title");

  // The base page: the puzzle on the left, the songs on the right under their cover.
  frame.Child("Base", [&](Node page) {
    page.Fill();
    window.baseSelect = &page.Object();
    BuildGameEntry(page, "Memory Puzzle", {-M::entryApart, -M::entryDrop}, "bonsai-entry-puzzle",
                   "Bonsai_Puzzle", &window.memoryPuzzleGameButton);
    page.Child("Progress", [&](Node n) {
      // The entry ends 40 below the card's half height. This line is 44 tall and centred 64 below
      // it, so its top is at 42, just 2 under the entry.
      n.Pin({0.5f, 0.5f}, 320, 44, {-M::entryApart, -M::entryDrop - M::entryCard / 2 - 64})
          .Label({Kit::Medium(), Type::tip, Palette::quietInk}, &window.progressText);
    });
    BuildGameEntry(page, "Music Game", {M::entryApart, -M::entryDrop}, "bonsai-entry-music", "Bonsai_Songs",
                   &window.musicGameButton);
    page.Child("Music Progress", [&](Node n) {
      n.Pin({0.5f, 0.5f}, 320, 44, {M::entryApart, -M::entryDrop - M::entryCard / 2 - 64})
          .Label({Kit::Medium(), Type::tip, Palette::quietInk}, &window.musicGameProgress);
    });
    page.Child("Music Cover", [&](Node cover) {
      // The + 40 matches the picture's centre in BuildGameEntry, so the cover lies exactly over
      // the song entry's picture. Change the 80 there and this has to follow as half of it.
      cover.Pin({0.5f, 0.5f}, M::entryCard, M::entryCard, {M::entryApart, -M::entryDrop + 40})
          .Picture("bonsai-entry-cover");
      window.musicGameBlock = &cover.Object();
    });
  });

  // The puzzle page: progress and charges above a grid of eight by two, page dots below.
  frame.Child("Puzzles", [&](Node page) {
    page.Fill();
    // Both pages fill the same frame and neither is hidden here, so the window has to show one at
    // a time.
    window.puzzlePage = &page.Object();
    page.Child("Back", [&](Node back) {
      // Pinned to the top left corner and moved 25 left and 22 up, so the button sticks out over
      // the frame's edge.
      back.Pin({0, 1}, Metrics::iconButton, Metrics::iconButton, {-25, 22}).Picture("button-icon");
      engine::Weak<engine::Button> button;
      back.Button(&button);
      button->onClick.AddInScene(window, [&window] { window.ShowBase(); });
      back.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-back"); });
    });
    page.Child("Progress", [&](Node row) {
      row.Pin({0, 1}, 560, 44, {Metrics::padding + 16, -M::statusTop});
      row.Child("Label", [&](Node n) {
        // The label stops 16 short of where the value starts, so a long translation cannot run
        // into the number.
        n.Pin({0, 0.5f}, M::progressValue - 16, 44)
            .Label({Kit::Medium(), Type::tip, Palette::quietInk, engine::HorizontalAlign::Left, false})
            .Key("Bonsai_Finished")
            .Fit(Type::note);
      });
      row.Child("Value", [&](Node n) {
        n.Pin({0, 0.5f}, 200, 44, {M::progressValue, 0})
            .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, false},
                   &window.progressTextPuzzle);
      });
    });
    page.Child("Charges", [&](Node n) {
      n.Pin({1, 1}, 560, 44, {-Metrics::padding - 16, -M::statusTop})
          .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Right, false},
                 &window.puzzleGameChargesText)
          .Fit(Type::note);
    });
    page.Child("Reset Time", [&](Node n) {
      // Starts 44 lower than the charges, which is the height of that line, so the two stack
      // without a gap.
      n.Pin({1, 1}, 560, 36, {-Metrics::padding - 16, -M::statusTop - 44})
          .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Right, false},
                 &window.puzzleGameResetTimeText);
    });
    page.Child("Grid", [&](Node grid) {
      grid.Pin({0.5f, 1}, M::gridWidth, M::gridHeight, {0, -M::gridTop});
      auto& layout = grid.Add<engine::GridLayout>();
      layout.cellSize = {M::entryWidth, M::entryHeight};
      layout.spacing = {M::entryGap, M::rowGap};
      layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
      // Entries wrap after the eighth. A page with fewer entries stays at the top of the grid
      // because of the alignment below.
      layout.constraintCount = 8;
      layout.childAlignment = engine::Alignment::UpperCenter;
      window.puzzleSeedRoot = &grid.Object();
    });
    page.Child("Pages", [&](Node dots) {
      dots.Pin({0.5f, 0}, M::gridWidth, M::dot, {0, M::dotsBottom}).Row(M::dotGap);
      window.puzzlePageButtonRoot = &dots.Object();
    });
    // Both tuples must have the same type for the list to compile, hence 0.0f and 1.0f rather than
    // whole numbers. The last member points at the window's handle that Button fills.
    for (auto [name, side, icon, out] :
         {std::tuple{"Last Page", 0.0f, "icon-page-last", &window.lastPageButton},
          std::tuple{"Next Page", 1.0f, "icon-page-next", &window.nextPageButton}}) {
      page.Child(name, [&](Node n) {
        // The side is also the anchor: 0 is the left edge and moves 16 right, 1 is the right edge
        // and moves 16 left, so both buttons sit inside the page.
        n.Pin({side, 0.5f}, Metrics::iconButton, Metrics::iconButton, {side == 0 ? 16.0f : -16.0f, -20})
            .Picture("button-icon")
            .Button(out);
        n.Child("Icon", [&](Node i) { i.Centre(60, 60).Picture(icon); });
      });
    }
  });
  CloseButton(frame, window);

  // The window and the puzzle window are captured by reference and used whenever an entry is made,
  // so the puzzle window must live as long as this template. The return type is written out
  // because a lambda would otherwise return a copy, not the reference.
  window.puzzleEntryTemplate = [&window, &puzzle](engine::Object& parent) -> MemoryPuzzleSeed& {
    return BuildEntry(parent, window, puzzle);
  };
  window.pageButtonTemplate = [](engine::Object& parent) -> engine::Button& { return BuildPageDot(parent); };
  window.puzzlePageActive = Kit::Picture("page-dot-active");
  window.puzzlePageInactive = Kit::Picture("page-dot");
  puzzle.bonsai = &window;
  // This is the link BuildBonsaiTree reads.
  hub.bonsai = &window;
  return window;
}

void BuildBonsaiTree(MainUI& hub, engine::Object& island) {
  auto& tree = island.AddChild("Bonsai Tree");
  // The z repeats the y, so the tree's depth follows its place on the island.
  tree.transform.SetLocalPosition(glm::vec3(M::treeAt, M::treeAt.y));
  auto& spine = tree.Add<engine::SkeletonRenderer>();
  spine.skeleton.SetData(engine::AssetCache::LoadSkeleton("bonsai"));
  spine.sortingLayer = M::treeLayer;
  spine.orderInLayer = M::treeOrder;
  // The state comes from the skeleton data set above and may be null; then the tree is still
  // built, only without its looping idle.
  if (auto* state = spine.State()) state->SetAnimation(0, "Idle", true);
  auto& hitBox = tree.Add<engine::BoxCollider2D>();
  hitBox.size = M::treeSize;
  // Raised by half its height, so the box reaches from the tree's origin up to treeSize.y instead
  // of half below it.
  hitBox.offset = {0, M::treeSize.y / 2};
  auto& controller = tree.Add<BonsaiController>();
  controller.bonsaiSpine = &spine;
  controller.hitBox = &hitBox;
  controller.bonsai = hub.bonsai;
  // With no window in the hub the back link is skipped, and the controller has no window to open.
  if (auto* window = hub.bonsai.Get()) window->controller = &controller;
}

}  // namespace scenes

#include "scenes/memories/memory_tree_scene_view.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/renderable.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_tree_scene.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"
#include "scenes/memories/dispel_result_view.h"
#include "scenes/memories/memory_photo_view.h"
#include "scenes/memories/memory_seed_view.h"
#include "scenes/story/dialog_box_view.h"
#include "scenes/story/tutorial_trigger_view.h"
#include "scenes/windows/confirmation_window_view.h"
#include "ui/controls/scroll_pages.h"
#include "ui/windows/confirmation_window.h"

namespace scenes {
namespace {

struct TreeMetrics {
  // The tab strip along the top: three tabs over a pill, the marker sliding under the chosen one.
  static constexpr float stripWidth = 1020, stripHeight = 120, stripTop = 36;
  static constexpr float tabWidth = 320, tabStep = 330, markerWidth = 300, markerHeight = 92;
  static constexpr float captionHeight = 44, counterHeight = 34;
  // The grid: nine columns of two seeds a page; the mask is exactly one page wide.
  static constexpr int columns = 9;
  static constexpr float gap = 24, sidePadding = 12;
  static constexpr float maskWidth = columns * (SeedMetrics::cellWidth + gap);
  static constexpr float maskHeight = 2 * (SeedMetrics::cellHeight + gap);
  static constexpr float gridRise = 10;  // the grid's middle above the screen's
  static constexpr float dotsWidth = 900, dotsHeight = 48, dot = 28, dotsBottom = 96;
};

using M = TreeMetrics;

// The branches' moods: the strip's text and the marker take the chosen branch's colours.
constexpr engine::Color kOriginText = Palette::ink;
constexpr engine::Color kDarkText = Palette::paper;
constexpr engine::Color kEarthText{0x54 / 255.f, 0x44 / 255.f, 0x6a / 255.f, 1};
constexpr engine::Color kOriginMarker{0xf5 / 255.f, 0xb8 / 255.f, 0x4e / 255.f, 0.55f};
constexpr engine::Color kDarkMarker{0x8f / 255.f, 0x92 / 255.f, 0xd0 / 255.f, 0.7f};
constexpr engine::Color kEarthMarker{0xff / 255.f, 0xfa / 255.f, 0xf0 / 255.f, 0.75f};
// A locked tab's caption, quiet on all three strips.
constexpr engine::Color kLockedTab{0x9c / 255.f, 0x94 / 255.f, 0xc8 / 255.f, 1};

constexpr int kBackdropOrder = -10, kSceneOrder = 0;
constexpr float kPictureRim = 2;  // clear pixels round a drawn picture's paint

Node CanvasRoot(engine::Scene& scene, const char* name, int order) {
  auto& root = scene.AddRoot(name);
  root.Add<engine::Canvas>().sortOrder = order;
  return Node(root);
}

void BuildBackdrops(engine::Scene& scene, MemoryTreeScene& tree) {
  Node canvas = CanvasRoot(scene, "Backdrop Canvas", kBackdropOrder);
  const std::pair<engine::Weak<engine::CanvasGroup>*, const char*> panels[] = {
      {&tree.originalMemoryUI, "tree-scene-origin"},
      {&tree.darkMemoryUI, "tree-scene-dark"},
      {&tree.earthMemoryUI, "tree-scene-earth"}};
  for (auto [group, picture] : panels) {
    canvas.Child(picture, [&](Node panel) {
      panel.Fill().Picture(picture).Group(group);
      // Drawn pictures keep a clear rim of a few pixels round their paint; the backdrop reaches
      // that far past the screen's edges, and a pixel more that the filtering blends into the
      // rim, so that its full paint meets them.
      if (const engine::SpriteRef sprite = Kit::Picture(picture);
          sprite && sprite->width > 2 * kPictureRim && sprite->height > 2 * kPictureRim) {
        const glm::vec2 over{(kPictureRim + 1) / (sprite->width - 2 * kPictureRim),
                             (kPictureRim + 1) / (sprite->height - 2 * kPictureRim)};
        panel.Rect().SetAnchors(-over, glm::vec2(1) + over);
      }
      panel.NoHits();
      // Only the first branch's panel shows until a tab asks for another.
      if (group != &tree.originalMemoryUI) panel.Hidden();
    });
  }
}

void BuildTabs(const Node& canvas, MemoryTreeScene& tree) {
  canvas.Child("Switches", [&](Node strip) {
    strip.Pin({0.5f, 1}, M::stripWidth, M::stripHeight, {0, -M::stripTop})
        .Picture("tab-strip-origin", &tree.switchBG);
    tree.switchBGSprites = {Kit::Picture("tab-strip-origin"), Kit::Picture("tab-strip-dark"),
                            Kit::Picture("tab-strip-earth")};
    strip.Child("Marker", [&](Node n) {
      n.Centre(M::markerWidth, M::markerHeight).Picture("tab-marker", &tree.switchHighlighter);
      n.NoHits();
    });
    const char* names[] = {"Origin", "Dark", "Earth"};
    engine::Weak<engine::Text>* counters[] = {&tree.originalCount, &tree.darkCount, &tree.earthCount};
    for (int i = 0; i < MemoryTreeScene::kTabs; ++i) {
      const size_t at = static_cast<size_t>(i);
      strip.Child(std::string(names[i]) + " Tab", [&](Node tab) {
        tab.Centre(M::tabWidth, M::stripHeight).Flat({1, 1, 1, 0}).Button(&tree.switchButtons[at]);
        tab.Rect().SetAnchoredPosition({static_cast<float>(i - 1) * M::tabStep, 0});
        tree.switchButtons[at]->transition = engine::Transition::None;
        tree.positionToSwitch[at] = &tab.Rect();
        tab.Child("Caption", [&](Node n) {
          n.Pin({0.5f, 0.5f}, M::tabWidth - 24, M::captionHeight, {0, 17})
              .Label({Kit::Bold(), Type::label, kOriginText, engine::HorizontalAlign::Centre, false},
                     &tree.switchTexts[at])
              .Fit(Type::note);
        });
        tab.Child("Counter", [&](Node n) {
          n.Pin({0.5f, 0.5f}, M::tabWidth - 24, M::counterHeight, {0, -22})
              .Label({Kit::Medium(), Type::note, kOriginText, engine::HorizontalAlign::Centre, false},
                     counters[i]);
        });
      });
    }
    tree.switchButtons[0]->onClick.AddInScene(tree, [&tree] { tree.ToOriginalMemories(); });
    tree.switchButtons[1]->onClick.AddInScene(tree, [&tree] { tree.ToDarkMemories(); });
    tree.switchButtons[2]->onClick.AddInScene(tree, [&tree] { tree.ToEarthMemories(); });
  });
  tree.highlighterColor = {kOriginMarker, kDarkMarker, kEarthMarker};
  tree.switchTextColor = {kOriginText, kDarkText, kEarthText};
  tree.disableTextColor = kLockedTab;
}

engine::Object& BuildTopPanel(const Node& canvas, MemoryTreeScene& tree) {
  Node top = canvas.Child("Top Panel").Fill();
  top.NoHits();
  top.Child("Back", [&](Node back) {
    engine::Weak<engine::Button> button;
    back.Pin({0, 1}, Metrics::iconButton, Metrics::iconButton, {Metrics::margin, -Metrics::margin})
        .Picture("button-icon")
        .Button(&button);
    button->onClick.AddInScene(tree, [&tree] { tree.OnBackClicked(); });
    back.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-back").NoHits(); });
  });
  return top.Object();
}

MemoryGridUI& BuildGrid(const Node& canvas, MemoryTreeScene& tree) {
  Node gridRoot = canvas.Child("Memory Grid").Fill();
  auto& grid = gridRoot.Add<MemoryGridUI>();
  grid.sceneManager = &tree;
  tree.originalGridUI = &grid;
  gridRoot.Child("Pages", [&](Node mask) {
    mask.Centre(M::maskWidth, M::maskHeight).Rect().SetAnchoredPosition({0, M::gridRise});
    mask.Add<engine::RectMask>();
    mask.Flat({1, 1, 1, 0});  // takes the drags between the seeds
    // The first visit hides the pages until the guidance brings them in.
    mask.Add<engine::CanvasGroup>();
    auto& pager = mask.Add<ScrollPages>();
    pager.pageMask = &mask.Rect();
    // A flick glides on for about a page; a drag past either end gives way by a third.
    pager.glideFriction = 0.08f;
    pager.elasticEdgesPower = 0.3f;
    grid.memoryScrollPages = &pager;
    mask.Child("Content", [&](Node content) {
      content.Pin({0, 1}, 10, M::maskHeight);
      auto& layout = content.Add<engine::GridLayout>();
      layout.cellSize = {SeedMetrics::cellWidth, SeedMetrics::cellHeight};
      layout.spacing = {M::gap, M::gap};
      layout.padding.left = M::sidePadding;
      layout.padding.right = M::sidePadding;
      layout.padding.top = M::gap / 2;
      // Each column fills top to bottom, so that the grid's order makes pages of two rows.
      layout.constraint = engine::GridLayout::Constraint::FixedRowCount;
      layout.constraintCount = 2;
      layout.startAxis = engine::GridLayout::Axis::Vertical;
      content.Add<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
      pager.allItemsGrid = &layout;
      pager.scrollingTransform = &content.Rect();
    });
  });
  gridRoot.Child("Dots", [&](Node strip) {
    strip.Pin({0.5f, 0}, M::dotsWidth, M::dotsHeight, {0, M::dotsBottom}).Row(0);
    strip.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleCenter;
    strip.Flat({1, 1, 1, 0});
    auto& dots = strip.Add<PageDotsScrolling>();
    dots.refScrollPages = grid.memoryScrollPages;
    dots.pageDotInactive = Kit::Picture("page-dot-plain");
    dots.pageDotNewTag = Kit::Picture("page-dot-new");
    dots.pageDotReadTag = Kit::Picture("page-dot-read");
    dots.pageDotCompleteTag = Kit::Picture("page-dot-complete");
    dots.dotSize = {M::dot, M::dot};
    dots.prefabPageDot = [](engine::Object& parent) -> engine::Object& {
      Node dot(parent.AddChild("Dot"));
      dot.Prefer(M::dotsHeight, M::dotsHeight);
      dot.Child("Highlight", [](Node n) { n.Centre(M::dot, M::dot).Picture("page-dot-ring").NoHits(); });
      dot.Child("Dot", [](Node n) { n.Centre(M::dot, M::dot).Picture("page-dot-plain").NoHits(); });
      return dot.Object();
    };
    grid.memoryScrollPages->refPageDots = &dots;
  });
  return grid;
}

}  // namespace

void BuildMemoryTreeScene(engine::Scene& scene) {
  auto& camera = scene.AddRoot("Main Camera");
  camera.transform.SetLocalPosition(glm::vec3(0, 0, -10));
  camera.Add<engine::Camera>();

  auto& root = scene.AddRoot("Memory Tree Scene");
  auto& tree = root.Add<MemoryTreeScene>();
  BuildBackdrops(scene, tree);

  Node canvas = CanvasRoot(scene, "Tree Canvas", kSceneOrder);
  auto& top = BuildTopPanel(canvas, tree);
  BuildTabs(canvas, tree);
  auto& grid = BuildGrid(canvas, tree);
  auto& viewer = BuildMemoryPhotoViewer(canvas, grid);
  viewer.TopPanels = {&top};
  viewer.switches = canvas.Object().Find("Switches");
  tree.dispelResultWindow = &BuildDispelResultWindow(canvas, tree);
  // The dialog comes last, so that it opens over everything else.
  tree.confirmationWindow = &BuildConfirmationWindow(canvas);
  BuildDialogBox(root);
  BuildTutorialTrigger(root);
}

}  // namespace scenes

/*
 * Builds the achievements window and the HUD button that opens it, and hands their parts to the
 * page and the hub. BuildAchievementPage adds the page component first, then fills its references
 * while it makes the dimmer, the frame and the scrolling list. The list starts without blocks: the
 * page gets Block as a template that makes one block under a given parent. The HUD button comes
 * after the window, because its dot and its click handler both belong to the page.
 */
#include "scenes/home/achievement_page_view.h"

#include "engine/graphics/renderable.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/achievement_block.h"
#include "home/achievement_page.h"
#include "home/main_ui.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

// Sizes of the panel, the list and a block, derived from one another where they must agree.
// Distances down from a top edge are positive here and negated where they are used, since y points
// up.
struct M {
  // Clear of the dandelion counter at the top left, which stays readable over the dimmer.
  static constexpr float panelWidth = 1120, panelHeight = 850, panelDrop = 16;
  static constexpr float titleTop = 32, underlineTop = 100;
  static constexpr float listWidth = panelWidth - 2 * Metrics::padding, listTop = 140;
  // The list shows four and a half blocks, so that the half block says there is more.
  static constexpr float blockHeight = 136, blockGap = 12;
  // A block counts with its gap, 136 + 12 = 148, so four and a half come to 666. Starting at
  // listTop 140, the view ends at 806, inside the 850 of the panel.
  static constexpr float listHeight = AchievementPage::kBlocksInView * (blockHeight + blockGap);
  static constexpr float inset = 32;
  static constexpr float rewardWidth = 200, rewardInset = 24, rewardIcon = 56;
  static constexpr float stage = 48, stageGap = 8, stagesWidth = 4 * stage + 3 * stageGap;
  static constexpr float stagesRight = rewardInset + rewardWidth + Metrics::gap;
  // What the block's width leaves for the texts after the left inset, the stage marks (4 * 48 + 3
  // * 8 = 216), the claim button and the gaps between them. Widening any of those narrows the
  // texts.
  static constexpr float textWidth = listWidth - inset - stagesRight - stagesWidth - Metrics::gap;
  // The HUD's corner buttons, right to left: settings, then this one.
  static constexpr int cornerPlace = 1;
  static constexpr float buttonIcon = 60, dot = 32;
};

// One achievement: its texts on the left, the four stage marks, and the claim button with the
// next stage's reward on the right.
Aerivale::AchievementBlock& Block(engine::Object& parent) {
  Node block(parent.AddChild("Achievement"));
  // The list's column places the block, so it states a preferred size instead of pinning itself.
  block.Prefer(M::listWidth, M::blockHeight).Picture("slot-paper");
  block.NoHits();
  auto& view = block.Add<Aerivale::AchievementBlock>();
  view.stageCleared = Kit::Picture("achievement-stage-cleared");
  view.stageBlank = Kit::Picture("achievement-stage-blank");
  // The two texts fill the height exactly: 12 + 80 from the top and 12 + 32 from the bottom make
  // 136. Making either taller needs a taller block, or they overlap.
  block.Child("Description", [&](Node n) {
    n.Pin({0, 1}, M::textWidth, 80, {M::inset, -12})
        .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, true},
               &view.description)
        .Fit(Type::note);
  });
  block.Child("Total", [&](Node n) {
    n.Pin({0, 0}, M::textWidth, 32, {M::inset, 12})
        .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Left, false},
               &view.totalCount)
        .Fit(18);
  });
  block.Child("Stages", [&](Node stages) {
    stages.Pin({1, 0.5f}, M::stagesWidth, M::stage, {-M::stagesRight, 0}).Row(M::stageGap);
    // The marks are appended in stage order, so stageImages[0] is stage 1 and stageImages[3] is
    // stage 4.
    for (const char* name : {"Stage 1", "Stage 2", "Stage 3", "Stage 4"}) {
      stages.Child(name, [&](Node n) {
        engine::Weak<engine::Image> image;
        n.Prefer(M::stage, M::stage).Picture("achievement-stage-blank", &image);
        // Picture has to come first, as it fills the weak reference used here.
        image->preserveAspect = true;
        n.NoHits();
        view.stageImages.push_back(image);
      });
    }
  });
  block.Child("Claim", [&](Node button) {
    button.Pin({1, 0.5f}, M::rewardWidth, Metrics::buttonHeight, {-M::rewardInset, 0})
        .Picture("button-primary")
        .Button(&view.rewardButton);
    button.Child("Dandelion", [](Node n) {
      n.Pin({0, 0.5f}, M::rewardIcon, M::rewardIcon, {24, 2}).Picture("icon-dandelion");
      n.Object().Get<engine::Image>()->preserveAspect = true;
      n.NoHits();
    });
    button.Child("Amount", [&](Node n) {
      // The left inset, 24 + 56 = 80, is where the dandelion ends, which leaves 200 - 80 - 20 =
      // 100 for the amount.
      n.Fill({24 + M::rewardIcon, 0, 20, 0}).Label(Looks::CaptionOnPrimary(), &view.nextRewardAmount);
    });
  });
  return view;
}

void BuildAchievementButton(const Node& canvas, MainUI& hub, AchievementPage& page) {
  // Without a corner group the button hangs on the canvas itself, pinned to the top right corner
  // in the same way.
  engine::Object* corner = canvas.Object().Find("Corner Group");
  Node parent(corner ? *corner : canvas.Object());
  // Skips one button and one gap per place, so place 0 would sit right at the margin and place 1
  // is the second from the right.
  const float fromRight = Metrics::margin + M::cornerPlace * (Metrics::iconButton + Metrics::gap);
  parent.Child("Achievement Button", [&](Node button) {
    button.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {-fromRight, -Metrics::margin})
        .Picture("button-icon")
        .Button(&hub.achievementButton);
    button.Child("Icon", [&](Node n) {
      n.Centre(M::buttonIcon, M::buttonIcon).Picture("icon-achievement");
      n.Object().Get<engine::Image>()->preserveAspect = true;
      n.NoHits();
      hub.achievementIconGo = &n.Object();
    });
    button.Child("Dot", [&](Node n) {
      n.Pin({1, 1}, M::dot, M::dot, {2, 2}).Picture("badge-new", &page.notifyDot);
      n.NoHits();
      // Hidden from the start; the page holds the reference through notifyDot and can show it.
      n.Object().SetActive(false);
    });
  });
  hub.achievementButton->onClick.AddInScene(page, [&page] {
    // A click while the window is already open does nothing.
    if (!page.open) page.OpenWindow();
  });
}

}  // namespace

AchievementPage& BuildAchievementPage(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Achievement Page").Fill();
  auto& window = root.Add<AchievementPage>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;

  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame =
        &frame.Pin({0.5f, 0.5f}, M::panelWidth, M::panelHeight, {0, -M::panelDrop}).Picture("panel").Rect();
    PanelStitch(frame);
    frame.Child("Title", [&](Node n) {
      n.Pin({0, 1}, M::listWidth, 80, {Metrics::padding + 8, -M::titleTop})
          .Label({Kit::Bold(), Type::title, Palette::ink, engine::HorizontalAlign::Left, false})
          .Key("Achievement_Title");
    });
    frame.Child("Title Line", [&](Node n) {
      n.Pin({0, 1}, JourneyMetrics::underlineWidth, JourneyMetrics::underlineHeight,
            {Metrics::padding, -M::underlineTop})
          .Picture("title-underline");
      n.NoHits();
    });
    frame.Child("List", [&](Node view) {
      // Fully transparent, so the panel's paper shows through between the blocks.
      view.Pin({0.5f, 1}, M::listWidth, M::listHeight, {0, -M::listTop}).Flat({1, 1, 1, 0});
      auto& scroll = view.Add<engine::ScrollView>();
      scroll.horizontal = false;
      window.scrollRect = &scroll;
      view.Add<engine::RectMask>();  // blocks beyond the view stay hidden
      view.Child("Blocks", [&](Node blocks) {
        // The height of 10 does not last: the fitter below replaces it with the column's preferred
        // height, so the scrolled content grows with the number of blocks.
        blocks.Pin({0.5f, 1}, M::listWidth, 10).Column(M::blockGap);
        blocks.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperCenter;
        blocks.Add<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
        scroll.content = &blocks.Object();
        window.blocksParent = &blocks.Object();
      });
    });
    CloseButton(frame, window);
  });
  // Captures nothing, so the page can keep the template after this function has returned.
  window.blockTemplate = [](engine::Object& parent) -> Aerivale::AchievementBlock& { return Block(parent); };
  BuildAchievementButton(canvas, hub, window);
  hub.achievementPage = &window;
  return window;
}

}  // namespace scenes

/*
 * Builds the song menu once, as a tree of nodes under the given canvas, and fills the fields of
 * MusicGameWindow with handles to the parts. The list and the detail view lie over each other in
 * one frame, with BuildEntry making a row of the first and BuildDetail the whole of the second.
 * Handlers attached here call back into the window and hold it by reference, so they must not run
 * once it is gone. Child runs its builder at once, which is why a handle filled inside one can be
 * used straight after it. No song, page or slider value is chosen here.
 */
#include "scenes/rhythm/music_game_window_view.h"

#include "app/shell/global_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "platform/config/config.h"
#include "rhythm/songs/music_game_window.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = SongMenuMetrics;

// The bold face is the default; passing false picks the medium one, which the quieter lines such
// as the composer's name use.
TextLook Left(float size, engine::Color color, bool bold = true) {
  return {bold ? Kit::Bold() : Kit::Medium(), size, color, engine::HorizontalAlign::Left, false};
}

// Fixes the right edge of the text, so that values of different lengths, say 7 and 1200, end on
// the same line down the list.
TextLook Right(float size, engine::Color color, bool bold = true) {
  return {bold ? Kit::Bold() : Kit::Medium(), size, color, engine::HorizontalAlign::Right, false};
}

// A pill button with a caption; the primary one is teal.
void Pill(const Node& node, bool primary, engine::Weak<engine::Button>* button,
          engine::Weak<engine::Text>* caption, const char* key) {
  // The caption handle may be null, as callers with a fixed text pass it. Without a key nothing is
  // written into the caption here, so a caller that passes null for the key has to keep the handle
  // and set the text itself, as the sorting button does.
  node.Picture(primary ? "button-primary" : "button-secondary").Button(button);
  node.Child("Caption", [&](Node n) {
    n.Fill({16, 6, 16, 0}).Label(primary ? Looks::CaptionOnPrimary() : Looks::Caption(), caption).Fit(20);
    if (key) n.Key(key);
  });
}

void IconButton(const Node& node, const char* icon, engine::Weak<engine::Button>* button) {
  node.Picture("button-icon").Button(button);
  // The child's name is relied on: the next-page button looks its icon up as "Icon" to mirror it.
  node.Child("Icon", [&](Node n) {
    n.Centre(40, 40).Picture(icon);
    n.NoHits();
  });
}

// A slider on the kit's track: the fill runs from the left to the knob.
engine::Slider& BuildSlider(const Node& node) {
  node.Picture("slider-track");
  // Only the moving parts are wired up. The range, the starting value and the listeners are not
  // set here and are left to whoever receives the slider.
  auto& slider = node.Add<engine::Slider>();
  node.Child("Fill Area", [&](Node area) {
    area.Fill({12, 0, 12, 0});
    area.Child("Fill", [&](Node fill) {
      fill.Fill().Picture("slider-fill");
      fill.NoHits();
      slider.fillRect = &fill.Object();
    });
  });
  node.Child("Handle Area", [&](Node area) {
    // Half a knob is held back at each end, so that a knob centred on either end of this area
    // still lies within the track. With a knob 40 wide, the area would start 20 in and the knob's
    // edge would meet the track's edge.
    area.Fill({M::knob / 2, 0, M::knob / 2, 0});
    area.Child("Handle", [&](Node knob) {
      knob.Pin({0, 0.5f}, M::knob, M::knob).Picture("slider-knob");
      slider.handleRect = &knob.Object();
    });
  });
  return slider;
}

// One entry: the cover, the name and the composer, the difficulty, and on the right what the
// song's state asks for: its best rate, its price and lock, the full listen, the unlock or
// download button, or the download's state.
MusicGameItem& BuildEntry(const Node& list, int index, MusicGameWindow& window) {
  // The row's name counts from one while index counts from zero, so index 0 becomes "Entry 1".
  Node row = list.Child("Entry " + std::to_string(index + 1));
  row.Prefer(M::rowWidth, M::rowHeight);
  auto& item = row.Add<MusicGameItem>();
  item.window = &window;
  // Both stars are handed over because the star image below is built without a picture; the item
  // has one for each difficulty to put there. BuildMusicGameWindow gives the detail view the same
  // pair, so change them together.
  item.difficultyEasyStar = Kit::Picture("icon-spark");
  item.difficultyHardStar = Kit::Picture("icon-seed");
  row.Picture("slot-paper").Button(&item.openMusicButton);
  row.Child("Cover", [&](Node n) {
    n.Pin({0, 0.5f}, M::cover, M::cover, {M::rowInset, 0}).Add<engine::Image>().preserveAspect = true;
    // The chain above ends in an assignment to a bool, so the image has to be fetched again for
    // its handle.
    item.icon = n.Object().Get<engine::Image>();
    n.NoHits();
  });
  row.Child("Lock", [&](Node n) {
    // The lock starts 40 before the cover's right edge and is 48 wide, so it hangs 8 units over
    // it. The "New" badge further down does the same with 20 and 28.
    n.Pin({0, 0.5f}, 48, 48, {M::rowInset + M::cover - 40, -24}).Picture("icon-lock");
    n.NoHits();
    item.lockedImage = &n.Object();
  });
  // The name, the composer, the star and the difficulty are all measured from this edge, so a
  // wider cover moves them together.
  const float textLeft = M::rowInset + M::cover + Metrics::gap;
  row.Child("Name", [&](Node n) {
    n.Pin({0, 1}, M::nameWidth, 48, {textLeft, -14})
        .Label(Left(Type::label, Palette::ink), &item.songName)
        .Fit(22);
  });
  row.Child("Composer", [&](Node n) {
    n.Pin({0, 0}, M::nameWidth, 36, {textLeft, 14})
        .Label(Left(Type::note, Palette::quietInk, false), &item.authorName);
  });
  row.Child("New", [&](Node n) {
    n.Pin({0, 1}, 28, 28, {M::rowInset + M::cover - 20, -6}).Picture("badge-new");
    n.NoHits();
    item.newTag = &n.Object();
  });
  row.Child("Star", [&](Node n) {
    n.Pin({0, 0.5f}, 40, 40, {textLeft + M::nameWidth + Metrics::gap, 0})
        .Add<engine::Image>()
        .preserveAspect = true;
    item.difficultyStar = n.Object().Get<engine::Image>();
    n.NoHits();
  });
  // The star is 40 wide and this text starts 48 after the star's left edge, which leaves 8 units
  // between them.
  row.Child("Difficulty", [&](Node n) {
    n.Pin({0, 0.5f}, 64, 48, {textLeft + M::nameWidth + Metrics::gap + 48, 0})
        .Label(Left(Type::label, Palette::ink), &item.difficulty);
  });
  // The right end, from the edge inwards.
  const float right = -M::rowInset;
  // Rate, Price and Listen share this right edge and would cover one another if shown together.
  // Nothing in this function hides any of them; the item has to show what fits the song's state.
  row.Child("Rate", [&](Node n) {
    n.Pin({1, 0.5f}, 200, 48, {right, 0}).Label(Right(Type::label, Palette::ink), &item.completeRate);
  });
  row.Child("Price", [&](Node price) {
    price.Pin({1, 0.5f}, 160, 48, {right, 0}).Label(Right(Type::label, Palette::ink), &item.requireDandelion);
    // The dandelion reaches 16 units out of the left of the 160 wide price box. It therefore
    // starts 176 from the right edge, still inside the 200 that Rate and Listen take up.
    price.Child("Dandelion", [&](Node n) {
      n.Pin({0, 0.5f}, 40, 40, {-16, 0}).Picture("icon-dandelion");
      n.NoHits();
    });
  });
  row.Child("Listen", [&](Node n) {
    n.Pin({1, 0.5f}, 200, 72, {right, 0});
    Pill(n, false, &item.playButton, nullptr, "MusicGame_Listen");
  });
  // The ring is 16 larger than the cover and starts 8 further left, so it stands out by 8 on each
  // side. Its size and offset have to change together.
  row.Child("Playing", [&](Node n) {
    n.Pin({0, 0.5f}, M::cover + 16, M::cover + 16, {M::rowInset - 8, 0}).Picture("slot-ring");
    n.NoHits();
    item.playIcon = &n.Object();
  });
  // The 200 skipped here is the width of the Rate and Listen column, so the button begins where
  // that column ends. State below takes the same place and width, being the other thing this spot
  // can show.
  row.Child("Action", [&](Node n) {
    n.Pin({1, 0.5f}, M::actionWidth, 80, {right - 200, 0});
    Pill(n, true, &item.unlockOrDownloadButton, &item.unlockOrDownloadButtonText, nullptr);
  });
  row.Child("State", [&](Node n) {
    n.Pin({1, 0.5f}, M::actionWidth, 48, {right - 200, 0})
        .Label(Right(Type::tip, Palette::quietInk, false), &item.downloadingTxt);
  });
  return item;
}

void BuildDetail(const Node& frame, MusicGameWindow& window) {
  Node detail = frame.Child("Detail");
  detail.Fill();
  // The detail view is left visible here; the window gets the handle to show or hide it as a
  // whole.
  window.detailObject = &detail.Object();
  detail.Child("Back", [&](Node n) {
    n.Pin({0, 1}, Metrics::iconButton, Metrics::iconButton, {Metrics::padding, -Metrics::padding + 8});
    // The local handle serves only to reach onClick; the button itself belongs to its node and
    // outlives this block.
    engine::Weak<engine::Button> back;
    IconButton(n, "icon-back", &back);
    back->onClick.AddInScene(window, [&window] { window.ShowBase(); });
  });
  detail.Child("Picture", [&](Node n) {
    n.Pin({0, 0.5f}, M::picture, M::picture, {Metrics::padding + 16, -16}).Picture("slot-night");
    n.Child("Image", [&](Node image) {
      image.Fill({10, 10, 10, 10}).Add<engine::Image>().preserveAspect = true;
      window.detailIcon = image.Object().Get<engine::Image>();
      image.NoHits();
    });
  });
  const float left = Metrics::padding + 16 + M::picture + Metrics::padding;
  // The text column ends as far from the panel's right edge as the picture starts from its left
  // edge, padding plus 16.
  const float width = M::panelWidth - left - Metrics::padding - 16;
  detail.Child("Title", [&](Node n) {
    n.Pin({0, 1}, width, 80, {left, -56}).Label(Left(Type::title, Palette::ink), &window.detailTitle).Fit(32);
  });
  detail.Child("Composer", [&](Node n) {
    n.Pin({0, 1}, width, 44, {left, -136})
        .Label(Left(Type::tip, Palette::quietInk, false), &window.detailComposer);
  });
  detail.Child("Star", [&](Node n) {
    n.Pin({0, 1}, 44, 44, {left, -204}).Add<engine::Image>().preserveAspect = true;
    window.detailDifficultyStar = n.Object().Get<engine::Image>();
  });
  detail.Child("Difficulty", [&](Node n) {
    n.Pin({0, 1}, 120, 48, {left + 56, -202})
        .Label(Left(Type::label, Palette::ink), &window.detailDifficulty);
  });
  // This label is 260 wide and starts at 220, so it ends at 480, exactly where the best rate
  // begins.
  detail.Child("Best Label", [&](Node n) {
    n.Pin({0, 1}, 260, 48, {left + 220, -202})
        .Label(Left(Type::label, Palette::quietInk, false))
        .Key("MusicGame_Best");
  });
  detail.Child("Best", [&](Node n) {
    n.Pin({0, 1}, 200, 48, {left + 480, -202})
        .Label(Left(Type::label, Palette::ink), &window.detailCompleteRate);
  });
  auto settingRow = [&](const char* name, const char* key, float top, engine::Weak<engine::Text>* value,
                        engine::Weak<engine::Slider>* slider) {
    // A setting takes a line for its label and value, then a slider 60 below. With top at 290 the
    // slider starts at 350; the texts are 48 high, which leaves 12 between.
    detail.Child(std::string(name) + " Label", [&](Node n) {
      n.Pin({0, 1}, 260, 48, {left, -top}).Label(Left(Type::label, Palette::ink)).Key(key);
    });
    detail.Child(std::string(name) + " Value", [&](Node n) {
      n.Pin({0, 1}, 200, 48, {left + 260, -top}).Label(Left(Type::label, Palette::quietInk), value);
    });
    detail.Child(std::string(name) + " Slider", [&](Node n) {
      n.Pin({0, 1}, M::sliderWidth, M::sliderHeight, {left, -top - 60});
      *slider = &BuildSlider(n);
    });
  };
  settingRow("Speed", "MusicGame_Speed", 290, &window.detailSpeedMulText, &window.detailSpeedSlider);
  settingRow("Latency", "MusicGame_Latency", 430, &window.detailLatencyText, &window.detailLatencySlider);
  detail.Child("Zero", [&](Node n) {
    // Stands beside the latency slider, which starts at 430 + 60 = 490; the button starts 6
    // higher. The figure is written out, so moving the latency row means moving this too.
    n.Pin({0, 1}, 160, 72, {left + M::sliderWidth + Metrics::gap, -484});
    engine::Weak<engine::Button> zero;
    Pill(n, false, &zero, nullptr, "MusicGame_Zero");
    zero->onClick.AddInScene(window, [&window] { window.SetZeroLatency(); });
  });
  detail.Child("Comment", [&](Node n) {
    // The 380 is the width of the Start button below, so this one ends a gap short of it. Widening
    // Start alone would make the two overlap.
    n.Pin({1, 0}, 300, Metrics::buttonHeight, {-Metrics::padding - 16 - 380 - Metrics::gap, 64});
    Pill(n, false, &window.detailCommentButton, nullptr, "MusicGame_Comment");
  });
  detail.Child("Start", [&](Node n) {
    n.Pin({1, 0}, 380, Metrics::buttonHeight, {-Metrics::padding - 16, 64});
    Pill(n, true, &window.detailStartButton, nullptr, "MusicGame_Start");
  });
}

}  // namespace

MusicGameWindow& BuildMusicGameWindow(const Node& canvas) {
  Node root = canvas.Child("Music Game Window").Fill();
  auto& window = root.Add<MusicGameWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  window.audioSource = &root.Add<engine::AudioSource>();
  // The address comes from the configuration and is read once, when the window is built.
  window.commentAddress = GlobalManager::Configuration().makerMail;
  Node frame = WindowPanel(root, window, {M::panelWidth, M::panelHeight}, M::panelOffset);

  Node base = frame.Child("List");
  base.Fill();
  // The group covers the list alone. The detail view and the close button are siblings under the
  // frame, so they do not fade with it.
  base.Group(&window.baseTransform);
  base.Child("Title", [&](Node title) {
    title.Pin({0, 1}, 700, 80, {Metrics::padding + 16, -32})
        .Label(Left(Type::title, Palette::ink))
        .Key("MusicGame_Title");
  });
  base.Child("Title Line", [&](Node line) {
    line.Pin({0, 1}, JourneyMetrics::underlineWidth * 0.7f, JourneyMetrics::underlineHeight,
             {Metrics::padding + 16, -JourneyMetrics::underlineTop})
        .Picture("title-underline");
    line.NoHits();
  });
  // The controls along the top: the sorting key, its direction and the chart's difficulty.
  const float top = -44;
  base.Child("Sorting", [&](Node n) {
    // The controls are placed from the right edge inwards. The 88 is the order button's width of
    // 72 and 8 on either side of it, so each button stands a gap and 8 units from its neighbour.
    n.Pin({1, 1}, 300, 72, {-Metrics::padding - 16 - 120 - 2 * Metrics::gap - M::switchWidth - 88, top});
    engine::Weak<engine::Button> button;
    Pill(n, false, &button, &window.sortingText, nullptr);
    button->onClick.AddInScene(window, [&window] { window.ChangeSorting(); });
  });
  base.Child("Order", [&](Node n) {
    n.Pin({1, 1}, 72, 72, {-Metrics::padding - 16 - 120 - Metrics::gap - M::switchWidth - 8, top});
    engine::Weak<engine::Button> button;
    n.Picture("button-icon").Button(&button);
    n.Child("Arrow", [&](Node arrow) {
      arrow.Centre(36, 36).Picture("icon-dropdown");
      arrow.NoHits();
      window.orderUpImage = &arrow.Object();
    });
    button->onClick.AddInScene(window, [&window] { window.ChangeOrder(); });
  });
  base.Child("Difficulty Switch", [&](Node n) {
    n.Pin({1, 1}, M::switchWidth, M::switchHeight, {-Metrics::padding - 16 - 120, top - 4});
    engine::Weak<engine::Button> button;
    n.Picture("toggle-off", &window.difficultySwitch).Button(&button);
    n.Child("Knob", [&](Node knob) {
      knob.Pin({0.5f, 0.5f}, M::switchHeight, M::switchHeight)
          .Picture("slider-knob", &window.difficultySwitchButton);
      knob.NoHits();
    });
    button->onClick.AddInScene(window, [&window] { window.SwitchDifficulty(); });
  });
  base.Child("Difficulty", [&](Node n) {
    // At 56 high and 8 lower than the 72 high buttons, the text shares their middle line, 80 below
    // the top of the panel.
    n.Pin({1, 1}, 120, 56, {-Metrics::padding - 16, top - 8})
        .Label(Left(Type::label, Palette::ink), &window.difficultyText);
  });
  window.difficultySwitchEasy = Kit::Picture("toggle-off");
  window.difficultySwitchHard = Kit::Picture("toggle-on");
  // Easy and hard use one knob picture, so a swap of pictures shows on the track alone.
  window.difficultySwitchButtonEasy = Kit::Picture("slider-knob");
  window.difficultySwitchButtonHard = Kit::Picture("slider-knob");
  window.detailDifficultyEasy = Kit::Picture("icon-spark");
  window.detailDifficultyHard = Kit::Picture("icon-seed");

  base.Child("Entries", [&](Node list) {
    // The height is written for five rows and the four gaps between them. The loop runs to
    // kItemsPerPage, so a change to that number needs a change here.
    list.Pin({0.5f, 1}, M::rowWidth, 5 * M::rowHeight + 4 * M::rowGap, {0, -M::listTop}).Column(M::rowGap);
    for (int i = 0; i < MusicGameWindow::kItemsPerPage; ++i)
      window.items.emplace_back(&BuildEntry(list, i, window));
  });
  // The pages: arrows on either side of a row of dots.
  base.Child("Last Page", [&](Node n) {
    // The arrows are centred 72 beyond either end of the dots, so a change of the dots' width
    // moves both.
    n.Pin({0.5f, 0}, Metrics::iconButton, Metrics::iconButton, {-M::dotsWidth / 2 - 72, 40});
    IconButton(n, "icon-back", &window.lastPageButton);
    window.lastPageButton->onClick.AddInScene(window, [&window] { window.LastPage(); });
  });
  base.Child("Next Page", [&](Node n) {
    n.Pin({0.5f, 0}, Metrics::iconButton, Metrics::iconButton, {M::dotsWidth / 2 + 72, 40});
    // The lookup after this needs the icon that IconButton has just made, and uses the result
    // without a check for null.
    IconButton(n, "icon-back", &window.nextPageButton);
    // The back arrow turned round.
    n.Object().Find("Icon")->transform.SetLocalScale({-1, 1, 1});
    window.nextPageButton->onClick.AddInScene(window, [&window] { window.NextPage(); });
  });
  base.Child("Page Dots", [&](Node dots) {
    dots.Pin({0.5f, 0}, M::dotsWidth, Metrics::touch, {0, 40}).Row(8);
    window.puzzlePageButtonRoot = &dots.Object();
  });
  window.puzzlePageActive = Kit::Picture("badge-count");
  window.puzzlePageInactive = Kit::Picture("slot-paper");
  window.puzzlePageNew = Kit::Picture("badge-new");
  // Makes one dot under the given parent and returns its button, which the dot owns. The dot
  // starts with the same picture as puzzlePageInactive, so a new one looks unselected.
  window.pageDotTemplate = [](engine::Object& parent) -> engine::Button& {
    Node dot(parent.AddChild("Page Dot"));
    dot.Prefer(M::dot, M::dot).Picture("slot-paper");
    engine::Weak<engine::Button> button;
    dot.Button(&button);
    return *button;
  };

  BuildDetail(frame, window);
  frame.Child("Close", [&](Node close) {
    // Positive offsets push the button 25 right of and 22 above the panel's corner. As a child of
    // the frame it stays in place for both views.
    close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {25, 22});
    engine::Weak<engine::Button> button;
    IconButton(close, "icon-close", &button);
    button->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
  });
  return window;
}

}  // namespace scenes

/*
 * Builds the memory puzzle's window as a tree of nodes and hands its parts to a
 * MemoryPuzzleWindow, which runs them afterwards. The helpers at the top make the repeated pieces:
 * tiles, info rows, buttons and paused animations. As the nodes are made, handles to them are
 * written into the window's fields. The animations at the end read those handles while they are
 * being set up, so they have to come after the nodes they move. Tiles are not made here: the
 * window gets a function that builds one on demand.
 */
#include "scenes/memories/memory_puzzle_window_view.h"

#include "engine/animation/tween.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"

#include <string>

namespace scenes {
namespace {

using M = PuzzleMetrics;

// The photo's shape (552 x 372), so that its tiles keep the picture's proportions.
constexpr float kBoardWidth = 580, kBoardHeight = kBoardWidth * 372 / 552;

// A sheet of the panel's own paper laid over it, so that the pause and the result read clearly
// over the board and keep the panel's rounded shape.
void Veil(const Node& node) {
  // Picture hands the image back through this handle, as the tint can be set once the image
  // exists. An alpha of 0.94 lets a faint trace of the board through.
  engine::Weak<engine::Image> paper;
  node.Fill().Picture("panel", &paper);
  paper->color = {1, 1, 1, 0.94f};
}

TextLook Left(const std::shared_ptr<const engine::Font>& font, float size, engine::Color colour) {
  return {font, size, colour, engine::HorizontalAlign::Left, false};
}

// Rewrites the alpha alone, so that a text keeps the ink its look gave it. A null graphic is
// ignored.
void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  auto colour = graphic->color;
  colour.a = alpha;
  graphic->color = colour;
}

// An animation the window restarts by name: built paused, kept when finished.
void Named(const engine::TweenRef& tween, const char* id) {
  tween->SetId(id).SetAutoKill(false);
  tween->Pause();
}

// Without a group no animation is made, so nothing will answer to that id.
void FadeGroup(MemoryPuzzleWindow& window, engine::CanvasGroup* group, float from, float to, float seconds,
               const char* id) {
  if (!group) return;
  // The animation outlives this call, so it holds a weak handle and looks the group up at each
  // step; once the group is gone, the step does nothing.
  engine::Weak<engine::CanvasGroup> weak(group);
  Named(engine::Tweens::Value(window, from, to, seconds,
                              [weak](float a) {
                                if (auto* g = weak.Get()) g->alpha = a;
                              }),
        id);
}

// One tile: the cut picture as a button, the gold ring of a selection and the in-place mark.
PuzzlePieceController& BuildPiece(engine::Object& parent, MemoryPuzzleWindow& window) {
  Node tile(parent.AddChild("Piece"));
  tile.Centre(100, 100).Add<engine::Image>();
  engine::Weak<engine::Button> button;
  tile.Button(&button);
  button->pressScale = 1;  // the selection scales the tile itself
  // The controller gets its button and window before the piece is returned, so the caller receives
  // a tile that is already wired.
  auto& piece = tile.Add<PuzzlePieceController>();
  piece.button = button;
  piece.window = &window;
  tile.Child("Ring", [&](Node n) {
    // Insets of -8 push the ring past the tile's edges: round a 100 x 100 tile it measures 116 x
    // 116, and it follows the tile if that is resized.
    n.Fill({-8, -8, -8, -8}).Picture("puzzle-tile-ring", &piece.borderObject);
    n.NoHits();
    // The ring and the in-place mark both start switched off; the controller holds a handle to
    // each.
    n.Object().SetActive(false);
  });
  tile.Child("In Place", [&](Node n) {
    n.Centre(50, 50).Picture("puzzle-in-place", &piece.finishedGO);
    n.Object().Get<engine::Image>()->preserveAspect = true;
    n.NoHits();
    n.Object().SetActive(false);
  });
  return piece;
}

// A row of the info panel: a picture, a label and a value on its right.
void InfoRow(const Node& column, const char* name, const char* icon, const char* key,
             engine::Weak<engine::Image>* picture, engine::Weak<engine::Text>* value,
             engine::Weak<engine::Object>* group = nullptr) {
  // Two kinds of row come out of here. With an icon name the picture is fixed; with null the row
  // gets an empty image, handed out through `picture` for the window to fill. The time and turns
  // rows pass null for `picture`, as their icons are fixed.
  column.Child(name, [&](Node row) {
    row.Prefer(M::column, M::rowHeight);
    // Handed out where the row has to be treated as a whole, as for the reward and the skip item;
    // the other rows leave it null.
    if (group) *group = &row.Object();
    row.Child("Icon", [&](Node n) {
      n.Pin({0, 0.5f}, M::icon, M::icon);
      if (icon) {
        n.Picture(icon, picture);
      } else {
        auto& image = n.Add<engine::Image>();
        image.preserveAspect = true;
        if (picture) *picture = &image;
      }
      n.NoHits();
    });
    row.Child("Label", [&](Node n) {
      // Starts 16 units past the icon's right edge, so it moves along if the icon's size changes.
      n.Pin({0, 0.5f}, 220, M::rowHeight, {M::icon + 16, 0})
          .Label(Left(Kit::Medium(), Type::tip, Palette::quietInk))
          .Key(key);
    });
    row.Child("Value", [&](Node n) {
      n.Pin({1, 0.5f}, 180, M::rowHeight)
          .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Right, false}, value);
    });
  });
}

// `primary` picks both the picture and the caption's look, which keeps the two matched.
void PanelButton(const Node& parent, const char* name, glm::vec2 point, glm::vec2 offset, float width,
                 bool primary, const char* key, engine::Weak<engine::Button>* out,
                 engine::Weak<engine::Text>* caption = nullptr) {
  parent.Child(name, [&](Node b) {
    b.Pin(point, width, Metrics::buttonHeight, offset)
        .Picture(primary ? "button-primary" : "button-secondary")
        .Button(out);
    b.Child("Caption", [&](Node n) {
      n.Fill().Label(primary ? Looks::CaptionOnPrimary() : Looks::Caption(), caption);
      // A null key leaves the caption without a text, as on the start button, whose caption is
      // handed to the window instead.
      if (key) n.Key(key);
    });
  });
}

void IconButton(const Node& parent, const char* name, glm::vec2 point, glm::vec2 offset, const char* icon,
                engine::Weak<engine::Button>* out) {
  parent.Child(name, [&](Node b) {
    b.Pin(point, Metrics::iconButton, Metrics::iconButton, offset).Picture("button-icon").Button(out);
    b.Child("Icon", [&](Node n) {
      n.Centre(56, 56).Picture(icon);
      // The icon lies over the button's picture and must not take the touch meant for it.
      n.NoHits();
    });
  });
}

}  // namespace

// Children are made from back to front, as later ones draw over earlier ones: the board, the photo
// over it, the info panel, the play controls, the pause veil, the result, and last the lose panel
// above the whole frame. Moving a block changes what covers what.
MemoryPuzzleWindow& BuildMemoryPuzzleWindow(const Node& canvas) {
  Node root = canvas.Child("Memory Puzzle").Fill();
  auto& window = root.Add<MemoryPuzzleWindow>();
  HouseWindowMotion(window);
  Node frame = WindowPanel(root, window, {M::panelWidth, M::panelHeight});
  PanelTitle(frame, "MemoryPuzzle_Title");

  // The board and, over it, the whole photo.
  frame.Child("Board", [&](Node board) {
    board.Centre(kBoardWidth, kBoardHeight).Group(&window.puzzleGroup);
    // The board holds no tiles yet: the window gets it as the puzzle's root, and pieceTemplate
    // below makes a tile under whichever parent it is given.
    window.puzzleRoot = &board.Object();
    board.Child("Tray", [&](Node n) {
      // The tray reaches 16 units past the board on each side: a board of 580 x 391 lies on a tray
      // of 612 x 423.
      n.Fill({-16, -16, -16, -16}).Picture("puzzle-board");
      n.NoHits();
    });
  });
  window.margin = M::margin;
  frame.Child("Preview", [&](Node n) {
    // Same middle and size as the board, so the photo covers the board's area exactly.
    n.Centre(kBoardWidth, kBoardHeight).Add<engine::Image>();
    window.preview = n.Object().Get<engine::Image>();
    n.NoHits();
    n.Child("Done Before", [&](Node mark) {
      // Pushed 16 units out of the top right corner, so the mark straddles the photo's edge.
      mark.Pin({1, 1}, 64, 64, {16, 16}).Picture("puzzle-done");
      window.previewFinishedGO = &mark.Object();
    });
  });

  // The info panel: limits, the first completion's reward, the skip and the best record.
  frame.Child("Info", [&](Node info) {
    // One group holds the rows and the buttons, so the StartPuzzle and EndPuzzle fades take them
    // together.
    info.Fill().Group(&window.infoGroup);
    info.Child("Column", [&](Node column) {
      column.Pin({0.5f, 1}, M::column, 520, {M::columnLeft, -150}).Column(12);
      InfoRow(column, "Time", "icon-clock", "MemoryPuzzle_Time", nullptr, &window.infoTimeText);
      InfoRow(column, "Turns", "icon-turns", "MemoryPuzzle_Turns", nullptr, &window.infoTurnText);
      InfoRow(column, "Reward", nullptr, "MemoryPuzzle_Reward", &window.infoReward, &window.infoRewardAmount,
              &window.rewardGO);
      InfoRow(column, "Skip", nullptr, "MemoryPuzzle_SkipItem", &window.infoSkip, &window.infoSkipAmount,
              &window.skipGO);
      column.Child("Best", [&](Node best) {
        best.Prefer(M::column, 150);
        window.bestRecordGO = &best.Object();
        best.Child("Card", [&](Node n) {
          n.Pin({0, 0.5f}, 96, 100).Add<engine::Image>().preserveAspect = true;
          // The statement above yields the assigned bool and not the image, so the image is
          // fetched from the object again. The same pattern recurs below.
          window.memoryRarityBorder = n.Object().Get<engine::Image>();
          n.NoHits();
        });
        best.Child("Label", [&](Node n) {
          n.Pin({0, 0.5f}, 260, 48, {140, 26})
              .Label(Left(Kit::Medium(), Type::tip, Palette::quietInk))
              .Key("MemoryPuzzle_Best");
        });
        best.Child("Value", [&](Node n) {
          n.Pin({0, 0.5f}, 280, 56, {140, -22})
              .Label(Left(Kit::Bold(), Type::counter, Palette::ink), &window.bestRecord)
              .Fit(Type::label);
        });
      });
    });
    // The two buttons differ in width, hence the uneven offsets: counted from columnLeft, this one
    // spans -224 to -24 and Start spans -14 to 246, which leaves 10 units between them. A change
    // of either width needs new offsets.
    PanelButton(info, "Skip Button", {0.5f, 0}, {M::columnLeft - 124, 72}, 200, false, "MemoryPuzzle_Skip",
                &window.skipButton);
    PanelButton(info, "Start", {0.5f, 0}, {M::columnLeft + 116, 72}, 260, true, nullptr, &window.startButton,
                &window.startButtonText);
    // Kept local because the click is wired right here; the other buttons go to the window's
    // fields.
    engine::Weak<engine::Button> close;
    IconButton(info, "Close", {1, 1}, {25, 22}, "icon-close", &close);
    close->onClick.AddInScene(window, [&window] {
      // The window closes first, then the bonsai brings its puzzle back. The bonsai is looked up
      // at the click, not while building, and closing works without one.
      window.CloseWindow();
      if (auto* bonsai = window.bonsai.Get()) bonsai->ShowMemoryPuzzle();
    });
  });

  // While playing: the clock and the turns beside the board, the peek and the pause.
  frame.Child("Play", [&](Node play) {
    play.Fill().Group(&window.playGroup);
    play.Child("Controls", [&](Node side) {
      side.Pin({1, 0.5f}, M::sideWidth - 40, 420, {-48, 0}).Column(20);
      // The last item of each tuple is the address of a window field, so each pass fills its own
      // text handle.
      for (auto [name, icon, text] : {std::tuple{"Clock", "icon-clock", &window.playTimeText},
                                      std::tuple{"Turns Left", "icon-turns", &window.playTurnText}}) {
        side.Child(name, [&](Node row) {
          row.Prefer(M::sideWidth - 40, 72);
          row.Child("Icon", [&](Node n) {
            n.Pin({0, 0.5f}, M::icon, M::icon).Picture(icon);
            n.NoHits();
          });
          row.Child("Value", [&](Node n) {
            n.Pin({0, 0.5f}, 180, 72, {M::icon + 16, 0})
                .Label(Left(Kit::Bold(), Type::counter, Palette::ink), text);
          });
        });
      }
    });
    play.Child("Peek", [&](Node peek) {
      // Sits 150 units to the left of the pause button, at the same height.
      peek.Pin({1, 0}, Metrics::iconButton, Metrics::iconButton, {-48 - 150, 72})
          .Picture("button-icon", &window.previewButton);
      // No engine::Button is added here: PuzzlePreviewButton takes its place and reaches the game
      // through the window.
      auto& hold = peek.Add<PuzzlePreviewButton>();
      hold.window = &window;
      peek.Child("Icon", [](Node n) {
        n.Centre(56, 56).Picture("icon-peek");
        n.NoHits();
      });
    });
    IconButton(play, "Pause", {1, 0}, {-48, 72}, "icon-pause", &window.pauseButton);
  });

  // The pause veil over the whole panel.
  frame.Child("Paused", [&](Node veil) {
    // The paper is the node's own picture, so the title and the buttons, being children, draw over
    // it.
    Veil(veil);
    window.pauseGO = &veil.Object();
    veil.Child("Title", [](Node n) {
      n.Pin({0.5f, 0.5f}, 900, 80, {0, 110}).Label(Looks::Title()).Key("MemoryPuzzle_Paused");
    });
    // Two buttons 300 wide at -170 and 170 span -320 to -20 and 20 to 320, an even pair with 40
    // units between.
    PanelButton(veil, "Give Up", {0.5f, 0.5f}, {-170, -40}, 300, false, "MemoryPuzzle_GiveUp",
                &window.giveUpButton);
    PanelButton(veil, "Resume", {0.5f, 0.5f}, {170, -40}, 300, true, "MemoryPuzzle_Resume",
                &window.resumeButton);
    // Switched off once the children are built and their handles taken; pauseGO is the window's
    // way to turn it on.
    veil.Object().SetActive(false);
  });

  // The result: the seed's glow with the memory's card, and a word under it.
  frame.Child("Result", [&](Node result) {
    Veil(result);
    window.completeGO = &result.Object();
    result.Child("Seed", [&](Node n) {
      // Seed, card and photo are siblings, so the seed can swell while the card and the photo keep
      // their size. The rarity pictures named here are the ones they start with.
      n.Pin({0.5f, 0.5f}, 560, 560, {0, 40}).Picture("seed-bg-n", &window.completeSeed);
      n.NoHits();
    });
    result.Child("Card", [&](Node card) {
      card.Pin({0.5f, 0.5f}, M::frameWidth, M::frameHeight, {0, 40})
          .Picture("frame-memory-n", &window.completeBorder);
      card.NoHits();
    });
    // Beside the card rather than on it, so that a lost game, which shows no card, still shows
    // the memory on its glow.
    result.Child("Photo", [&](Node n) {
      n.Pin({0.5f, 0.5f}, 264, 148, {0, 60}).Add<engine::Image>().preserveAspect = true;
      window.completeMemoryPhoto = n.Object().Get<engine::Image>();
      n.NoHits();
    });
    // The words for a win and a loss are separate texts, each with its own animation. Their boxes
    // overlap, at 90 to 170 and 120 to 200 units from the bottom, so the two are not meant to show
    // together.
    result.Child("Complete", [&](Node n) {
      n.Pin({0.5f, 0}, 900, 80, {0, 90})
          .Label(Looks::Title(), &window.completeText)
          .Key("MemoryPuzzle_Complete");
    });
    result.Child("Failed", [&](Node n) {
      n.Pin({0.5f, 0}, 900, 80, {0, 120})
          .Label(Looks::Title(), &window.failedText)
          .Key("MemoryPuzzle_Failed");
    });
    // The sorting layer is one above the canvas's own; on a lower one the panel would cover the
    // particles.
    auto burst = [&](const char* name, int count, engine::Color from, engine::Color to) {
      return &AddBurst(result.Object(), name,
                       {.count = count,
                        .lifetime = {0.6f, 1.2f},
                        .speed = {1.5f, 3.5f},
                        .size = {0.08f, 0.2f},
                        .colours = {from, to},
                        .inWorld = true,
                        .sortingLayer = engine::Canvas::kSortingLayer + 1});
    };
    // One burst per rarity, richer as the rarity rises: 18, 28, 40 and 64 particles.
    window.normalMemoryEffect = burst("Normal Effect", 18, {0.8f, 0.9f, 1, 0.9f}, {1, 1, 1, 0.8f});
    window.rareMemoryEffect = burst("Rare Effect", 28, {0.6f, 0.9f, 0.8f, 0.95f}, {1, 1, 1, 0.8f});
    window.superRareMemoryEffect =
        burst("Super Rare Effect", 40, {0.75f, 0.6f, 1, 0.95f}, {1, 0.95f, 1, 0.9f});
    window.ssrMemoryEffect = burst("SSR Effect", 64, {1, 0.85f, 0.45f, 1}, {1, 0.98f, 0.85f, 0.95f});
    result.Object().SetActive(false);
  });

  // The lose panel: a video for more time and turns, the skip item while never completed, or
  // giving up.
  root.Child("Lose", [&](Node lose) {
    // A child of the root and not of the frame, so it spans the whole window and lies over the
    // panel.
    lose.Fill().Group(&window.loseGroup);
    // The dimmer is a sibling of the panel, so it stays full size while the panel grows or
    // shrinks.
    lose.Child("Veil", [](Node n) { n.Fill().Flat(Palette::dimmer); });
    lose.Child("Panel", [&](Node panel) {
      // The animations scale this picture's transform, and the title, texts and buttons below it
      // scale along.
      panel.Centre(M::loseWidth, M::loseHeight).Picture("panel", &window.loseBG);
      panel.Child("Title", [](Node n) {
        n.Pin({0.5f, 1}, 760, 80, {0, -48}).Label(Looks::Title()).Key("MemoryPuzzle_LoseTitle");
      });
      panel.Child("Recover", [&](Node n) {
        n.Pin({0.5f, 1}, 760, 72, {0, -132}).Label(Looks::Body(), &window.recoverText).Fit(Type::note);
      });
      panel.Child("Skip Option", [&](Node skip) {
        skip.Pin({0.5f, 0.5f}, 720, 96, {0, -10});
        // Item, count and button sit under one object, so the whole offer can be shown or hidden
        // at once.
        window.loseWindowNonFinishedGroup = &skip.Object();
        skip.Child("Item", [&](Node n) {
          n.Pin({0, 0.5f}, 80, 80).Add<engine::Image>().preserveAspect = true;
          window.recoverUseSkipItem = n.Object().Get<engine::Image>();
          n.NoHits();
        });
        skip.Child("Owned", [&](Node n) {
          n.Pin({0, 0.5f}, 160, 64, {96, 0})
              .Label(Left(Kit::Bold(), Type::label, Palette::ink), &window.recoverUseSkipItemOwn);
        });
        PanelButton(skip, "Use", {1, 0.5f}, {0, 0}, 380, false, "MemoryPuzzle_UseSkip", &window.useSkipItem);
      });
      // Give Up spans -360 to -40 and Watch -20 to 360: together they fill the same 720 units as
      // the skip option above.
      PanelButton(panel, "Give Up", {0.5f, 0}, {-200, 56}, 320, false, "MemoryPuzzle_GiveUp",
                  &window.giveUpRecover);
      PanelButton(panel, "Watch", {0.5f, 0}, {170, 56}, 380, true, "MemoryPuzzle_WatchVideo",
                  &window.watchAdRecover);
    });
    lose.Object().SetActive(false);
  });

  // The explicit return type matters: without it the lambda would return the controller by value
  // instead of a reference to the one on the tile.
  window.pieceTemplate = [&window](engine::Object& parent) -> PuzzlePieceController& {
    return BuildPiece(parent, window);
  };
  window.dandelionRewardSprite = Kit::Picture("icon-dandelion");
  // The info panel's rarity is a tag beside the best time; the result shows the memory's card.
  // The "ZENDO" language has pictures of its own for neither.
  for (auto [tag, card, name] :
       {std::tuple{&window.normalBorderSprite, &window.normalCompleteBorderSprite, "n"},
        std::tuple{&window.rareBorderSprite, &window.rareCompleteBorderSprite, "r"},
        std::tuple{&window.superRareBorderSprite, &window.superRareCompleteBorderSprite, "sr"},
        std::tuple{&window.ssrBorderSprite, &window.ssrCompleteBorderSprite, "ssr"}}) {
    *tag = Kit::Picture(("puzzle-rarity-" + std::string(name)).c_str());
    *card = Kit::Picture(("frame-memory-" + std::string(name)).c_str());
  }
  // These copy the pictures set by the loop above, so they have to follow it; earlier they would
  // copy empty references.
  window.normalBorderSpriteSC = window.normalBorderSprite;
  window.rareBorderSpriteSC = window.rareBorderSprite;
  window.superRareBorderSpriteSC = window.superRareBorderSprite;
  window.ssrBorderSpriteSC = window.ssrBorderSprite;
  window.normalCompleteBorderSpriteSC = window.normalCompleteBorderSprite;
  window.rareCompleteBorderSpriteSC = window.rareCompleteBorderSprite;
  window.superRareCompleteBorderSpriteSC = window.superRareCompleteBorderSprite;
  window.ssrCompleteBorderSpriteSC = window.ssrCompleteBorderSprite;
  window.normalSeedNormalSprite = Kit::Picture("seed-bg-n");
  window.rareSeedNormalSprite = Kit::Picture("seed-bg-r");
  // Among the seeds the rare one alone gets a separate SC picture here.
  window.rareSeedNormalSpriteSC = Kit::Picture("seed-bg-r-sc");
  window.superRareSeedNormalSprite = Kit::Picture("seed-bg-sr");
  window.ssrSeedNormalSprite = Kit::Picture("seed-bg-ssr");

  // The named animations: the info panel leaves as a game starts and returns at its end; the
  // result's seed swells in and its word follows; the lose panel grows open and shrinks shut.
  constexpr float kFade = 0.3f;
  // Both fades drive the same alpha in opposite directions, so running them at once would make
  // them overwrite each other.
  FadeGroup(window, window.infoGroup.Get(), 1, 0, kFade, "StartPuzzle");
  FadeGroup(window, window.infoGroup.Get(), 0, 1, kFade, "EndPuzzle");
  if (auto* seed = window.completeSeed.Get()) {
    Named(engine::Tweens::Value(window, 0.6f, 1, 0.5f,
                                [seed](float s) { seed->GetTransform().SetLocalScale(s); }),
          "PuzzleAnyway");
  }
  for (auto [text, id] : {std::pair{window.completeText.Get(), "PuzzleComplete"},
                          std::pair{window.failedText.Get(), "PuzzleFailed"}}) {
    if (!text) continue;
    // SetDelay returns the tween itself, while Named takes a shared reference, hence
    // shared_from_this. With the delay the word is complete after 0.8 seconds, against 0.5 for the
    // seed.
    Named(engine::Tweens::Value(window, 0, 1, 0.5f,
                                [text](float t) {
                                  // One value drives both: at 0 the word is clear and at 0.8 of
                                  // its size, at 0.5 half clear and at 0.9, at 1 solid and full
                                  // size.
                                  SetAlpha(text, t);
                                  text->GetTransform().SetLocalScale(0.8f + 0.2f * t);
                                })
              ->SetDelay(0.3f)
              .shared_from_this(),
          id);
  }
  if (auto* backdrop = window.loseBG.Get()) {
    Named(engine::Tweens::Value(window, 0, 1, 0.3f,
                                [backdrop](float s) { backdrop->GetTransform().SetLocalScale(s); }),
          "LoseOpen");
    auto close = engine::Tweens::Value(window, 1, 0, 0.2f,
                                       [backdrop](float s) { backdrop->GetTransform().SetLocalScale(s); });
    // The window is told when the shrinking ends, not when it starts, so the panel stays visible
    // for the 0.2 seconds it takes.
    close->OnComplete([&window] { window.OnLoseWindowClosed(); });
    Named(close, "LoseClose");
  }
  return window;
}

}  // namespace scenes

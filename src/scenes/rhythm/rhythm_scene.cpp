/*
 * Builds the rhythm game's scene: a camera, one RGPlayer and the widgets it drives. The player is
 * made first, because each Build function writes handles, colours and pictures into it as it goes.
 * The backdrop and the play field go on the main canvas, and the display, pause, ending and dialog
 * on an overlay canvas above, with the petals sorted between the two. Notes, lines, rings,
 * judgements and finger markers are not built here; the player receives functions that make them
 * on demand. Buttons call back into the player, which holds the state of play.
 */
#include "scenes/rhythm/rhythm_scene.h"

#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/line_graphic.h"
#include "engine/widgets/text.h"
#include "rhythm/play/game_progress_bar_controller.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/play/rg_player_note_controller.h"
#include "rhythm/play/rg_player_pnm_text.h"
#include "rhythm/runtime/metronome.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"
#include "scenes/story/dialog_box_view.h"
#include "scenes/windows/confirmation_window_view.h"
#include "ui/windows/confirmation_window.h"

namespace scenes {
namespace {

using Tavrin::Rhythm::GameProgressBarController;
using Tavrin::Rhythm::RGPlayer;
using Tavrin::Rhythm::RGPlayerNoteController;
using Tavrin::Rhythm::RGPlayerPNMText;

// The play field at 1920 x 1080: four lanes about the middle, the perfect line low on the screen
// and the run of the notes up to below the heads-up display.
struct PlayMetrics {
  static constexpr float laneWidth = 220;
  static constexpr float perfectLine = 210;  // from the bottom of the screen
  // Together with the perfect line this gives the notes a run of 930 - 210 = 720 units.
  static constexpr float runTop = 930;       // the top of the note run, from the bottom
  // Comes to 880, so the lanes reach 440 to either side of the middle.
  static constexpr float fieldWidth = 4 * laneWidth;
  static constexpr float note = 150, holdSmall = 52, ring = 168, rebate = 150;
  static constexpr float holdLine = 30;
  static constexpr float judgement = 44;
  static constexpr float tagWidth = 620, tagHeight = 96;  // the song's name on its ribbon
  static constexpr float scoreWidth = 320;
  static constexpr float barHeight = 18;
  static constexpr float panelWidth = 980, panelHeight = 600;
};

// Takes a colour as red, green and blue bytes and the alpha apart. For 0xf5b84e the bytes are 245,
// 184 and 78, which give about 0.96, 0.72 and 0.31. Masking each byte drops the ones above it; the
// alpha is passed on as it is, without a clamp.
constexpr engine::Color Rgb(int rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

// The play's own colours, from the house palette.
struct PlayPalette {
  static constexpr engine::Color gold = Rgb(0xf5b84e), paleGold = Rgb(0xffd98a), aqua = Rgb(0x6fdad8),
                                 teal = Rgb(0x3f9f94), coral = Rgb(0xf2695c), plum = Rgb(0x675a84),
                                 paper = Rgb(0xfffaf0), blossom = Rgb(0xfbb0a4);
  static constexpr engine::Color tapFar = Rgb(0xfff4e0), tapNear = Rgb(0xffffff);
  static constexpr engine::Color holdYellow = Rgb(0xfff0c0), holdGreen = Rgb(0xc8fff0);
  // The hold lines are slightly see-through, unlike the hold notes' own colours above.
  static constexpr engine::Color lineYellow = Rgb(0xffd98a, 0.85f), lineGreen = Rgb(0x6fdad8, 0.9f);
};

// The petals' order among the canvases: over the play canvas (order 0), under its overlay.
constexpr int kPetalOrder = 1;

// Gives a lane's middle as a distance from the centre of the field: lanes 0 to 3 lie at -330,
// -110, 110 and 330. The lane is not checked, so 4 would give 550, outside the field.
float LaneX(int lane) { return (static_cast<float>(lane) - 1.5f) * PlayMetrics::laneWidth; }

// Alignment and whatever else the look holds keep their defaults, as only the first three values
// are given.
TextLook PlayLook(float size, engine::Color colour, bool bold = true) {
  return {bold ? Kit::Bold() : Kit::Medium(), size, colour};
}

// The speed given is the upper end and half of it the lower: 4 makes sparks that leave at 2 to 4
// world units a second. The layer is one above the canvases' own, so the sparks are drawn over the
// widgets, the overlay included.
engine::ParticleSystem& Spark(engine::Object& parent, const char* name, engine::ColorRange colours, int count,
                              float speed) {
  return AddBurst(parent, name,
                  {.count = count,
                   .duration = 0.4f,
                   .lifetime = {0.35f, 0.6f},
                   .speed = {speed * 0.5f, speed},
                   .size = {0.12f, 0.28f},
                   .colours = colours,
                   .radius = 0.4f,
                   .inWorld = true,
                   .sortingLayer = engine::Canvas::kSortingLayer + 1});
}

// Effects among widgets live in the world: sizes and speeds are world units, not layout units.

// ---- the pooled templates ----------------------------------------------------------------------

engine::Object& NoteTemplate(engine::Object& parent) {
  // One object carries the pictures and bursts for every kind of note, so a pooled note can serve
  // as a tap at one time and as a swipe or hold at another. None of the pictures is hidden here;
  // the controller has to pick the ones that fit.
  Node view(parent.AddChild("Note"));
  view.Centre(PlayMetrics::note, PlayMetrics::note);
  auto& note = view.Add<RGPlayerNoteController>();
  const auto picture = [&](const char* name, const char* sprite, float size,
                           engine::Weak<engine::Image>* out) {
    view.Child(name, [&](Node n) {
      // Picture fills the handle that the next lines go through, so it has to come first.
      n.Centre(size, size).Picture(sprite, out);
      (*out)->raycastTarget = false;
      (*out)->preserveAspect = true;
    });
  };
  picture("Tap", "rg-note-tap", PlayMetrics::note, &note.imagePointTap);
  picture("Swipe Left", "rg-note-swipe-left", PlayMetrics::note, &note.imageSwipeLeft);
  picture("Swipe Right", "rg-note-swipe-right", PlayMetrics::note, &note.imageSwipeRight);
  picture("Hold", "rg-note-hold", PlayMetrics::note, &note.imageLongHold);
  picture("Hold Point", "rg-note-hold-small", PlayMetrics::holdSmall, &note.imageLongHoldSmall);
  // The first two repeat the pictures the hold images start with. They let a note that was
  // switched to its missed pictures be put back when it is used again.
  note.longHoldColor = Kit::Picture("rg-note-hold");
  note.longHoldColorSmall = Kit::Picture("rg-note-hold-small");
  note.missedColor = Kit::Picture("rg-note-hold-missed");
  note.missedColorSmall = Kit::Picture("rg-note-hold-small-missed");
  // The two ends of a tap's colour, from the far end of the run to the near one. Both are close to
  // white, so the picture's own colours stay.
  note.tapLerpColorFrom = PlayPalette::tapFar;
  note.tapLerpColor = PlayPalette::tapNear;
  note.swipePurpleColor = PlayPalette::blossom;
  note.holdNoteColorYellow = PlayPalette::holdYellow;
  note.holdNoteColorGreen = PlayPalette::holdGreen;
  note.noteLineColorYellow = PlayPalette::lineYellow;
  note.noteLineColorGreen = PlayPalette::lineGreen;

  engine::Object& at = view.Object();
  const engine::ColorRange gold{PlayPalette::paleGold, PlayPalette::paper};
  const engine::ColorRange green{PlayPalette::aqua, PlayPalette::paper};
  const engine::ColorRange purple{PlayPalette::blossom, PlayPalette::coral};
  // The bursts grow weaker with the judgement: 16 sparks at up to 4 units a second for perfect, 8
  // at 2.5 for normal and 6 at 1.5 for poor.
  note.perfectYellowParticle = &Spark(at, "Perfect Yellow", gold, 16, 4);
  note.perfectGreenParticle = &Spark(at, "Perfect Green", green, 16, 4);
  note.perfectPurpleParticle = &Spark(at, "Perfect Purple", purple, 16, 4);
  note.normalYellowParticle = &Spark(at, "Normal Yellow", gold, 8, 2.5f);
  note.normalGreenParticle = &Spark(at, "Normal Green", green, 8, 2.5f);
  note.normalPurpleParticle = &Spark(at, "Normal Purple", purple, 8, 2.5f);
  note.poorParticle = &Spark(at, "Poor", {Rgb(0xb9a2b8), Rgb(0x8f92d0)}, 6, 1.5f);
  // A swipe's trail leaves to its side.
  for (auto [field, name, direction] : {std::tuple{&note.perfectLeftParticle, "Perfect Left", -1.0f},
                                        std::tuple{&note.perfectRightParticle, "Perfect Right", 1.0f}}) {
    // The loop's two tuples must have the same type, so both directions are written as floats. The
    // field is a pointer to the note's handle and is filled at the end of the pass.
    auto& trail = AddBurst(at, name,
                           {.count = 10,
                            .duration = 0.4f,
                            .lifetime = {0.3f, 0.5f},
                            .speed = {4, 6},
                            .size = {0.1f, 0.22f},
                            .colours = purple,
                            .radius = 0.2f,
                            .inWorld = true,
                            .sortingLayer = engine::Canvas::kSortingLayer + 1});
    // The arc opens from the emitter's rotation, so 160 covers 160 to 200 degrees, centred on
    // straight left, and -20 covers -20 to 20, centred on straight right. Another arc needs both
    // rotations moved by half the difference.
    trail.arc = 40;
    trail.GetTransform().SetLocalRotation(direction < 0 ? 160 : -20);
    *field = &trail;
  }
  return at;
}

engine::Object& LineTemplate(engine::Object& parent) {
  Node line(parent.AddChild("Hold Line"));
  // The graphic stretches over its whole parent. That is why it must not be a raycast target: it
  // would take taps far from the line it draws.
  line.Fill();
  auto& graphic = line.Add<engine::LineGraphic>();
  graphic.width = PlayMetrics::holdLine;
  graphic.raycastTarget = false;
  return line.Object();
}

engine::Object& HoldRingTemplate(engine::Object& parent) {
  Node ring(parent.AddChild("Hold Ring"));
  // At 168 the ring stands 9 units out around a note of 150.
  ring.Centre(PlayMetrics::ring, PlayMetrics::ring).Picture("rg-ring");
  ring.Object().Get<engine::Image>()->raycastTarget = false;
  return ring.Object();
}

engine::Object& PNMTemplate(engine::Object& parent) {
  Node text(parent.AddChild("Judgement"));
  text.Centre(360, 64);
  engine::Weak<engine::Text> label;
  // Label fills the local handle, which is then used here and passed on to the judgement below.
  text.Label(PlayLook(PlayMetrics::judgement, PlayPalette::gold), &label);
  label->raycastTarget = false;
  auto& judgement = text.Add<RGPlayerPNMText>();
  judgement.text = label;
  judgement.perfectColor = PlayPalette::gold;
  judgement.normalColor = PlayPalette::teal;
  judgement.missedColor = PlayPalette::plum;
  // Starts clear, so a freshly built judgement shows nothing until its alpha is raised.
  judgement.SetAlpha(0);
  return text.Object();
}

engine::Object& RebateTemplate(engine::Object& parent) {
  Node marker(parent.AddChild("Rebate"));
  // Pinned to the middle of its parent, which lies on the perfect line, so an offset of zero puts
  // the marker there.
  marker.Pin({0.5f, 0.5f}, PlayMetrics::rebate, PlayMetrics::rebate);
  auto& figure = marker.Add<engine::SkeletonGraphic>();
  // Only the skeleton is loaded; unlike the trees in the backdrop, no animation is started here.
  figure.skeleton.SetData(engine::AssetCache::LoadSkeleton("rebate"));
  figure.raycastTarget = false;
  return marker.Object();
}

// ---- the backdrop ------------------------------------------------------------------------------

void BuildBackdrop(const Node& canvas, RGPlayer& player) {
  // Later children are drawn over earlier ones, so the order runs from the sky through the far
  // cloud and the trees to the near cloud and the light on top.
  HomeSky(canvas);
  canvas.Child("Cloud Back", [&](Node n) {
    n.Pin({1, 1}, 900, 420, {80, -40}).Picture("rg-cloud-far", &player.cloudBack);
    player.cloudBack->raycastTarget = false;
  });
  const auto tree = [&](const char* name, const char* skeleton, engine::Weak<engine::CanvasGroup>* group) {
    canvas.Child(name, [&](Node n) {
      // Both trees stand on the same spot, each in a group of its own, so one can be faded out
      // while the other fades in. The negative offsets push them a little past the screen's
      // corner.
      n.Pin({0, 0}, 640, 900, {-40, -20}).Group(group);
      n.Child("Figure", [&](Node f) {
        f.Pin({0.5f, 0}, 640, 900);
        // The scale sits on the inner figure, so the group's own rectangle keeps its 640 by 900.
        f.Rect().SetLocalScale({1.9f, 1.9f, 1});
        auto& figure = f.Add<engine::SkeletonGraphic>();
        figure.skeleton.SetData(engine::AssetCache::LoadSkeleton(skeleton));
        // State can be null, and the tree then simply stands still.
        if (auto* state = figure.State()) state->SetAnimation(0, "idle", true);
        figure.raycastTarget = false;
      });
    });
  };
  tree("Tree", "rhythm-tree", &player.normalTree);
  tree("Blossom Tree", "rhythm-sakura", &player.sakuraTree);
  canvas.Child("Cloud Front", [&](Node n) {
    n.Pin({1, 0}, 1100, 380, {160, -120}).Picture("rg-cloud-a", &player.cloudFront);
    player.cloudFront->raycastTarget = false;
  });
  canvas.Child("Blossom Light", [&](Node n) {
    // Covers the whole screen, so as a raycast target it would catch taps meant for the lanes.
    n.Fill().Flat(engine::Color::White(), &player.sakuraOverlay);
    player.sakuraOverlay->raycastTarget = false;
  });
  // Both ends have the same tint and differ in alpha alone, from 0 to 0.16. A blend between them
  // changes the light's strength and not its hue.
  player.sakuraOverlayStartColor = Rgb(0xfbb0a4, 0);
  player.sakuraOverlayEndColor = Rgb(0xfbb0a4, 0.16f);
  player.cloudBackStartColor = engine::Color::White();
  player.cloudBackEndColor = Rgb(0xffe4ec);
  player.cloudFrontStartColor = engine::Color::White();
  player.cloudFrontEndColor = Rgb(0xffdcd8);
  player.maxButterfly = 8;
  // Petals drift from the tree and the sky as the combo grows, over the lanes and under the
  // heads-up display, which has a canvas of its own above them.
  const auto petals = [&](const char* name, glm::vec2 pin, glm::vec2 offset) {
    // The emitter belongs to this node, and the pointer returned below is only a handle to it.
    Node n = canvas.Child(name);
    n.Pin(pin, 10, 10, offset);
    auto& emitter = n.Add<engine::ParticleSystem>();
    // Neither plays by itself nor emits anything at a rate of zero, so the player has to start it
    // and raise the rate before a petal appears.
    emitter.playOnStart = false;
    emitter.looping = true;
    emitter.rateOverTime = 0;
    emitter.startLifetime = {5, 8};
    emitter.startSpeed = {0.4f, 1.0f};
    emitter.startSize = {0.3f, 0.55f};
    emitter.startRotation = {0, 360};
    emitter.angularVelocity = {-40, 40};
    emitter.startColor = {Rgb(0xfbb0a4), Rgb(0xfff0dc)};
    // Pulls down and slightly to the left, so all three sources drift the same way.
    emitter.gravity = {-0.15f, -0.35f};
    emitter.shape = engine::ParticleSystem::Shape::Box;
    emitter.boxSize = {6, 1};
    emitter.sprite = Kit::Picture("rg-petal");
    emitter.simulationSpace = engine::ParticleSystem::Space::World;
    // Shares the canvases' layer and sorts by order within it: main canvas 0, petals 1, overlay 2.
    // The sparks use the layer above instead.
    emitter.sortingLayer = engine::Canvas::kSortingLayer;
    emitter.orderInLayer = kPetalOrder;
    return &emitter;
  };
  // Despite the field names, these are the petal emitters.
  player.butterflyL = petals("Petals Left", {0, 1}, {260, -160});
  player.butterflyM = petals("Petals Middle", {0.5f, 1}, {0, -40});
  player.butterflyR = petals("Petals Right", {1, 1}, {-260, -120});
}

// ---- the play field ----------------------------------------------------------------------------

void BuildField(const Node& canvas, RGPlayer& player) {
  Node field = canvas.Child("Play Field");
  field.Fill();
  // Position and size are both taken from the field, which fills the canvas, so the two agree on
  // any screen shape.
  player.transformPointReference = &field.Object();
  player.canvasSizeReference = &field.Object();

  field.Child("Middle Picture", [&](Node n) {
    // Clear until the song's own picture comes.
    n.Pin({0.5f, 0}, 440, 440, {0, 430}).Flat(engine::Color(1, 1, 1, 0), &player.middleSprite);
    // The image has a fixed square of 440, so keeping the aspect stops a picture of another shape
    // from being stretched.
    player.middleSprite->preserveAspect = true;
    player.middleSprite->raycastTarget = false;
  });
  field.Child("Track Area", [&](Node n) {
    // Reaches from the bottom of the screen to the top of the run and 40 units past the outer
    // lanes on either side.
    n.Pin({0.5f, 0}, PlayMetrics::fieldWidth + 80, PlayMetrics::runTop);
    player.trackArea = &n.Object();
  });
  for (int lane = 0; lane < 4; ++lane) {
    field.Child("Lane " + std::to_string(lane), [&](Node n) {
      n.Pin({0.5f, 0.5f}, PlayMetrics::laneWidth, 1080, {LaneX(lane), 0});
      // Lanes are appended from left to right, so an entry's place in the list is its lane number.
      player.playableTrackTransforms.push_back(&n.Object());
      n.Child("Strip", [&](Node strip) {
        // The strip overshoots the run by 30 at both ends: it starts at 180, is 780 high and ends
        // at 960. Being 40 narrower than its lane, it leaves a 40 unit gap to the next strip.
        strip
            .Pin({0.5f, 0}, PlayMetrics::laneWidth - 40, PlayMetrics::runTop - PlayMetrics::perfectLine + 60,
                 {0, PlayMetrics::perfectLine - 30})
            .Picture("rg-lane");
        strip.Object().Get<engine::Image>()->raycastTarget = false;
      });
    });
  }
  field.Child("Perfect Line", [&](Node n) {
    n.Pin({0.5f, 0}, PlayMetrics::fieldWidth + 60, 28).Picture("rg-perfect-line", &player.perfectLineImage);
    // With the pivot in the middle, the centre of the bar and not its lower edge lies at 210.
    n.Rect().SetPivot({0.5f, 0.5f});
    n.Rect().SetAnchoredPosition({0, PlayMetrics::perfectLine});
    player.perfectLineImage->raycastTarget = false;
    player.perfectLine = &n.Object();
  });
  field.Child("Rings", [&](Node rings) {
    rings.Fill();
    const auto ring = [&](int lane, const char* name, const char* sprite, engine::Color tint,
                          std::vector<engine::Weak<engine::Image>>& list) {
      rings.Child(std::string(name) + " " + std::to_string(lane), [&](Node n) {
        n.Pin({0.5f, 0}, PlayMetrics::ring, PlayMetrics::ring, {LaneX(lane), PlayMetrics::perfectLine});
        n.Rect().SetPivot({0.5f, 0.5f});
        // The position is given again after the pivot has moved, so the ring's middle lands on the
        // perfect line, where a note's middle arrives.
        n.Rect().SetAnchoredPosition({LaneX(lane), PlayMetrics::perfectLine});
        engine::Weak<engine::Image> image;
        n.Picture(sprite, &image);
        image->color = tint;
        // Has to follow the tint, which carries an alpha of 1 and would bring the ring into view.
        // The rings start clear.
        image->color.a = 0;
        image->raycastTarget = false;
        list.push_back(image);
      });
    };
    // Each pass adds one ring to each of the four lists, so all of them are indexed by lane.
    for (int lane = 0; lane < 4; ++lane) {
      ring(lane, "Tap Ring", "rg-ring", PlayPalette::paleGold, player.trackRings);
      ring(lane, "Left Ring", "rg-ring-left", engine::Color::White(), player.trackLeftRings);
      ring(lane, "Right Ring", "rg-ring-right", engine::Color::White(), player.trackRightRings);
      ring(lane, "Hold Ring", "rg-ring", PlayPalette::aqua, player.trackHoldRings);
    }
  });
  const auto layer = [&](const char* name, engine::Weak<engine::Object>& out) {
    Node n = field.Child(name);
    n.Fill();
    out = &n.Object();
    return n;
  };
  // The order of these calls is the drawing order: notes cover the hold lines and rings, and
  // judgements cover the notes.
  layer("Hold Lines", player.rgPlayerLineRendererParent);
  layer("Hold Rings", player.rgPlayerHoldRingParent);
  layer("Notes", player.rgPlayerNoteParent);
  layer("Judgements", player.rgPlayerPNMParent);
  field.Child("Finger Markers", [&](Node n) {
    // A parent without size, at the middle of the field on the perfect line. A marker's x is thus
    // measured as LaneX measures it: 330 is the middle of lane 3.
    n.Pin({0.5f, 0}, 0, 0, {0, PlayMetrics::perfectLine});
    player.rgPlayerRebateParent = &n.Object();
  });
  // These are the functions themselves and nothing is built yet. Each takes the parent to build
  // under and returns the new object, which that parent owns.
  player.noteTemplate = NoteTemplate;
  player.lineTemplate = LineTemplate;
  player.holdRingTemplate = HoldRingTemplate;
  player.pnmTemplate = PNMTemplate;
  player.rebateTemplate = RebateTemplate;
  // The editor's bar marks; hidden in play.
  field.Child("Last Bar", [&](Node n) {
    // The marks still exist while hidden, so the player's handles to them are filled.
    n.Pin({0.5f, 0}, 10, 10).Hidden();
    player.lastBar = &n.Object();
  });
  field.Child("Next Bar", [&](Node n) {
    n.Pin({0.5f, 0}, 10, 10).Hidden();
    player.nextBar = &n.Object();
  });
}

// ---- the heads-up display ----------------------------------------------------------------------

void BuildPlayInfo(const Node& canvas, RGPlayer& player) {
  Node info = canvas.Child("Play Info");
  info.Fill();
  player.playInfoRoot = &info.Object();

  info.Child("Title Tag", [&](Node tag) {
    tag.Pin({0, 1}, PlayMetrics::tagWidth, PlayMetrics::tagHeight, {Metrics::margin, -Metrics::margin})
        .Picture("name-tag");
    tag.Object().Get<engine::Image>()->raycastTarget = false;
    tag.Child("Name", [&](Node n) {
      n.Fill({36, 8, 36, 8}).Label(PlayLook(Type::label, PlayPalette::paper), &player.songName);
      // A long name shrinks to stay on the ribbon, but not below the note size.
      player.songName->bestFit = true;
      player.songName->minSize = Type::note;
      player.songName->maxSize = Type::label;
    });
  });
  info.Child("Progress", [&](Node bar) {
    // From past the ribbon's tail to short of the score, however wide the screen: a 4:3 screen
    // leaves less room between them than the bar had at 16:9.
    constexpr float left = Metrics::margin + PlayMetrics::tagWidth + Metrics::gap;
    // Counts inwards from the screen's right edge past the pause button and the score, and must
    // follow their sizes.
    constexpr float right =
        Metrics::margin + Metrics::iconButton + Metrics::gap + PlayMetrics::scoreWidth + Metrics::gap;
    auto& layout = bar.Rect().Layout();
    layout.anchorMin = {0, 1};
    layout.anchorMax = {1, 1};
    layout.pivot = {0.5f, 1};
    // The bar is anchored to both sides, so its width is the screen's less the two margins, and
    // half their difference moves its middle. With 700 left and 500 right on a width of 1920 it is
    // 720 wide and shifted by 100, running from 700 to 1420.
    layout.sizeDelta = {-(left + right), PlayMetrics::barHeight};
    layout.anchoredPosition = {(left - right) / 2, -Metrics::margin - 40};
    auto& progress = bar.Add<GameProgressBarController>();
    progress.colorPerfect = PlayPalette::paleGold;
    progress.colorNormal = PlayPalette::aqua;
    progress.colorMissed = Rgb(0xaaa4d8);
    progress.colorTrack = Rgb(0xfffaf0, 0.55f);
    // The bar is for show and takes no taps, and neither does its pointer.
    progress.raycastTarget = false;
    player.progressBarController = &progress;
    player.progresBar = &bar.Object();
    bar.Child("Pointer", [&](Node n) {
      n.Pin({0, 0.5f}, 40, 40).Picture("icon-seed");
      n.Object().Get<engine::Image>()->preserveAspect = true;
      n.Object().Get<engine::Image>()->raycastTarget = false;
      player.progressPointer = &n.Object();
    });
  });
  info.Child("Combo", [&](Node combo) {
    // Beside the lanes, clear of the notes.
    combo.Pin({0.5f, 0.5f}, 320, 150, {PlayMetrics::fieldWidth / 2 + 230, 140});
    // The count is wider than its 320 box. It spans 470 to 870 from the middle of the screen,
    // which still leaves 30 to the outer lane's edge at 440.
    combo.Child("Count", [&](Node n) {
      n.Pin({0.5f, 1}, 400, 96).Label(PlayLook(72, PlayPalette::paper), &player.comboText, "0");
    });
    combo.Child("Label", [&](Node n) {
      n.Pin({0.5f, 0}, 400, 44).Label(PlayLook(Type::note, PlayPalette::paper, false)).Key("MusicCombo");
    });
  });
  // The score stands on a paper pill, as the island's counter does, so that it reads over the
  // white clouds as well as over the sky.
  info.Child("Score", [&](Node score) {
    score
        .Pin({1, 1}, PlayMetrics::scoreWidth, Metrics::iconButton,
             {-Metrics::margin - Metrics::iconButton - Metrics::gap, -Metrics::margin})
        .Picture("button-secondary");
    score.Object().Get<engine::Image>()->raycastTarget = false;
    score.Child("Count", [&](Node n) {
      n.Fill({24, 0, 24, 0}).Label(PlayLook(Type::counter, Palette::ink), &player.scoreText, "100.00 %");
    });
  });
  info.Child("Pause", [&](Node pause) {
    pause.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {-Metrics::margin, -Metrics::margin})
        .Picture("button-icon")
        .Button(&player.playPauseStateBtn);
    pause.Child("Icon", [&](Node n) { n.Centre(48, 56).Picture("icon-pause", &player.playPauseSprite); });
    // The same call serves the Resume button, so TogglePlayUI has to handle both directions.
    player.playPauseStateBtn->onClick.AddInScene(player, [&player] { player.TogglePlayUI(); });
  });
  // Both pictures are kept, so the button's icon can be swapped as the play stops and goes on.
  player.pauseSprite = Kit::Picture("icon-pause");
  player.playSprite = Kit::Picture("icon-play");
}

// ---- the pause overlay and the ending ----------------------------------------------------------

void PanelButton(const Node& parent, const char* name, const char* key, bool primary,
                 engine::Weak<engine::Button>* out, float width) {
  parent.Child(name, [&](Node b) {
    // Gives preferred sizes and no position, so the parent must be a row or column that lays its
    // children out.
    b.Prefer(width, Metrics::buttonHeight)
        .Picture(primary ? "button-primary" : "button-secondary")
        .Button(out);
    b.Child("Caption",
            [&](Node n) { n.Fill().Label(primary ? Looks::CaptionOnPrimary() : Looks::Caption()).Key(key); });
  });
}

void BuildPause(const Node& canvas, RGPlayer& player) {
  Node pause = canvas.Child("Pause");
  pause.Fill().Group(&player.pauseObject);
  // The pause is hidden through its group and not with Hidden. Alpha and blocksRaycasts belong
  // together: a clear overlay that still blocked would swallow taps on the lanes.
  player.pauseObject->alpha = 0;
  player.pauseObject->blocksRaycasts = false;
  pause.Child("Dimmer", [&](Node n) { n.Fill().Flat(Palette::dimmer); });
  pause.Child("Panel", [&](Node panel) {
    panel.Centre(PlayMetrics::panelWidth, 420).Picture("panel").Column(Metrics::gap, Metrics::padding + 24);
    panel.Child("Title", [&](Node n) { n.Prefer(800, 80).Label(Looks::Title()).Key("MusicPaused"); });
    panel.Child("Buttons", [&](Node row) {
      // The three buttons take 240 + 240 + 320 = 800 of the 860, which leaves 60 for the two gaps.
      row.Prefer(860, Metrics::buttonHeight).Row(Metrics::gap);
      PanelButton(row, "Leave", "MusicLeave", false, &player.leaveButton, 240);
      PanelButton(row, "Restart", "MusicRestart", false, &player.restartButton, 240);
      // Resume needs no field in the player, as its handler is attached on the spot.
      engine::Weak<engine::Button> resume;
      PanelButton(row, "Resume", "MusicResume", true, &resume, 320);
      resume->onClick.AddInScene(player, [&player] { player.TogglePlayUI(); });
    });
  });
  // Both handles were filled while the panel above was built, so these lines must come after it.
  player.leaveButton->onClick.AddInScene(player, [&player] { player.Leave(); });
  player.restartButton->onClick.AddInScene(player, [&player] { player.Restart(); });
}

void BuildEnding(const Node& canvas, RGPlayer& player) {
  Node ending = canvas.Child("Ending");
  ending.Fill();
  engine::Weak<engine::CanvasGroup> group;
  ending.Group(&group);
  player.endingParent = &ending.Object();
  ending.Child("Dimmer", [&](Node n) { n.Fill().Flat(Rgb(0x2c2868, 0.35f)); });
  ending.Child("Panel", [&](Node panel) {
    panel.Centre(PlayMetrics::panelWidth, PlayMetrics::panelHeight).Picture("panel");
    panel.Child("Title", [&](Node n) {
      n.Pin({0.5f, 1}, 800, 80, {0, -64}).Label(Looks::Title()).Key("MusicResult");
    });
    panel.Child("Underline",
                [&](Node n) { n.Pin({0.5f, 1}, 520, 34, {0, -146}).Picture("title-underline"); });
    // The text is a placeholder until the player writes the final rate through the handle.
    panel.Child("Score", [&](Node n) {
      n.Pin({0.5f, 0.5f}, 800, 150, {0, -10})
          .Label(PlayLook(120, Palette::ink), &player.endingScore, "0.00 %");
    });
    panel.Child("All Perfect", [&](Node n) {
      n.Pin({0.5f, 0}, 800, 80, {0, 72})
          .Label(PlayLook(Type::title, PlayPalette::gold))
          .Key("MusicAllPerfect");
      player.perfectText = &n.Object();
      // Hidden apart from the ending as a whole, so showing the ending does not bring this line
      // up; it needs a call of its own.
      n.Hidden();
    });
    engine::Object& at = panel.Object();
    // Falls slowly from a wide box, 16 by 2 world units, in greyed colours. The two endings below
    // burst from a circle instead, and with more and faster particles.
    player.badEnding = &AddBurst(at, "Bad Ending",
                                 {.count = 24,
                                  .duration = 2,
                                  .lifetime = {3, 4.5f},
                                  .speed = {0.2f, 0.6f},
                                  .size = {0.15f, 0.3f},
                                  .colours = {Rgb(0xaaa4d8, 0.8f), Rgb(0xdcb4d0, 0.7f)},
                                  .shape = engine::ParticleSystem::Shape::Box,
                                  .box = {16, 2},
                                  .gravity = {0, -0.4f},
                                  .inWorld = true,
                                  .sortingLayer = engine::Canvas::kSortingLayer + 1});
    player.normalEnding = &AddBurst(at, "Normal Ending",
                                    {.count = 40,
                                     .duration = 1.5f,
                                     .lifetime = {2.5f, 3.5f},
                                     .speed = {1.5f, 3.5f},
                                     .size = {0.15f, 0.35f},
                                     .colours = {PlayPalette::paleGold, PlayPalette::paper},
                                     .radius = 2,
                                     .inWorld = true,
                                     .sortingLayer = engine::Canvas::kSortingLayer + 1});
    player.perfectEnding = &AddBurst(at, "Perfect Ending",
                                     {.count = 90,
                                      .duration = 2,
                                      .lifetime = {3, 4.5f},
                                      .speed = {2, 6},
                                      .size = {0.2f, 0.45f},
                                      .colours = {PlayPalette::paleGold, PlayPalette::blossom},
                                      .radius = 2.5f,
                                      .gravity = {0, -1},
                                      .inWorld = true,
                                      .sortingLayer = engine::Canvas::kSortingLayer + 1});
    // Swaps the sprite the burst was made with, so the perfect ending scatters petals.
    player.perfectEnding->sprite = Kit::Picture("rg-petal");
  });
  // Comes last and hides the whole ending, panel and bursts included, until the player shows it
  // through endingParent.
  ending.Hidden();
}

}  // namespace

void BuildRhythmScene(engine::Scene& scene) {
  auto& camera = scene.AddRoot("Main Camera");
  camera.transform.SetLocalPosition(glm::vec3(0, 0, -10));
  camera.Add<engine::Camera>();

  auto& root = scene.AddRoot("Rhythm Game Player");
  auto& player = root.Add<RGPlayer>();
  auto& music = root.AddChild("Music");
  // The metronome sits on a child object of its own, and the player reaches it through this
  // handle.
  player.metronome = &music.Add<Tavrin::Rhythm::Metronome>();

  auto& canvasObject = root.AddChild("Canvas");
  canvasObject.Add<engine::Canvas>();
  Node canvas(canvasObject);
  // The backdrop goes first so that the field's lanes and rings are drawn over it.
  BuildBackdrop(canvas, player);
  BuildField(canvas, player);
  // What stands over the play (the heads-up display, the pause, the ending and the dialog) draws
  // above the petals, which fall between it and the lanes.
  Node overlay = canvas.Child("Overlay");
  overlay.Fill();
  auto& overlayCanvas = overlay.Add<engine::Canvas>();
  // Without its own sorting the nested canvas would be drawn with the main one, under the petals.
  overlayCanvas.overrideSorting = true;
  overlayCanvas.sortOrder = kPetalOrder + 1;
  // Later ones cover earlier ones, so the pause and the ending lie over the display, and the
  // dialog built after them over all three.
  BuildPlayInfo(overlay, player);
  BuildPause(overlay, player);
  BuildEnding(overlay, player);
  // The lesson's prompt and the message of a song that cannot be played share the dialog.
  auto& dialog = BuildConfirmationWindow(overlay);
  // Both fields point to one window, so a change made through either shows in the other.
  player.confirmationWindow = &dialog;
  player.messageWindow = &dialog;
  BuildDialogBox(root);
}

}  // namespace scenes

// The house look in one place: the palette, the type sizes, the fonts, the interface kit's
// pictures and the motion of windows. Windows take every colour and size from here.
#pragma once

#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"

#include <memory>

namespace engine {
class Font;
}

namespace scenes {

struct Palette {
  static constexpr engine::Color ink{0x4a / 255.f, 0x3f / 255.f, 0x6b / 255.f, 1};
  static constexpr engine::Color quietInk{0x67 / 255.f, 0x5a / 255.f, 0x84 / 255.f, 1};
  static constexpr engine::Color paper{0xff / 255.f, 0xfa / 255.f, 0xf0 / 255.f, 1};
  static constexpr engine::Color onPrimary{0xff / 255.f, 0xfa / 255.f, 0xf0 / 255.f, 1};
  static constexpr engine::Color white{1, 1, 1, 1};
  // Behind a window the island is dimmed, not blurred.
  static constexpr engine::Color dimmer{0x2c / 255.f, 0x28 / 255.f, 0x68 / 255.f, 0.6f};
  // Under the white captions written on the island's sky.
  static constexpr engine::Color captionShadow{0x3a / 255.f, 0x2f / 255.f, 0x5c / 255.f, 0.85f};
  static constexpr engine::Color gold{0xf5 / 255.f, 0xb8 / 255.f, 0x4e / 255.f, 1};
};

// Sizes in layout units at 1920 x 1080.
struct Type {
  static constexpr float title = 56, counter = 42, button = 34, label = 32, photoTitle = 30, badge = 24;
  static constexpr float dialogue = 34, tip = 26, note = 24;
};

struct Metrics {
  static constexpr float touch = 88;    // the least touch size
  static constexpr float gap = 24;      // between controls
  static constexpr float padding = 48;  // inside a panel
  // How far a world caption's shadow falls, in world units.
  static constexpr glm::vec2 captionShadowOffset{0.04f, -0.06f};
  static constexpr float margin = 40;  // the least screen margin
  static constexpr float buttonHeight = 88;
  static constexpr float iconButton = 88;
  static constexpr float slot = 132;
  static constexpr float flyingIcon = 72;  // a dandelion on its way to the counter
};

// The notice banners: paper pills that slide in from the screen's sides below the HUD's corners.
struct NoticeMetrics {
  // The pictures, their shadows included; stage texts run longer than the general notices.
  static constexpr float generalWidth = 760, achievementWidth = 960;
  static constexpr float height = 152;
  static constexpr float shadow = 17;  // how far the picture's shadow reaches past the pill's ends
  // From the top of the screen, clear of the corner buttons. The achievement banner rests below
  // the general one, so that the two never meet however narrow the screen.
  static constexpr float generalTop = 168, achievementTop = 320;
  static constexpr float badge = 88;   // the general notice's spark
  static constexpr float medal = 104;  // the achievement notice's medal, which flies to its button
};

// The journey's windows. The preparation window: a wide panel above the dialogue box with the
// journey's picture on the left and the slots, the tip and the two buttons on the right.
struct JourneyMetrics {
  static constexpr float panelWidth = 1260, panelHeight = 720;
  static constexpr float panelRise = 132;  // above the screen's centre, clear of the dialogue box
  // The panel's paper lies inside its picture's shadow and lip: 17 in at the sides, 4 at the top
  // and 30 at the bottom. The dashed stitch runs 18 inside the paper's edge.
  static constexpr float stitchSide = 35, stitchTop = 22, stitchBottom = 48;
  // The journey's picture as drawn: its box takes in the sprigs that spill over the arch's foot,
  // so it reaches nearer the panel's edge than the arch, whose rim stands 32 in from the paper's
  // side and 45 below its top, as far as above its bottom.
  static constexpr float pictureWidth = 425, pictureHeight = 644, pictureLeft = 14, pictureTop = 38;
  // Where the ending hint lies on the arch's night, between the planet and Veyla's hill, on a
  // veil of dusk that keeps it readable over the seeds and clouds.
  static constexpr float hintLeft = 52, hintWidth = 332, hintTop = 254, hintHeight = 120;
  static constexpr float hintVeil = 0.82f;  // the veil's opacity
  static constexpr float column = 446;      // the slots' left edge inside the panel
  static constexpr float slotLabel = 34;    // from a slot to its label
  static constexpr float slotsTop = 146, equipmentTop = 326;
  static constexpr float crystalColumn = column + 412;
  // The title's wavering underline with its seed, as drawn.
  static constexpr float underlineWidth = 683, underlineHeight = 40, underlineTop = 100;
  // A count tag: a dark pill over a slot's lower right corner, its middle this far in from the
  // slot's right edge and this far below its middle.
  static constexpr float badgeWidth = 84, badgeHeight = 38, badgeIn = 24, badgeDown = 58;
  static constexpr float costWidth = 104, costHeight = 40;         // a picker tile's price tag
  static constexpr float seedMarkWidth = 34, seedMarkHeight = 50;  // on the set-off button
  static constexpr float spark = 28;                               // before the tip line
  static constexpr float quietButton = 280, primaryButton = 456;
  static constexpr float pickerWidth = 1120, pickerHeight = 620;
  static constexpr float tileWidth = 300, tileHeight = 300;
  static constexpr float logRowHeight = 112;
};

// The settings window: two columns of rows, each a label on the left and its control on the
// right (a switch, or choices from the right end), and the windows it opens.
struct SettingsMetrics {
  static constexpr float panelWidth = 1520, panelHeight = 840;
  static constexpr float columnWidth = 640, generalWidth = 672;  // the preferences, the rest
  static constexpr float columnTop = 150, columnFoot = 40, rowHeight = 80, rowGap = 12;
  static constexpr float labelWidth = 300;
  static constexpr float controlLeft = 150;  // where a control that follows a short label begins
  static constexpr float choiceWidth = 150, choiceHeight = 72, widePill = 225, voicePacksWidth = 260;
  // The account line and the version stand this far above the columns' foot, clear of the stitch.
  static constexpr float footRise = 40;
  static constexpr float readingWidth = 1200, readingHeight = 820;  // the privacy and agreement texts
  static constexpr float side = 72;                                 // from a panel's sides to its content
  static constexpr float titleTop = 44, underlineTop = 112;         // from the panel's top
  static constexpr float switchWidth = 128, switchHeight = 64;      // as the kit draws the toggle
};

// The trade square: a panel as wide as the journey's, raised clear of the dialogue box so that
// Veyla's notices read under it and kept below the dandelion counter, with one row of item tiles
// that scrolls sideways.
struct TradeMetrics {
  static constexpr float panelWidth = 1260, panelHeight = 600;
  static constexpr float panelRise = 96;  // above the screen's centre
  static constexpr float rowTop = 152, rowHeight = 280;
  static constexpr float tileWidth = 200;
  static constexpr float slot = 180, icon = 150;  // a tile's slot and the item's picture on it
  static constexpr float priceHeight = 44, priceIcon = 36;
  static constexpr float ownedHeight = 40;
  static constexpr float tradeButton = 320;
  static constexpr float descriptionHeight = 120;
  static constexpr float ownedPop = 1.3f;  // how far the owned line swells when it changes
};

// The bonsai's window: a panel as wide as the journey's with two entries on its base page, and
// its puzzle page of eight by two memories with the charges above them and page dots below.
// The tree itself stands on the island by the companion's spot, where the island's art has it.
struct BonsaiMetrics {
  static constexpr float panelWidth = 1260, panelHeight = 740;
  static constexpr float panelRise = 60;  // above the screen's centre, below the counter
  static constexpr float entryCard = 180, entryApart = 230, entryDrop = 20;
  static constexpr float statusTop = 150, progressValue = 300;  // the progress's number after its label
  static constexpr float gridTop = 250, gridWidth = 1012, gridHeight = 336;
  static constexpr float entryWidth = 116, entryHeight = 156, entryGap = 12, rowGap = 24;
  static constexpr float seed = 116, photoWidth = 88, photoHeight = 60;
  static constexpr float dot = 32, dotGap = 8, dotsBottom = 48;
  static constexpr glm::vec2 treeAt{10.0f, -4.31f};
  static constexpr glm::vec2 treeSize{2.8f, 2.6f};
  static constexpr int treeLayer = 3, treeOrder = 50;  // among the island's figures
};

// The memory puzzle: the board on the left of the info panel, the limits, reward and skip on
// its right; while playing the board sits in the middle with the clock and turns beside it.
struct PuzzleMetrics {
  static constexpr float panelWidth = 1500, panelHeight = 820;
  static constexpr float board = 600;   // the board's side; tiles share it
  static constexpr float margin = 6;    // between tiles
  static constexpr float column = 420;  // the info column's width, right of the board
  static constexpr float columnLeft = 330;
  static constexpr float rowHeight = 64, icon = 56;
  static constexpr float sideWidth = 300;                      // the play controls beside the board
  static constexpr float frameWidth = 320, frameHeight = 340;  // a memory card, as drawn
  static constexpr float loseWidth = 900, loseHeight = 640;    // covers the result's word
};

// The song menu: five entries a page in a panel that leaves the counter readable, the sorting,
// order and difficulty controls along the top and the page arrows and dots along the foot.
struct SongMenuMetrics {
  static constexpr float panelWidth = 1320, panelHeight = 860;
  static constexpr glm::vec2 panelOffset{80, -60};  // clear of the counter and the corner buttons
  static constexpr float listTop = 142;             // from the panel's top to the first entry
  static constexpr float rowWidth = 1160, rowHeight = 104, rowGap = 12, rowInset = 18;
  static constexpr float cover = 84;  // the song's picture on its entry
  static constexpr float nameWidth = 440;
  static constexpr float actionWidth = 220;
  static constexpr float switchWidth = 128, switchHeight = 64;  // the difficulty switch
  static constexpr float dot = 28, dotsWidth = 200;
  static constexpr float picture = 480;  // the detail panel's picture
  static constexpr float sliderWidth = 480, sliderHeight = 48, knob = 48;
};

// The island's effects: portal light, crystal aqua, dandelion seeds and leaves.
struct IslandPalette {
  static constexpr engine::Color portalLight{0xd9 / 255.f, 0xff / 255.f, 0xf6 / 255.f, 1};
  static constexpr engine::Color portalAqua{0x6f / 255.f, 0xda / 255.f, 0xd8 / 255.f, 1};
  static constexpr engine::Color portalDeep{0x5f / 255.f, 0x86 / 255.f, 0xcc / 255.f, 1};
  static constexpr engine::Color dusk{0x45 / 255.f, 0x39 / 255.f, 0x7e / 255.f, 0.85f};
  static constexpr engine::Color gold{0xff / 255.f, 0xd9 / 255.f, 0x8a / 255.f, 1};
  static constexpr engine::Color seed{0xff / 255.f, 0xfa / 255.f, 0xf0 / 255.f, 0.95f};
  static constexpr engine::Color seedWarm{0xff / 255.f, 0xe9 / 255.f, 0xb8 / 255.f, 0.9f};
  static constexpr engine::Color leafLight{0xb0 / 255.f, 0xd4 / 255.f, 0x74 / 255.f, 0.9f};
  static constexpr engine::Color leafDeep{0x6c / 255.f, 0xb6 / 255.f, 0x76 / 255.f, 0.9f};
};

// The dialogue box along the bottom of the screen: a paper strip with the speaker's portrait in
// a ring on its left, a coral name tag over its top edge, two lines of text and the continue mark.
// Positions are from the screen's bottom centre.
struct DialogueMetrics {
  static constexpr float panelWidth = 1194, panelHeight = 182, panelBottom = 49, panelCentre = 37;
  static constexpr float portrait = 248;  // the ring's outer size; the picture fills it
  static constexpr float portraitCentre = -520, portraitMiddle = 164;
  static constexpr float tagWidth = 206, tagHeight = 56, tagCentre = -273, tagMiddle = 234;
  // The line keeps the same 40 clear of both portraits' rings, so a right-hand speaker's words
  // never run under her picture; it stands 10 inside the paper, whose lower edge is about 30
  // above the panel's (the lip and the shadow), and ends under the name tag, so that even a
  // line that takes a third row stays on the paper.
  static constexpr float textLeft = -356, textWidth = 786, textBottom = 88, textHeight = 114;
  static constexpr float lineSpacing = 50.0f / 34.0f;  // two lines of the dialogue size
  static constexpr float mark = 36, markCentre = 450,
                         markMiddle = 104;                // between the line and the right ring
  static constexpr float focus = 220, focusMiddle = 420;  // focus pictures above the box
  static constexpr float skipWidth = 220;
};

struct Motion {
  static constexpr float windowIn = 0.28f;  // fade and rise
  static constexpr float windowOut = 0.18f;
  static constexpr float windowRise = 24;
  static constexpr float typing = 40;  // graphemes a second in the dialogue box
};

// The kit's pictures and the fonts, loaded from the packages on first use.
struct Kit {
  static engine::SpriteRef Picture(const char* name);
  static std::shared_ptr<const engine::Font> Bold();
  static std::shared_ptr<const engine::Font> Medium();
};

}  // namespace scenes

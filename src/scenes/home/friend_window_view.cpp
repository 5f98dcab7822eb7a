/*
 * Builds the friend window's object tree in one pass and fills in the FriendWindow component that
 * drives it. BuildFriendWindow adds that component first, then passes it to FriendPicture, Request
 * and Gift, whose nested Child callbacks create objects and store pointers to them in the window's
 * fields. The callbacks run at once, so later lines can read a field that an earlier one filled,
 * and the order of the steps matters. Presses go back to the window's methods.
 */
#include "scenes/home/friend_window_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/graphics/renderable.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/friend_window.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"

#include <array>

namespace scenes {
namespace {

// The panel and its two halves, in layout units at 1920 x 1080.
constexpr float kPanelWidth = 1400, kPanelHeight = 760;
constexpr float kPictureWidth = 440, kPictureHeight = 664, kPictureLeft = 36;
constexpr float kColumn = 520;  // the right half's left edge inside the panel
constexpr float kColumnWidth = 820;
constexpr float kRequestWidth = 300, kRequestHeight = 226;
constexpr float kFriendScale = 2.8f;  // the friend's figure, from the island's size to the window's
// The friendship bar: the tube, and the water rising in it over 44 + 532 units.
constexpr float kTubeWidth = 76, kTubeHeight = 620;
// Far wider than the glass it shows through: 360 against 76 - 2 * 11 = 54 leaves 153 on either
// side, so the water can sway that far before a side edge comes into view.
constexpr float kWaterWidth = 360, kWaterHeight = 640;
// The friendship and the gain, written beside the tube.
constexpr float kLabelWidth = 160, kLabelHeight = 40, kLabelGap = 8;
constexpr float kRevealSeconds = 0.45f;

void Caption(const Node& button, const TextLook& look, engine::Weak<engine::Text>* out) {
  button.Child("Caption", [&](Node n) { n.Fill().Label(look, out).Fit(Type::note); });
}

// One souvenir the friend asks for: a bubble with the souvenir's slot and the amount owned.
void Request(FriendWindow& window, const Node& row, int index, float x) {
  // Only index 0 picks the first set of fields; any other value falls to the second, so a third
  // request would overwrite the second's pointers.
  const bool first = index == 0;
  row.Child(first ? "Request 1" : "Request 2", [&](Node bubble) {
    bubble.Pin({0, 1}, kRequestWidth, kRequestHeight, {x, -226}).Picture("request-bubble");
    bubble.Group(first ? &window.bubble1Canvas : &window.bubble2Canvas);
    bubble.Child("Slot", [&](Node slot) {
      slot.Pin({0.5f, 1}, Metrics::slot, Metrics::slot, {0, -24});
      slot.Picture("slot-paper", first ? &window.item1BG : &window.item2BG);
      slot.Button(first ? &window.item1Button : &window.item2Button);
      slot.Child("Souvenir", [&](Node n) {
        n.Centre(112, 112).Add<engine::Image>().preserveAspect = true;
        (first ? window.item1Sprite : window.item2Sprite) = n.Object().Get<engine::Image>();
        // Touches pass the souvenir by and land on the slot's own picture beneath, which carries
        // the button.
        n.Object().Get<engine::Image>()->raycastTarget = false;
      });
    });
    bubble.Child("Owned", [&](Node n) {
      n.Pin({0.5f, 0}, 260, 40, {0, 28})
          .Label(Looks::Note(), first ? &window.item1OwnedText : &window.item2OwnedText);
      auto* text = (first ? window.item1OwnedText : window.item2OwnedText).Get();
      text->alignment = engine::HorizontalAlign::Centre;
    });
    // Taken from the field that the slot's callback filled, so this must stay after the slot is
    // built. The listener copies index, a parameter that is gone by the time of a press, but holds
    // the window by reference.
    auto* button = (first ? window.item1Button : window.item2Button).Get();
    button->onClick.AddInScene(window, [&window, index] { window.OnRequest(index); });
  });
}

// One of the three gifts: its slot, its picture, the amount and the friendship bonus.
void Gift(FriendWindow& window, const Node& row, int index, float x) {
  // The window keeps its gifts in separately named fields; these tables let one index from 0 to 2
  // reach them, unchecked. All four must list the gifts in the same order, or one gift's amount
  // would be shown under another's picture.
  const std::array<engine::Weak<engine::Image>*, 3> backgrounds = {
      &window.return1SpriteBG, &window.return2SpriteBG, &window.return3SpriteBG};
  const std::array<engine::Weak<engine::Image>*, 3> pictures = {&window.return1Sprite, &window.return2Sprite,
                                                                &window.return3Sprite};
  const std::array<engine::Weak<engine::Text>*, 3> amounts = {&window.return1Amount, &window.return2Amount,
                                                              &window.return3Amount};
  const std::array<engine::Weak<engine::Text>*, 3> bonuses = {
      &window.return1PercentageBuff, &window.return2PercentageBuff, &window.return3PercentageBuff};
  const auto i = static_cast<size_t>(index);
  row.Child("Gift " + std::to_string(index + 1), [&](Node slot) {
    slot.Pin({0, 1}, Metrics::slot, Metrics::slot, {x, -476}).Picture("slot-paper", backgrounds[i]);
    slot.Child("Picture", [&](Node n) {
      n.Centre(112, 112).Add<engine::Image>().preserveAspect = true;
      *pictures[i] = n.Object().Get<engine::Image>();
    });
    slot.Child("Amount", [&](Node n) {
      // Amount and bonus hang under the slot: the amount covers 6 to 46 below its foot, the bonus
      // 48 to 82, which leaves 2 between the lines.
      n.Pin({0.5f, 0}, 200, 40, {0, -46}).Label(Looks::Label(), amounts[i]);
      amounts[i]->Get()->alignment = engine::HorizontalAlign::Centre;
    });
    slot.Child("Bonus", [&](Node n) {
      n.Pin({0.5f, 0}, 200, 34, {0, -82}).Label(Looks::Note(), bonuses[i]);
      bonuses[i]->Get()->alignment = engine::HorizontalAlign::Centre;
      bonuses[i]->Get()->color = Palette::gold;
    });
    // The gift pops up when it is handed over.
    engine::Transform& picture = (*pictures[i])->GetTransform();
    // The capture refers to the transform itself, not to the local name for it, so it outlives
    // this function but not the picture. Each call first drops the scale to 0.4, so a second
    // reveal starts like the first, then takes 0.45 seconds to reach 1, with OutBack swinging a
    // little past it.
    window.returnReveal[i] = [&picture] {
      picture.SetLocalScale({0.4f, 0.4f, 1});
      engine::Tweens::Scale(picture, 1.0f, kRevealSeconds)->SetEase(engine::Ease::OutBack);
    };
  });
}

void FriendPicture(FriendWindow& window, const Node& frame) {
  frame.Child("Picture", [&](Node picture) {
    picture.Pin({0, 0.5f}, kPictureWidth, kPictureHeight, {kPictureLeft, 0}).Picture("slot-night");
    // Cuts off whatever reaches past the picture, as the enlarged friend's rect does: 300 * 2.8 =
    // 840 units against a height of 664.
    picture.Add<engine::RectMask>();
    engine::Weak<engine::Button> talk;
    picture.Button(&talk);
    talk->onClick.AddInScene(window, [&window] { window.StartRandomDialogs(); });
    picture.Child("Friend", [&](Node n) {
      n.Pin({0.45f, 0}, 300, 300, {0, 150});
      n.Rect().SetLocalScale({kFriendScale, kFriendScale, 1});
      auto& figure = n.Add<engine::SkeletonGraphic>();
      figure.raycastTarget = false;
      window.friendSpine = &figure;
    });
    // Sorted one layer above the canvas, or the widgets would cover the hearts. The burst is only
    // set up here; the window gets the pointer.
    window.heartEmitter = &AddBurst(picture.Object(), "Hearts",
                                    {.count = 14,
                                     .duration = 0.8f,
                                     .lifetime = {1.0f, 1.8f},
                                     .speed = {1.2f, 2.6f},
                                     .size = {0.35f, 0.6f},
                                     .colours = {{1, 0.62f, 0.72f, 0.95f}, {1, 0.84f, 0.88f, 0.9f}},
                                     .radius = 1.2f,
                                     .gravity = {0, 1.2f},
                                     .sortingLayer = engine::Canvas::kSortingLayer + 1});
    window.heartEmitter->sprite = Kit::Picture("icon-heart");
    window.heartEmitter->GetTransform().SetLocalPosition({-10, 40, 0});
    picture.Child("Speak Bubble", [&](Node n) {
      n.Pin({0.72f, 0.76f}, 96, 84).Picture("talk-bubble");
      n.Object().Get<engine::Image>()->preserveAspect = true;
      n.Object().Get<engine::Image>()->raycastTarget = false;
      window.speakBubble = &n.Object();
    });
    // The friendship bar stands at the picture's right edge.
    picture.Child("Friendship", [&](Node bar) {
      bar.Pin({1, 0.5f}, kTubeWidth, kTubeHeight, {-20, 0});
      window.friendshipBarBG = &bar.Rect();
      bar.Child("Tube", [](Node n) { n.Fill().Picture("friendship-tube"); });
      // The water keeps inside the tube's glass, which lies within the picture's lift.
      bar.Child("Glass", [&](Node glass) {
        // The insets leave a glass 620 - 14 - 12 = 594 high. This RectMask does the clipping; the
        // object called Mask below is a plain rect that only moves.
        glass.Fill({11, 14, 11, 12}).Add<engine::RectMask>();
        glass.Child("Mask", [&](Node mask) {
          // The mask's top is the water line: it rises with the friendship and sways, carrying
          // the water's wavy surface with it, while the shine stays put in the tube.
          mask.Object().transform.MakeRect();
          auto& rect = mask.Rect();
          // Anchored to the glass's foot but pivoted at its own top, so its y position is the
          // height of the water line: at 0 the rect hangs wholly below the glass, at 300 it fills
          // the lowest 300 units.
          rect.SetAnchors({0.5f, 0}, {0.5f, 0});
          rect.SetPivot({0.5f, 1});
          rect.SetSizeDelta({kWaterWidth, kTubeHeight});
          window.friendshipMask = &rect;
          mask.Child("Water", [&](Node water) {
            // The picture reaches 18 above the water line for its waves and 640 - 18 = 622 below
            // it, more than the glass's 594, so even a full tube shows no gap at the foot.
            water.Pin({0.5f, 1}, kWaterWidth, kWaterHeight, {0, 18}).Picture("friendship-water");
            water.Object().Get<engine::Image>()->raycastTarget = false;
          });
          mask.Child("Shine", [&](Node shine) {
            // A child of the moving rect, so by itself it would rise with the water. To stand
            // still in the tube it has to be moved back by as much as the mask moves, for which
            // the window holds its rect.
            shine.Centre(kTubeWidth, kTubeHeight).Picture("friendship-shine");
            shine.Object().Get<engine::Image>()->raycastTarget = false;
            window.friendshipBar = &shine.Rect();
          });
        });
      });
      bar.Child("Heart", [](Node n) { n.Pin({0.5f, 1}, 64, 64, {0, 28}).Picture("icon-heart"); });
      // Beside the tube's foot, the friendship; above it the gain rides up with the water's
      // line, both clear of the glass and of the picture's rounded corner.
      bar.Child("Percentage", [&](Node n) {
        n.Pin({0, 0}, kLabelWidth, kLabelHeight, {-kLabelGap - kLabelWidth, 0})
            .Label(Looks::Badge(), &window.friendshipPercentage);
        window.friendshipPercentage->alignment = engine::HorizontalAlign::Right;
      });
      bar.Child("Gain Track", [&](Node track) {
        // The track starts 40 + 8 = 48 above the bar's foot, just over the friendship's label, so
        // the gain can follow the water line up from 0 without running into that label.
        track.Pin({0, 0}, kLabelWidth, kTubeHeight, {-kLabelGap - kLabelWidth, kLabelHeight + kLabelGap});
        track.Child("Gained", [&](Node n) {
          n.Pin({0.5f, 0}, kLabelWidth, kLabelHeight).Label(Looks::Note(), &window.addedPercentage);
          window.addedPercentage->alignment = engine::HorizontalAlign::Right;
          window.addedPercentage->color = Palette::gold;
        });
      });
    });
    picture.Child("Gain Effect", [&](Node n) {
      n.Fill();
      // Played while the group is still active, and only then hidden with it. The window gets the
      // group, not the burst.
      AddBurst(n.Object(), "Sparks",
               {.count = 24,
                .lifetime = {0.8f, 1.4f},
                .speed = {1.5f, 3.5f},
                .size = {0.1f, 0.24f},
                .colours = {{1, 0.9f, 0.6f, 1}, {1, 1, 1, 0.8f}},
                .radius = 1.6f,
                .sortingLayer = engine::Canvas::kSortingLayer + 1})
          .Play();
      window.gainEffect = &n.Object();
      n.Hidden();
    });
  });
}

}  // namespace

// The component has to exist before any child is built, since the builders store pointers in it
// and attach listeners that refer to it.
FriendWindow& BuildFriendWindow(const Node& canvas) {
  Node root = canvas.Child("Friend Window").Fill();
  auto& window = root.Add<FriendWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer",
             [&](Node n) { n.Fill().Flat(Palette::dimmer).Button(&window.windowCanvasGroupButton); });

  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(kPanelWidth, kPanelHeight).Picture("panel").Rect();
    FriendPicture(window, frame);

    frame.Child("Column", [&](Node column) {
      column.Pin({0, 1}, kColumnWidth, kPanelHeight - 40, {kColumn, -20});
      column.Child("Name", [&](Node n) {
        n.Pin({0, 1}, 700, 80, {0, -24}).Label(Looks::Title(), &window.nameText).Fit(36);
        window.nameText->alignment = engine::HorizontalAlign::Left;
      });
      column.Child("Underline", [](Node n) {
        n.Pin({0, 1}, JourneyMetrics::underlineWidth * 0.8f, JourneyMetrics::underlineHeight, {0, -96})
            .Picture("title-underline");
      });
      column.Child("Stay", [&](Node n) {
        n.Pin({0, 1}, 400, 36, {0, -142}).Label(Looks::Note(), &window.stayTimeText);
      });
      column.Child("Cooldown", [&](Node n) {
        n.Pin({0, 1}, 400, 36, {400, -142}).Label(Looks::Note(), &window.cooldownText);
      });
      column.Child("Bonus", [&](Node n) {
        n.Pin({0, 1}, kColumnWidth, 40, {0, -180}).Label(Looks::Tip(), &window.bonusText).Fit(Type::note);
      });
      Request(window, column, 0, 0);
      Request(window, column, 1, kRequestWidth + Metrics::gap);
      // The left edges come to 10, slot + 66 and 2 * slot + 122, where slot is Metrics::slot.
      for (int i = 0; i < 3; ++i) Gift(window, column, i, i * (Metrics::slot + 56.0f) + 10);
      // Gift centres each picture in its slot without an offset, so each resting position is zero.
      // If Gift starts to shift them, these must follow.
      window.returnSpriteOrigins = {glm::vec2(0), glm::vec2(0), glm::vec2(0)};
      column.Child("Give", [&](Node give) {
        // Beside the gifts it hands over.
        give.Pin({1, 1}, JourneyMetrics::quietButton, Metrics::buttonHeight, {-16, -500})
            .Picture("button-primary")
            .Button(&window.giveButton);
        Caption(give, Looks::CaptionOnPrimary(), &window.giveText);
        window.giveButton->onClick.AddInScene(window, [&window] { window.OnGive(); });
      });
    });

    frame.Child("Close", [&](Node close) {
      close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {16, 16})
          .Picture("button-icon")
          .Button(&window.closeButton);
      close.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-close"); });
      window.closeButton->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
    });
  });

  // The selected and the active pair use the same two pictures, so a change to that look needs
  // both pairs of lines.
  window.dandelionSprite = Kit::Picture("icon-dandelion");
  window.selectedSprite = Kit::Picture("slot-paper-selected");
  window.nonSelectedSprite = Kit::Picture("slot-paper");
  window.activeBG = Kit::Picture("slot-paper-selected");
  window.inactiveBG = Kit::Picture("slot-paper");
  window.unknownReturn = Kit::Picture("gift-unknown");
  window.normalMaterial = nullptr;
  window.grayMaterial = engine::Material::Make(engine::Look::Grey);
  window.activeColor = engine::Color::White();
  window.inactiveColor = {1, 1, 1, 0.7f};
  return window;
}

}  // namespace scenes

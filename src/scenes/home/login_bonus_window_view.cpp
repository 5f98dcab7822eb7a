#include "scenes/home/login_bonus_window_view.h"

#include "app/shell/global_manager.h"
#include "engine/animation/tween.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/login_bonus_window.h"
#include "home/main_ui.h"
#include "scenes/kit/theme.h"

#include <string>

namespace scenes {
namespace {

// The panel holds the title over its wavering line, the row of seven day cards and the tip.
struct LoginMetrics {
  static constexpr float panelWidth = 1640, panelHeight = 660;
  static constexpr float titleTop = 40, titleHeight = 80, underlineTop = 112;
  static constexpr float underlineWidth = 683, underlineHeight = 40;
  static constexpr float daysTop = 164, tipBottom = 44, tipHeight = 48;
  static constexpr float cardWidth = 200, cardHeight = 356, cardGap = 20;
  static constexpr float nameTop = 16, nameHeight = 48, slotTop = 76;
  // The amount's tag over the slot's lower right corner, as on the journey's slots.
  static constexpr float tagWidth = 96, tagHeight = 38, tagOut = 18, tagDown = 11;
  static constexpr float footWidth = 168, footBottom = 20;
  static constexpr float ringOut = 11;  // how far the gold ring of a day to collect lies outside its card
  // How far the waiting veil reaches past the days, clear of the title's line above them.
  static constexpr float veilOutX = 20, veilOutY = 8;
  static constexpr float veilAlpha = 0.94f;
  // The HUD's round corner buttons, right to left: settings, achievements, the memory book, then
  // this one, each a touch and a gap from the next.
  static constexpr int cornerPlace = 3;
  static constexpr float calendarWidth = 64, calendarHeight = 68, dot = 32;
};

using M = LoginMetrics;

const char* const kDayNames[LoginBonusWindow::kDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                        "Friday", "Saturday", "Sunday"};

// One day: its name, its reward on a night slot with the amount's tag, and at its foot either the
// state alone ("collected") or the state over the collect button, ringed in gold.
void DayCard(const Node& days, LoginBonusWindow& window, int day) {
  const auto slot = static_cast<size_t>(day - 1);
  days.Child(kDayNames[slot], [&](Node card) {
    card.Prefer(M::cardWidth, M::cardHeight).Picture("slot-paper");
    card.NoHits();
    card.Child("Name", [&](Node n) {
      n.Pin({0.5f, 1}, M::cardWidth - 16, M::nameHeight, {0, -M::nameTop})
          .Label({Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Centre, false})
          .Fit(Type::note)
          .Key(kDayNames[slot]);
    });
    card.Child("Reward", [&](Node reward) {
      reward.Pin({0.5f, 1}, Metrics::slot, Metrics::slot, {0, -M::slotTop}).Picture("slot-night");
      reward.NoHits();
      reward.Child("Picture", [&](Node n) {
        n.Fill().Add<engine::Image>().preserveAspect = true;
        n.NoHits();
        window.bonusImages[slot] = n.Object().Get<engine::Image>();
      });
      reward.Child("Amount", [&](Node n) {
        n.Pin({1, 0}, M::tagWidth, M::tagHeight, {M::tagOut, -M::tagDown})
            .Picture("badge-count")
            .Label(Looks::Badge(), &window.bonusAmounts[slot])
            .Fit(Type::note);
        n.NoHits();
        n.Object().SetActive(false);
      });
    });
    card.Child("Collect", [&](Node button) {
      button.Pin({0.5f, 0}, M::footWidth, Metrics::buttonHeight, {0, M::footBottom})
          .Picture("button-secondary")
          .Button(&window.bonusCollectBtns[slot]);
      button.Child("Ring", [&](Node ring) {
        ring.Pin({0.5f, 0}, M::cardWidth + 2 * M::ringOut, M::cardHeight + 2 * M::ringOut,
                 {0, -M::footBottom - M::ringOut})
            .Picture("slot-ring");
        ring.NoHits();
      });
      window.bonusCollectBtns[slot]->onClick.AddInScene(window, [&window, day] { window.ReceiveDay(day); });
      button.Object().SetActive(false);
    });
    // After the button, so that it reads as the button's caption while the button shows.
    card.Child("State", [&](Node n) {
      n.Pin({0.5f, 0}, M::footWidth - 16, Metrics::buttonHeight, {0, M::footBottom})
          .Label(Looks::Caption(), &window.bonusCollecteds[slot])
          .Fit(Type::note)
          .Hidden();
    });
  });
}

}  // namespace

LoginBonusWindow& BuildLoginBonusWindow(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Login Bonus Window").Fill();
  auto& window = root.Add<LoginBonusWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  window.dandelionSprite = Kit::Picture("slot-dandelion");

  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(M::panelWidth, M::panelHeight).Picture("panel").Rect();
    frame.Child("Title", [&](Node n) {
      n.Pin({0.5f, 1}, M::panelWidth - 2 * Metrics::padding, M::titleHeight, {0, -M::titleTop})
          .Label(Looks::Title())
          .Key("LoginBonus_Title");
    });
    frame.Child("Title Line", [&](Node n) {
      n.Pin({0.5f, 1}, M::underlineWidth, M::underlineHeight, {0, -M::underlineTop})
          .Picture("title-underline");
      n.NoHits();
    });

    const float rowWidth =
        LoginBonusWindow::kDays * M::cardWidth + (LoginBonusWindow::kDays - 1) * M::cardGap;
    frame.Child("Days", [&](Node days) {
      days.Pin({0.5f, 1}, rowWidth, M::cardHeight, {0, -M::daysTop}).Row(M::cardGap);
      for (int day = 1; day <= LoginBonusWindow::kDays; ++day) DayCard(days, window, day);
      window.completeWaitingGroup = &days.Object();
    });
    // Over the days, so that a collect button cannot be pressed twice while the date is asked.
    frame.Child("Waiting", [&](Node veil) {
      veil.Pin({0.5f, 1}, rowWidth + 2 * M::veilOutX, M::cardHeight + 2 * M::veilOutY,
               {0, -M::daysTop + M::veilOutY})
          .Picture("slot-paper");
      veil.Object().Get<engine::Image>()->color.a = M::veilAlpha;
      veil.Child("Seed", [](Node n) {
        n.Pin({0.5f, 0.5f}, Metrics::flyingIcon, Metrics::flyingIcon, {0, 56}).Picture("icon-seed");
        n.Object().Get<engine::Image>()->preserveAspect = true;
        n.NoHits();
        // A slow breath while the answer is awaited.
        auto& group = n.Add<engine::CanvasGroup>();
        engine::Weak<engine::CanvasGroup> weak(&group);
        engine::Tweens::Value(group, 1, 0.55f, 1.4f,
                              [weak](float alpha) {
                                if (weak) weak->alpha = alpha;
                              })
            ->SetLoops(-1, engine::LoopKind::Yoyo)
            .SetEase(engine::Ease::InOutSine);
      });
      veil.Child("Text", [](Node n) {
        n.Pin({0.5f, 0.5f}, 1200, 72, {0, -24})
            .Label(Looks::Body())
            .Fit(Type::note)
            .Key("LoginBonus_Waiting");
      });
      window.waitingForTimeGroup = &veil.Object();
      veil.Object().SetActive(false);
    });
    frame.Child("Tip", [&](Node n) {
      n.Pin({0.5f, 0}, rowWidth, M::tipHeight, {0, M::tipBottom})
          .Label({Kit::Medium(), Type::tip, Palette::quietInk, engine::HorizontalAlign::Centre, true})
          .Fit(Type::note)
          .Key("LoginBonus_Tip");
    });
    CloseButton(frame, window);
  });
  hub.loginBonusWindow = &window;
  return window;
}

void BuildLoginBonusButton(const Node& corner, MainUI& hub) {
  // Only the China edition counts logins against the publisher's time.
  if (!GlobalManager::Configuration().forChina) return;
  corner.Child("Login Bonus Button", [&](Node button) {
    const engine::Weak<engine::Button> pressed =
        CornerIconButton(button, M::cornerPlace, {M::calendarWidth, M::calendarHeight}, "icon-calendar");
    button.Child("Dot", [&](Node n) {
      n.Pin({1, 1}, M::dot, M::dot).Picture("badge-new", &hub.loginBonusDot);
      n.NoHits();
      n.Object().SetActive(false);
    });
    engine::Weak<MainUI> weakHub(&hub);
    pressed->onClick.AddInScene(hub, [weakHub] {
      if (!weakHub) return;
      if (auto* window = weakHub->loginBonusWindow.Get(); window && !window->open) window->OpenWindow();
    });
  });
}

}  // namespace scenes

// The window the portal opens while Veyla travels: how long the journey still takes, an instant
// return at light speed priced in dandelions by the time left, and the time jump, a rewarded
// video that shortens the whole journey to 0.6 of its time, six a day. Its `confirmation` is the
// home scene's one shared yes/no dialog.
#pragma once

#include "engine/core/time_span.h"
#include "engine/core/weak.h"
#include "engine/graphics/material.h"
#include "ui/windows/ui_window.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

class ConfirmationWindow;

class LightSpeedWindow : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Text> lightSpeedRequireAmount, returnTime;
  // Kept empty: light-speed returns have no charges.
  engine::Weak<engine::Text> lightSpeedCooldown, lightSpeedCharges;
  engine::Weak<engine::Button> returnButton;
  engine::Weak<engine::Text> returnText;
  engine::Weak<engine::Object> returnAvailable, returnWatchADs;
  engine::Weak<engine::Button> jumpTimeButton;
  engine::Weak<engine::Text> jumpTimeText, jumpTimeTimesText, jumpTimeTimeLeftText;
  engine::Weak<ConfirmationWindow> confirmation;
  engine::MaterialRef normalMat, disabledMat;

  // The countdown; nothing while Veyla is at home.
  void UpdateWaitingTime();
  void SetView();
  // The return button: asks before paying, or says that the dandelions are too few.
  void LightSpeedEvent();

  // The journey's time left on the guarded clock; zero at home.
  static engine::TimeSpan TimeLeft();
  // The dandelions a return costs for that time left.
  static int32_t Price(engine::TimeSpan left);

 protected:
  engine::Routine OnStart() override;
  void Update() override;

 private:
  void ReturnNow(int32_t price);
  void Refresh();
};

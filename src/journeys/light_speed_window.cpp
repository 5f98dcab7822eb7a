/*
 * Presents the journey under way and sells its early end. Each update refreshes the price, the
 * jump button and their texts from the current save, and does nothing when no journey runs. A
 * press on the return button goes through LightSpeedEvent, which compares the price with the
 * dandelions owned and swaps this window for the shared dialog. Agreeing there leads to ReturnNow,
 * which checks the journey once more before it charges; declining brings this window back.
 */
#include "journeys/light_speed_window.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/light_speed_travel_data.h"
#include "engine/core/date_time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <algorithm>

using Aerivale::GameSave;
using Aerivale::TimeManager;
using L = LocalizationManager;

namespace {

// A jump is offered only on a journey with more than this left, to a player of more than 30
// memories.
constexpr double kJumpLeastMinutes = 2;
constexpr int32_t kJumpLeastMemories = 30;

void ChangeFont(engine::Text* text) {
  if (auto* manager = L::Instance(); manager && text) manager->ChangeFontAndLineSpacing(text);
}

void SetText(const engine::Weak<engine::Text>& text, std::string value) {
  if (auto* t = text.Get()) t->text = std::move(value);
}

// Two digits at least: "07".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void SetMaterial(engine::Button* button, const engine::MaterialRef& material) {
  if (!button) return;
  if (auto* image = button->GetObject().Get<engine::Image>()) image->material = material;
}

}  // namespace

engine::Routine LightSpeedWindow::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  onWindowOpenAlways = [this] {
    UpdateWaitingTime();
    SetView();
  };
  if (auto* button = returnButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [this] {
      LightSpeedEvent();
      if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("CommonButton");
    });
  }
}

engine::TimeSpan LightSpeedWindow::TimeLeft() {
  const auto& save = GameSave::currentSave;
  if (!save || !save->currentTravel) return engine::TimeSpan::Zero();
  const Aerivale::Travel& travel = *save->currentTravel;
  // A journey begun at 10:00 that needs 3 hours has 1 hour left at 12:00; a TimeDiffLastRun of 5
  // minutes makes that 1:05. The result turns negative once the journey is overdue, so callers
  // must allow for that.
  return (travel.TravelStartTime() + travel.EstimatedTimeNeeded()) - TimeManager::NowUTC() +
         TimeManager::TimeDiffLastRun();
}

int32_t LightSpeedWindow::Price(engine::TimeSpan left) {
  // The hours go in with their fraction, so 90 minutes are priced as 1.5.
  return Aerivale::LightSpeedTravelData::GetRequiredDandelionByTime(static_cast<float>(left.TotalHours()));
}

void LightSpeedWindow::UpdateWaitingTime() {
  const auto& save = GameSave::currentSave;
  if (!save || !save->IsTravelling()) return;
  const engine::TimeSpan left = TimeLeft();
  const std::string format =
      L::GetValue({"Wait", " {0:00}", "Hour", " {1:00}", "Minute", " {2:00}", "Second"});
  // Days are folded into the hours, so 1 day and 3 hours read as 27. Each part has its own floor
  // at zero because all parts of an overdue span can be negative.
  SetText(returnTime, engine::FormatOrPattern(format, std::max(0, left.Days() * 24 + left.Hours()),
                                              std::max(0, left.Minutes()), std::max(0, left.Seconds())));
}

// Runs on opening and again from each Refresh, so the return button's look and label are set anew
// on every update.
void LightSpeedWindow::SetView() {
  SetMaterial(returnButton.Get(), normalMat);
  SetText(returnText, L::GetValue("ComeBackNow"));
  if (returnAvailable) returnAvailable->SetActive(true);
  if (returnWatchADs) returnWatchADs->SetActive(false);
  for (auto* text : {lightSpeedCharges.Get(), lightSpeedCooldown.Get(), jumpTimeText.Get(),
                     jumpTimeTimesText.Get(), jumpTimeTimeLeftText.Get()})
    ChangeFont(text);
}

void LightSpeedWindow::Update() {
  UIWindow::Update();
  Refresh();
}

void LightSpeedWindow::Refresh() {
  const auto& save = GameSave::currentSave;
  if (!save || !save->IsTravelling()) return;
  // Reading through currentTravel relies on IsTravelling being true only when a journey is stored,
  // so this line has to stay below the check.
  const Aerivale::Travel& travel = *save->currentTravel;
  const engine::TimeSpan left = TimeLeft();
  SetText(lightSpeedRequireAmount, "x" + std::to_string(Price(left)));
  SetText(lightSpeedCharges, "");
  SetText(lightSpeedCooldown, "");
  SetView();

  if (auto* button = jumpTimeButton.Get()) {
    // Both limits are exclusive: exactly 2 minutes left or exactly 30 memories is not enough,
    // while 3 minutes and 31 memories are.
    const bool offered = !travel.timeJumpUsed && left.TotalMinutes() > kJumpLeastMinutes &&
                         save->TotalMemoryCount() > kJumpLeastMemories;
    button->GetObject().SetActive(offered);
    // The time to the daily reset of the jumps goes with the jump.
    if (auto* reset = jumpTimeTimeLeftText.Get()) reset->GetObject().SetActive(offered);
    // Without charges the button stays in sight but is greyed and dead; it is hidden only when
    // this journey offers no jump at all.
    button->interactable = save->jumpTimeCharges > 0;
    SetMaterial(button, save->jumpTimeCharges > 0 ? normalMat : disabledMat);
  }

  // The saving is a share of the whole journey, not of the time left. At an efficiency of 0.4, for
  // example, a journey of 5 hours saves 2, however far along it is.
  const engine::TimeSpan saved = engine::TimeSpan::FromTicks(static_cast<int64_t>(
      static_cast<double>(travel.EstimatedTimeNeeded().Ticks()) * GameSave::JUMP_TIME_EFFICIENCY));
  // With 90 minutes left and a saving of 120, the jump would pass the end of the journey, so a
  // text without figures is used. Otherwise a saving of an hour or more is told in hours and
  // minutes, and a shorter one in minutes and seconds.
  if (left.TotalMinutes() < saved.TotalMinutes())
    SetText(jumpTimeText, L::GetValue("SpeedUpTravelTime3"));
  else if (saved.TotalMinutes() >= 60)
    SetText(jumpTimeText,
            L::FormatValues("SpeedUpTravelTime", saved.Days() * 24 + saved.Hours(), saved.Minutes()));
  else
    SetText(jumpTimeText, L::FormatValues("SpeedUpTravelTime2", saved.Minutes(), saved.Seconds()));

  SetText(jumpTimeTimesText, L::FormatValues("SpeedUpTravelLeft", save->jumpTimeCharges));
  if (save->jumpTimeCharges < GameSave::MAX_CHARGES_JUMP_TIME) {
    const engine::DateTime now = engine::DateTime::Now();
    // Counts to the next midnight of DateTime::Now, not on the clock that TimeLeft uses. At
    // 21:30:05 it shows 02, 29 and 55.
    const engine::TimeSpan reset = now.Date().AddDays(1) - now;
    SetText(jumpTimeTimeLeftText, L::FormatValues("ResetTimer", TwoDigits(reset.Hours()),
                                                  TwoDigits(reset.Minutes()), TwoDigits(reset.Seconds())));
  } else {
    SetText(jumpTimeTimeLeftText, "");
  }
}

void LightSpeedWindow::LightSpeedEvent() {
  const auto save = GameSave::currentSave;
  if (!save) return;
  const int32_t price = Price(TimeLeft());
  if (save->ownDandelion < price) {
    if (auto* dialogue = DialogControl::Instance()) dialogue->StartDialog("NOTICE_010");
    return;
  }
  auto* dialog = confirmation.Get();
  if (!dialog) return;
  dialog->SetCloseButton(true);
  dialog->SetButtonName(L::GetValue("Confirm"), L::GetValue("Cancel"));
  // The dialog is shared, so its texts and both answers are set on each press. The price is
  // captured here, and time spent on the question does not alter it.
  dialog->SetConfirmation(
      "", nullptr, L::GetValue("LightSpeedConfirmation"), [this, price] { ReturnNow(price); },
      [this, dialog] {
        // The way back mirrors the way in: the hook is set before the close that is to set it off,
        // so one window opens as the other goes.
        dialog->onWindowClosed = [this] { OpenWindow(); };
        dialog->CloseWindow();
      });
  // Must be set before CloseWindow, or the window would close without bringing up the question.
  onWindowClosed = [dialog] { dialog->OpenWindow(); };
  CloseWindow();
}

void LightSpeedWindow::ReturnNow(int32_t price) {
  const auto save = GameSave::currentSave;
  auto* hub = MainUI::Instance();
  auto* dialog = confirmation.Get();
  const auto closeBoth = [this, dialog] {
    if (open) CloseWindow();
    if (dialog && dialog->open) dialog->CloseWindow();
  };
  if (save && save->IsTravelling()) {
    // The price is the one shown when the button was pressed.
    save->RemoveDandelion(price);
    // Logged after the removal, so that the entry carries the price and the balance left: 8 and 42
    // for a player who had 50.
    save->AddTravelLog(Aerivale::TravelLog::SpendDandelionLightspeedTravel(price, save->ownDandelion));
    if (hub) hub->CancelTimeText();
    // The windows go before OnTravelBack starts the homecoming, so neither lies over it.
    closeBoth();
    if (hub) {
      // The ordinary return, at once: rewards, the reveal, the save.
      hub->OnTravelBack();
      hub->UpdateDandelion();
    }
  } else {
    // Veyla came home while the question was open: nothing is charged.
    closeBoth();
    if (hub) hub->CheckReturnOfTravel();
  }
}
